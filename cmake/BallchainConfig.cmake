# The ballchain engine and template, installed. Link Ballchain::template (the template, the
# engine, their headers and what they need) or Ballchain::engine (the engine alone).
include(CMakeFindDependencyMacro)
find_dependency(Threads)
find_dependency(nlohmann_json 3)
find_dependency(glm)
find_dependency(OpenSSL 3 COMPONENTS Crypto)
find_dependency(PkgConfig)
if(NOT TARGET PkgConfig::BULLET)
    pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/BallchainTargets.cmake)

# Components and data assets register themselves from static objects in their own files: a
# program must take every object file of the libraries, or it links and finds no components.
if(NOT TARGET Ballchain::engine)
    add_library(Ballchain::engine INTERFACE IMPORTED)
    set_target_properties(Ballchain::engine PROPERTIES
        INTERFACE_LINK_LIBRARIES "$<LINK_LIBRARY:WHOLE_ARCHIVE,Ballchain::engine_library>")
    add_library(Ballchain::template INTERFACE IMPORTED)
    set_target_properties(Ballchain::template PROPERTIES
        INTERFACE_LINK_LIBRARIES "$<LINK_LIBRARY:WHOLE_ARCHIVE,Ballchain::template_library>;Ballchain::engine")
endif()
