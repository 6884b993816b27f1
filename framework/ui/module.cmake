tall_order_module(NAME framework_ui DIR framework/ui DEPS engine engine_ui framework_core framework_helper framework_general)
