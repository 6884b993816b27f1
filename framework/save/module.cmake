tall_order_module(NAME framework_save DIR framework/save
  DEPS engine engine_json engine_reflection serialization clock nlohmann_json::nlohmann_json)
