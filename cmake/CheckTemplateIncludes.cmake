# Refuses template code that includes the game. Run as a build step of ballchain_template (see
# src/template/CMakeLists.txt) and by the layering test on a fixture:
#   cmake -DSOURCE_ROOT=<repo> -DFILES=<file;file...> -P CheckTemplateIncludes.cmake
# A quoted include may name a file of the template (beside the including file or from the
# template's include root) or of the engine (platform/...); one that reaches any other file of
# the tree (src/game/..., through the repository root or "..") stops the build with its place.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_ROOT OR NOT FILES)
    message(FATAL_ERROR "usage: cmake -DSOURCE_ROOT=DIR -DFILES=LIST -P CheckTemplateIncludes.cmake")
endif()
set(template_root "${SOURCE_ROOT}/src/template")
set(engine_root "${SOURCE_ROOT}/platform")

# The file `name` resolves to: beside the includer, then the template's root, the repository
# root (where platform/ lives) and the game's root, which the template's compiler does not see
# (an include of the game would fail there without saying why).
function(resolve_include includer name out)
    get_filename_component(here "${includer}" DIRECTORY)
    foreach(base "${here}" "${template_root}" "${SOURCE_ROOT}" "${SOURCE_ROOT}/src/game")
        get_filename_component(candidate "${base}/${name}" ABSOLUTE)
        if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
            set(${out} "${candidate}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

set(problems "")
foreach(file ${FILES})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${line}")
        resolve_include("${file}" "${name}" target)
        if(NOT target)
            continue()  # not a file of the tree: the compiler finds it or says so
        endif()
        cmake_path(IS_PREFIX template_root "${target}" NORMALIZE in_template)
        cmake_path(IS_PREFIX engine_root "${target}" NORMALIZE in_engine)
        if(NOT in_template AND NOT in_engine)
            file(RELATIVE_PATH shown_file "${SOURCE_ROOT}" "${file}")
            file(RELATIVE_PATH shown_target "${SOURCE_ROOT}" "${target}")
            string(APPEND problems "  ${shown_file} includes \"${name}\" (${shown_target})\n")
        endif()
    endforeach()
endforeach()
if(problems)
    message(FATAL_ERROR "the template includes what is not the template's or the engine's "
        "(src/template may include itself and platform/ only; move the code into the template or "
        "have the game hand it in):\n${problems}")
endif()
