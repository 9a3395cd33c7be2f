# The print session of programs that print without the print dialog (its
# current printer, that printer's PPD copy and papers, page-format
# validation) and the C interface for outside programs (pm_c_api.h), whose
# objects programs and the libraries they load share.
list(APPEND PLATFORM_PRINTING_SOURCES
    src/session/print_session.cpp
    src/c_api/objects.cpp
    src/c_api/session_api.cpp)
list(APPEND PLATFORM_PRINTING_TESTS tests/c_api_objects_test.cpp tests/session_destination_test.cpp)

suite_add_tests(platform_print_session_cupsd_tests PREFIX platform
  SOURCES tests/print_session_cupsd_test.cpp tests/c_api_cupsd_test.cpp
  LIBS platform_printing suitetest_cupsd suitetest_support
  LABELS cupsd)
target_compile_definitions(platform_print_session_cupsd_tests PRIVATE
  PLATFORM_OPTIONS_FIXTURE="${CMAKE_SOURCE_DIR}/testing/fixtures/ppd/options-capture.ppd"
  PLATFORM_PAPERS_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures/papers-translated.ppd")
