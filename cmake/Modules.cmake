# Each source folder is one static library (a "module") so that work in one folder never breaks the
# build of another. Tests for a module live in the mirrored folder under tests/ and become one
# executable whose cases CTest runs one process each (class-wide state starts fresh in every case).

# tall_order_module(NAME <target> DIR <folder> [DEPS <targets...>] [PRIVATE_DEPS <targets...>]
#                   [PRIVATE_INCLUDES <dirs...>])
# A folder without sources yet becomes an interface library, so others can already depend on it.
function(tall_order_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS;PRIVATE_DEPS;PRIVATE_INCLUDES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${M_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${M_DIR}/*.h)
  if(sources)
    add_library(${M_NAME} STATIC ${sources} ${headers})
    target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    if(M_PRIVATE_INCLUDES)
      target_include_directories(${M_NAME} SYSTEM PRIVATE ${M_PRIVATE_INCLUDES})
    endif()
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TALL_ORDER_MODULES ${M_NAME})
endfunction()

# Links every module whole, so start-up initialisers registered at static-initialisation time are kept.
# The archives are listed once inside --whole-archive (which pulls every member) and once more as ordinary
# libraries for their usage requirements; the second listing then adds nothing.
function(tall_order_link_all target)
  get_property(modules GLOBAL PROPERTY TALL_ORDER_MODULES)
  set(archives "")
  foreach(m IN LISTS modules)
    get_target_property(kind ${m} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      list(APPEND archives "$<TARGET_FILE:${m}>")
    endif()
    target_link_libraries(${target} PRIVATE ${m})
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
endfunction()

# tall_order_tests(NAME <target> DIR <tests folder>): one test executable from tests/<dir>/*Test.cpp.
function(tall_order_tests)
  cmake_parse_arguments(T "" "NAME;DIR" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${T_NAME} ${sources})
  tall_order_link_all(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE TALL_ORDER_RESOURCE_DIR="${TALL_ORDER_RESOURCE_DIR}")
  add_dependencies(${T_NAME} resources)
  # One variable only: the discovery script splits a list-valued property into separate names.
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen" TIMEOUT 120)
endfunction()
