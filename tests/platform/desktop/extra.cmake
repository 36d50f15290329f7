# The screenshot tests run the real program in a child process (under xvfb-run when there is
# no display) and read back its PNG.
pkg_check_modules(STB_IMAGE REQUIRED IMPORTED_TARGET stb)
add_dependencies(test_platform_desktop ballchain)
target_link_libraries(test_platform_desktop PRIVATE PkgConfig::STB_IMAGE ballchain_desktop)
target_compile_definitions(test_platform_desktop PRIVATE
    BALLCHAIN_PROGRAM="$<TARGET_FILE:ballchain>"
    BALLCHAIN_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")

# A small program that compiles the renderer's shaders as GLSL ES 3.00.
add_executable(glsl_es_check ${CMAKE_CURRENT_LIST_DIR}/programs/GlslEsCheck.cpp)
target_link_libraries(glsl_es_check PRIVATE ballchain_desktop ballchain_gl ballchain_platform ballchain_warnings)
add_dependencies(test_platform_desktop glsl_es_check)
target_compile_definitions(test_platform_desktop PRIVATE BALLCHAIN_GLSL_ES_CHECK="$<TARGET_FILE:glsl_es_check>")

# A small program that bakes the font atlas fully, from its cache and on demand, and compares.
add_executable(font_atlas_check ${CMAKE_CURRENT_LIST_DIR}/programs/FontAtlasCheck.cpp)
target_link_libraries(font_atlas_check PRIVATE ballchain_desktop ballchain_gl ballchain_platform ballchain_warnings)
add_dependencies(test_platform_desktop font_atlas_check)
target_compile_definitions(test_platform_desktop PRIVATE BALLCHAIN_FONT_ATLAS_CHECK="$<TARGET_FILE:font_atlas_check>")

# A small program that runs the desktop loop and reads back what the window shows.
add_executable(present_check ${CMAKE_CURRENT_LIST_DIR}/programs/PresentCheck.cpp ${CMAKE_CURRENT_LIST_DIR}/programs/WindowPixel.cpp)
target_link_libraries(present_check PRIVATE ballchain_desktop "$<LINK_LIBRARY:WHOLE_ARCHIVE,ballchain_platform>"
    ballchain_engine_internals ballchain_warnings X11)
add_dependencies(test_platform_desktop present_check)
target_compile_definitions(test_platform_desktop PRIVATE BALLCHAIN_PRESENT_CHECK="$<TARGET_FILE:present_check>")
