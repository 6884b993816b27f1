tall_order_module(NAME engine_reflection DIR platform/engine/reflection DEPS engine)
