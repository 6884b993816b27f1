tall_order_module(NAME game_scene DIR game/scene
  DEPS game_flow game_stack game_ads framework_services framework_core framework_adverts framework_ui
  engine_physics engine_render engine_animation engine_ui host)
