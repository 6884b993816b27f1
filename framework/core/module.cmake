tall_order_module(NAME framework_core DIR framework/core DEPS engine engine_ui framework_general clock)
