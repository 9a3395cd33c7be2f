#include "vercheck/vercheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vercheck::CreateVersionAry;
using vercheck::InputCheck;
using vercheck::Vercheck;

struct Comparison {
  const char* first;
  const char* second;
  int expected;
};

TEST(Vercheck, ComparesVersions) {
  const Comparison cases[] = {
      // The documented edge cases.
      {"1.2", "1.2.0", 0},
      {"1.10", "1.9", 1},
      {"1.9", "1.10", -1},
      {"2.01", "2.1", 1},
      {"2.1", "2.01", -1},
      {"1.2.3.4", "1.2.3", -1},
      {"1.2.3", "1.2.3.4", -1},  // -1 both ways: scripts rely on it
      {"1.2.3.4", "1.2.3.5", -1},
      {"1.2.3.5", "1.2.3.4", 1},
      {"3", "3.0.0", 0},
      // Parts are text with numbers in them.
      {"1.0b2", "1.0b10", -1},
      {"1.0a", "1.0b", -1},
      {"1.0", "1.0a", -1},
      {"1.a", "1.0", 1},  // 'a' sorts after '0'
      {"1.00", "1.0", 1},
      {"1.0.0", "1.000.0", -1},
      // Digit runs longer than any integer type still compare by value.
      {"1.99999999999999999999999", "1.100000000000000000000000", -1},
      {"1.0000000000000000000000007", "1.7", 1},
      // Empty parts.
      {"", "0", -1},
      {"", "", 0},
      {"1..2", "1.0.2", -1},
      {".", "0.0", -1},
      // Non-ASCII text compares by character, not by encoded byte: U+2022
      // (bullet) is after U+00A9 (copyright) although its first UTF-8 byte
      // is smaller.
      {"1.\u2022", "1.\u00A9", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Vercheck(c.first, c.second), c.expected) << c.first << " vs " << c.second;
  }
}

TEST(Vercheck, IsAntisymmetricWhenPartCountsMatch) {
  const char* versions[] = {"1.2",   "1.10",   "1.9", "2.01", "2.1",
                            "1.0b2", "1.0b10", "10",  "0010", ""};
  for (const char* a : versions) {
    for (const char* b : versions) {
      EXPECT_EQ(Vercheck(a, b), -Vercheck(b, a)) << a << " vs " << b;
    }
  }
}

TEST(Vercheck, MissingVersionIsEqualToAnything) {
  EXPECT_EQ(Vercheck(std::nullopt, "1.0"), 0);
  EXPECT_EQ(Vercheck("1.0", std::nullopt), 0);
}

TEST(CreateVersionAry, SplitsAtDotsAndPadsToThreeParts) {
  using Parts = std::vector<std::string>;
  const std::pair<const char*, Parts> cases[] = {
      {"3", {"3", "0", "0"}}, {"1.2", {"1", "2", "0"}}, {"1.2.3.4.5", {"1", "2", "3", "4", "5"}},
      {"", {"", "0", "0"}},   {"1..", {"1", "", ""}},   {"01.x", {"01", "x", "0"}},
  };
  for (const auto& [text, parts] : cases) {
    auto made = CreateVersionAry(text);
    ASSERT_TRUE(made.has_value()) << text;
    EXPECT_EQ(*made, parts) << text;
  }
  EXPECT_FALSE(CreateVersionAry(std::nullopt).has_value());
}

TEST(InputCheck, AcceptsExactlyTwoArguments) {
  const char* two[] = {"Vercheck", "1", "2", nullptr};
  const char* missing[] = {"Vercheck", "1", nullptr, nullptr};
  EXPECT_EQ(InputCheck(3, two), 0);
  EXPECT_EQ(InputCheck(3, missing), -2);
  for (int argc : {0, 1, 2, 4}) EXPECT_EQ(InputCheck(argc, two), -1) << argc;
}

}  // namespace
