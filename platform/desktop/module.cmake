if(NOT EMSCRIPTEN)
  tall_order_module(NAME host DIR platform/desktop DEPS engine)
endif()
