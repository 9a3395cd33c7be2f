// The rules by which the tool shortens, folds, encodes and rounds the texts
// and numbers of a PPD, checked over every position a cut or a fold can fall
// on rather than at one example.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "queuesetup/paper_sizes.h"
#include "queuesetup/ppd_output.h"
#include "queuesetup/text_encoding.h"
#include "queuesetup/translations.h"

namespace queuesetup {
namespace {

// One character of each UTF-8 length: "a", "é", "文", "😀".
const std::vector<std::string> kCharacters = {"a", "\xC3\xA9", "\xE6\x96\x87", "\xF0\x9F\x98\x80"};

// Whether text is whole UTF-8: no sequence cut short, none begun in the
// middle.
bool isWholeUTF8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

std::vector<std::string> foldedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The line limit is 255 bytes. For every character length and every offset
// of the limit within a character (the name's length moves it), the text is
// cut to the longest whole-character prefix that fits: the line never
// passes the limit, and one more character would have.
TEST(TextRules, TranslationLinesKeepTheLongestPrefixOfWholeCharactersThatFits) {
  for (const std::string& character : kCharacters) {
    std::string text;
    while (text.size() < 300) text += character;  // longer than any line: always cut
    for (std::size_t nameLength = 1; nameLength <= 8; ++nameLength) {
      SCOPED_TRACE(testing::Message()
                   << character.size() << "-byte characters, name of " << nameLength);
      const std::string name(nameLength, 'n');
      const std::string line = AutoSetupTranslationLine("fr", "KLVQMediaType", name, text);
      // "*fr.KLVQMediaType " name "/" text ": \"\"\n"
      const std::string head = "*fr.KLVQMediaType " + name + "/";
      ASSERT_EQ(line.rfind(head, 0), 0u);
      ASSERT_TRUE(line.ends_with(": \"\"\n"));
      const std::string kept = line.substr(head.size(), line.size() - head.size() - 5);
      EXPECT_LE(line.size() - 1, kMaxPPDLineBytes);
      EXPECT_TRUE(isWholeUTF8(kept));
      EXPECT_EQ(text.rfind(kept, 0), 0u);
      EXPECT_GT(line.size() - 1 + character.size(), kMaxPPDLineBytes) << "room for one more";
    }
  }
  // A text that fits is kept whole.
  EXPECT_EQ(AutoSetupTranslationLine("fr", "Translation", "KLVQMediaType", "Type"),
            "*fr.Translation KLVQMediaType/Type: \"\"\n");
}

TEST(TextRules, CutsFallBetweenCharacters) {
  for (const std::string& character : kCharacters) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += character;
    for (std::size_t limit = 0; limit <= text.size() + 1; ++limit) {
      const std::string_view cut = cutAtCharacter(text, limit);
      EXPECT_LE(cut.size(), limit);
      EXPECT_TRUE(isWholeUTF8(cut)) << limit;
      // The longest: the next character would not have fitted.
      if (cut.size() < text.size()) {
        EXPECT_GT(cut.size() + character.size(), limit) << limit;
      }
    }
  }
}

// A reason text is percent-encoded and folded into lines of at most 254
// characters; the first line goes on after "text:", every further line
// begins with "text:" and holds at most 249. A character's escapes never
// part. Texts of every length from 1 to 120 characters of each kind.
TEST(TextRules, ReasonTextsFoldIntoLinesOfWholeCharacters) {
  for (const std::string& character : kCharacters) {
    for (int count = 1; count <= 120; ++count) {
      SCOPED_TRACE(testing::Message()
                   << count << " characters of " << character.size() << " bytes");
      std::string text;
      for (int i = 0; i < count; ++i) text += character;
      const std::string entry = AutoSetupFoldReasonEntry(
          "\n*ja.cupsIPPReason ", "org.kelvo.x-report", text, nullptr, nullptr);
      const auto lines = foldedLines(entry.substr(1));
      ASSERT_FALSE(lines.empty());
      const std::string first = "*ja.cupsIPPReason org.kelvo.x-report: \"text:";
      ASSERT_EQ(lines[0].rfind(first, 0), 0u) << lines[0];
      // Every escape group of one character is as long as its bytes
      // (an ASCII letter stays as it is).
      const std::size_t unit = character.size() == 1 ? 1 : 3 * character.size();
      std::string encoded;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string body = lines[i];
        if (body == "*End") {
          EXPECT_EQ(i, lines.size() - 1);
          break;
        }
        EXPECT_LE(body.size(), 254u) << i;
        if (i == 0) {
          body = body.substr(first.size());
        } else {
          ASSERT_EQ(body.rfind("text:", 0), 0u) << body;
          body = body.substr(5);
          EXPECT_LE(body.size(), 249u + 1) << i;  // and the closing quotation mark
        }
        if (!body.empty() && body.back() == '"') body.pop_back();
        EXPECT_EQ(body.size() % unit, 0u) << "a character parted: " << lines[i];
        encoded += body;
      }
      EXPECT_EQ(encoded.size(), unit * static_cast<std::size_t>(count));
    }
  }
}

TEST(TextRules, Latin1TakesWhatItHasAndMarksWhatItLacks) {
  const struct {
    std::string utf8;
    std::string latin1;
  } cases[] = {
      {"Paper", "Paper"},
      {"Papierzuf\xC3\xBChrung", "Papierzuf\xFChrung"},  // ü is 0xFC
      {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
      {"5 \xE2\x82\xAC", "5 ?"},           // the euro sign is not in Latin-1
      {"\xE6\x96\x87\xE5\xAD\x97", "??"},  // one mark per character, not per byte
      {"a\xC3", "a?"},                     // a sequence cut short
      {"\xC0\xA2x", "??x"},                // an over-long quotation mark is no quote
      {"\xFF", "?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AutoSetupLatin1FromUTF8(c.utf8), c.latin1) << c.utf8;
    if (c.latin1.find('?') == std::string::npos) {
      EXPECT_EQ(AutoSetupUTF8FromLatin1(c.latin1), c.utf8);
    }
  }
}

// Only the texts of main lines change; translation lines, quoted values
// (a path among them, and the lines of a value that goes on), comments and
// keywords stay as they are.
TEST(TextRules, OnlyMainLineTextsAreWrittenInLatin1) {
  const std::string u = "\xC3\xBC";  // ü in UTF-8
  const std::string l = "\xFC";      // ü in Latin-1
  const struct {
    std::string line;
    std::string encoded;
  } cases[] = {
      {"*OpenUI *KLVQMediaSupply/Zuf" + u + "hrung: PickOne\n",
       "*OpenUI *KLVQMediaSupply/Zuf" + l + "hrung: PickOne\n"},
      {"*KLVQMediaSupply 70/Blattzuf" + u + "hrung: \"\"\n",
       "*KLVQMediaSupply 70/Blattzuf" + l + "hrung: \"\"\n"},
      {"*OpenGroup: QualityMedia/Qualit" + u + "t\n",
       "*OpenGroup: QualityMedia/Qualit" + l + "t\n"},
      {"*cupsPageSizeCategory A4/Gr" + u + "\xC3\x9F" + "e: \"A4\"\n",
       "*cupsPageSizeCategory A4/Gr" + l + "\xDF" + "e: \"A4\"\n"},
      {"*de.KLVQMediaSupply 70/Zuf" + u + "hrung: \"\"\n",
       "*de.KLVQMediaSupply 70/Zuf" + u + "hrung: \"\"\n"},
      {"*en.KLVQMediaType 0/Pl" + u + "n: \"\"\n", "*en.KLVQMediaType 0/Pl" + u + "n: \"\"\n"},
      {"*cupsICCProfile RGB16.1./P" + u + ".icc: \"/home/j" + u + "rg/P.icc\"\n",
       "*cupsICCProfile RGB16.1./P" + l + ".icc: \"/home/j" + u + "rg/P.icc\"\n"},
      {"*APPrinterPreset P/Photo: \"\n\t*KLVQMediaType 0/Zuf" + u + "r: x\"\n*End\n",
       "*APPrinterPreset P/Photo: \"\n\t*KLVQMediaType 0/Zuf" + u + "r: x\"\n*End\n"},
      {"*Note: \"a\n*Foo bar/b" + u + "r: \"\n", "*Note: \"a\n*Foo bar/b" + u + "r: \"\n"},
      {"*% comment/" + u + ": x\n", "*% comment/" + u + ": x\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(AutoSetupEncodeMainTexts(c.line), c.encoded) << c.line;
}

// The custom page size's limits: a minimum is cut to hundredths of a point,
// a maximum rounded up to them (v x 72 / 2540 points).
TEST(TextRules, CustomSizeLimitsRoundOutwards) {
  const struct {
    std::int64_t hundredths;
    bool maximum;
    const char* text;
  } cases[] = {
      {10160, false, "288.00"},     // 4 in exactly
      {152400, true, "4320.00"},    // 60 in exactly
      {11000, true, "311.82"},      // 311.811... up
      {11000, false, "311.81"},     // 311.811... down
      {1800000, true, "51023.63"},  // 51023.622...
      {10000, false, "283.46"},     // 283.464...
      {67600, true, "1916.23"},     // 1916.220...
      {8900, false, "252.28"},      // 252.283...
  };
  for (const auto& c : cases)
    EXPECT_EQ(AutoSetupCustomSizeLimitText(c.hundredths, c.maximum), c.text) << c.hundredths;
}

}  // namespace
}  // namespace queuesetup
