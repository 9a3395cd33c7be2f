# Build conventions shared by every component of the suite.
include(GoogleTest)
set(SUITE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)

add_compile_options(-Wall -Wextra)
# scripts/test builds with warnings as errors, so that both builds stay at
# zero warnings (a warning is shown only when its file compiles, and an
# incremental build would not show it again).
option(SUITE_WERROR "Treat compiler warnings as errors" OFF)
if(SUITE_WERROR)
  add_compile_options(-Werror)
endif()

# A library or program records only the shared libraries it uses: a static
# library's link line can name more than the objects taken from it need, and
# every library recorded is loaded, at a cost, when a process starts.
add_link_options(LINKER:--as-needed)

if(SUITE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Installed data, persistent state and so on are found at run time through the
# path table of platform/core; the build tree's data folder is its default
# install prefix so that programs run from the build tree find their data.
set(SUITE_SOURCE_DATA_DIR ${CMAKE_SOURCE_DIR}/data)

# The install folder (`cmake --install <build> --component suite`).
include(${CMAKE_CURRENT_LIST_DIR}/SuiteInstall.cmake)

# suite_read_folder_table(<rows>): reads the folder table of the top-level
# CMakeLists.txt ("folder | needs | tests use", in configuration order) and
# checks it: every folder a row needs comes before it, and every folder its
# tests use is in the table.
function(suite_read_folder_table rows)
  set(known "")
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(LENGTH fields field_count)
    if(NOT field_count EQUAL 3)
      message(FATAL_ERROR "Folder table row \"${row}\": want \"folder | needs | tests use\"")
    endif()
    list(GET fields 0 folder)
    list(GET fields 1 needs)
    list(GET fields 2 test_uses)
    string(STRIP "${folder}" folder)
    separate_arguments(needs UNIX_COMMAND "${needs}")
    separate_arguments(test_uses UNIX_COMMAND "${test_uses}")
    foreach(need IN LISTS needs)
      if(NOT need IN_LIST known)
        message(FATAL_ERROR "Folder table: ${folder} needs ${need}, which must come before it")
      endif()
    endforeach()
    list(APPEND known ${folder})
    set_property(GLOBAL PROPERTY SUITE_FOLDER_NEEDS_${folder} ${needs} ${test_uses})
    set(test_uses_${folder} ${test_uses})
  endforeach()
  foreach(folder IN LISTS known)
    foreach(use IN LISTS test_uses_${folder})
      if(NOT use IN_LIST known)
        message(FATAL_ERROR "Folder table: the tests of ${folder} use ${use}, which is not in it")
      endif()
    endforeach()
  endforeach()
  set_property(GLOBAL PROPERTY SUITE_FOLDERS ${known})
endfunction()

# suite_select_folders(<components>): the folders to configure, in table
# order, into the global property SUITE_FOLDERS_SELECTED. Empty selects
# every folder; otherwise each listed name selects the folder of that name
# or the folders below it ("queuesetup", "outside/mediadex", "outside"),
# with every folder they need or their tests use, and data/, bench/ and
# fuzz/ (whose parts for unselected components are left out).
function(suite_select_folders components)
  get_property(folders GLOBAL PROPERTY SUITE_FOLDERS)
  if(components STREQUAL "")
    set_property(GLOBAL PROPERTY SUITE_FOLDERS_SELECTED ${folders})
    return()
  endif()
  set(pending data bench fuzz)
  foreach(component IN LISTS components)
    set(matched FALSE)
    foreach(folder IN LISTS folders)
      if(folder STREQUAL component OR folder MATCHES "^${component}/")
        list(APPEND pending ${folder})
        set(matched TRUE)
      endif()
    endforeach()
    if(NOT matched)
      message(FATAL_ERROR "SUITE_COMPONENTS names ${component}, which is no folder of the folder table")
    endif()
  endforeach()
  set(selected "")
  while(pending)
    list(POP_FRONT pending folder)
    if(NOT folder IN_LIST selected)
      list(APPEND selected ${folder})
      get_property(needs GLOBAL PROPERTY SUITE_FOLDER_NEEDS_${folder})
      list(APPEND pending ${needs})
    endif()
  endwhile()
  set(ordered "")
  foreach(folder IN LISTS folders)
    if(folder IN_LIST selected)
      list(APPEND ordered ${folder})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY SUITE_FOLDERS_SELECTED ${ordered})
endfunction()

# suite_folder_selected(<folder> <out-var>): whether the folder, or one below
# it, is part of the build ("outside" when any stand-in is).
function(suite_folder_selected folder out)
  get_property(selected GLOBAL PROPERTY SUITE_FOLDERS_SELECTED)
  set(${out} FALSE PARENT_SCOPE)
  foreach(candidate IN LISTS selected)
    if(candidate STREQUAL folder OR candidate MATCHES "^${folder}/")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Unity builds: every target compiles its source files in batches, so the
# headers they share (the standard library, GoogleTest, libcups, the platform
# headers) are parsed once per batch instead of once per file; that is most
# of the build time. Files go up to thirty-two to a batch: on the two
# processors CI has, fewer and larger batches build fastest (sixteen test
# files and eight other sources to a batch took about a tenth longer), and
# no batch takes much over twenty seconds. A file that cannot share a unit
# with others gets the SKIP_UNITY_BUILD_INCLUSION source property where it is
# listed; file-local names are otherwise kept distinct (a named namespace
# inside the anonymous one). -DSUITE_UNITY=OFF compiles file by file.
option(SUITE_UNITY "Compile source files in batches (unity builds)" ON)
set(CMAKE_UNITY_BUILD ${SUITE_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 32)

# How CTest runs the GoogleTest programs: "test", one process per test, so
# that a crash names its test; or "suite", one process per test suite, the
# default of the sanitizer build, where starting a process costs about half
# a processor second (the sanitizer runtime's relocations of the suite's
# shared libraries): one process per test spent more time starting than
# testing there.
if(SUITE_SANITIZE)
  set(suite_default_test_processes suite)
else()
  set(suite_default_test_processes test)
endif()
set(SUITE_TEST_PROCESSES ${suite_default_test_processes} CACHE STRING
    "One CTest test per GoogleTest test (test) or per test suite (suite)")
set_property(CACHE SUITE_TEST_PROCESSES PROPERTY STRINGS test suite)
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
# GoogleMock's headers precompiled, once for every test program (they are a
# second or more of every test unit's compile time). The header is built for
# a program of its own with the test programs' options (-O0, no coverage
# instrumentation); a test program may add definitions of its own, which
# these headers do not read.
function(suite_use_gtest_pch target)
  if(NOT TARGET suite_gtest_pch)
    add_executable(suite_gtest_pch ${SUITE_CMAKE_DIR}/suite_gtest_pch.cpp)
    target_link_libraries(suite_gtest_pch PRIVATE GTest::gtest_main GTest::gmock)
    target_compile_options(suite_gtest_pch PRIVATE -O0)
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
  target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBS})
  # Test code is compiled without optimization whatever the build type (the
  # code under test keeps the build's own): most of it is templates of
  # GoogleTest and GoogleMock, which optimizing makes slower to compile and
  # no faster to run.
  target_compile_options(${target} PRIVATE -O0)
  suite_use_gtest_pch(${target})
  if(SUITE_TEST_PROCESSES STREQUAL "suite")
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

# suite_add_fuzzer(<name> SOURCES ... [LIBS ...]): a libFuzzer target, built only
# with SUITE_FUZZ. scripts/test runs each for a fixed time with the seed corpus
# fuzz/corpus/<name>.
function(suite_add_fuzzer name)
  if(NOT SUITE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${F_SOURCES})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
  set_target_properties(fuzz_${name} PROPERTIES
    OUTPUT_NAME ${name}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  set_property(GLOBAL APPEND PROPERTY SUITE_FUZZ_TARGETS fuzz_${name})
endfunction()

# suite_instrument_fuzzed_libraries(): gives every library of the build that
# a fuzz target links, directly or through other libraries, the fuzzer's
# coverage instrumentation (-fsanitize=fuzzer-no-link), so that the fuzzer
# sees which branches of the code under test an input reached. Nothing else
# gets it: instrumented, a test file compiled a third slower into an object
# 40 % larger, for coverage no test reads. Called once every folder is added
# (the libraries are known then).
function(suite_instrument_fuzzed_libraries)
  get_property(pending GLOBAL PROPERTY SUITE_FUZZ_TARGETS)
  set(seen "")
  while(pending)
    list(POP_FRONT pending target)
    if(target IN_LIST seen OR NOT TARGET ${target})
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      set_property(TARGET ${target} APPEND PROPERTY COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
    endif()
    # What it links, and the object libraries its sources are made of.
    set(uses "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES SOURCES)
      get_target_property(items ${target} ${property})
      if(items)
        list(APPEND uses ${items})
      endif()
    endforeach()
    foreach(item IN LISTS uses)
      if(item MATCHES "^\\$<(TARGET_OBJECTS|LINK_ONLY):([^>]+)>$")
        list(APPEND pending ${CMAKE_MATCH_2})
      elseif(NOT item MATCHES "^(\\$<|::@)")
        list(APPEND pending ${item})
      endif()
    endforeach()
  endwhile()
endfunction()

# suite_add_benchmark(<name> SOURCES ... [LIBS ...] [SMOKE_SMALLEST]): a
# Google Benchmark program in <build>/benchmarks.
function(suite_add_benchmark name)
  if(NOT SUITE_BENCH OR SUITE_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(B "SMOKE_SMALLEST" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark_main ${B_LIBS})
  set_target_properties(bench_${name} PROPERTIES
    OUTPUT_NAME ${name}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
  # A smoke run: every benchmark once, at its smallest iteration count, so a
  # benchmark that no longer runs shows up as a failed test. It measures
  # nothing; the figures come from running the program by hand. A program
  # measured at several sizes (SMOKE_SMALLEST) runs each benchmark at its
  # smallest size only (the first it is registered with): a smoke run takes
  # about a second, not the half minute of the largest sizes.
  if(B_SMOKE_SMALLEST)
    add_test(NAME bench.${name}.RunsEveryBenchmarkOnce
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bench_${name}>
              -P ${SUITE_CMAKE_DIR}/SuiteBenchmarkSmoke.cmake)
  else()
    add_test(NAME bench.${name}.RunsEveryBenchmarkOnce
      COMMAND bench_${name} --benchmark_min_time=0 --benchmark_repetitions=1)
  endif()
  # A benchmark that stops itself with SkipWithError still exits 0.
  set_tests_properties(bench.${name}.RunsEveryBenchmarkOnce PROPERTIES
    TIMEOUT 120 FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
endfunction()

# suite_add_subfolders([SELECTED]): adds every subfolder of the current folder
# that has a CMakeLists.txt; with SELECTED, only those SUITE_COMPONENTS selects
# (bench/ and fuzz/ keep one subfolder per component).
function(suite_add_subfolders)
  cmake_parse_arguments(S "SELECTED" "" "" ${ARGN})
  file(GLOB subfolders LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(folder IN LISTS subfolders)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      continue()
    endif()
    if(S_SELECTED)
      suite_folder_selected(${folder} selected)
      if(NOT selected)
        continue()
      endif()
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()
