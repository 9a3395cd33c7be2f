# libFuzzer targets (SUITE_FUZZ, clang) and the coverage instrumentation of
# the libraries they fuzz.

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
    SUITE_NOT_A_PROGRAM ON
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
