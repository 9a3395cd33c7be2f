# The suite's install folder and its place in the system.
#
# `cmake --install <build> --component suite --prefix <folder>` stages the
# suite's folder alone: its files go directly below <folder>, as the tests,
# scripts/demo and scripts/try use it. A whole install (`cmake --install
# <build>`, and the Debian package, scripts/package) puts the same files in
# <prefix>/${SUITE_INSTALL_SUITEDIR} (/usr/share/kelvo, the path table's
# default for "/Library/Printers/Kelvo") and adds, as the "system" component,
# what makes Linux find them: the programs a person starts in bin/, the CUPS
# filters and driver program in CUPS's folders, desktop entries, systemd
# units and the polkit policy. The suite's folder holds:
#
#   QKPrinter/...                          the installed data (data/install)
#   QKPrinter/Libraries/lib*.so            every shared library of the build
#   QKPrinter/Plugins/ZEPUtility/<name>.bundle/Contents/Linux/<name>.so
#   QKPrinter/Filters/Orderpress2.bundle/Contents/Linux/Orderpress2
#
# Programs and plug-ins load the libraries of QKPrinter/Libraries (their
# installed run path is relative to themselves), so a process holds one copy
# of the platform code whichever of them it starts from. Files are installed
# root-owned when root installs, readable by everyone, with no write access
# for group or others, as the print system wants of the filters it runs.
include_guard(GLOBAL)

set(SUITE_INSTALL_COMPONENT suite)
set(SUITE_INSTALL_LIBRARY_DIR QKPrinter/Libraries)
set(SUITE_INSTALL_SUITEDIR share/kelvo CACHE STRING
    "The suite's folder below the install prefix in a whole install")
# Install rules that name no component belong to the system's part.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME system)

# A Debian system installs below /usr, where the programs look for the
# suite's folder when KELVO_INSTALL_DIR is not set.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install path prefix" FORCE)
endif()
include(GNUInstallDirs)

# The suite's folder is chosen when installing: the prefix itself when the
# suite component is installed alone, <prefix>/SUITE_INSTALL_SUITEDIR else.
# This rule runs before every other one (rules run in the order they are
# declared, and this file is read before any folder of the build); the
# destinations of the suite component start with SUITE_INSTALL_FOLDER, which
# the install script expands.
install(CODE "
  if(CMAKE_INSTALL_COMPONENT STREQUAL \"${SUITE_INSTALL_COMPONENT}\")
    set(suite_install_folder .)
  else()
    set(suite_install_folder \"${SUITE_INSTALL_SUITEDIR}\")
  endif()" COMPONENT ${SUITE_INSTALL_COMPONENT})
set(SUITE_INSTALL_FOLDER "\${suite_install_folder}")
# The suite's folder of a whole install, for paths compiled into programs.
set(SUITE_INSTALL_FULL_SUITEDIR ${CMAKE_INSTALL_PREFIX}/${SUITE_INSTALL_SUITEDIR})

# CUPS's folder of filters, backends and driver programs (cups-config
# --serverbin), below the prefix when it lies there (lib/cups for /usr).
execute_process(COMMAND cups-config --serverbin OUTPUT_VARIABLE cups_serverbin
  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE cups_config_failed)
if(cups_config_failed OR cups_serverbin STREQUAL "")
  set(cups_serverbin /usr/lib/cups)
endif()
string(FIND "${cups_serverbin}" "${CMAKE_INSTALL_PREFIX}/" under_prefix)
if(under_prefix EQUAL 0)
  string(LENGTH "${CMAKE_INSTALL_PREFIX}/" prefix_length)
  string(SUBSTRING "${cups_serverbin}" ${prefix_length} -1 cups_serverbin)
endif()
set(SUITE_INSTALL_CUPS_SERVERBIN ${cups_serverbin} CACHE STRING
    "CUPS's filter, backend and driver folders' parent, relative to the prefix where it lies below it")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# suite_copy_bundle_resources(<target> <source bundle> <build bundle>): the
# build tree's bundle of a program or plug-in gets the source bundle's
# Info.plist and resources (data/install holds them), copied again when one
# changes, so that the target run from the build (tests, the demo) finds its
# strings and pictures. The copy is the target <target>_resources, built
# before <target>.
function(suite_copy_bundle_resources target source_bundle build_bundle)
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS ${source_bundle}/Contents/*)
  get_filename_component(bundle ${source_bundle} NAME_WE)
  add_custom_command(
    OUTPUT ${build_bundle}/Contents/Resources/.copied
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${source_bundle}/Contents ${build_bundle}/Contents
    COMMAND ${CMAKE_COMMAND} -E touch ${build_bundle}/Contents/Resources/.copied
    DEPENDS ${resources}
    COMMENT "Copying the ${bundle} bundle's Info.plist and resources")
  add_custom_target(${target}_resources ALL DEPENDS ${build_bundle}/Contents/Resources/.copied)
  add_dependencies(${target} ${target}_resources)
endfunction()

# suite_install_bundle_binary(<target> DESTINATION <folder below the prefix>):
# installs a program or plug-in module into a bundle's Contents/Linux with a
# run path that reaches the suite's libraries from there. OPTIONAL: a build
# of some components installs what it built.
function(suite_install_bundle_binary target)
  cmake_parse_arguments(B "" "DESTINATION" "" ${ARGN})
  file(RELATIVE_PATH to_libraries /${B_DESTINATION} /${SUITE_INSTALL_LIBRARY_DIR})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libraries}")
  install(TARGETS ${target}
    DESTINATION ${SUITE_INSTALL_FOLDER}/${B_DESTINATION} COMPONENT ${SUITE_INSTALL_COMPONENT} OPTIONAL)
endfunction()

# Every shared library of the build, found once all folders are added (so no
# folder has to list its libraries twice), goes to QKPrinter/Libraries with a
# run path of its own folder.
function(suite_collect_shared_libraries folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  set(found)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    suite_collect_shared_libraries(${subfolder} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(suite_install_shared_libraries)
  suite_collect_shared_libraries(${CMAKE_SOURCE_DIR} libraries)
  foreach(library IN LISTS libraries)
    set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${library}
      DESTINATION ${SUITE_INSTALL_FOLDER}/${SUITE_INSTALL_LIBRARY_DIR} COMPONENT ${SUITE_INSTALL_COMPONENT} OPTIONAL)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL suite_install_shared_libraries)

# suite_install_link(<folder> <name> <path in the suite's folder>): in a whole
# install, <prefix>/<folder>/<name> is a link to the suite's file (a program
# follows a link to its own place, so it finds its bundle and libraries).
# The link is relative when <folder> lies below the prefix.
function(suite_install_link folder name target_path)
  if(IS_ABSOLUTE "${folder}")
    set(link_target ${SUITE_INSTALL_FULL_SUITEDIR}/${target_path})
  else()
    file(RELATIVE_PATH link_target /${folder} /${SUITE_INSTALL_SUITEDIR}/${target_path})
  endif()
  string(MAKE_C_IDENTIFIER "${folder}" link_folder)
  set(link ${CMAKE_BINARY_DIR}/install-links/${link_folder}/${name})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links/${link_folder})
  file(CREATE_LINK ${link_target} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${folder} COMPONENT system)
endfunction()

# suite_install_program(<target> [DESTINATION <folder>]): a program that lives
# in no bundle goes into bin/ (or <folder>) in a whole install, loading the
# suite's libraries from the suite's folder.
function(suite_install_program target)
  cmake_parse_arguments(P "" "DESTINATION" "" ${ARGN})
  if(NOT P_DESTINATION)
    set(P_DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  file(RELATIVE_PATH to_libraries /${P_DESTINATION}
       /${SUITE_INSTALL_SUITEDIR}/${SUITE_INSTALL_LIBRARY_DIR})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libraries}")
  install(TARGETS ${target} DESTINATION ${P_DESTINATION} COMPONENT system OPTIONAL)
endfunction()
