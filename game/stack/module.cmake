tall_order_module(NAME game_stack DIR game/stack
  DEPS game_flow engine engine_physics engine_render engine_animation engine_ui framework_general framework_helper)
