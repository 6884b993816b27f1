tall_order_module(NAME framework_helper DIR framework/helper
  DEPS engine engine_reflection engine_render engine_animation engine_physics engine_ui framework_general)
