# GoogleTest programs and how CTest runs them.

# How CTest runs the GoogleTest programs: "test", one process per test, so
# that a crash names its test without reading its output; or "suite", one
# process per test suite, the default, since every process pays the start-up
# of the suite's libraries and data (the 170 dialog panel tests took 55
# processor seconds as one process per test, 10 as one process) and, in the
# sanitizer build, the sanitizer runtime's start-up and leak check at exit.
# A crash in a suite still names its test: GoogleTest prints each test's
# name as it starts. The programs of tests labelled "slow" keep one process
# per test: each of their tests runs long, so that the start-up costs little,
# and CTest spreads them over the processors.
set(SUITE_TEST_PROCESSES suite CACHE STRING
    "One CTest test per GoogleTest test (test) or per test suite (suite)")
set_property(CACHE SUITE_TEST_PROCESSES PROPERTY STRINGS test suite)
# Test programs that carry one of these labels are left out of the build
# (built only when named) and register no tests: the sanitizer build of
# scripts/test skips the tests labelled "slow", and building their programs
# took about a fourteenth of its compile time for nothing.
set(SUITE_SKIP_TEST_LABELS "" CACHE STRING
    "Labels (semicolon list) whose test programs are neither built by default nor registered")
# SUITE_TESTS=OFF leaves every test program out of the default build (each
# is still built when named, and registered with CTest): the demo and the
# try-it scheduler build only the programs they run.
option(SUITE_TESTS "Build the test programs by default" ON)
# Where the "suite" tests leave GoogleTest's XML reports (scripts/test counts
# the tests in them).
set(SUITE_TEST_RESULTS_DIR ${CMAKE_BINARY_DIR}/test-results)

# suite_discover_test_suites(<target> <prefix> <timeout> <labels>): registers
# the program's test suites, each as one CTest test, when CTest starts (the
# program lists its tests; cmake/SuiteTestSuites.cmake writes the tests).
function(suite_discover_test_suites target prefix timeout labels)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(tests_file ${base}_suites.cmake)
  string(REPLACE ";" "," labels "${labels}")  # one argument in the file below
  file(GENERATE OUTPUT ${base}_suites_include.cmake CONTENT
"if(EXISTS \"$<TARGET_FILE:${target}>\")
  if(NOT EXISTS \"${tests_file}\" OR
     NOT \"${tests_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR
     NOT \"${tests_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR
     NOT \"${tests_file}\" IS_NEWER_THAN \"${SUITE_CMAKE_DIR}/SuiteTestSuites.cmake\")
    include(\"${SUITE_CMAKE_DIR}/SuiteTestSuites.cmake\")
    suite_write_suite_tests(PROGRAM \"$<TARGET_FILE:${target}>\" PREFIX ${prefix}
      TIMEOUT ${timeout} LABELS \"${labels}\" RESULTS \"${SUITE_TEST_RESULTS_DIR}\"
      OUTPUT \"${tests_file}\")
  endif()
  include(\"${tests_file}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_suites_include.cmake)
endfunction()

# suite_use_gtest_pch(<target>): compiles the target with GoogleTest's and
# GoogleMock's headers precompiled, once for every test program (measured on
# five test units: 12 % less compile time with clang, 8 % with gcc), with
# clang only. gcc's precompiled header differs in its bytes from one build to
# the next, and the compiler cache keys every unit that uses it on those
# bytes: whenever the header itself was compiled again, every test unit of
# the build missed the cache (a two-processor run with an otherwise warm
# cache compiled all 300 of them again); clang's is the same every time. The
# header is built for a program of its own with the test programs' options
# (-O0, no coverage instrumentation); a test program may add definitions of
# its own, which these headers do not read (a definition the header was
# built with would have to be on every test program's command line).
#
# suite_tests_without_gtest_pch(<target> ...): for test programs that link Qt,
# which compiles its users position-independent (-fPIC) while the shared
# header is built for an executable (-fPIE): gcc would only skip a header
# built with other settings, clang refuses it.
function(suite_tests_without_gtest_pch)
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
  endforeach()
endfunction()

function(suite_use_gtest_pch target)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  if(NOT TARGET suite_gtest_pch)
    add_executable(suite_gtest_pch ${SUITE_CMAKE_DIR}/suite_gtest_pch.cpp)
    set_target_properties(suite_gtest_pch PROPERTIES SUITE_NOT_A_PROGRAM ON)
    if(NOT SUITE_TESTS)
      set_target_properties(suite_gtest_pch PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    target_link_libraries(suite_gtest_pch PRIVATE GTest::gtest_main GTest::gmock)
    target_compile_options(suite_gtest_pch PRIVATE -O0)
    # The standard headers are left out (see SuiteStandardPch.cmake): added,
    # the test units of the sanitizer build compiled no faster (4 % slower,
    # 48 units), and gcc's header loaded two processor seconds slower.
    target_precompile_headers(suite_gtest_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM suite_gtest_pch)
endfunction()

# suite_add_tests(<target> PREFIX <component> SOURCES ... [LIBS ...] [LABELS cupsd|slow ...]
#                 [TIMEOUT seconds])
# One GoogleTest executable, its tests registered with CTest as "<component>.<Suite>.<Test>".
function(suite_add_tests target)
  cmake_parse_arguments(T "" "PREFIX;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_PREFIX)
    message(FATAL_ERROR "suite_add_tests(${target}): PREFIX is required")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${target} ${T_SOURCES})
  set_target_properties(${target} PROPERTIES SUITE_NOT_A_PROGRAM ON SUITE_TEST_PROGRAM ON)
  target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBS})
  if(NOT SUITE_TESTS)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  foreach(label IN LISTS T_LABELS)
    if(label IN_LIST SUITE_SKIP_TEST_LABELS)
      # The target stays, so that its folder's settings for it still apply.
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
      return()
    endif()
  endforeach()
  # Test code is compiled without optimization whatever the build type (the
  # code under test keeps the build's own): most of it is templates of
  # GoogleTest and GoogleMock, which optimizing makes slower to compile and
  # no faster to run.
  target_compile_options(${target} PRIVATE -O0)
  suite_use_gtest_pch(${target})
  if(SUITE_TEST_PROCESSES STREQUAL "suite" AND NOT "slow" IN_LIST T_LABELS)
    suite_discover_test_suites(${target} ${T_PREFIX} ${T_TIMEOUT} "${T_LABELS}")
    return()
  endif()
  gtest_discover_tests(${target}
    TEST_PREFIX "${T_PREFIX}."
    TEST_LIST ${target}_TESTS
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    # Labels are set by a script CTest runs after discovery: passed through
    # gtest_discover_tests's PROPERTIES, a list of labels loses all but its
    # first (LABELS "cupsd;slow" arrives as LABELS cupsd, slow).
    set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${labels_script}
      "if(DEFINED ${target}_TESTS)\n"
      "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
  endif()
endfunction()
