# The standard library's headers, precompiled once for every kind of compile
# and shared by the libraries and programs compiled that way (clang only).
#
# Parsing the standard headers a C++ file of the suite uses (<string>,
# <filesystem>, <functional>, <map>, ...) takes clang about three processor
# seconds, in every unity batch and every small program again; the
# precompiled copy loads in a fraction of a second (the sanitizer build's
# library and program units compiled about a sixth faster: 53 units, 390
# processor seconds before, 328 after, beside 5 s for each group's header).
# gcc gains nothing: its copy of these headers is over 100 MB, and loading
# it took as long as parsing them (small plug-ins compiled 1.5 to 3
# processor seconds slower), so gcc builds parse them.
#
# A precompiled header can only be used by a compile with the same settings
# where they shape it: position-independent code for a library or for a
# program (-fPIC, -fPIE), the optimization level, symbol visibility and the
# fuzzer's coverage instrumentation (clang refuses a header built
# otherwise). So the targets are grouped by those settings and each group
# shares one header, built for an object library of its own with the
# group's settings. Definitions of a target's own may differ: the standard
# headers read none of them.
#
# Test programs have the GoogleTest header (suite_use_gtest_pch) instead;
# targets with a precompiled header of their own, with
# DISABLE_PRECOMPILE_HEADERS, with C sources, left out of the build
# (EXCLUDE_FROM_ALL) or that are programs linking Qt (compiled -fPIC) are
# left as they are.

set(SUITE_STANDARD_PCH_HEADERS
  <algorithm> <array> <atomic> <cerrno> <charconv> <chrono> <cmath> <condition_variable>
  <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <ctime> <deque> <filesystem> <fstream>
  <functional> <iostream> <iterator> <limits> <map> <memory> <mutex> <optional> <set> <span>
  <sstream> <string> <string_view> <thread> <unordered_map> <utility> <variant> <vector>)

# A group pays for its header's build only when at least this many targets
# share it.
set(SUITE_STANDARD_PCH_MIN_TARGETS 3)

# _suite_targets_below(<directory> <out>): the targets defined in the folder
# and every folder below it.
function(_suite_targets_below directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _suite_targets_below(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# _suite_links_qt(<target> <out>): whether the target links Qt, directly or
# through the libraries it links.
function(_suite_links_qt target out)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
      set(item ${CMAKE_MATCH_1})
    endif()
    if(item MATCHES "^Qt[0-9]*::")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(items ${item} ${property})
      if(items)
        list(APPEND pending ${items})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# _suite_standard_pch_group(<target> <out>): the settings that shape a
# precompiled header, as one string ("" when the target is left out).
function(_suite_standard_pch_group target out)
  set(${out} "" PARENT_SCOPE)
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  if(imported OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  foreach(property DISABLE_PRECOMPILE_HEADERS PRECOMPILE_HEADERS PRECOMPILE_HEADERS_REUSE_FROM
                   EXCLUDE_FROM_ALL)
    get_target_property(value ${target} ${property})
    if(value)
      return()
    endif()
  endforeach()
  get_target_property(sources ${target} SOURCES)
  set(cxx_sources 0)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.c$")
      return()
    elseif(source MATCHES "\\.(cpp|cc|cxx)$")
      math(EXPR cxx_sources "${cxx_sources} + 1")
    endif()
  endforeach()
  if(cxx_sources EQUAL 0)
    return()
  endif()
  get_target_property(position_independent ${target} POSITION_INDEPENDENT_CODE)
  if(type STREQUAL "EXECUTABLE")
    _suite_links_qt(${target} links_qt)
    if(links_qt)
      return()
    endif()
    set(code "program")
  else()
    set(code "library")
  endif()
  if(NOT position_independent)
    set(code "${code}-fixed")
  endif()
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  get_target_property(inlines_hidden ${target} VISIBILITY_INLINES_HIDDEN)
  get_target_property(options ${target} COMPILE_OPTIONS)
  set(${out} "${code}|${visibility}|${inlines_hidden}|${options}" PARENT_SCOPE)
endfunction()

# suite_share_standard_pch(): gives every library and program of the build
# the standard headers' precompiled copy of its group. Called once every
# folder is added and every target has its compile options.
function(suite_share_standard_pch)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  _suite_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(groups "")
  foreach(target IN LISTS targets)
    _suite_standard_pch_group(${target} group)
    if(group STREQUAL "")
      continue()
    endif()
    string(MD5 id "${group}")
    if(NOT id IN_LIST groups)
      list(APPEND groups ${id})
      set(members_${id} "")
    endif()
    list(APPEND members_${id} ${target})
  endforeach()

  set(index 0)
  foreach(id IN LISTS groups)
    list(LENGTH members_${id} count)
    if(count LESS SUITE_STANDARD_PCH_MIN_TARGETS)
      continue()
    endif()
    list(GET members_${id} 0 model)
    set(pch suite_standard_pch_${index})
    math(EXPR index "${index} + 1")
    # An object library compiles the header and nothing is linked; a
    # program's position-independent code (-fPIE) is given by hand, as an
    # object library would get the library's (-fPIC).
    add_library(${pch} OBJECT ${SUITE_CMAKE_DIR}/suite_standard_pch.cpp)
    get_target_property(type ${model} TYPE)
    get_target_property(position_independent ${model} POSITION_INDEPENDENT_CODE)
    get_target_property(options ${model} COMPILE_OPTIONS)
    if(NOT options)
      set(options "")
    endif()
    if(type STREQUAL "EXECUTABLE" AND position_independent)
      set(position_independent OFF)
      list(APPEND options ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    endif()
    foreach(property CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN)
      get_target_property(value ${model} ${property})
      if(value)
        set_property(TARGET ${pch} PROPERTY ${property} ${value})
      endif()
    endforeach()
    set_target_properties(${pch} PROPERTIES
      COMPILE_OPTIONS "${options}"
      POSITION_INDEPENDENT_CODE ${position_independent}
      UNITY_BUILD OFF)
    target_precompile_headers(${pch} PRIVATE ${SUITE_STANDARD_PCH_HEADERS})
    foreach(target IN LISTS members_${id})
      target_precompile_headers(${target} REUSE_FROM ${pch})
    endforeach()
  endforeach()
endfunction()
