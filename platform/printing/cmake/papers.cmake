# A printer's paper list from its PPD: PPD paper name, paper ID and the name
# localized through the PPD's translations.
list(APPEND PLATFORM_PRINTING_SOURCES src/papers.cpp)
list(APPEND PLATFORM_PRINTING_TESTS tests/papers_test.cpp)

suite_add_tests(platform_papers_cupsd_tests PREFIX platform
  SOURCES tests/papers_cupsd_test.cpp
  LIBS platform_printing suitetest_cupsd suitetest_support
  LABELS cupsd)
target_compile_definitions(platform_papers_cupsd_tests PRIVATE
  PLATFORM_PAPERS_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures/papers-translated.ppd")
list(APPEND PLATFORM_PRINTING_TEST_DEFINITIONS
  PLATFORM_PAPERS_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures/papers-translated.ppd")
