# The suite's install folder: what `cmake --install <build> --component suite
# --prefix <folder>` puts there. The folder stands for
# "/Library/Printers/Kelvo" of the path table (platform/core/paths.h), so a
# program finds it through KELVO_INSTALL_DIR, or at /usr/share/kelvo:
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
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# suite_install_bundle_binary(<target> DESTINATION <folder below the prefix>):
# installs a program or plug-in module into a bundle's Contents/Linux with a
# run path that reaches the suite's libraries from there. OPTIONAL: a build
# of some components installs what it built.
function(suite_install_bundle_binary target)
  cmake_parse_arguments(B "" "DESTINATION" "" ${ARGN})
  file(RELATIVE_PATH to_libraries /${B_DESTINATION} /${SUITE_INSTALL_LIBRARY_DIR})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libraries}")
  install(TARGETS ${target}
    DESTINATION ${B_DESTINATION} COMPONENT ${SUITE_INSTALL_COMPONENT} OPTIONAL)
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
      DESTINATION ${SUITE_INSTALL_LIBRARY_DIR} COMPONENT ${SUITE_INSTALL_COMPONENT} OPTIONAL)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL suite_install_shared_libraries)
