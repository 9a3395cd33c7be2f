# suite_add_cups_program(<target> SOURCES ... [LIBS ...] [OUTPUT_NAME name])
#
# A program that the CUPS scheduler runs: a filter or a backend. cupsd starts
# it as user lp from a copy in its ServerBin, so it must not need anything
# from the build tree, which lp may not be able to enter: the C++ and GCC
# runtimes are linked in statically, and linking a shared library of the
# build tree is refused here rather than failing later inside cupsd. (With
# clang's sanitizers the runtimes are static in executables as well.)
#
# Any component may include this file:
#   include(${CMAKE_SOURCE_DIR}/testing/filters/cmake/CupsPrograms.cmake)
include_guard(GLOBAL)

function(suite_add_cups_program target)
  cmake_parse_arguments(P "" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  foreach(lib IN LISTS P_LIBS)
    if(TARGET ${lib})
      get_target_property(type ${lib} TYPE)
      get_target_property(imported ${lib} IMPORTED)
      if(type STREQUAL "SHARED_LIBRARY" AND NOT imported)
        message(FATAL_ERROR "suite_add_cups_program(${target}): ${lib} is a shared library of "
                            "the build tree; cupsd runs ${target} as user lp, which may not load "
                            "it. Link a static or object variant instead.")
      endif()
    endif()
  endforeach()
  add_executable(${target} ${P_SOURCES})
  target_link_libraries(${target} PRIVATE ${P_LIBS})
  # --as-needed drops a shared library that a static variant already
  # satisfied (a static library may name the shared one as its dependency).
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed)
  set_target_properties(${target} PROPERTIES
    SKIP_BUILD_RPATH TRUE
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/cups-programs)
  if(P_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${P_OUTPUT_NAME})
  endif()
endfunction()
