tall_order_module(NAME serialization DIR platform/serialization DEPS engine)
