if(EMSCRIPTEN)
  tall_order_module(NAME host DIR platform/web DEPS engine)
  # IndexedDB behind the file system for preference storage, our own store back to it, and the page's
  # mirror of the UI for screen readers.
  set(web_libraries ${CMAKE_CURRENT_LIST_DIR}/BrowserStorage.js ${CMAKE_CURRENT_LIST_DIR}/PageMirror.js)
  target_link_options(host INTERFACE -lidbfs.js)
  foreach(library IN LISTS web_libraries)
    target_link_options(host INTERFACE "$<BUILD_INTERFACE:SHELL:--js-library ${library}>")
  endforeach()
  set_property(TARGET host APPEND PROPERTY INTERFACE_LINK_DEPENDS $<BUILD_INTERFACE:${web_libraries}>)
endif()
