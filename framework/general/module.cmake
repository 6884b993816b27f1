tall_order_module(NAME framework_general DIR framework/general DEPS engine)
