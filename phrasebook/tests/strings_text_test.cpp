// The raw strings-file reader of systems before 10.5.
#include <gtest/gtest.h>

#include "phrasebook_internal.h"

namespace {

TEST(StringsText, FindsTheValueOfAKey) {
  const std::string text =
      "/* header \"A\" = \"block\"; */\n"
      "// \"A\" = \"commented\";\n"
      "\"B\" = \"bee\";\n"
      "\"A\" = \"first \"quoted\" value\";\n"
      "\"A\" = \"second\";\n"
      "\"C\"=\"tight\";";
  struct Case {
    const char* key;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"A", "first \"quoted\" value"},  // the first entry wins; value to the last mark
      {"B", "bee"},
      {"C", "tight"},
      {"a", std::nullopt},  // keys compare exactly
      {"D", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(phrasebook::parseStringsText(text, c.key), c.value) << c.key;
}

TEST(StringsText, UnfinishedTextEndsTheScan) {
  struct Case {
    const char* text;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"\"K\" = \"v\"", std::nullopt},  // no semicolon
      {"/* never closed \"K\" = \"v\";", std::nullopt},
      {"// a last line without newline", std::nullopt},
      {"\"K;\" = \"v\";", std::nullopt},  // the key's closing mark is past the ";"
      {"\"K\";", std::nullopt},           // no value
      {"\"X\" = \"y\"; \"K\" = \"\";", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(phrasebook::parseStringsText(c.text, "K"), c.value) << c.text;
}

}  // namespace
