# Helpers shared by every folder of the tree.
#
# hy_add_library(name DEPS ...)   builds lib<name> from the folder's *.cpp (tests excluded);
#                                 the folder's ui/ sources go into <name>_ui when present.
# hy_add_tests(name DEPS ...)     one test executable from the folder's *_test.cpp (and ui/*_test.cpp).

set(CMAKE_AUTOMOC OFF)

# Test code is compiled without optimisation: it is the larger half of the build and spends its
# time in the libraries it calls, which keep the build type's flags (what is tested is what ships).
option(HALCYRA_OPTIMIZE_TESTS "Compile the tests' own code with the build type's optimisation" OFF)
if(HALCYRA_OPTIMIZE_TESTS)
  set(HY_TEST_COMPILE_OPTIONS "")
else()
  set(HY_TEST_COMPILE_OPTIONS -O0)
endif()
# Tests keep Qt's "emit" but not "signals"/"slots" as macros: with the precompiled header every
# test sees Qt, and a plain variable named "slots" must still compile.
set(HY_TEST_COMPILE_DEFINITIONS QT_NO_SIGNALS_SLOTS_KEYWORDS)

# Precompiled headers: one for the ui libraries and one for the test executables, each compiled
# once by a small owner target and reused by every target of its kind. Model libraries get none:
# loading a .gch of 100+ MB costs more than their small units spend parsing what they include.
# A reused .gch is only valid where the flags that reach its headers match: -fPIC (Qt gives it to
# all), QT_NO_KEYWORDS (ui libraries yes, tests no), -O0 and GTEST_HAS_PTHREAD for tests; GCC warns
# (-Winvalid-pch) and falls back to parsing otherwise.
option(HALCYRA_PCH "Precompile the common standard, Qt and GoogleTest headers" ON)
set(HY_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)
if(HALCYRA_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/hy_pch/anchor.cpp CONTENT "// Compiled only to own a precompiled header.\n")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/hy_pch/anchor_main.cpp CONTENT "int main() { return 0; }\n")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Without a timestamp in the .gch, ccache can reuse results compiled against it.
    add_compile_options(-Xclang -fno-pch-timestamp)
  endif()

  add_library(hy_pch_ui STATIC ${CMAKE_BINARY_DIR}/hy_pch/anchor.cpp)
  target_link_libraries(hy_pch_ui PRIVATE Qt6::Widgets)
  target_compile_definitions(hy_pch_ui PRIVATE QT_NO_KEYWORDS)
  target_precompile_headers(hy_pch_ui PRIVATE ${HY_PCH_DIR}/pch_widgets.h)

  if(HALCYRA_TESTS)
    add_executable(hy_pch_tests ${CMAKE_BINARY_DIR}/hy_pch/anchor_main.cpp)
    target_link_libraries(hy_pch_tests PRIVATE Qt6::Widgets GTest::gtest)
    target_compile_options(hy_pch_tests PRIVATE ${HY_TEST_COMPILE_OPTIONS})
    target_compile_definitions(hy_pch_tests PRIVATE ${HY_TEST_COMPILE_DEFINITIONS})
    target_precompile_headers(hy_pch_tests PRIVATE ${HY_PCH_DIR}/pch_tests.h)
  endif()
endif()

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
    if(HALCYRA_PCH)
      target_precompile_headers(${name}_ui REUSE_FROM hy_pch_ui)
    endif()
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
  target_compile_options(${name} PRIVATE ${HY_TEST_COMPILE_OPTIONS})
  # No path of this checkout on the command line: a test that needs the data folder asks
  # test::SourceDataDir(), and the tests compile alike in every checkout, found in the compiler cache.
  target_compile_definitions(${name} PRIVATE ${HY_TEST_COMPILE_DEFINITIONS})
  if(HALCYRA_PCH)
    target_precompile_headers(${name} REUSE_FROM hy_pch_tests)
  endif()
  # The test lists are read when ctest starts; on a machine whose every core is busy that takes far
  # longer than the module's 5 s default.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 300
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  # Tests that look places up read the atlas made at build time: it is made before them.
  if(HALCYRA_ATLAS_DATA)
    add_dependencies(${name} hy_atlas_data)
  endif()
endfunction()

# libFuzzer targets of a library: <name>_fuzz from fuzz/<name>_fuzz.cpp, linked with `lib`.
# Built only with clang and -DHALCYRA_FUZZ=ON (scripts/fuzz.sh); never part of CI.
function(hy_add_fuzz_targets lib)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  foreach(target ${ARGN})
    add_executable(${target}_fuzz ${target}_fuzz.cpp)
    target_link_libraries(${target}_fuzz PRIVATE ${lib})
    target_compile_options(${target}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${target}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  endforeach()
endfunction()
