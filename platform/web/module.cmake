if(EMSCRIPTEN)
  tall_order_module(NAME host DIR platform/web DEPS engine)
  # IndexedDB behind the file system, for preference storage.
  target_link_options(host INTERFACE -lidbfs.js)
endif()
