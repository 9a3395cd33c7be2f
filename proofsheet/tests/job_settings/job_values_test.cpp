// Texts read as numbers and numbers written as texts by the job settings.
#include "job_values.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace {

using namespace proofsheet;
using namespace proofsheet::job_values;

// Each text goes through both readers because they part ways on exponents: "1e3" is 1 as an
// integer, which stops at the e, but 1000 as a double. An integer too large for 64 bits is held at
// the largest one, and "0x1A" is 0 both ways, as the reading stops at the x.
TEST(JobValues, TextsAreReadByTheirLeadingNumber) {
  struct Case {
    Text text;
    std::int64_t integer;
    double number;
  };
  const Case cases[] = {
      {std::nullopt, 0, 0},
      {"", 0, 0},
      {"abc", 0, 0},
      {"12abc", 12, 12},
      {"  -3.5mm", -3, -3.5},
      {"+7", 7, 7},
      {"1e999", 1, 0},  // a number beyond a double is no number at all
      {"1e3", 1, 1000},
      {"Custom.axb", 0, 0},
      {"99999999999999999999", std::numeric_limits<std::int64_t>::max(), 1e20},
      {"0x1A", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(none)"));
    EXPECT_EQ(integerOf(c.text), c.integer);
    EXPECT_DOUBLE_EQ(doubleOf(c.text), c.number);
  }
}

TEST(JobValues, NumbersAreWrittenInTheCLocaleAndNeverWhenNotFinite) {
  // A decimal-comma locale, where the system has one, changes nothing.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  // Where the system lacks this locale, setlocale returns null and changes nothing, and the cases
  // still hold. The previous name was copied into a string because this call may overwrite the
  // buffer it came from.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  struct Case {
    double value;
    int precision;
    Text text;
  };
  const Case cases[] = {
      {635, 10, "635.0000000000"},
      {18 * 2540.0 / 72, 10, "635.0000000000"},
      {0.5, 6, "0.500000"},
      {-1.25, 2, "-1.25"},
      {std::numeric_limits<double>::infinity(), 10, std::nullopt},
      {-std::numeric_limits<double>::infinity(), 2, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), 6, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed(c.value, c.precision), c.text) << c.value;
  // Truncation goes towards zero, so -2.9 gives -2 and not -3.
  EXPECT_EQ(truncatedInteger(2.9), Text("2"));
  EXPECT_EQ(truncatedInteger(-2.9), Text("-2"));
  // 3e9 is above 2147483647, the largest 32-bit integer, and is refused rather than wrapped.
  EXPECT_EQ(truncatedInteger(3e9), std::nullopt);
  EXPECT_EQ(truncatedInteger(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
  // The locale belongs to the whole process, so later tests would inherit it.
  std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
