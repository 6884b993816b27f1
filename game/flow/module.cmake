tall_order_module(NAME game_flow DIR game/flow
  DEPS engine engine_ui engine_animation engine_render framework_general framework_helper clock)
