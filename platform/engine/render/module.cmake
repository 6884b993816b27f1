tall_order_module(NAME engine_render DIR platform/engine/render DEPS engine)
