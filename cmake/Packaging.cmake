# Installing and packaging: `cmake --install` puts the game in the standard places under the prefix, and
# `cpack -G DEB` (run in the build directory) makes a Debian package of the same tree.
#
#   bin/tall-order                                  the game
#   share/tall-order/                               its resources (found from bin/ at run time)
#   share/applications/tall-order.desktop           the menu entry
#   share/icons/hicolor/{64x64,128x128,256x256,scalable}/apps/tall-order.{png,svg}
#   share/metainfo/<id>.metainfo.xml                AppStream metadata for software centres
#
# The font is not installed: the game asks fontconfig for DejaVu Sans (the package depends on it).

include(GNUInstallDirs)
# The game and its desktop files; Keld's files are the Development component (cmake/Keld.cmake).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME Game)

set(TALL_ORDER_APP_ID org.tallorder.TallOrder)
set(TALL_ORDER_PROJECT_URL "https://example.org/tall-order" CACHE STRING
    "Where the project is published: the metadata's homepage")
set(TALL_ORDER_SCREENSHOT_URL "${TALL_ORDER_PROJECT_URL}/raw/main/docs" CACHE STRING
    "Where the README's screenshots (docs/*.png) are served from, for the metadata")

tall_order_install_inputs(Game $<TARGET_FILE:tall-order> ${TALL_ORDER_ICON_DIR}/scalable/apps/tall-order.svg)
install(TARGETS tall-order RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tall-order
        PATTERN README.md EXCLUDE)
# Named after the executable: the window's class (X11) and app id (Wayland) are its name, which is how
# the desktop pairs the window with this entry and its icon.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tall-order.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${TALL_ORDER_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${TALL_ORDER_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${TALL_ORDER_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${TALL_ORDER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME tall-order)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-tap burger-stacking arcade game")
set(CPACK_PACKAGE_CONTACT "The Tall Order developers <tall-order@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TALL_ORDER_PROJECT_URL})
# The libraries the executable links come from dpkg-shlibdeps; beside them, what it loads or reads at
# run time: SDL opens EGL and the Mesa drivers itself, and the text needs DejaVu Sans through fontconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgl1-mesa-dri, fonts-dejavu-core, fontconfig")
include(CPack)
