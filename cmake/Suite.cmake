# Build conventions shared by every component of the suite.
include(GoogleTest)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)

add_compile_options(-Wall -Wextra)

# A library or program records only the shared libraries it uses: a static
# library's link line can name more than the objects taken from it need, and
# every library recorded is loaded, at a cost, when a process starts.
add_link_options(LINKER:--as-needed)

if(SUITE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Instruments the libraries for coverage so the fuzz targets can link them.
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()

# Installed data, persistent state and so on are found at run time through the
# path table of platform/core; the build tree's data folder is its default
# install prefix so that programs run from the build tree find their data.
set(SUITE_SOURCE_DATA_DIR ${CMAKE_SOURCE_DIR}/data)

# The install folder (`cmake --install <build> --component suite`).
include(${CMAKE_CURRENT_LIST_DIR}/SuiteInstall.cmake)

# suite_folder_selected(<folder> <out-var>): whether SUITE_COMPONENTS selects it.
function(suite_folder_selected folder out)
  if(SUITE_COMPONENTS STREQUAL "")
    set(${out} TRUE PARENT_SCOPE)
  elseif(folder IN_LIST SUITE_COMPONENTS OR folder MATCHES "^(platform|testing|data|bench|fuzz)$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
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
endfunction()

# suite_add_benchmark(<name> SOURCES ... [LIBS ...]): a Google Benchmark program
# in <build>/benchmarks.
function(suite_add_benchmark name)
  if(NOT SUITE_BENCH OR SUITE_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark_main ${B_LIBS})
  set_target_properties(bench_${name} PROPERTIES
    OUTPUT_NAME ${name}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
  # A smoke run: every benchmark once, at its smallest iteration count, so a
  # benchmark that no longer runs shows up as a failed test. It measures
  # nothing; the figures come from running the program by hand.
  add_test(NAME bench.${name}.RunsEveryBenchmarkOnce
    COMMAND bench_${name} --benchmark_min_time=0 --benchmark_repetitions=1)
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
