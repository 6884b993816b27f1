tall_order_module(NAME framework_services DIR framework/services
  DEPS engine engine_ui framework_general framework_core attribution)

