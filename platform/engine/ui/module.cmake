tall_order_module(NAME engine_ui DIR platform/engine/ui DEPS engine)
