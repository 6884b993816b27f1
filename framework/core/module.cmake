tall_order_module(NAME framework_core DIR framework/core DEPS engine engine_ui engine_reflection framework_general clock)
