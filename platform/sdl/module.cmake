tall_order_module(NAME engine_sdl DIR platform/sdl DEPS engine engine_render engine_ui engine_animation
  PRIVATE_DEPS PkgConfig::SDL2 PkgConfig::GLES PkgConfig::FONTCONFIG)
