# The engine and the template for other games, with `cmake --install BUILD --component dev` (a
# plain install leaves them out):
# their libraries in lib/, public headers in include/ballchain/{platform,template}/ (the engine's
# internal/ and backend/ folders stay out) and a CMake package, so a game elsewhere writes
#
#     find_package(Ballchain REQUIRED)
#     target_link_libraries(mygame PRIVATE Ballchain::template)
#
# (see examples/ and docs/template.md).
include(CMakePackageConfigHelpers)

set_target_properties(ballchain_platform PROPERTIES EXPORT_NAME engine_library)
set_target_properties(ballchain_platform_api PROPERTIES EXPORT_NAME engine_headers)
set_target_properties(ballchain_engine_internals PROPERTIES EXPORT_NAME engine_internals)
set_target_properties(ballchain_template PROPERTIES EXPORT_NAME template_library)
set_target_properties(ballchain_template_api PROPERTIES EXPORT_NAME template_headers)
set_target_properties(ballchain_warnings PROPERTIES EXPORT_NAME warnings)
# Libraries built with the sanitizers need their run-time in whatever links them.
if(BALLCHAIN_SANITIZE)
    target_link_options(ballchain_platform_api INTERFACE "$<INSTALL_INTERFACE:-fsanitize=address,undefined>")
endif()

install(TARGETS ballchain_platform ballchain_platform_api ballchain_engine_internals ballchain_template
        ballchain_template_api ballchain_warnings
    EXPORT BallchainTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev EXCLUDE_FROM_ALL)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/platform/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ballchain/platform
    COMPONENT dev EXCLUDE_FROM_ALL FILES_MATCHING PATTERN "*.h" PATTERN "*.inl"
    PATTERN "internal" EXCLUDE PATTERN "backend" EXCLUDE PATTERN "mbedtls" EXCLUDE
    PATTERN "desktop" EXCLUDE PATTERN "gl" EXCLUDE PATTERN "web" EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/template/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ballchain/template
    COMPONENT dev EXCLUDE_FROM_ALL FILES_MATCHING PATTERN "*.h")

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Ballchain)
install(EXPORT BallchainTargets NAMESPACE Ballchain:: DESTINATION ${package_dir} COMPONENT dev EXCLUDE_FROM_ALL)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/BallchainConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/BallchainConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/BallchainConfigVersion.cmake
    DESTINATION ${package_dir} COMPONENT dev EXCLUDE_FROM_ALL)
