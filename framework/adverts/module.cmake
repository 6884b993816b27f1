tall_order_module(NAME framework_adverts DIR framework/adverts
  DEPS engine engine_ui framework_general framework_core framework_helper framework_ui adnet
  PRIVATE_DEPS nlohmann_json::nlohmann_json)
