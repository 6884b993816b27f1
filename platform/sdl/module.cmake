tall_order_module(NAME engine_sdl DIR platform/sdl DEPS engine engine_render engine_ui engine_animation
  PRIVATE_DEPS PkgConfig::SDL2 PkgConfig::GLES PkgConfig::FONTCONFIG)
# Screenshots stream through zlib; the browser build has none and deflates with stb (see PngWriter.cpp).
if(NOT EMSCRIPTEN)
  find_package(ZLIB REQUIRED)
  target_link_libraries(engine_sdl PRIVATE ZLIB::ZLIB)
endif()
# The back buffer's age (BufferAge.cpp) is asked of EGL (found with the others in
# cmake/KeldDependencies.cmake); the browser has no EGL surface to ask.
if(NOT EMSCRIPTEN)
  target_link_libraries(engine_sdl PRIVATE PkgConfig::EGL)
endif()
