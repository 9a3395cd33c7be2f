# Included by pagearranger/CMakeLists.txt (paths relative to pagearranger/).
# The application Pagearranger (app/): the start-up and job intake of the
# free layout application, its menus, cursors and alert, installed as
# "/Library/Printers/Kelvo/QKPrinter/Utilities/Pagearranger.app/Contents/Linux/Pagearranger".
add_library(pagearranger_app STATIC app/intake_path.cpp app/ZEPFLAlert.cpp app/layout_menus.cpp app/ZEPFLAPPController.cpp app/application_actions.cpp app/layout_acts.cpp app/print_command.cpp
  # the program's acts in the preferences window and the Formatting dialog
  app/preference_acts.cpp)
target_include_directories(pagearranger_app PUBLIC include PRIVATE app)
target_link_libraries(pagearranger_app PUBLIC pagearranger_windows pagearranger_print pagearranger_document pagearranger_printers platform_core platform_ui platform_ipc platform_graphics suite_vendor)
set(PAGEARRANGER_BUNDLE_DIR "QKPrinter/Utilities/Pagearranger.app/Contents/Linux")
add_executable(Pagearranger app/main.cpp)
target_link_libraries(Pagearranger PRIVATE pagearranger_app pagekit_screen)
set_target_properties(Pagearranger PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/install/${PAGEARRANGER_BUNDLE_DIR}")
suite_install_bundle_binary(Pagearranger DESTINATION "${PAGEARRANGER_BUNDLE_DIR}")
suite_link_into_bin(Pagearranger)
suite_install_link(${CMAKE_INSTALL_BINDIR} Pagearranger ${PAGEARRANGER_BUNDLE_DIR}/Pagearranger)
configure_file(app/Pagearranger.desktop.in
  ${CMAKE_CURRENT_BINARY_DIR}/${SUITE_VENDOR_PREFIX}.Pagearranger.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${SUITE_VENDOR_PREFIX}.Pagearranger.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT system)
# The build tree's bundle carries the Info.plist and resources too, so the
# program run from the build (tests, the demo) finds its strings and pictures.
set(PAGEARRANGER_SOURCE_BUNDLE "${CMAKE_SOURCE_DIR}/data/install/QKPrinter/Utilities/Pagearranger.app")
set(PAGEARRANGER_BUILD_BUNDLE "${CMAKE_BINARY_DIR}/install/QKPrinter/Utilities/Pagearranger.app")
suite_copy_bundle_resources(Pagearranger ${PAGEARRANGER_SOURCE_BUNDLE} ${PAGEARRANGER_BUILD_BUNDLE})

# The intake, menus, texts and cursors in process; the program as processes;
# the print dialog through the item to the program against a private scheduler.
suite_add_tests(pagearranger_app_tests PREFIX pagearranger SOURCES tests/app/intake_test.cpp LIBS pagearranger_app suitetest_support)
target_compile_definitions(pagearranger_app_tests PRIVATE PAGEARRANGER_BUNDLE_DIR="${CMAKE_SOURCE_DIR}/data/install/QKPrinter/Utilities/Pagearranger.app")
# Every menu and toolbar item of the application reaches a receiver or is
# disabled for its reason.
suite_add_tests(pagearranger_menu_walk_tests PREFIX pagearranger SOURCES tests/app/menu_walk_test.cpp LIBS pagearranger_app suitetest_pdf suitetest_support)
target_compile_definitions(pagearranger_menu_walk_tests PRIVATE PAGEARRANGER_BUNDLE_DIR="${CMAKE_SOURCE_DIR}/data/install/QKPrinter/Utilities/Pagearranger.app")
# The same items clicked through the menu bar of the window on the test's
# own X server against a private scheduler, each result's picture checked.
if(TARGET uiqt_test_support AND TARGET suitetest_cupsd)
  suite_add_tests(pagearranger_menu_walk_xvfb_tests PREFIX pagearranger SOURCES tests/app/menu_walk_xvfb_test.cpp
    LIBS pagearranger_app platform_ui_qt uiqt_test_support suitetest_cupsd suitetest_pdf suitetest_support
    LABELS xvfb cupsd
    TIMEOUT 180)
  suite_tests_without_gtest_pch(pagearranger_menu_walk_xvfb_tests)
  target_compile_definitions(pagearranger_menu_walk_xvfb_tests PRIVATE
    PAGEARRANGER_BUNDLE_DIR="${CMAKE_SOURCE_DIR}/data/install/QKPrinter/Utilities/Pagearranger.app"
    PAGEARRANGER_INSTALL_DIR="${CMAKE_BINARY_DIR}/install")
  add_dependencies(pagearranger_menu_walk_xvfb_tests DialogpaneBundle)
endif()
suite_add_tests(pagearranger_program_tests PREFIX pagearranger SOURCES tests/app/program_test.cpp LIBS pagearranger_app suitetest_pdf suitetest_support)
target_compile_definitions(pagearranger_program_tests PRIVATE PAGEARRANGER_PROGRAM="$<TARGET_FILE:Pagearranger>")
add_dependencies(pagearranger_program_tests Pagearranger)
if(TARGET pde-host AND TARGET layoutitem)
  suite_add_tests(pagearranger_workflow_cupsd_tests PREFIX pagearranger SOURCES tests/app/workflow_to_layout_cupsd_test.cpp LIBS pagearranger_app suitetest_cupsd suitetest_pdf suitetest_support LABELS cupsd)
  target_compile_definitions(pagearranger_workflow_cupsd_tests PRIVATE PDE_HOST_PROGRAM="$<TARGET_FILE:pde-host>" LAYOUT_INSTALL_DIR="${CMAKE_BINARY_DIR}/install" LAYOUT_TEST_PPD="${CMAKE_SOURCE_DIR}/testing/fixtures/reviewed-queue-ppds/611-queue.ppd")
  add_dependencies(pagearranger_workflow_cupsd_tests pde-host layoutitem Pagearranger)
endif()
