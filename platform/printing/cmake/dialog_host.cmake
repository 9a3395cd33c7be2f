# What the dialog extension reads of the print dialog host: the host callback
# object with the open PPD, the printer (a queue or a bare PPD file) and the
# job's print settings.
list(APPEND PLATFORM_PRINTING_SOURCES
    src/host/print_settings.cpp
    src/host/dialog_printer.cpp
    src/host/dialog_host.cpp
    src/host/local_printers.cpp)
list(APPEND PLATFORM_PRINTING_TESTS tests/print_settings_test.cpp tests/local_printers_test.cpp)

suite_add_tests(platform_dialog_host_cupsd_tests PREFIX platform
  SOURCES tests/dialog_host_cupsd_test.cpp
  LIBS platform_printing suitetest_cupsd suitetest_support
  LABELS cupsd)
target_compile_definitions(platform_dialog_host_cupsd_tests PRIVATE
  PLATFORM_PRINTING_FIXTURE_PPD_DIR="${CMAKE_SOURCE_DIR}/testing/fixtures/ppd")
