tall_order_module(NAME game_ads DIR game/ads DEPS game_flow framework_adverts framework_general)
