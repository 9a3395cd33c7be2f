# The smoke run of a benchmark program measured at several sizes (see
# suite_add_benchmark's SMOKE_SMALLEST): every benchmark once, at the first
# size it is registered with, which is its smallest. Run by CTest as
#   cmake -DPROGRAM=<benchmark program> -P SuiteBenchmarkSmoke.cmake
# The program lists its benchmarks as "<name>/<size>..." in registration
# order; the first line of each name is the one that runs.
cmake_minimum_required(VERSION 3.25)
if(NOT PROGRAM)
  message(FATAL_ERROR "SuiteBenchmarkSmoke.cmake: PROGRAM is not set")
endif()
execute_process(COMMAND "${PROGRAM}" --benchmark_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} could not list its benchmarks (${status})")
endif()
string(REPLACE "\n" ";" instances "${listing}")
set(families "")
set(chosen "")
foreach(instance IN LISTS instances)
  if(instance STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "/.*" "" family "${instance}")
  if(NOT family IN_LIST families)
    list(APPEND families "${family}")
    # The instance's name as a literal regular expression.
    string(REGEX REPLACE "([][.*+?^$()|\\\\{}])" "\\\\\\1" literal "${instance}")
    list(APPEND chosen "${literal}")
  endif()
endforeach()
if(NOT chosen)
  message(FATAL_ERROR "${PROGRAM} lists no benchmark")
endif()
list(JOIN chosen "|" filter)
execute_process(COMMAND "${PROGRAM}" "--benchmark_filter=^(${filter})$"
  --benchmark_min_time=0 --benchmark_repetitions=1
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${status})")
endif()
