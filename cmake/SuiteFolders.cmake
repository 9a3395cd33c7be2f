# The folders of the build (see the folder table of the top-level
# CMakeLists.txt) and the choice of SUITE_COMPONENTS.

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
    set_property(GLOBAL PROPERTY SUITE_FOLDER_ONLY_NEEDS_${folder} ${needs})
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
  _suite_folders_reached("${pending}" SUITE_FOLDER_NEEDS selected)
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

# suite_check_folder_links(<report-file>): compares the folder table with the
# libraries the targets really link, once every folder is configured. For
# each target of a folder, every library it links (LINK_LIBRARIES and
# INTERFACE_LINK_LIBRARIES) that is a target of another folder must come
# from a folder the table row names: a test program (suite_add_tests) or a
# target defined in a tests or testsupport folder may use the "needs" and "tests use"
# folders, any other target only the "needs"; with each of these, the
# folders it needs in turn. Each disagreement is one line
# of the report ("<folder>: <target> links <library> of <folder>, which its
# row does not name"); the report is empty when the table and the links
# agree. data/, bench/, fuzz/ and packaging/ are left out: they build for
# every selected component.
function(suite_check_folder_links report)
  get_property(folders GLOBAL PROPERTY SUITE_FOLDERS_SELECTED)
  set(aggregates data bench fuzz packaging)
  # The folder of each target: the longest table folder its source folder
  # lies in.
  set(owned_folders "")
  foreach(folder IN LISTS folders)
    if(folder IN_LIST aggregates OR NOT EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
      continue()
    endif()
    list(APPEND owned_folders ${folder})
    _suite_targets_below(${CMAKE_SOURCE_DIR}/${folder} targets)
    set(targets_of_${folder} ${targets})
  endforeach()
  foreach(folder IN LISTS owned_folders)
    foreach(target IN LISTS targets_of_${folder})
      get_property(known GLOBAL PROPERTY _SUITE_FOLDER_OF_${target})
      # A folder below another in the table (platform/ui below platform)
      # owns its targets: keep the longer match.
      string(LENGTH "${known}" known_length)
      string(LENGTH "${folder}" folder_length)
      if(folder_length GREATER known_length)
        set_property(GLOBAL PROPERTY _SUITE_FOLDER_OF_${target} ${folder})
      endif()
    endforeach()
  endforeach()
  set(lines "")
  foreach(folder IN LISTS owned_folders)
    get_property(needs GLOBAL PROPERTY SUITE_FOLDER_ONLY_NEEDS_${folder})
    get_property(needs_and_test_uses GLOBAL PROPERTY SUITE_FOLDER_NEEDS_${folder})
    _suite_folders_reached("${needs}" SUITE_FOLDER_ONLY_NEEDS allowed)
    _suite_folders_reached("${needs_and_test_uses}" SUITE_FOLDER_ONLY_NEEDS allowed_for_tests)
    foreach(target IN LISTS targets_of_${folder})
      get_property(owner GLOBAL PROPERTY _SUITE_FOLDER_OF_${target})
      if(NOT "${owner}" STREQUAL folder)
        continue()
      endif()
      get_target_property(is_test ${target} SUITE_TEST_PROGRAM)
      get_target_property(source_dir ${target} SOURCE_DIR)
      file(RELATIVE_PATH relative_dir ${CMAKE_SOURCE_DIR} ${source_dir})
      if(relative_dir MATCHES "(^|/)(tests|testsupport)(/|$)")
        set(is_test TRUE)
      endif()
      # Unset properties read as empty here (get_target_property would say
      # NOTFOUND).
      get_property(private_links TARGET ${target} PROPERTY LINK_LIBRARIES)
      get_property(interface_links TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES)
      set(links ${private_links} ${interface_links})
      list(REMOVE_DUPLICATES links)
      foreach(item IN LISTS links)
        if(item MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
          set(item ${CMAKE_MATCH_1})
        endif()
        if(NOT TARGET "${item}")
          continue()
        endif()
        get_property(item_folder GLOBAL PROPERTY _SUITE_FOLDER_OF_${item})
        if("${item_folder}" STREQUAL "" OR item_folder STREQUAL folder)
          continue()
        endif()
        if(is_test)
          set(named ${allowed_for_tests})
        else()
          set(named ${allowed})
        endif()
        if(NOT item_folder IN_LIST named)
          string(APPEND lines "${folder}: ${target} links ${item} of ${item_folder}, which its row does not name\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
  file(WRITE ${report} "${lines}")
endfunction()

# _suite_folders_reached(<folders> <property> <out>): the folders and, row
# by row of the folder table, every folder they name in <property>_<folder>
# (SUITE_FOLDER_NEEDS: needs and tests use; SUITE_FOLDER_ONLY_NEEDS: needs).
function(_suite_folders_reached folders property out)
  set(pending ${folders})
  set(reached "")
  while(pending)
    list(POP_FRONT pending folder)
    if(NOT folder IN_LIST reached)
      list(APPEND reached ${folder})
      get_property(named GLOBAL PROPERTY ${property}_${folder})
      list(APPEND pending ${named})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()
