# cmake -DGAME=<executable> -DTEMPLATE=<page.in> -DOUTPUT=<page.gz> [-DGZIP=<gzip>] -P ManPage.cmake
# Writes the manual page with the options as the game's own --help gives them, so that the page and
# the program never disagree; other @VARIABLES@ of the template must be set by the caller (-D...).
execute_process(COMMAND ${GAME} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GAME} --help failed (${status}): cannot write the manual page")
endif()
string(REPLACE "\n" ";" lines "${help}")
set(TALL_ORDER_MAN_OPTIONS "")
foreach(line IN LISTS lines)
  # "  --name ARG    what it does": the option and its argument, then two or more spaces (or one,
  # where the option fills its column) and the description, which starts at the column of the first.
  if(NOT line MATCHES "^  (--[a-z-]+)( [A-Z]+)? +(.*)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(argument "${CMAKE_MATCH_2}")
  set(text "${CMAKE_MATCH_3}")
  string(REPLACE "-" "\\-" name "${name}")
  string(REPLACE "-" "\\-" text "${text}")
  string(STRIP "${argument}" argument)
  if(NOT argument STREQUAL "")  # not if(argument): "N" reads as false
    string(APPEND TALL_ORDER_MAN_OPTIONS ".TP\n.BI \"${name} \" ${argument}\n${text}\n")
  else()
    string(APPEND TALL_ORDER_MAN_OPTIONS ".TP\n.B ${name}\n${text}\n")
  endif()
endforeach()
string(STRIP "${TALL_ORDER_MAN_OPTIONS}" TALL_ORDER_MAN_OPTIONS)
get_filename_component(dir ${OUTPUT} DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" page ${OUTPUT})
configure_file(${TEMPLATE} ${page} @ONLY)
# Compressed as Debian's tools do it: best compression, no name or time stamp inside.
execute_process(COMMAND ${GZIP} -9nf ${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GZIP} failed on ${page}")
endif()
