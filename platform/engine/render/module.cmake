# Meshes may carry a texture, whose picture type the UI's images share.
tall_order_module(NAME engine_render DIR platform/engine/render DEPS engine engine_ui)
