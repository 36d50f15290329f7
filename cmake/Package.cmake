# The Debian package of the game (tools/package.sh): the "game" install component, that is the
# programs, the assets, the desktop entry and the icon, under /usr, with the shared libraries it
# runs on found by dpkg-shlibdeps and the font it draws with.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ballchain.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT game)
# Made from the logo scene by tools/package.sh; a plain install without it goes on.
install(FILES ${CMAKE_BINARY_DIR}/packaging/ballchain.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT game OPTIONAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ballchain)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D arcade game: a chain of balls on a curved track")
set(CPACK_PACKAGE_DESCRIPTION "Hold the screen or the mouse button to speed a chain of balls along a curved track \
and release to slow it; obstacles knock balls off, gates add them, and the level ends in score holes or on a peg board.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME ballchain)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ballchain developers <ballchain@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
