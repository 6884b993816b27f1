# Keld as a package: the framework and the engine layer (every module under framework/ and platform/)
# behind two targets a game links, and their installed form for `find_package(Keld)`.
#
#   Keld::Keld   the framework, the engine with its headless backend, physics, UI, animation, the host
#                (command line, error line, frame loop) and the outside services' stand-ins
#   Keld::Sdl    the window backend (SDL2 window, GLES3 drawing, audio); brings Keld::Keld
#
# Both link their modules whole (see cmake/Modules.cmake), so a game links one of them and nothing
# else of Keld. Installed (component Development):
#
#   include/keld/platform/..., include/keld/framework/...   the headers, paths as in the source tree
#   lib/libkeld_<module>.a                                   one archive per module
#   lib/cmake/Keld/                                          KeldConfig.cmake and its version file
#   lib/pkgconfig/keld.pc, keld-sdl.pc                       the same for builds without CMake
#   share/keld/resources/                                    the framework's default assets (Keld/...)

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

get_property(keld_modules GLOBAL PROPERTY KELD_MODULES)
set(keld_core_modules ${keld_modules})
list(REMOVE_ITEM keld_core_modules engine_sdl)

# keld_umbrella(<target> <export name> <modules...>): a target that links the modules whole. In the
# build (and for a project that adds this repository as a subdirectory) through --whole-archive around
# their archives, as tall_order_link_all does; installed, through CMake's WHOLE_ARCHIVE link feature on
# each module, named once. Either way a game needs no linker flag of its own.
function(keld_umbrella target export_name)
  add_library(${target} INTERFACE)
  tall_order_whole_archives(archives ${ARGN})
  foreach(m IN LISTS ARGN)
    target_link_libraries(${target} INTERFACE "$<BUILD_INTERFACE:${m}>"
                          "$<INSTALL_INTERFACE:$<LINK_LIBRARY:WHOLE_ARCHIVE,Keld::${m}>>")
  endforeach()
  # One group of options: CMake drops repeated link options one by one, so the second umbrella's
  # --whole-archive (Keld::Sdl brings Keld::Keld) would go and leave its archives linked the ordinary way.
  list(JOIN archives " " joined)
  target_link_options(${target} INTERFACE
                      "$<BUILD_INTERFACE:SHELL:-Wl,--whole-archive ${joined} -Wl,--no-whole-archive>")
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  add_library(Keld::${export_name} ALIAS ${target})
endfunction()

keld_umbrella(keld Keld ${keld_core_modules})
if(TARGET engine_sdl)
  keld_umbrella(keld_sdl Sdl engine_sdl)
  target_link_libraries(keld_sdl INTERFACE keld)
endif()

# The framework's own assets, for a game to put in its resources folder: Keld_RESOURCE_DIR, in the
# installed package and for a project that adds this one as a subdirectory (the source folder, which
# holds no other assets).
set(KELD_RESOURCES_SOURCE ${PROJECT_SOURCE_DIR}/resources)
set(KELD_RESOURCE_FOLDERS Keld AdNetwork)
if(NOT PROJECT_IS_TOP_LEVEL)
  set(Keld_RESOURCE_DIR ${KELD_RESOURCES_SOURCE} PARENT_SCOPE)
endif()

if(NOT KELD_INSTALL)
  return()
endif()

set(KELD_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Keld)
set(keld_targets ${keld_modules} keld)
if(TARGET keld_sdl)
  list(APPEND keld_targets keld_sdl)
endif()
if(EMSCRIPTEN)
  set(other_host desktop)
else()
  set(other_host web)
endif()
tall_order_whole_archives(keld_archives ${keld_modules})
tall_order_install_inputs(Development ${keld_archives})
install(TARGETS ${keld_targets} EXPORT KeldTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/keld)
# The installed headers are the public API: every header of the two layers, except those of the other
# platform's host, the two that include Bullet's own headers (the physics module's inside, which no
# other header includes) and the engine's own, under detail/. Of those, only the ones installed headers
# need (a public template expands to, a backend's class derives from) are installed, each saying it
# is no API.
set(KELD_INSTALLED_DETAIL_HEADERS platform/engine/detail/ComponentFields.h
    platform/engine/detail/TransformObserver.h)
foreach(layer platform framework)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${layer} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/keld
          COMPONENT Development FILES_MATCHING PATTERN "*.h"
          PATTERN BulletWorld.h EXCLUDE PATTERN ImpulseSolver.h EXCLUDE
          PATTERN ${other_host} EXCLUDE PATTERN detail EXCLUDE)
endforeach()
foreach(header IN LISTS KELD_INSTALLED_DETAIL_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/keld/${folder}
          COMPONENT Development)
endforeach()
foreach(folder IN LISTS KELD_RESOURCE_FOLDERS)
  install(DIRECTORY ${KELD_RESOURCES_SOURCE}/${folder} DESTINATION ${CMAKE_INSTALL_DATADIR}/keld/resources
          COMPONENT Development)
endforeach()

install(EXPORT KeldTargets NAMESPACE Keld:: DESTINATION ${KELD_CMAKE_DIR} COMPONENT Development)
file(READ ${PROJECT_SOURCE_DIR}/cmake/KeldDependencies.cmake KELD_DEPENDENCIES)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KeldConfig.cmake.in
  ${PROJECT_BINARY_DIR}/keld/KeldConfig.cmake INSTALL_DESTINATION ${KELD_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/keld/KeldConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/keld/KeldConfig.cmake ${PROJECT_BINARY_DIR}/keld/KeldConfigVersion.cmake
        DESTINATION ${KELD_CMAKE_DIR} COMPONENT Development)

# pkg-config: the archives inside --whole-archive for the same reason as above; the outside libraries
# as Requires, since a static library's users link them too.
set(KELD_PC_CORE "")
foreach(m IN LISTS keld_core_modules)
  get_target_property(kind ${m} TYPE)
  if(kind STREQUAL "STATIC_LIBRARY")
    string(APPEND KELD_PC_CORE " -lkeld_${m}")
  endif()
endforeach()
# Relative to the file itself, so the same file serves any prefix (the package's /usr included).
file(RELATIVE_PATH KELD_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
foreach(pc keld keld-sdl)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/keld/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/keld/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
          COMPONENT Development)
endforeach()
