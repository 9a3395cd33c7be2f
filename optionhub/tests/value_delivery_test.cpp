// Writing answers into the caller's memory: name slots in the program's
// codeset and in UTF-16, number lists and pairs, and the objects the caller
// releases.
#include "shared/value_delivery.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/printing/pm_objects.h"
#include "suitetest/scoped_environment.h"

namespace {

using optionhub::StatusToken;

// "é" is two bytes in UTF-8 and one in ISO-8859-1; "語" three in UTF-8, two
// in EUC-JP; "𝄞" (U+1D11E) four bytes and two UTF-16 units.
const std::string kE = "\xC3\xA9";
const std::string kWord = "\xE8\xAA\x9E";
const std::string kClef = "\xF0\x9D\x84\x9E";

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(ValueDelivery, CodesetIsTheLocalesOrUTF8) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    const char* codeset;
  };
  const Case cases[] = {
      {"de_DE.ISO-8859-1", "ja_JP.EUC-JP", "fr_FR.UTF-8", "ISO-8859-1"},
      {nullptr, "ja_JP.EUC-JP@x", "fr_FR.UTF-8", "EUC-JP"},
      {nullptr, nullptr, "fr_FR.ISO-8859-15", "ISO-8859-15"},
      {nullptr, nullptr, "en_US", "UTF-8"},  // names none
      {"C", nullptr, nullptr, "UTF-8"},
      {nullptr, nullptr, nullptr, "UTF-8"},
  };
  for (const auto& c : cases) {
    suitetest::ScopedEnvironment all("LC_ALL",
                                     c.lcAll ? std::optional<std::string>(c.lcAll) : std::nullopt);
    suitetest::ScopedEnvironment ctype(
        "LC_CTYPE", c.lcCtype ? std::optional<std::string>(c.lcCtype) : std::nullopt);
    suitetest::ScopedEnvironment lang("LANG",
                                      c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
    EXPECT_EQ(optionhub::applicationCodeset(), c.codeset);
  }
}

TEST(ValueDelivery, NamesAreCutAtACharacterBoundaryWithin127Bytes) {
  struct Case {
    std::string name;
    const char* codeset;
    std::string expected;
  };
  const Case cases[] = {
      // ASCII: the first 127 bytes.
      {repeat("a", 200), "UTF-8", repeat("a", 127)},
      {"Glossy", "UTF-8", "Glossy"},
      // 63 two-byte characters are 126 bytes; the 64th would pass 127.
      {repeat(kE, 100), "UTF-8", repeat(kE, 63)},
      // "a" then two-byte characters: 1 + 63 x 2 = 127 bytes exactly.
      {"a" + repeat(kE, 100), "UTF-8", "a" + repeat(kE, 63)},
      // In ISO-8859-1 "é" is one byte: 127 of them.
      {repeat(kE, 150), "ISO-8859-1", std::string(127, '\xE9')},
      // 42 three-byte characters are 126 bytes in UTF-8; EUC-JP gives each
      // two bytes, 63 of them fit.
      {repeat(kWord, 50), "UTF-8", repeat(kWord, 42)},
      {repeat(kWord, 80), "EUC-JP", repeat("\xB8\xEC", 63)},
  };
  for (const auto& c : cases) {
    const auto encoded = optionhub::encodeNameForSlot(c.name, c.codeset, 127);
    ASSERT_TRUE(encoded) << c.codeset;
    EXPECT_EQ(*encoded, c.expected) << c.codeset << " " << c.name.size();
  }
  EXPECT_FALSE(optionhub::encodeNameForSlot(kWord, "ISO-8859-1", 127)) << "no form there";
  EXPECT_FALSE(optionhub::encodeNameForSlot("\xFF", "UTF-8", 127)) << "not UTF-8";
}

TEST(ValueDelivery, TextSlotsStopAtANameThatCannotBeConverted) {
  suitetest::ScopedEnvironment all("LC_ALL", "de_DE.ISO-8859-1");
  std::vector<char> slots(3 * 128, 'x');
  const StatusToken status =
      optionhub::storeNamesAsText(slots.data(), {"Matt" + kE, kWord, "Glossy"});
  EXPECT_EQ(status, optionhub::token(optionhub::kRetBadParameter));
  EXPECT_STREQ(slots.data(), "Matt\xE9");
  EXPECT_EQ(slots[128], 'x') << "the name that failed is not written";
  EXPECT_EQ(slots[256], 'x') << "nor those after it";
}

TEST(ValueDelivery, UTF16SlotsCutAt127UnitsNeverInsideASurrogatePair) {
  // 126 ASCII units then the clef (2 units): 128 units; cutting at 127
  // would split the pair, so the slot keeps the 126 and the terminator.
  const std::vector<std::string> names = {repeat("b", 200), repeat("c", 126) + kClef,
                                          repeat("d", 125) + kClef + "e", "Fine " + kE};
  std::vector<std::uint16_t> slots(names.size() * 128, 0xFFFF);
  ASSERT_EQ(optionhub::storeNamesAsUTF16(slots.data(), names), std::nullopt);
  const auto slot = [&](std::size_t i) {
    std::vector<std::uint16_t> units;
    for (std::size_t u = 0; u < 128 && slots[i * 128 + u] != 0; ++u) {
      units.push_back(slots[i * 128 + u]);
    }
    return units;
  };
  EXPECT_EQ(slot(0), std::vector<std::uint16_t>(127, 'b'));
  EXPECT_EQ(slot(1), std::vector<std::uint16_t>(126, 'c'));
  std::vector<std::uint16_t> third(125, 'd');
  third.push_back(0xD834);  // the clef's surrogate pair fits whole: 127 units
  third.push_back(0xDD1E);
  EXPECT_EQ(slot(2), third);
  EXPECT_EQ(slot(3), (std::vector<std::uint16_t>{'F', 'i', 'n', 'e', ' ', 0xE9}));
  EXPECT_EQ(optionhub::storeNamesAsUTF16(slots.data(), {"\xC3"}),
            optionhub::token(optionhub::kRetBadParameter));
}

TEST(ValueDelivery, ListsPairsAndTheObjectsTheCallerReleases) {
  std::int32_t out[6] = {};
  const platform::Value twoLists(platform::Array{platform::Value(platform::Array{1, 2}),
                                                 platform::Value(platform::Array{3, 4})});
  ASSERT_EQ(optionhub::storeNumberPairs(out, twoLists), std::nullopt);
  EXPECT_EQ(std::vector<std::int32_t>(out, out + 4), (std::vector<std::int32_t>{1, 3, 2, 4}));
  const platform::Value uneven(
      platform::Array{platform::Value(platform::Array{1, 2}), platform::Value(platform::Array{3})});
  EXPECT_EQ(optionhub::storeNumberPairs(out, uneven),
            optionhub::token(optionhub::kRetBadParameter));
  EXPECT_EQ(optionhub::storeNumberList(out, platform::Value(platform::Array{"x"})),
            optionhub::token(optionhub::kRetBadParameter));

  PMStringArray array = nullptr;
  optionhub::storeNamesAsArray(&array, {"Plain", "Matt" + kE});
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(PMStringArrayGetCount(array), 2u);
  EXPECT_EQ(std::string(PMStringArrayGetStringAtIndex(array, 1)), "Matt" + kE);
  PMRelease(array);

  PMFileURL url = nullptr;
  ASSERT_EQ(optionhub::storeFileURL(&url, "/profiles/Glossy A.icc"), std::nullopt);
  EXPECT_STREQ(PMFileURLGetString(url), "file:///profiles/Glossy%20A.icc");
  PMRelease(url);
  EXPECT_EQ(optionhub::storeFileURL(&url, "relative.icc"),
            optionhub::token(optionhub::kRetBadParameter));
}

}  // namespace
