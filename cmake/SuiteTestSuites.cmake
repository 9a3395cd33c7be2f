# Registers a GoogleTest program's tests with CTest one test suite to a
# process (see suite_add_tests in Suite.cmake). CTest includes the file that
# suite_write_suite_tests writes before it runs the tests, and it is written
# again whenever the program is newer, as gtest_discover_tests does in its
# PRE_TEST mode.
#
# Each suite "S" of the program becomes the CTest test "<component>.S" that
# runs "<program> --gtest_filter=S.*" and writes GoogleTest's XML report to
# <results>/<test name>.xml: scripts/test counts the tests of the suite from
# it, so that the count of results does not depend on how the tests were
# grouped into processes. The suite's time limit is the sum of its tests'.
# Two programs of a component may hold suites of one name (a shared
# fixture): the second is "<component>.S:<program>".

# suite_write_suite_tests(PROGRAM <file> PREFIX <component> TIMEOUT <s per test>
#                         LABELS <comma list> RESULTS <folder> OUTPUT <ctest file>)
function(suite_write_suite_tests)
  cmake_parse_arguments(S "" "PROGRAM;PREFIX;TIMEOUT;LABELS;RESULTS;OUTPUT" "" ${ARGN})
  set(header "include([==[${CMAKE_CURRENT_FUNCTION_LIST_FILE}]==])\n")
  execute_process(
    COMMAND "${S_PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE listing_status
    TIMEOUT 60)
  if(NOT listing_status EQUAL 0)
    # A program that cannot list its tests is one failing test, not none.
    file(WRITE "${S_OUTPUT}" "${header}"
      "add_test([==[${S_PREFIX}.${S_PROGRAM}.ListsItsTests]==] [==[${S_PROGRAM}]==] --gtest_list_tests)\n")
    return()
  endif()

  # The listing is "Suite." (perhaps followed by "  # TypeParam = ...") on a
  # line of its own, then one indented line per test.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    elseif(line MATCHES "^  [^ ]" AND NOT suite STREQUAL "")
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endforeach()

  set(script "${header}")
  foreach(suite IN LISTS suites)
    math(EXPR timeout "${S_TIMEOUT} * ${count_${suite}}")
    string(APPEND script "suite_add_suite_test([==[${S_PREFIX}]==] [==[${suite}]==] "
      "[==[${S_PROGRAM}]==] ${timeout} [==[${S_LABELS}]==] [==[${S_RESULTS}]==])\n")
  endforeach()
  file(WRITE "${S_OUTPUT}" "${script}")
endfunction()

# suite_add_suite_test(<component> <suite> <program> <timeout> <labels> <results>):
# the CTest test of one suite, named apart from a suite of the same name that
# another program of the component registered first.
function(suite_add_suite_test prefix suite program timeout labels results)
  set(name "${prefix}.${suite}")
  get_property(taken GLOBAL PROPERTY "SUITE_SUITE_TEST_${name}")
  if(taken AND NOT taken STREQUAL program)
    get_filename_component(program_name "${program}" NAME)
    set(name "${name}:${program_name}")
  endif()
  set_property(GLOBAL PROPERTY "SUITE_SUITE_TEST_${name}" "${program}")
  string(REPLACE "/" "_" report "${name}")
  add_test("${name}" "${program}" "--gtest_filter=${suite}.*"
    "--gtest_output=xml:${results}/${report}.xml")
  # The program's tests by name, for scripts that set more properties on
  # them (as TEST_LIST does for gtest_discover_tests).
  set_property(GLOBAL APPEND PROPERTY "SUITE_SUITE_TESTS_OF_${program}" "${name}")
  string(REPLACE "," ";" labels "${labels}")
  set_tests_properties("${name}" PROPERTIES TIMEOUT ${timeout})
  if(labels)
    set_tests_properties("${name}" PROPERTIES LABELS "${labels}")
  endif()
endfunction()
