// Reason texts folded into PPD lines, and translation lines kept within the
// PPD's line limit.
#include <gtest/gtest.h>

#include <sstream>

#include "queuesetup/ppd_output.h"
#include "queuesetup/translations.h"

namespace queuesetup {
namespace {

// Checks the text of generated PPD entries by exact comparison where they are short and by
// properties of each line where they are long. Reason entries are split into lines here so that
// folds can be measured one by one, while translation lines are measured whole, since they are cut
// and never folded.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ReasonTexts, ShortTextsCloseOnTheirLine) {
  EXPECT_EQ(AutoSetupFoldReasonEntry("\n*cupsIPPReason ", "org.kelvo.x-report", "two words",
                                     nullptr, nullptr),
            "\n*cupsIPPReason org.kelvo.x-report: \"text:two%20words\"");
  const std::string anchor = "paper_out", book = "org.kelvo.help";
  // The help reference takes a second line inside the quoted value, and a value spanning lines
  // needs the closing *End that the one-line entry above lacks.
  EXPECT_EQ(AutoSetupFoldReasonEntry("\n*ja.cupsIPPReason ", "k", "a", &anchor, &book),
            "\n*ja.cupsIPPReason k: "
            "\"text:a\nhelp:anchor='paper%5Fout'%20bookID=org%2Ekelvo%2Ehelp\"\n*End");
}

TEST(ReasonTexts, LongTextsFoldBetweenWholeCharacters) {
  std::string japanese;
  for (int i = 0; i < 60; ++i) japanese += "\xE3\x81\x82";  // each 9 characters escaped
  const std::string entry = AutoSetupFoldReasonEntry("\n*ja.cupsIPPReason ", "org.kelvo.x-report",
                                                     japanese, nullptr, nullptr);
  // Dropping the leading newline keeps an empty first line out of the list.
  const auto lines = linesOf(entry.substr(1));
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "*End");
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 254u) << i;
    if (i == 0) continue;
    ASSERT_EQ(lines[i].rfind("text:", 0), 0u) << lines[i];
    // Whole characters only: each line holds groups of three escapes.
    std::string body = lines[i].substr(5);
    if (!body.empty() && body.back() == '"') body.pop_back();
    EXPECT_EQ(body.size() % 9, 0u) << lines[i];
    // A length divisible by 9 could still start mid-character; beginning with the lead byte's
    // escape rules that out.
    EXPECT_EQ(body.rfind("%E3", 0), 0u) << lines[i];
  }
}

TEST(TranslationLines, AreCutAtACharacterToFitTheLineLimit) {
  std::string text;
  for (int i = 0; i < 80; ++i) text += "\xE6\x96\x87";  // 80 characters, 240 bytes
  // The head up to the slash takes 43 bytes and the ending 4, so a 255-byte limit leaves 208: 69
  // characters, 207 bytes.
  const std::string line =
      AutoSetupTranslationLine("zh_TW", "KLVQFluorescentSpotColorFF00FF", "True", text);
  EXPECT_LE(line.size() - 1, kMaxPPDLineBytes);
  EXPECT_EQ(line.substr(line.size() - 5), ": \"\"\n");
  const std::string kept = line.substr(line.find('/') + 1, line.size() - 5 - line.find('/') - 1);
  EXPECT_EQ(kept.size() % 3, 0u) << "a character was cut";
  EXPECT_EQ(AutoSetupTranslationLine("fr", "Translation", "KLVQMediaType", "Type"),
            "*fr.Translation KLVQMediaType/Type: \"\"\n");
}

}  // namespace
}  // namespace queuesetup
