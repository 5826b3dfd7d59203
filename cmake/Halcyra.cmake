# Helpers shared by every folder of the tree.
#
# hy_add_library(name DEPS ...)   builds lib<name> from the folder's *.cpp (tests excluded);
#                                 the folder's ui/ sources go into <name>_ui when present.
# hy_add_tests(name DEPS ...)     one test executable from the folder's *_test.cpp (and ui/*_test.cpp).

set(CMAKE_AUTOMOC OFF)

function(hy_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$|_fuzz\\.cpp$")
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    # A folder whose code is still to come builds an empty library, so its dependants link.
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "")
    list(APPEND srcs ${empty})
  endif()
  add_library(${name} STATIC ${srcs} ${hdrs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)

  file(GLOB ui_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  list(FILTER ui_srcs EXCLUDE REGEX "_test\\.cpp$")
  if(ui_srcs)
    file(GLOB ui_hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
    file(GLOB ui_forms CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.ui)
    add_library(${name}_ui STATIC ${ui_srcs} ${ui_hdrs} ${ui_forms})
    target_include_directories(${name}_ui PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name}_ui PUBLIC ${name} Qt6::Widgets ${ARG_UI_DEPS})
    set_target_properties(${name}_ui PROPERTIES AUTOMOC ON AUTOUIC ON)
    target_compile_definitions(${name}_ui PRIVATE QT_NO_KEYWORDS)
  endif()
endfunction()

function(hy_add_tests name)
  if(NOT HALCYRA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*_test.cpp)
  if(NOT tsrcs)
    return()
  endif()
  add_executable(${name} ${tsrcs} ${PROJECT_SOURCE_DIR}/tests/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} hy_testsupport GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_compile_definitions(${name} PRIVATE
    HY_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata"
    HY_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
