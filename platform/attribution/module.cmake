tall_order_module(NAME attribution DIR platform/attribution DEPS engine)
