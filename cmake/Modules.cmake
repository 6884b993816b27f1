# Each source folder is one static library (a "module") so that work in one folder never breaks the
# build of another. Tests for a module live in the mirrored folder under tests/ and become one
# executable whose cases CTest runs one process each (class-wide state starts fresh in every case).
#
# Programs link every module whole (tall_order_link_all). The framework and the engine register
# start-up initialisers, object templates and types from static objects that nothing else refers to;
# linked the ordinary way, the linker leaves such objects out of the program without a word, and the
# framework's start-up work is gone. cmake/Keld.cmake gives the same to games that link Keld::Keld.

# tall_order_deps(<out-var> <items...>): the link items of a module. Another module (a plain target
# name, no "::") is linked in the build only: the installed package's modules name no other module,
# its umbrella targets list each of them once, whole (see cmake/Keld.cmake). A module named twice
# there would be loaded twice, and whole archives loaded twice define everything twice.
function(tall_order_deps out)
  set(items "")
  foreach(item IN LISTS ARGN)
    if(item MATCHES "^[A-Za-z0-9_]+$")
      list(APPEND items "$<BUILD_INTERFACE:${item}>")
    else()
      list(APPEND items "${item}")
    endif()
  endforeach()
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

# tall_order_module(NAME <target> DIR <folder> [DEPS <targets...>] [PRIVATE_DEPS <targets...>]
#                   [PRIVATE_INCLUDES <dirs...>])
# DEPS name other modules plainly and outside libraries by their namespaced targets. Folders under
# platform/ and framework/ are Keld's and go into the installed package (cmake/Keld.cmake).
# A folder without sources yet becomes an interface library, so others can already depend on it.
function(tall_order_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS;PRIVATE_DEPS;PRIVATE_INCLUDES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${M_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${M_DIR}/*.h)
  tall_order_deps(deps ${M_DEPS})
  tall_order_deps(private_deps ${M_PRIVATE_DEPS})
  # Keld's headers are installed as they sit in the tree, so the root-relative includes work in both.
  set(includes "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>" "$<INSTALL_INTERFACE:include/keld>")
  if(sources)
    add_library(${M_NAME} STATIC ${sources} ${headers})
    target_include_directories(${M_NAME} PUBLIC ${includes})
    target_link_libraries(${M_NAME} PUBLIC ${deps} PRIVATE ${private_deps})
    target_compile_features(${M_NAME} PUBLIC cxx_std_20)
    if(M_PRIVATE_INCLUDES)
      target_include_directories(${M_NAME} SYSTEM PRIVATE ${M_PRIVATE_INCLUDES})
    endif()
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${includes})
    target_link_libraries(${M_NAME} INTERFACE ${deps})
  endif()
  set_property(GLOBAL APPEND PROPERTY TALL_ORDER_MODULES ${M_NAME})
  if(M_DIR MATCHES "^(platform|framework)/")
    # Installed beside other libraries: the file name says whose it is (libkeld_engine.a).
    set_target_properties(${M_NAME} PROPERTIES OUTPUT_NAME keld_${M_NAME})
    set_property(GLOBAL APPEND PROPERTY KELD_MODULES ${M_NAME})
  endif()
endfunction()

# Links every module whole, so start-up initialisers registered at static-initialisation time are kept.
# The archives are listed once inside --whole-archive (which pulls every member) and once more as ordinary
# libraries for their usage requirements; the second listing then adds nothing.
# (CMake's WHOLE_ARCHIVE link feature would say the same, but CMake repeats a static library on the link
# line where the dependency order asks for it, and a whole archive repeated is defined twice.)
function(tall_order_link_all target)
  get_property(modules GLOBAL PROPERTY TALL_ORDER_MODULES)
  tall_order_whole_archives(archives ${modules})
  target_link_libraries(${target} PRIVATE ${modules})
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
endfunction()

# tall_order_whole_archives(<out-var> <modules...>): the archive files of those that are archives.
function(tall_order_whole_archives out)
  set(archives "")
  foreach(m IN LISTS ARGN)
    get_target_property(kind ${m} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      list(APPEND archives "$<TARGET_FILE:${m}>")
    endif()
  endforeach()
  set(${out} "${archives}" PARENT_SCOPE)
endfunction()

# tall_order_tests(NAME <target> DIR <tests folder>): one test executable from tests/<dir>/*Test.cpp.
function(tall_order_tests)
  cmake_parse_arguments(T "" "NAME;DIR" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${T_DIR}/*.cpp)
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
