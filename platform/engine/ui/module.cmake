# SpriteFile decodes PNG files with stb_image; the browser build finds stb's headers through the same
# folder as nlohmann's (cmake/Web.cmake), the desktop one in the system's include folder.
tall_order_module(NAME engine_ui DIR platform/engine/ui DEPS engine PRIVATE_DEPS nlohmann_json::nlohmann_json)
