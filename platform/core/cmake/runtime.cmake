# Runtime of the platform layer: the notification centre, the main loop with
# its timers and clocks, the condition lock, the operation queue, bundles and
# plug-ins.
list(APPEND PLATFORM_CORE_SOURCES
  src/clock.cpp
  src/main_loop.cpp
  src/condition_lock.cpp
  src/operation_queue.cpp
  src/notification_center.cpp
  src/bundle.cpp
  src/resource_answers.cpp
  src/plugin.cpp)
list(APPEND PLATFORM_CORE_TESTS
  tests/clock_test.cpp
  tests/main_loop_test.cpp
  tests/condition_lock_test.cpp
  tests/operation_queue_test.cpp
  tests/notification_center_test.cpp
  tests/bundle_test.cpp
  tests/plugin_test.cpp)

# kelvo_add_plugin_bundle(<target> NAME <BundleName> INFO_PLIST <file>
#                         [EXTENSION bundle] [EXECUTABLE <name>]
#                         [OUTPUT_DIRECTORY <dir>] [RESOURCES_DIR <dir>]
#                         SOURCES ... [LIBS ...])
#
# Builds a plug-in as a bundle folder in the build tree:
#
#   <OUTPUT_DIRECTORY>/<NAME>.<EXTENSION>/Contents/Info.plist    from INFO_PLIST
#   <OUTPUT_DIRECTORY>/<NAME>.<EXTENSION>/Contents/Linux/<EXECUTABLE>.so
#   <OUTPUT_DIRECTORY>/<NAME>.<EXTENSION>/Contents/Resources/    a copy of RESOURCES_DIR
#
# INFO_PLIST is configured with @ONLY; @BUNDLE_NAME@ and @BUNDLE_EXECUTABLE@
# stand for NAME and EXECUTABLE (NAME by default), so its CFBundleExecutable
# should read @BUNDLE_EXECUTABLE@. The shared object hides every symbol but
# the entry that KELVO_PLUGIN_PRINCIPAL_CLASS exports (platform/core/plugin_export.h).
# The bundle folder is the target property KELVO_BUNDLE_DIR.
function(kelvo_add_plugin_bundle target)
  cmake_parse_arguments(B "" "NAME;INFO_PLIST;EXTENSION;EXECUTABLE;OUTPUT_DIRECTORY;RESOURCES_DIR"
                        "SOURCES;LIBS" ${ARGN})
  if(NOT B_NAME OR NOT B_INFO_PLIST)
    message(FATAL_ERROR "kelvo_add_plugin_bundle(${target}): NAME and INFO_PLIST are required")
  endif()
  if(NOT B_EXTENSION)
    set(B_EXTENSION bundle)
  endif()
  if(NOT B_EXECUTABLE)
    set(B_EXECUTABLE ${B_NAME})
  endif()
  if(NOT B_OUTPUT_DIRECTORY)
    set(B_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(bundle_dir ${B_OUTPUT_DIRECTORY}/${B_NAME}.${B_EXTENSION})

  add_library(${target} MODULE ${B_SOURCES})
  # The export header needs no library, only its folder.
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../include)
  target_link_libraries(${target} PRIVATE ${B_LIBS})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    OUTPUT_NAME ${B_EXECUTABLE}
    LIBRARY_OUTPUT_DIRECTORY ${bundle_dir}/Contents/Linux
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    KELVO_BUNDLE_DIR ${bundle_dir})

  set(BUNDLE_NAME ${B_NAME})
  set(BUNDLE_EXECUTABLE ${B_EXECUTABLE})
  configure_file(${B_INFO_PLIST} ${bundle_dir}/Contents/Info.plist @ONLY)

  if(B_RESOURCES_DIR)
    # Copied on every build, so an edited resource reaches the bundle
    # without a relink.
    add_custom_target(${target}_resources
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${B_RESOURCES_DIR} ${bundle_dir}/Contents/Resources
      COMMENT "Copying the resources of ${B_NAME}.${B_EXTENSION}"
      VERBATIM)
    add_dependencies(${target} ${target}_resources)
  endif()
endfunction()

# Test plug-ins, laid out as bundles in <build>/fixture-plugins: one good
# plug-in and one for each way a plug-in can be wrong.
set(_fixture_dir ${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures/plugins)
set(_fixture_out ${CMAKE_CURRENT_BINARY_DIR}/fixture-plugins)
set(_fixture_targets)
# name; source; principal class in Info.plist; compile definitions
foreach(_fixture
    "Greeter|greeter_plugin.cpp|FixtureGreeter|"
    "StaleGreeter|greeter_plugin.cpp|FixtureGreeter|FIXTURE_GREETER_VERSION=1"
    "ThrowingGreeter|greeter_plugin.cpp|FixtureGreeter|FIXTURE_CONSTRUCTOR_THROWS"
    "MisnamedGreeter|greeter_plugin.cpp|SomeOtherClass|"
    "NoEntry|no_entry_plugin.cpp|NoEntry|"
    "FutureAbi|faulty_descriptor_plugin.cpp|FaultyDescriptor|FIXTURE_FAULT=1"
    "IncompleteEntry|faulty_descriptor_plugin.cpp|FaultyDescriptor|FIXTURE_FAULT=2"
    "OverlongTable|faulty_descriptor_plugin.cpp|FaultyDescriptor|FIXTURE_FAULT=3")
  string(REPLACE "|" ";" _fields "${_fixture}")
  list(GET _fields 0 _name)
  list(GET _fields 1 _source)
  list(GET _fields 2 FIXTURE_PRINCIPAL_CLASS)
  list(LENGTH _fields _count)
  set(_target platform_fixture_plugin_${_name})
  kelvo_add_plugin_bundle(${_target} NAME ${_name}
    INFO_PLIST ${_fixture_dir}/Info.plist.in
    OUTPUT_DIRECTORY ${_fixture_out}
    SOURCES ${_fixture_dir}/${_source})
  if(_count GREATER 3)
    list(GET _fields 3 _definition)
    if(_definition)
      target_compile_definitions(${_target} PRIVATE ${_definition})
    endif()
  endif()
  list(APPEND _fixture_targets ${_target})
endforeach()
list(APPEND PLATFORM_CORE_TEST_DEFINITIONS "FIXTURE_PLUGIN_DIR=\"${_fixture_out}\"")
list(APPEND PLATFORM_CORE_TEST_INCLUDES ${_fixture_dir})
# The test program is made after this file is read; wire it to the plug-ins
# once the folder is done.
cmake_language(DEFER CALL add_dependencies platform_core_tests ${_fixture_targets})
