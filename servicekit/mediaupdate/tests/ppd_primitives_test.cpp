// The line model and the text operations every PPD edit is built on. The
// expected texts are worked out by hand from the line model: a line runs
// from a key to the next "*", else past the next LF, CR or NUL.
#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

#include "media_update_test_support.h"

namespace mediaupdatetest {
namespace {

using servicekit::NextKey;
using servicekit::PPDRange;
using servicekit::PrevKey;
using servicekit::ZEPMediaUpdateManager;

// These tests hand over the text themselves and keep the result, so one object serves them all and
// no queue of that name has to be known.
const auto kManager = ZEPMediaUpdateManager::initWithQueName("q", kModel611);

// One call of the line finder. A range is an offset and a length, so {2, 10} covers offsets 2 to
// 11.
struct LineRangeCase {
  const char* name;
  std::string text;
  std::size_t start;
  PPDRange search;
  PPDRange expected;
};

TEST(MediaUpdatePrimitives, LineRangesFollowTheLineModel) {
  using namespace std::string_literals;
  // Each search starts at 2, past the key, so that the key's own star is not taken for the next
  // one. In the third case the star of *K stands at offset 7, which gives {0, 7} although the
  // quoted value goes on. The text with a NUL needs the s suffix: a plain literal would end there.
  const LineRangeCase cases[] = {
      {"ends before the next keyword", "*A: 1\n*B: 2\n", 0, {2, 10}, {0, 6}},
      {"takes the blank lines before the next keyword", "*A: 1\n\n*B\n", 0, {2, 8}, {0, 7}},
      {"a star inside a value ends it", "*P: \"\n\t*K 50\n\"\n", 0, {2, 13}, {0, 7}},
      {"without a star: past the LF", "*A: 1\n\n", 0, {2, 5}, {0, 6}},
      {"without an LF: past the CR", "*A: 1\r", 0, {2, 4}, {0, 6}},
      {"without CR or LF: past the NUL", "*A: 1\0x"s, 0, {2, 5}, {0, 6}},
      {"without any line end: none", "*A: 1", 0, {2, 3}, PPDRange::notFound()},
      {"a search range at the end: none", "*A", 0, {2, 0}, PPDRange::notFound()},
  };
  for (const LineRangeCase& c : cases)
    EXPECT_EQ(kManager->zepFindLineRangeWithString(&c.text, c.start, c.search), c.expected)
        << c.name;
  EXPECT_FALSE(kManager->zepFindLineRangeWithString(nullptr, 0, {0, 1}).found());
}

TEST(MediaUpdatePrimitives, LineArraysHoldEveryLineThatStartsWithTheKey) {
  // The *OpenUI line ends at the star of the keyword it names, so the first expected piece starts
  // in the middle of that line and the last one is the tail of *CloseUI.
  const std::string text =
      "*OpenUI *KLVQMediaType/Media Type: PickOne\n*KLVQMediaType 0/Plain: \"\"\n"
      "*CloseUI: *KLVQMediaType\n";
  // An occurrence inside another keyword's line counts too: callers filter.
  const std::vector<std::string> expected = {"*KLVQMediaType/Media Type: PickOne\n",
                                             "*KLVQMediaType 0/Plain: \"\"\n",
                                             "*KLVQMediaType\n"};
  EXPECT_EQ(kManager->zepFindLineArrayWithPPDString(&text, "*KLVQMediaType"), expected);

  const std::string unended = "*K a\n*K b";
  // The second *K has neither a star nor a line end after it, so it has no line range and is left
  // out.
  EXPECT_EQ(kManager->zepFindLineArrayWithPPDString(&unended, "*K"),
            std::vector<std::string>{"*K a\n"});
  const std::string empty;
  // No match, an empty text and no key each give no array at all, not an empty one, so a caller
  // has to test the result first.
  EXPECT_FALSE(kManager->zepFindLineArrayWithPPDString(&text, "*Missing"));
  EXPECT_FALSE(kManager->zepFindLineArrayWithPPDString(&empty, "*K"));
  EXPECT_FALSE(kManager->zepFindLineArrayWithPPDString(&text, std::nullopt));
}

TEST(MediaUpdatePrimitives, AKeyBlockKeepsOneLineEndOfTheBlankLinesAfterIt) {
  const std::string text = "*A: 1\n*A: 2\n\n*B: 3\n";
  // The line range of the second *A runs to offset 13, where *B starts. The block stops at 12, so
  // the LF of the blank line survives a replacement.
  EXPECT_EQ(kManager->zepFindRangeWithKeyWords("*A", &text), (PPDRange{0, 12}));
  // The last line has no end: the block is empty, at the first occurrence.
  const std::string unended = "*B: 0\n*A: 1";
  EXPECT_EQ(kManager->zepFindRangeWithKeyWords("*A", &unended), (PPDRange{6, 0}));
  EXPECT_FALSE(kManager->zepFindRangeWithKeyWords("*C", &text).found());
}

TEST(MediaUpdatePrimitives, AWordIsFoundOnlyBetweenTwoRanges) {
  const std::string text = "*D: x\n*K 1\n*C\n*K 2\n";
  // The gap between the two ranges runs from offset 5 to 11 and holds the *K at 6; the answer
  // covers the word alone, not its line. Below, the first range ends at 11 and the gap is empty.
  EXPECT_EQ(kManager->zepFindRangeWithString(&text, "*K", {0, 5}, {11, 2}), (PPDRange{6, 2}));
  EXPECT_FALSE(kManager->zepFindRangeWithString(&text, "*K", {0, 11}, {11, 2}).found());
}

TEST(MediaUpdatePrimitives, ValuesAreTheTextAfterKeyColonAndBlank) {
  const std::string text = "*A: 12\n*B: x\n*Big: 70000\n*Neg:  -42abc\n*End: 7";
  // The value keeps its LF, which a caller has to allow for. At the end of the text it is simply
  // the rest: unlike a line range, it needs no line end.
  EXPECT_EQ(kManager->zepStringValueWithPPDString(&text, "*A"), "12\n");
  EXPECT_EQ(kManager->zepStringValueWithPPDString(&text, "*End"), "7");
  EXPECT_FALSE(kManager->zepStringValueWithPPDString(&text, "*C"));
  long value = 0;
  // The second blank is skipped by the number reading, which then stops at the first letter:
  // -42abc gives -42.
  ASSERT_TRUE(kManager->zepGetIntegerValueWithPPDString(&text, "*Neg", &value));
  EXPECT_EQ(value, -42);
  // The variable still holds -42 here, so the 0 shows that it was written. Text that is no number
  // counts as 0 with a YES; NO is left for an absent key.
  ASSERT_TRUE(kManager->zepGetIntegerValueWithPPDString(&text, "*B", &value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(kManager->zepGetIntegerValueWithPPDString(&text, "*C", &value));
  // 70000 keeps its low 16 bits: 70000 - 65536.
  EXPECT_EQ(kManager->zepDefaultValueWithPPDKey("*Big", &text), 4464);
  EXPECT_EQ(kManager->zepDefaultValueWithPPDKey("*Missing", &text), 0);
  EXPECT_EQ(ZEPMediaUpdateManager::unsignedLongValueWithString("123abc"), 123u);
  EXPECT_EQ(ZEPMediaUpdateManager::unsignedLongValueWithString(std::nullopt), 0u);
}

// An edit: the operation, the text before, whether it answers YES and the
// text after (the text before when it answers NO).
struct EditCase {
  const char* name;
  std::string before;
  std::function<bool(std::string*)> edit;
  bool answer;
  std::string after;
};

// Runs each operation on a copy of its text. After a NO the text has to be exactly as before, so
// the after field of such a case is not looked at and stays empty below.
void expectEdits(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    std::string text = c.before;
    EXPECT_EQ(c.edit(&text), c.answer) << c.name;
    EXPECT_EQ(text, c.answer ? c.after : c.before) << c.name;
  }
}

TEST(MediaUpdatePrimitives, ReplacingAKeyBlock) {
  const auto replace = [](const char* key, std::optional<const char*> lineEnd, const char* with) {
    return [=](std::string* text) {
      return kManager->zepReplaceLinesWithkeyWords(
          key, lineEnd ? std::optional<std::string_view>(*lineEnd) : std::nullopt, with, text);
    };
  };
  // The block runs from the first *A to the end of the last *A line: offsets 0 to 17 in the second
  // case, so *X goes too. In the fourth the line-end string "1" is found at offset 10 and closes
  // the block there, in place of the missing LF.
  expectEdits({
      {"a blank line after the block stays", "*A: 1\n\n*B: 2\n",
       replace("*A", std::nullopt, "*A: 9\n"), true, "*A: 9\n\n*B: 2\n"},
      {"the lines between two groups go with the block", "*A: 1\n*X: 0\n*A: 2\n*B: 3\n",
       replace("*A", std::nullopt, "*A: 7\n"), true, "*A: 7\n*B: 3\n"},
      {"the last line without a line end cannot be replaced", "*B: 2\n*A: 1",
       replace("*A", std::nullopt, "*A: 9"), false, ""},
      {"... unless the line-end string is found", "*B: 2\n*A: 1", replace("*A", "1", "*A: 9"),
       true, "*B: 2\n*A: 9"},
      {"without a later keyword the block ends past the LF", "*A: 1\nrest",
       replace("*A", std::nullopt, "*A: 9\n"), true, "*A: 9\nrest"},
      {"an absent key", "*B: 1\n", replace("*A", std::nullopt, "x"), false, ""},
  });
  std::string text = "*A: 1\n";
  // No replacement text is a refusal, not a request to delete the block.
  EXPECT_FALSE(kManager->zepReplaceLinesWithkeyWords("*A", std::nullopt, std::nullopt, &text));
  EXPECT_EQ(text, "*A: 1\n");
}

TEST(MediaUpdatePrimitives, AddingNextToAnAnchorKey) {
  const auto addBefore = [](std::optional<const char*> next, const char* lines) {
    return [=](std::string* text) {
      return kManager->zepAddLinesWithKeyWords(
          "*A", NextKey{next ? std::optional<std::string_view>(*next) : std::nullopt}, lines, text);
    };
  };
  const auto addAfter = [](const char* previous, const char* lines) {
    return [=](std::string* text) {
      return kManager->zepAddLinesWithKeyWords("*A", PrevKey{previous}, lines, text);
    };
  };
  // A block of *A that can be replaced comes first, and the anchor is then not needed. An absent
  // anchor differs by kind: with a next key the answer is NO, with a previous key the lines go to
  // the end of the text. A LF is added to lines put before other text, not to lines that end it.
  expectEdits({
      {"next key: the key's block is replaced", "*A: 1\n*B: 2\n", addBefore("*B", "*A: 5\n"), true,
       "*A: 5\n*B: 2\n"},
      {"next key: before its last occurrence, with a LF added", "*B: 1\n*C: 2\n*B: 3\n",
       addBefore("*B", "*A: 5"), true, "*B: 1\n*C: 2\n*A: 5\n*B: 3\n"},
      {"next key: neither key occurs", "*C: 1\n", addBefore("*B", "*A: 5\n"), false, ""},
      {"next key: none given", "*C: 1\n", addBefore(std::nullopt, "*A: 5\n"), false, ""},
      {"previous key: after the line of its last occurrence", "*P: 1\n*Q: 2\n*P: 3\n*R: 4\n",
       addAfter("*P", "*A: 5"), true, "*P: 1\n*Q: 2\n*P: 3\n*A: 5\n*R: 4\n"},
      {"previous key: its line ends the text, the lines are appended as they are",
       "*Q: 2\n*P: 1\n", addAfter("*P", "*A: 5"), true, "*Q: 2\n*P: 1\n*A: 5"},
      {"previous key: an empty one never occurs", "*Q: 2\n", addAfter("", "*A: 5"), true,
       "*Q: 2\n*A: 5"},
      {"previous key: its line has no end", "*Q: 2\n*P", addAfter("*P", "*A: 5"), true,
       "*Q: 2\n*P*A: 5"},
      {"previous key: a block that cannot be replaced gets the lines after it", "*A: 1",
       addAfter("*P", "*A: 2\n"), true, "*A: 1*A: 2\n"},
      {"previous key: no lines", "*Q: 2\n", addAfter("*Q", ""), false, ""},
  });
}

TEST(MediaUpdatePrimitives, InsertingAndIntegerLines) {
  // Inserting differs from adding above: it goes before the first occurrence of the next key, not
  // the last, and without that key it appends the text instead of answering NO.
  expectEdits({
      {"before the first occurrence of the next key", "*A\n*B\n*B\n",
       [](std::string* t) { return kManager->zepInsertStringWithString("x\n", NextKey{"*B"}, t); },
       true, "*A\nx\n*B\n*B\n"},
      {"appended without the next key", "*A\n",
       [](std::string* t) { return kManager->zepInsertStringWithString("x\n", NextKey{"*B"}, t); },
       true, "*A\nx\n"},
      {"after the line of the last previous key", "*A: 1\n*A: 2\n*B\n",
       [](std::string* t) { return kManager->zepInsertStringWithString("x\n", PrevKey{"*A"}, t); },
       true, "*A: 1\n*A: 2\nx\n*B\n"},
      {"an integer line after the header line", "*PPD-Adobe: \"4.3\"\n*% comment\n",
       [](std::string* t) {
         return kManager->storeIntegerValueWithPPDString(t, "*KLVQMediaUpdateID",
                                                         PrevKey{"*PPD-Adobe"}, 3);
       },
       true, "*PPD-Adobe: \"4.3\"\n*KLVQMediaUpdateID: 3\n*% comment\n"},
      {"an integer line replaced", "*PPD-Adobe: \"4.3\"\n*KLVQMediaUpdateID: 1\n*X\n",
       [](std::string* t) {
         return kManager->storeIntegerValueWithPPDString(t, "*KLVQMediaUpdateID",
                                                         PrevKey{"*PPD-Adobe"}, 12);
       },
       true, "*PPD-Adobe: \"4.3\"\n*KLVQMediaUpdateID: 12\n*X\n"},
      {"an integer line is never added without a next key", "*A: 1\n",
       [](std::string* t) {
         return kManager->storeIntegerValueWithPPDString(t, "*DefaultKLVQPrintQuality", NextKey{},
                                                         10);
       },
       false, ""},
  });
}

TEST(MediaUpdatePrimitives, EncodedDataRunsAreReplacedWhole) {
  const auto write = [](std::string* text) {
    return kManager->zepWriteBase64String("*KLVQPOP00: \"new\"\n*KLVQPOP01: \"\"\n", text,
                                          "*KLVQPOP");
  };
  // The closing empty value has to be reached through lines of the prefix alone; otherwise the end
  // of the old data cannot be told and the answer is NO. The new text brings its own closing line
  // and LF, so the old ones go with the run.
  expectEdits({
      {"a run from its first line to its empty value and line end",
       "*P: x\n*KLVQPOP00: \"abc\"\n*KLVQPOP01: \"\"\n*Q: y\n", write, true,
       "*P: x\n*KLVQPOP00: \"new\"\n*KLVQPOP01: \"\"\n*Q: y\n"},
      {"a run at the end of the text", "*P: x\n*KLVQPOP00: \"\"", write, true,
       "*P: x\n*KLVQPOP00: \"new\"\n*KLVQPOP01: \"\"\n"},
      {"a run interrupted by another keyword line",
       "*KLVQPOP00: \"a\"\n*X: 1\n*KLVQPOP01: \"\"\n", write, false, ""},
      {"a run without its empty value", "*KLVQPOP00: \"a\"\n", write, false, ""},
      {"another keyword before the empty value", "*KLVQPOP00: \"a\"\n*X: \"\"\n", write, false, ""},
      {"no run at all", "*P: x\n", write, false, ""},
  });
}

// Has its own suite name, as googletest does not let TEST and TEST_F share one. These reads go
// through the scheduler and need the fake one.
class MediaUpdatePPDReading : public MediaUpdateTest {};

TEST_F(MediaUpdatePPDReading, EachReadTakesTheSchedulersCopyAfreshAndOnlyUTF8) {
  const fs::path ppd = addQueue("q", "*PPD-Adobe: \"4.3\"\n*A: 1\n");
  // Needs this-> because the new variable hides the fixture's method of the same name.
  const auto manager = this->manager("q");
  auto first = manager->ppdString();
  ASSERT_TRUE(first);
  first->append("*Edited\n");
  EXPECT_EQ(manager->ppdString(), "*PPD-Adobe: \"4.3\"\n*A: 1\n") << "an edit of one text shows";

  addQueue("q", "*PPD-Adobe: \"4.3\"\n*Name: \"caf\xC3\xA9\"\n");
  EXPECT_EQ(manager->ppdString(), "*PPD-Adobe: \"4.3\"\n*Name: \"caf\xC3\xA9\"\n");
  addQueue("q", "*PPD-Adobe: \"4.3\"\n*Name: \"caf\xE9\"\n");  // ISO Latin 1
  // In UTF-8 a byte E9 has to be followed by two continuation bytes, and a quote is none. One such
  // byte costs the whole text.
  EXPECT_FALSE(manager->ppdString());

  // A compressed PPD is read as its text.
  const std::string text = "*PPD-Adobe: \"4.3\"\n*Z: 1\n";
  gzFile gz = gzopen(ppd.c_str(), "wb");
  ASSERT_NE(gz, nullptr);
  gzwrite(gz, text.data(), static_cast<unsigned>(text.size()));
  // Writes out what zlib still buffers; without it the read below would find an incomplete file.
  gzclose(gz);
  EXPECT_EQ(manager->ppdString(), text);

  EXPECT_FALSE(ZEPMediaUpdateManager::initWithQueName("unknown", kModel611)->ppdString());
  EXPECT_FALSE(ZEPMediaUpdateManager::initWithQueName("a/b", kModel611)->ppdString());
}

TEST_F(MediaUpdatePPDReading, SupportedLanguagesAreEnglishAndThoseTheQueueLists) {
  addQueue("listed", "*PPD-Adobe: \"4.3\"\n*cupsLanguages: \"de fr no\"\n");
  const auto manager = this->manager("listed");
  // Maps a language name to its code. English is there without being listed, so three codes give
  // four entries.
  const platform::Dictionary languages = manager->supportPPDLocalizeDictionary();
  // "no" is the code of the table's "nb" row.
  EXPECT_EQ(languages.keys(), (std::vector<std::string>{"English", "French", "German", "nb"}));
  EXPECT_EQ(languages.get("nb").stringValue(), "no");
  // Computed once: a later change of the PPD does not show.
  addQueue("listed", "*PPD-Adobe: \"4.3\"\n*cupsLanguages: \"ja\"\n");
  // A fresh reading would give two entries at most. The PPD text is read anew on each call, this
  // dictionary is not, so a changed language list needs a new manager.
  EXPECT_EQ(manager->supportPPDLocalizeDictionary().size(), 4u);

  addQueue("unlisted", "*PPD-Adobe: \"4.3\"\n");
  const platform::Dictionary all = this->manager("unlisted")->supportPPDLocalizeDictionary();
  // A PPD without a *cupsLanguages line gets the whole table, not English alone.
  EXPECT_EQ(all.size(), 21u);
  EXPECT_EQ(all.get("zh_TW").stringValue(), "zh_TW");
  EXPECT_EQ(all.get("English").stringValue(), "en");
}

}  // namespace
}  // namespace mediaupdatetest
