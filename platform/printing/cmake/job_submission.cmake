# The printing manager's print-settings values, papers and page formats, and
# the marking of PPD choices, a job's options and its submission to a queue of the scheduler.
list(APPEND PLATFORM_PRINTING_SOURCES
    src/print_settings_values.cpp
    src/page_format.cpp
    src/page_ranges.cpp
    src/job_submission.cpp
    src/ppd_marking.cpp)
list(APPEND PLATFORM_PRINTING_TESTS
    tests/print_settings_values_test.cpp
    tests/page_format_test.cpp
    tests/job_options_test.cpp
    tests/page_ranges_test.cpp
    tests/ppd_marking_test.cpp)
list(APPEND PLATFORM_PRINTING_TEST_DEFINITIONS
  PLATFORM_OPTIONS_FIXTURE="${CMAKE_SOURCE_DIR}/testing/fixtures/ppd/options-capture.ppd"
  PLATFORM_LINKED_MARKS_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures/linked-marks.ppd")

suite_add_tests(platform_job_submission_cupsd_tests PREFIX platform
  SOURCES tests/job_submission_cupsd_test.cpp
  LIBS platform_printing suitetest_cupsd suitetest_support
  LABELS cupsd)
target_compile_definitions(platform_job_submission_cupsd_tests PRIVATE
  PLATFORM_OPTIONS_FIXTURE="${CMAKE_SOURCE_DIR}/testing/fixtures/ppd/options-capture.ppd")
