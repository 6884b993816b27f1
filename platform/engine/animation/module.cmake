tall_order_module(NAME engine_animation DIR platform/engine/animation DEPS engine engine_render engine_ui)
