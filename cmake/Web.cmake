# What the browser build finds differently from the desktop one. Emscripten has its own C library and
# headers; the system's include folder must never be on its path, so the header-only libraries come
# through a folder of links that holds just them.

set(TALL_ORDER_WEB_SDL2 ${TALL_ORDER_WEB_CACHE}/sdl2-lean)
set(TALL_ORDER_WEB_BULLET ${TALL_ORDER_WEB_CACHE}/bullet)
foreach(f ${TALL_ORDER_WEB_SDL2}/lib/libSDL2.a ${TALL_ORDER_WEB_BULLET}/lib/libBulletDynamics.a)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} is missing: run scripts/web setup first")
  endif()
endforeach()

set(TALL_ORDER_WEB_HEADERS ${PROJECT_BINARY_DIR}/header-links)
file(MAKE_DIRECTORY ${TALL_ORDER_WEB_HEADERS})
foreach(lib nlohmann stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/setup first")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${TALL_ORDER_WEB_HEADERS}/${lib} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${TALL_ORDER_WEB_HEADERS})
# stb comes in through the same folder; every module that draws or writes images links the window backend.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TALL_ORDER_WEB_SDL2}/include;${TALL_ORDER_WEB_HEADERS}"
  INTERFACE_LINK_LIBRARIES ${TALL_ORDER_WEB_SDL2}/lib/libSDL2.a)
# WebGL 2 is OpenGL ES 3.0; emscripten's own headers declare it.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
set_target_properties(PkgConfig::GLES PROPERTIES
  INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
add_library(Threads::Threads INTERFACE IMPORTED)
# A page has no font configuration: a stand-in that matches nothing (the font is packed where the
# window backend looks next).
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)
set_target_properties(PkgConfig::FONTCONFIG PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/platform/web/include)

set(BULLET_INCLUDE_DIRS ${TALL_ORDER_WEB_BULLET}/include/bullet)
set(BULLET_LIBRARIES ${TALL_ORDER_WEB_BULLET}/lib/libBulletDynamics.a ${TALL_ORDER_WEB_BULLET}/lib/libBulletCollision.a
    ${TALL_ORDER_WEB_BULLET}/lib/libLinearMath.a)

# Its C++ library has only the pre-standard coroutine header (see platform/engine/Coroutine.h), whose
# use the compiler flags as deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
