// Queue PPDs for the tests: a committed fixture with attribute lines
// replaced, removed or added, written into a temporary folder.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

namespace suitetest {

// The committed fixture PPDs (testing/fixtures/ppd).
std::filesystem::path ppdFixtureDirectory();

// Changes to a fixture: keyword -> the whole new line without "*" and the
// keyword (e.g. {"KLVQSNMPType", ": 1"}), or nullopt to drop every line of
// that main keyword; `append` goes at the end.
struct PPDVariant {
  std::map<std::string, std::optional<std::string>> lines = {};
  std::string append = {};
};

// The variant of a PPD's text.
std::string applyPPDVariant(const std::string& text, const PPDVariant& variant);

// Writes the variant of fixture (a file name in fixtureDirectory) to
// folder/name and returns its path.
std::filesystem::path writePPDVariant(const std::filesystem::path& folder, const std::string& name,
                                      const std::string& fixture, const PPDVariant& variant);

// A PickOne option block with numeric choices, for PPDVariant::append.
std::string pickOneOption(const std::string& key, std::initializer_list<int> choices,
                          int byDefault);

}  // namespace suitetest
