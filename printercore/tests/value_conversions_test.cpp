// Conversions between PPD value strings and numbers.
#include <gtest/gtest.h>

#include "printercore/ppd.h"
#include "test_support.h"

namespace {

TEST(ValueConversions, StringsToNumbers) {
  auto ppd =
      platform::ppd::open(printercoretest::fixturePPD(printercoretest::kCommandTablePPD).c_str());
  ASSERT_NE(ppd, nullptr);
  struct Case {
    const char* text;
    std::int16_t shortValue;
    std::uint32_t longValue;
    double doubleValue;
  };
  const Case cases[] = {
      {"42", 42, 42, 42.0},
      {"  -7", -7, 0, -7.0},
      {"8.5", 8, 8, 8.5},
      {"16819201", static_cast<std::int16_t>(16819201), 16819201u, 16819201.0},
      {"abc", 0, 0, 0.0},
      {"", 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    std::int16_t s = 99;
    EXPECT_TRUE(VQUtilsGetVQShortValueWithPPDCharValue(ppd.get(), c.text, &s));
    EXPECT_EQ(s, c.shortValue) << c.text;
    s = 99;
    EXPECT_TRUE(VQUtilsGetVQShortValueWithPPDCFValue(ppd.get(), c.text, &s));
    EXPECT_EQ(s, c.shortValue) << c.text;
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
  EXPECT_EQ(s, 5);
}

TEST(ValueConversions, NumbersToStrings) {
  auto ppd =
      platform::ppd::open(printercoretest::fixturePPD(printercoretest::kCommandTablePPD).c_str());
  std::string text;
  EXPECT_TRUE(VQUtilsCreatePPDCFValueFromVQShortValue(ppd.get(), -12, &text));
  EXPECT_EQ(text, "-12");
  EXPECT_FALSE(VQUtilsCreatePPDCFValueFromVQShortValue(nullptr, -12, &text));
  EXPECT_TRUE(VQUtilsCreatePPDCFValueFromVQLongValue(4000000000u, &text));
  EXPECT_EQ(text, "4000000000");
  EXPECT_TRUE(VQUtilsCreatePPDCFValueFromVQDoubleValue(8.5, &text));
  EXPECT_EQ(text, "8.5000000000");
  EXPECT_TRUE(VQUtilsCreatePPDResolutionCFValue(600, 1200, &text));
  EXPECT_EQ(text, "600x1200dpi");
  EXPECT_FALSE(VQUtilsCreatePPDResolutionCFValue(600, 600, nullptr));
  EXPECT_EQ(VQUtilsGetPPDCharValueFromVQShortValue(ppd.get(), 1, nullptr), 0);
}

}  // namespace
