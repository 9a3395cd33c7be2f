# The list of the build's programs, for the test that runs each with --help.
#
# It is taken from the build itself rather than kept by hand, so a program
# added anywhere is in it without anyone remembering to list it: after every
# folder is added, suite_write_program_list() walks the folders' targets and
# takes every executable except those that are not programs of the suite
# (GoogleTest programs, benchmarks, fuzz targets, the precompiled-header
# carrier), which their own helpers mark with SUITE_NOT_A_PROGRAM.
# The list file holds one "<target>|<path of the built program>" per line.

function(suite_write_program_list file)
  # _suite_targets_below: cmake/SuiteStandardPch.cmake.
  _suite_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(programs)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(not_a_program ${target} SUITE_NOT_A_PROGRAM)
    # A program left out of the default build is not there to be run.
    get_target_property(left_out ${target} EXCLUDE_FROM_ALL)
    if(type STREQUAL "EXECUTABLE" AND NOT not_a_program AND NOT left_out)
      list(APPEND programs ${target})
    endif()
  endforeach()
  list(SORT programs)
  set(lines)
  foreach(target IN LISTS programs)
    string(APPEND lines "${target}|$<TARGET_FILE:${target}>\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${lines}")
endfunction()
