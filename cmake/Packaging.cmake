# Installing and packaging: `cmake --install` puts the game in the standard places under the prefix, and
# `cpack -G DEB` (run in the build directory) makes two Debian packages of the same tree: tall-order, the
# game (component Game), and libkeld-dev, Keld's development files (component Development, see
# cmake/Keld.cmake).
#
#   bin/tall-order                                  the game (games/tall-order in the Debian package)
#   share/tall-order/                               its resources (found from bin/ at run time)
#   share/applications/tall-order.desktop           the menu entry
#   share/icons/hicolor/{64x64,128x128,256x256,scalable}/apps/tall-order.{png,svg}
#   share/metainfo/<id>.metainfo.xml                AppStream metadata for software centres
#   share/man/man6/tall-order.6.gz                  the manual page, its options from --help
#   share/doc/<package>/{copyright,changelog.gz}    what Debian asks of every package
#
# The font is not installed: the game asks fontconfig for DejaVu Sans (the package depends on it).
# What is not known is left out rather than guessed: the homepage and the screenshots' addresses are
# empty unless given.

include(GNUInstallDirs)
# The game and its desktop files; Keld's files are the Development component (cmake/Keld.cmake).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME Game)

set(TALL_ORDER_APP_ID org.tallorder.TallOrder)
set(TALL_ORDER_DEB_PACKAGE tall-order)
set(TALL_ORDER_PROJECT_URL "" CACHE STRING
    "Where the project is published: the metadata's and the package's homepage (none when empty)")
set(TALL_ORDER_SCREENSHOT_URL "" CACHE STRING
    "Where the README's screenshots (docs/*.png) are served from, for the metadata (none when empty)")
set(TALL_ORDER_MAINTAINER "" CACHE STRING
    "The packages' maintainer, 'Name <address>'; empty: DEBFULLNAME and DEBEMAIL from the environment, as Debian's tools take them, else the git identity of the checkout")

# The release date is the date of the sources: SOURCE_DATE_EPOCH when the builder sets it (reproducible
# builds), else the time of the commit built, else today.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(release_epoch $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct OUTPUT_VARIABLE release_epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(release_epoch MATCHES "^[0-9]+$")
  set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})
endif()
string(TIMESTAMP TALL_ORDER_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP TALL_ORDER_RELEASE_YEAR "%Y" UTC)
string(TIMESTAMP TALL_ORDER_RELEASE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(DEFINED saved_epoch)
  if(saved_epoch STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
  else()
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
  endif()
endif()

set(maintainer "${TALL_ORDER_MAINTAINER}")
if(NOT maintainer AND DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
if(NOT maintainer)
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} config user.name OUTPUT_VARIABLE name
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} config user.email OUTPUT_VARIABLE address
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(name AND address)
    set(maintainer "${name} <${address}>")
  endif()
endif()
set(TALL_ORDER_MAINTAINER_FOUND "${maintainer}")

# The metadata's links, only those that are known.
set(TALL_ORDER_METAINFO_LINKS "")
if(TALL_ORDER_PROJECT_URL)
  string(APPEND TALL_ORDER_METAINFO_LINKS "  <url type=\"homepage\">${TALL_ORDER_PROJECT_URL}</url>\n")
endif()
if(TALL_ORDER_SCREENSHOT_URL)
  string(APPEND TALL_ORDER_METAINFO_LINKS "  <screenshots>\n"
    "    <screenshot type=\"default\">\n      <caption>The plate on the table, waiting for the first tap</caption>\n"
    "      <image>${TALL_ORDER_SCREENSHOT_URL}/screenshot-start.png</image>\n    </screenshot>\n"
    "    <screenshot>\n      <caption>A tall stack in play</caption>\n"
    "      <image>${TALL_ORDER_SCREENSHOT_URL}/screenshot-stack.png</image>\n    </screenshot>\n"
    "    <screenshot>\n      <caption>The end of a game</caption>\n"
    "      <image>${TALL_ORDER_SCREENSHOT_URL}/screenshot-game-over.png</image>\n    </screenshot>\n"
    "  </screenshots>\n")
endif()

tall_order_install_inputs(Game $<TARGET_FILE:tall-order> ${TALL_ORDER_ICON_DIR}/scalable/apps/tall-order.svg)
install(TARGETS tall-order RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tall-order
        PATTERN README.md EXCLUDE)
# Named after the executable: the window's class (X11) and app id (Wayland) are its name, which is how
# the desktop pairs the window with this entry and its icon.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tall-order.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${TALL_ORDER_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${TALL_ORDER_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${TALL_ORDER_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${TALL_ORDER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, written at install time from the built game's --help (which the check above has
# found), so that it needs no build step of its own.
find_program(TALL_ORDER_GZIP gzip REQUIRED)
set(man_page ${PROJECT_BINARY_DIR}/man/tall-order.6.gz)
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" -DGAME=$<TARGET_FILE:tall-order>
  -DTEMPLATE=${PROJECT_SOURCE_DIR}/packaging/tall-order.6.in -DOUTPUT=${man_page} -DGZIP=${TALL_ORDER_GZIP}
  -DTALL_ORDER_RELEASE_DATE=${TALL_ORDER_RELEASE_DATE} -DPROJECT_VERSION=${PROJECT_VERSION}
  -P ${PROJECT_SOURCE_DIR}/packaging/ManPage.cmake COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Each package's copyright and changelog, as Debian's policy asks.
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)
foreach(package IN ITEMS "Game tall-order" "Development libkeld-dev")
  string(REPLACE " " ";" package "${package}")
  list(GET package 0 component)
  list(GET package 1 TALL_ORDER_DEB_PACKAGE)
  set(TALL_ORDER_MAINTAINER "${TALL_ORDER_MAINTAINER_FOUND}")
  set(changelog ${PROJECT_BINARY_DIR}/doc/${TALL_ORDER_DEB_PACKAGE}/changelog)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${changelog} @ONLY)
  execute_process(COMMAND ${TALL_ORDER_GZIP} -9nf ${changelog} COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${changelog}.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${TALL_ORDER_DEB_PACKAGE} COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME tall-order)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TALL_ORDER_MAINTAINER_FOUND}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Game Development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
if(TALL_ORDER_PROJECT_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TALL_ORDER_PROJECT_URL})
endif()
# Debian keeps games in /usr/games (see packaging/DebianLayout.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/DebianLayout.cmake)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME tall-order)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The first line is the summary; CPack indents the rest, where "." alone separates paragraphs.
set(CPACK_DEBIAN_GAME_DESCRIPTION "one-tap burger-stacking arcade game
A mover slides the next ingredient above the plate; tap, click or press Space
to drop it. Real rigid-body physics decides whether it lands on the stack,
which scores a point and lets the burger grow, or falls off, which ends the
game as the stack topples. The mover speeds up as the burger grows, and the
best score is kept between launches.
.
Play with the mouse, a touch screen, the keyboard or a game controller.
Without a display, a bot plays headless.")
# The libraries the executable links come from dpkg-shlibdeps; beside them, what it loads or reads at
# run time: SDL opens EGL and the Mesa drivers itself, and the text needs DejaVu Sans through fontconfig.
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libegl1, libgl1-mesa-dri, fonts-dejavu-core, fontconfig")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libkeld-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Keld application framework and engine layer (development files)
Keld is the framework Tall Order is built on, with its own small engine:
scenes of objects and components with a documented lifecycle, rigid-body
physics (Bullet), an orthographic camera, UI canvases, animation, timers on
real and scaled time, preference storage, JSON serialization and an
advertising layer with a placeholder advert. Games run in an SDL2 window with
OpenGL ES 3 drawing, or headless for tests and bots, from the same code.
.
This package holds the headers, the static libraries, the CMake package
(find_package(Keld), targets Keld::Keld and Keld::Sdl) and the pkg-config
files keld and keld-sdl.")
# What the package's CMake and pkg-config files look for, and the window backend links.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libsdl2-dev, libgles-dev, libegl-dev, libfontconfig-dev, zlib1g-dev, libbullet-dev, nlohmann-json3-dev (>= 3.11), pkg-config, fonts-dejavu-core")
include(CPack)
