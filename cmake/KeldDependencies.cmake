# What Keld's libraries link, found the same way in Keld's own build and by `find_package(Keld)` (the
# package installs this file beside KeldConfig.cmake). `keld_dependency` is `find_package(... REQUIRED)`
# in the build and `find_dependency` in the package; the rest only uses what it found.
#
# The engine's libraries link these targets: Threads::Threads, nlohmann_json::nlohmann_json,
# Keld::Bullet (physics), PkgConfig::SDL2, PkgConfig::GLES, PkgConfig::EGL, PkgConfig::FONTCONFIG and
# ZLIB::ZLIB (the window backend). SDL opens the Mesa drivers itself at run time.

keld_dependency(Threads)
keld_dependency(nlohmann_json 3.11)
keld_dependency(Bullet)
keld_dependency(PkgConfig)
keld_dependency(ZLIB)

# Bullet's find module gives variables, not a target: one target, so a library can name it in its link
# interface and the package can give it again.
if(NOT TARGET Keld::Bullet)
  add_library(Keld::Bullet INTERFACE IMPORTED)
  set_target_properties(Keld::Bullet PROPERTIES INTERFACE_LINK_LIBRARIES "${BULLET_LIBRARIES}")
endif()

foreach(module IN ITEMS "SDL2 sdl2" "GLES glesv2" "EGL egl" "FONTCONFIG fontconfig")
  string(REPLACE " " ";" module "${module}")
  list(GET module 0 prefix)
  list(GET module 1 name)
  if(NOT TARGET PkgConfig::${prefix})
    pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${name})
    if(NOT ${prefix}_FOUND)
      keld_dependency_missing("pkg-config module ${name} (its development package)")
    endif()
  endif()
endforeach()
