# Google Benchmark programs and their smoke runs.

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
    SUITE_NOT_A_PROGRAM ON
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
  # SUITE_BENCHMARK_SMOKE tells a program that sets its own iteration counts
  # or sweeps many large cases (bench/optionhub, plist_scale) to register the
  # smallest form of each benchmark: flags cannot lower a count or size a
  # benchmark fixes itself.
  set_property(TEST bench.${name}.RunsEveryBenchmarkOnce APPEND PROPERTY
    ENVIRONMENT SUITE_BENCHMARK_SMOKE=1)
endfunction()
