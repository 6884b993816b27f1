tall_order_module(NAME framework_save DIR framework/save
  DEPS engine engine_json engine_reflection serialization clock framework_core nlohmann_json::nlohmann_json)
