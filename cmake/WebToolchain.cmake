# Toolchain of the browser build (the `web` preset): Debian's emscripten, with SDL2 and Bullet built for
# it by `scripts/web setup` into a cache outside the source tree.
find_program(TALL_ORDER_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND ${TALL_ORDER_EM_CONFIG} EMSCRIPTEN_ROOT OUTPUT_VARIABLE emscripten_root
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include(${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
# The engine's error boundaries catch exceptions, which emscripten leaves off unless asked; every
# program built with this toolchain (a game on Keld as a subproject too) must link the same kind.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fwasm-exceptions")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -fwasm-exceptions")

if(DEFINED ENV{TALL_ORDER_WEB_CACHE})
  set(TALL_ORDER_WEB_CACHE "$ENV{TALL_ORDER_WEB_CACHE}" CACHE PATH "Where scripts/web keeps SDL2 and Bullet for the web")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(TALL_ORDER_WEB_CACHE "$ENV{XDG_CACHE_HOME}/tall-order-web" CACHE PATH "Where scripts/web keeps SDL2 and Bullet for the web")
else()
  set(TALL_ORDER_WEB_CACHE "$ENV{HOME}/.cache/tall-order-web" CACHE PATH "Where scripts/web keeps SDL2 and Bullet for the web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${TALL_ORDER_WEB_CACHE}/sdl2 ${TALL_ORDER_WEB_CACHE}/bullet)
