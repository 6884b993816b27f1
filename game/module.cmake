tall_order_module(NAME game DIR game DEPS engine game_scene)
