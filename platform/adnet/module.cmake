tall_order_module(NAME adnet DIR platform/adnet DEPS engine engine_ui Threads::Threads PRIVATE_DEPS nlohmann_json::nlohmann_json)
