# CPack runs this after staging the packages' files and before packing them. Debian keeps a game's
# executable in /usr/games, not /usr/bin (its policy; lintian refuses a game section package
# without it); `cmake --install` keeps the usual bin/. The game finds its resources from either, as
# share/tall-order beside the executable's folder.
file(GLOB_RECURSE games LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/tall-order")
foreach(game IN LISTS games)
  get_filename_component(usr "${game}/../.." ABSOLUTE)
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${game}" "${usr}/games/tall-order")
  file(GLOB left "${usr}/bin/*")
  if(NOT left)
    file(REMOVE_RECURSE "${usr}/bin")
  endif()
endforeach()
