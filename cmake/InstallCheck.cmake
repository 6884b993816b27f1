# `cmake --install` copies what the build made; after a partial build (./play builds the game alone)
# part of it may be missing, and an install that stops at the first missing file leaves half its
# files behind. This check runs before any install rule, for every component, and installs nothing at
# all when a file of the components being installed is not built, naming each and what to build.

# tall_order_install_inputs(<component> <files...>): files (generator expressions allowed) that
# installing <component> needs from the build.
function(tall_order_install_inputs component)
  set_property(GLOBAL APPEND PROPERTY TALL_ORDER_INSTALL_INPUTS_${component} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TALL_ORDER_INSTALL_COMPONENTS ${component})
endfunction()

function(tall_order_write_install_check)
  get_property(components GLOBAL PROPERTY TALL_ORDER_INSTALL_COMPONENTS)
  list(REMOVE_DUPLICATES components)
  set(content "set(missing \"\")\n")
  foreach(c IN LISTS components)
    get_property(files GLOBAL PROPERTY TALL_ORDER_INSTALL_INPUTS_${c})
    list(JOIN files "\"\n    \"" files)
    string(APPEND content "if(NOT CMAKE_INSTALL_COMPONENT OR CMAKE_INSTALL_COMPONENT STREQUAL \"${c}\")\n"
      "  foreach(f IN ITEMS\n    \"${files}\")\n"
      "    if(NOT EXISTS \"\${f}\")\n      list(APPEND missing \"\${f}\")\n    endif()\n  endforeach()\nendif()\n")
  endforeach()
  string(APPEND content "if(missing)\n  list(JOIN missing \"\\n  \" missing)\n"
    "  message(FATAL_ERROR \"Nothing installed: the build has not made these yet:\\n  \${missing}\\n\"\n"
    "    \"Build them first: cmake --build ${PROJECT_BINARY_DIR}\")\nendif()\n")
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/InstallCheck.cmake CONTENT "${content}")
endfunction()

install(CODE "include(\"${PROJECT_BINARY_DIR}/InstallCheck.cmake\")" ALL_COMPONENTS)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tall_order_write_install_check)
