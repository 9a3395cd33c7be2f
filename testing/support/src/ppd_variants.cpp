/*
 * Builds changed copies of PPD fixtures. A fixture is read whole, its lines are replaced or
 * dropped by keyword, and the result is written under a new name, so the fixture itself stays as
 * it was.
 */
#include "suitetest/ppd_variants.h"

#include <sstream>

#include "suitetest/fixture_files.h"

namespace suitetest {

std::filesystem::path ppdFixtureDirectory() { return sourceRoot() / "testing" / "fixtures" / "ppd"; }

std::string pickOneOption(const std::string& key, std::initializer_list<int> choices,
                          int byDefault) {
  std::string text = "*OpenUI *" + key + "/" + key + ": PickOne\n*Default" + key + ": " +
                     std::to_string(byDefault) + "\n";
  for (int c : choices)
    text += "*" + key + " " + std::to_string(c) + "/" + std::to_string(c) + ": \"\"\n";
  return text + "*CloseUI: *" + key + "\n";
}

std::string applyPPDVariant(const std::string& text, const PPDVariant& variant) {
  std::istringstream in(text);
  std::string out;
  std::map<std::string, bool> replaced;
  for (std::string line; std::getline(in, line);) {
    bool handled = false;
    for (const auto& [keyword, replacement] : variant.lines) {
      const std::string head = "*" + keyword;
      // The character after the keyword must be a colon or a space, so "PageSize" leaves a
      // "*PageSizeX" line alone.
      if (!line.starts_with(head) || line.size() == head.size() ||
          (line[head.size()] != ':' && line[head.size()] != ' ')) {
        continue;
      }
      handled = true;
      // The first matching line gives way to the replacement and later ones vanish. A keyword
      // without a replacement loses all its lines.
      if (replacement && !replaced[keyword]) out += head + *replacement + "\n";
      replaced[keyword] = true;
    }
    if (!handled) out += line + "\n";
  }
  for (const auto& [keyword, replacement] : variant.lines) {
    // A keyword the text never had still gets its line, placed after the copied text and before
    // variant.append.
    if (replacement && !replaced[keyword]) out += "*" + keyword + *replacement + "\n";
  }
  out += variant.append;
  return out;
}

std::filesystem::path writePPDVariant(const std::filesystem::path& folder, const std::string& name,
                                      const std::string& fixture, const PPDVariant& variant) {
  const auto path = folder / name;
  suitetest::writeTextFile(
      path, applyPPDVariant(suitetest::readTextFile(ppdFixtureDirectory() / fixture), variant));
  return path;
}

}  // namespace suitetest
