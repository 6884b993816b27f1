tall_order_module(NAME clock DIR platform/clock DEPS engine)
