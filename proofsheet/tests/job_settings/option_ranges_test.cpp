// The range check of the job's numeric options against the fixture PPD's
// custom size limits: width 72 to 2592 pt, height 144 to 51840 pt. The
// longest, 51840 pt, is 51840 / 72 * 2540 = 1828800 hundredths of a
// millimetre; no scale goes beyond 51840 / 72 = 720 (72000 %).
#include "option_ranges.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/printing/cups_ppd.h"

namespace {

using proofsheet::outOfRangeOptions;

struct Case {
  const char* key;
  const char* value;
  const char* refusal;  // null: taken
};

std::string refusalOf(const Case& c, const ppd_file_t* ppd) {
  const auto refused = outOfRangeOptions({{c.key, c.value}}, ppd);
  if (refused.empty()) return {};
  EXPECT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused.front().key, c.key);
  EXPECT_EQ(refused.front().value, c.value);
  return refused.front().reason;
}

TEST(OptionRanges, NumbersOutsideThePpdsLimitsOrNotFiniteAreRefused) {
  const platform::ppd::File ppd = platform::ppd::open(JOB_SETTINGS_FIXTURES "/job-settings.ppd");
  ASSERT_NE(ppd, nullptr);
  const Case cases[] = {
      {"KLVQAmountOfExtensionTop", "0", nullptr},
      {"KLVQAmountOfExtensionTop", "1828800", nullptr},
      {"KLVQAmountOfExtensionTop", "1828801", "outside 0 to 1828800"},
      {"KLVQAmountOfExtensionBtm", "-1", "outside 0 to 1828800"},
      {"KLVQDocumentMgnLeft", "-99999999", "outside 0 to 1828800"},
      {"KLVQDocumentWidth", "12abc", "not a finite number"},
      {"KLVQDstSheetMgnTop", "inf", "not a finite number"},
      {"KLVQCorrectOutputHeightSize", "nan", "not a finite number"},
      {"cupsBorderlessScalingFactor", "1.0200000000", nullptr},
      {"cupsBorderlessScalingFactor", "720", nullptr},
      {"cupsBorderlessScalingFactor", "720.5", "outside above 0 to 720"},
      {"cupsBorderlessScalingFactor", "1e30", "outside above 0 to 720"},
      {"KLVQExpandRatio", "0", "outside above 0 to 720"},
      {"com.apple.print.preset.Scaling..n.", "100", nullptr},
      {"com.apple.print.preset.Scaling..n.", "72001", "outside above 0 to 72000"},
      // Copies the scheduler takes: whole, 1 to its default MaxCopies.
      {"copies", "1", nullptr},
      {"copies", "9999", nullptr},
      {"copies", "0", "outside 1 to 9999 (whole copies)"},
      {"copies", "10000", "outside 1 to 9999 (whole copies)"},
      {"copies", "2.5", "outside 1 to 9999 (whole copies)"},
      {"copies", "two", "not a finite number"},
      // Page ranges as the print dialog reads them.
      {"page-ranges", "1-3,5", nullptr},
      {"page-ranges", "9-3", "the range \"9-3\" runs backwards"},
      {"page-ranges", "0-2", "\"0-2\" is no page number or range (pages count from 1, as in 1-3,5)"},
      // Not a number the preview reads: not its business.
      {"PageSize", "-5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    EXPECT_EQ(refusalOf(c, ppd.get()), c.refusal ? c.refusal : "");
  }
}

// Without a PPD (no custom sizes known) only the signs and finiteness hold.
TEST(OptionRanges, WithoutAPpdOnlySignsAndFinitenessAreChecked) {
  const Case cases[] = {
      {"KLVQDocumentHeight", "99999999", nullptr},
      {"KLVQDocumentHeight", "-5", "below 0"},
      {"cupsBorderlessScalingFactor", "1e30", nullptr},
      {"cupsBorderlessScalingFactor", "0", "not above 0"},
      {"KLVQExpandRatio", "-inf", "not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    EXPECT_EQ(refusalOf(c, nullptr), c.refusal ? c.refusal : "");
  }
}

}  // namespace
