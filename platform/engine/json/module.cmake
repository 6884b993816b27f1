tall_order_module(NAME engine_json DIR platform/engine/json DEPS engine engine_reflection nlohmann_json::nlohmann_json)
