// Conversions between PPD value strings and numbers.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "printercore/ppd.h"
#include "test_support.h"

namespace {

// Each row's text goes through both short converters, then the long and the double one, so one
// table fixes how all four treat spaces, signs, fractions, overflow and text without digits.
TEST(ValueConversions, StringsToNumbers) {
  auto ppd =
      platform::ppd::open(printercoretest::fixturePPD(printercoretest::kCommandTablePPD).c_str());
  ASSERT_NE(ppd, nullptr);
  struct Case {
    const char* text;
    std::optional<std::int16_t> shortValue;  // none: refused, not wrapped
    std::uint32_t longValue;
    double doubleValue;
  };
  // 16819201 does not fit 16 bits: wrapping would give -23551, so the short forms must refuse it.
  // The long form turns negative texts into 0, and text without a number counts as 0 rather than
  // as a failure.
  const Case cases[] = {
      {"42", 42, 42, 42.0},
      {"  -7", -7, 0, -7.0},
      {"8.5", 8, 8, 8.5},
      {"16819201", std::nullopt, 16819201u, 16819201.0},
      {"32767", 32767, 32767u, 32767.0},
      {"-32768", -32768, 0, -32768.0},
      {"-99999999999", std::nullopt, 0, -99999999999.0},
      {"abc", 0, 0, 0.0},
      {"", 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    // No row expects 99, so finding it afterwards shows that a refused conversion left the output
    // untouched.
    std::int16_t s = 99;
    EXPECT_EQ(VQUtilsGetVQShortValueWithPPDCharValue(ppd.get(), c.text, &s),
              c.shortValue.has_value());
    EXPECT_EQ(s, c.shortValue.value_or(99)) << c.text;
    // Set again, or a second converter that wrote nothing would pass on the first one's result.
    s = 99;
    EXPECT_EQ(VQUtilsGetVQShortValueWithPPDCFValue(ppd.get(), c.text, &s),
              c.shortValue.has_value());
    EXPECT_EQ(s, c.shortValue.value_or(99)) << c.text;
    std::uint32_t l = 99;
    EXPECT_TRUE(VQUtilsGetVQLongValueWithPPDCFValue(c.text, &l));
    EXPECT_EQ(l, c.longValue) << c.text;
    double d = 99;
    EXPECT_TRUE(VQUtilsGetVQDoubleValueWithPPDCFValue(c.text, &d));
    EXPECT_DOUBLE_EQ(d, c.doubleValue) << c.text;
  }
  std::int16_t s = 5;
  EXPECT_FALSE(VQUtilsGetVQShortValueWithPPDCharValue(nullptr, "1", &s));  // the PPD must be given
  EXPECT_FALSE(VQUtilsGetVQShortValueWithPPDCFValue(ppd.get(), std::nullopt, &s));
  EXPECT_FALSE(VQUtilsGetVQLongValueWithPPDCFValue("1", nullptr));
  // Neither refused short conversion may have written to its output.
  EXPECT_EQ(s, 5);
}

TEST(ValueConversions, NumbersToStrings) {
  auto ppd =
      platform::ppd::open(printercoretest::fixturePPD(printercoretest::kCommandTablePPD).c_str());
  std::string text;
  EXPECT_TRUE(VQUtilsCreatePPDCFValueFromVQShortValue(ppd.get(), -12, &text));
  EXPECT_EQ(text, "-12");
  EXPECT_FALSE(VQUtilsCreatePPDCFValueFromVQShortValue(nullptr, -12, &text));
  // Above 2147483647, so a signed 32-bit conversion would print -294967296.
  EXPECT_TRUE(VQUtilsCreatePPDCFValueFromVQLongValue(4000000000u, &text));
  EXPECT_EQ(text, "4000000000");
  EXPECT_TRUE(VQUtilsCreatePPDCFValueFromVQDoubleValue(8.5, &text));
  EXPECT_EQ(text, "8.5000000000");
  EXPECT_TRUE(VQUtilsCreatePPDResolutionCFValue(600, 1200, &text));
  EXPECT_EQ(text, "600x1200dpi");
  EXPECT_FALSE(VQUtilsCreatePPDResolutionCFValue(600, 600, nullptr));
  EXPECT_EQ(VQUtilsGetPPDCharValueFromVQShortValue(ppd.get(), 1, nullptr), 0);
}

// Sets a locale that writes numbers with a decimal comma for one test, and
// puts the previous one back.
class DecimalCommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // A null locale only queries. The name is copied because later setlocale calls may overwrite
    // the returned text.
    previous_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) return;
    }
    GTEST_SKIP() << "no decimal-comma locale installed (scripts/install-deps makes de_DE.UTF-8)";
  }
  // Runs after a skip too; the locale is process-wide and would otherwise leak into later tests.
  void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

 private:
  std::string previous_;
};

TEST_F(DecimalCommaLocale, NumbersAreWrittenAndReadWithADecimalPoint) {
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.1f", 8.5);
  ASSERT_STREQ(printed, "8,5");  // the locale is in force
  std::string text;
  EXPECT_TRUE(VQUtilsCreatePPDCFValueFromVQDoubleValue(21000.5, &text));
  EXPECT_EQ(text, "21000.5000000000");
  double value = 0;
  // A parser that follows the locale would stop at the point and give 21000.
  EXPECT_TRUE(VQUtilsGetVQDoubleValueWithPPDCFValue("21000.5000000000", &value));
  EXPECT_DOUBLE_EQ(value, 21000.5);
  // A leading plus and an exponent are read and the trailing unit is ignored: 0.25 x 100 = 25.
  EXPECT_TRUE(VQUtilsGetVQDoubleValueWithPPDCFValue("+0.25e2mm", &value));
  EXPECT_DOUBLE_EQ(value, 25.0);
}

}  // namespace
