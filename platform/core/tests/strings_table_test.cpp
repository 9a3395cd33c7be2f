/*
 * Checks a strings table against in-memory text, property lists, tables built by hand and a
 * fixture file. Most tests hand bytes to `StringsTable::parse`, require the result to be usable
 * before dereferencing it, then compare entries or lookups. Failures come back as results whose
 * message names the source, so the refusal tests search that text. The tests share no table: each
 * builds its own input, and file order counts as part of the expected outcome.
 */
#include "platform/core/strings_table.h"

#include <gtest/gtest.h>

#include "data_test_support.h"
#include "platform/core/plist.h"
#include "platform/core/text_encoding.h"

namespace {

using datatest::bytes;
using platform::Dictionary;
using platform::StringsTable;
using platform::Value;

// Flattens the table into plain pairs in entry order, so that comparing two vectors also fails on
// a wrong order or a duplicate left behind.
std::vector<std::pair<std::string, std::string>> entriesOf(const StringsTable& table) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& entry : table.entries()) out.emplace_back(entry.key, entry.text);
  return out;
}

// Unquoted words and single quotes are accepted, and a key without a value stands for itself.
// Octal \101 is 64 + 1 = 65, the letter A. The escapes D83D and DE00 form one surrogate pair: 0x3D
// shifted left by 10 bits plus 0x200 plus 0x10000 gives U+1F600; a half without its partner
// becomes U+FFFD. A repeated key takes the last text but stays at its first position.
TEST(StringsTable, ParsesTheTextForm) {
  using Entries = std::vector<std::pair<std::string, std::string>>;
  const struct {
    std::string text;
    Entries expected;
  } cases[] = {
      {"", {}},
      {"\"Cancel\" = \"Abbrechen\";", {{"Cancel", "Abbrechen"}}},
      {"/* block\n comment */ \"a\" = \"1\"; // line comment\n\"b\"=\"2\" ;",
       {{"a", "1"}, {"b", "2"}}},
      {"\"url\" = \"http://x/y\"; // the // inside quotes is text", {{"url", "http://x/y"}}},
      {"\"e\" = \"q\\\" b\\\\ n\\n t\\t r\\r s\\' o\\101 z\";",
       {{"e", "q\" b\\ n\n t\t r\r s' oA z"}}},
      {"\"u\" = \"\\U00e9\\u20AC \\UD83D\\UDE00\";", {{"u", "\u00E9\u20AC \U0001F600"}}},
      {"\"lone\" = \"\\UD83Dx\";", {{"lone", "\uFFFDx"}}},
      {"PAPER_A4 = A4.Sheet-1/2;", {{"PAPER_A4", "A4.Sheet-1/2"}}},
      {"'single' = 'quoted';", {{"single", "quoted"}}},
      {"\"Same\";", {{"Same", "Same"}}},
      {"\"k\" = \"first\"; \"other\" = \"o\"; \"k\" = \"second\";",
       {{"k", "second"}, {"other", "o"}}},
      {"\"multi\" = \"line one\nline two\";", {{"multi", "line one\nline two"}}},
      {"\"\u00FC\" = \"\u00DC\";", {{"\u00FC", "\u00DC"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto table = StringsTable::parse(bytes(c.text), "Localizable.strings");
    // A failed result has no table to dereference below, so this has to stop the test, which also
    // skips the cases after it.
    ASSERT_TRUE(table.ok()) << table.message();
    EXPECT_EQ(entriesOf(*table), c.expected);
  }
}

TEST(StringsTable, ReportsTheLineOfAFault) {
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"\"a\" = \"1\"\n\"b\" = \"2\";", "line 2"},  // missing semicolon
      {"\"a\" = \"1;\n", "line 2"},                 // unterminated string
      {"\n\n/* never closed", "line 3"},
      {"\"a\" = ;", "line 1"},
      {"\"a\" \"b\";", "line 1"},
      {"= \"b\";", "line 1"},
      {"\"a\" = \"b\"", "line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto table = StringsTable::parse(bytes(c.text), "Bad.strings");
    ASSERT_FALSE(table.ok());
    EXPECT_NE(table.message().find("Bad.strings: " + c.line), std::string::npos) << table.message();
  }
}

// The same table in every file form the platform writes.
TEST(StringsTable, ReadsEveryFileForm) {
  // The euro sign takes different bytes in UTF-8 and UTF-16, and "Print" before "Media" is not
  // alphabetical, so a wrong decoding or a sorted dictionary would show.
  const std::string text =
      "/* Dialog */\n\"Print\" = \"Drucken \u20AC\";\n\"Media\" = \"Medium\";\n";
  const Dictionary expected{{"Print", Value("Drucken \u20AC")}, {"Media", Value("Medium")}};
  const std::vector<std::pair<std::string, std::string>> expectedEntries{
      {"Print", "Drucken \u20AC"}, {"Media", "Medium"}};
  const struct {
    const char* form;
    platform::Data data;
  } forms[] = {
      {"UTF-16 little-endian", *platform::encodeText(text, platform::TextEncoding::Utf16LE, true)},
      {"UTF-16 big-endian", *platform::encodeText(text, platform::TextEncoding::Utf16BE, true)},
      {"UTF-8 with BOM", *platform::encodeText(text, platform::TextEncoding::Utf8, true)},
      {"UTF-8", bytes(text)},
      {"XML property list",
       *platform::serializePropertyList(Value(expected), platform::PlistFormat::Xml)},
      {"binary property list",
       *platform::serializePropertyList(Value(expected), platform::PlistFormat::Binary)},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.form);
    // Every form is passed under the same name, so only the bytes can tell the parser which one it
    // has.
    const auto table = StringsTable::parse(f.data, "Localizable.strings");
    ASSERT_TRUE(table.ok()) << table.message();
    EXPECT_EQ(entriesOf(*table), expectedEntries);
  }
}

// In the last case C3 opens a two-byte UTF-8 sequence, but a quote follows instead of a
// continuation byte.
TEST(StringsTable, RefusesUnreadableFiles) {
  const struct {
    const char* what;
    platform::Data data;
  } cases[] = {
      {"property list that is not a dictionary",
       bytes("<plist><array><string>a</string></array></plist>")},
      {"UTF-16 of odd length", bytes("\xFF\xFE\"\x00=")},
      {"invalid UTF-8", bytes("\"a\" = \"\xC3\";")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = StringsTable::parse(c.data, "X.strings");
    ASSERT_FALSE(table.ok());
    EXPECT_NE(table.message().find("X.strings"), std::string::npos) << table.message();
  }
}

TEST(StringsTable, LookupFallsBackToTheKey) {
  const StringsTable table(Dictionary{{"Found", Value("Gefunden")}, {"Number", Value(3)}});
  EXPECT_EQ(table.lookup("Found"), "Gefunden");
  EXPECT_EQ(table.lookup("Missing key"), "Missing key");
  EXPECT_EQ(table.lookup("Number"), "Number");  // not a string
  EXPECT_EQ(StringsTable().lookup(""), "");
}

// Thousands of keys: the index grows while entries are added one by one,
// every key stays found, and a key set again keeps its place.
TEST(StringsTable, FindsEveryKeyOfALargeTable) {
  std::string text;
  for (int i = 0; i < 5000; ++i)
    text += "\"key" + std::to_string(i) + "\" = \"text \\\"" + std::to_string(i) + "\\\"\";\n";
  // Repeats a key from the loop, so 5001 statements must leave 5000 entries, with the new text
  // still at index 7.
  text += "\"key7\" = \"seven\";\n";
  const auto parsed = StringsTable::parse(bytes(text), "Large.strings");
  ASSERT_TRUE(parsed.ok()) << parsed.message();

  StringsTable built;
  for (int i = 0; i < 5000; ++i)
    built.set("key" + std::to_string(i), "text \"" + std::to_string(i) + "\"");
  built.set("key7", "seven");

  for (const StringsTable* table : std::initializer_list<const StringsTable*>{&*parsed, &built}) {
    ASSERT_EQ(table->size(), 5000u);
    EXPECT_EQ(table->entry(7), (StringsTable::Entry{"key7", "seven"}));
    // Steps by 77 (0, 77, 154 and so on), which never lands on 7, the one key whose text no longer
    // fits the pattern.
    for (int i = 0; i < 5000; i += 7 * 11) {
      EXPECT_EQ(table->lookup("key" + std::to_string(i)), "text \"" + std::to_string(i) + "\"");
      EXPECT_EQ(table->entry(static_cast<std::size_t>(i)).key, "key" + std::to_string(i));
    }
    // The keys end at key4999. Unlike `lookup`, `find` shows that a key is absent instead of
    // returning the key.
    EXPECT_EQ(table->find("key5000"), std::nullopt);
  }
}

TEST(StringsTable, ReadsAFileFromDisk) {
  const auto fixture =
      std::filesystem::path(PLATFORM_CORE_TEST_FIXTURES) / "strings" / "Panel.strings";
  const auto table = StringsTable::readFile(fixture);
  ASSERT_TRUE(table.ok()) << table.message();
  EXPECT_EQ(table->lookup("Quality"), "Qualit\u00E4t");
  EXPECT_EQ(table->lookup("Borderless"), "Randlos \"ohne Rand\"");

  const auto missing = StringsTable::readFile(fixture.parent_path() / "Missing.strings");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("Missing.strings"), std::string::npos);
}

}  // namespace
