// What the job settings read from a printer's PPD: the readers, the
// custom roll width, the roll choices, the profile list and the limits.
#include <gtest/gtest.h>

#include "cups_option_test_access.h"
#include "printercore/paper.h"
#include "suitetest/scoped_environment.h"

namespace {

using namespace proofsheet;
using namespace proofsheet::test;

// GoogleTest builds a new fixture object for each test, so each one works on its own freshly
// opened PPD. A fatal failure in SetUp skips the test body, which is why the bodies use ppd_.get()
// without a null check.
class PrinterDescription : public ::testing::Test {
 protected:
  void SetUp() override {
    ppd_ = platform::ppd::open(JOB_SETTINGS_FIXTURES "/job-settings.ppd");
    ASSERT_NE(ppd_, nullptr);
  }
  platform::ppd::File ppd_;
};

// These readers need only the PPD and no settings object. Those for a single value report a
// missing option as nullopt, while the list reader reports it as an empty list.
TEST_F(PrinterDescription, ReadersAnswerTheDefaultsAndNothingForAMissingOption) {
  EXPECT_EQ(ZEPPVCupsOption::defChoiceForKey("KLVQRollPaperWidth", ppd_.get()), 21);
  EXPECT_EQ(ZEPPVCupsOption::defChoiceForKey("KLVQNoSuchOption", ppd_.get()), std::nullopt);
  EXPECT_EQ(ZEPPVCupsOption::defStringValueForKey("PageSize", ppd_.get()), Text("A4.FullBleed"));
  EXPECT_EQ(ZEPPVCupsOption::ChoiceForKey("KLVQMediaSupply", ppd_.get()),
            (std::vector<std::int64_t>{7, 72}));
  EXPECT_TRUE(ZEPPVCupsOption::ChoiceForKey("KLVQNoSuchOption", ppd_.get()).empty());
  EXPECT_EQ(ZEPPVCupsOption::modelID(ppd_.get()), std::nullopt) << "no model of the suite";
}

TEST_F(PrinterDescription, ABorderlessDefaultPaperIsLookedUpAmongTheBorderlessNames) {
  QKPaper a4{};
  // The expected ID is taken from the paper catalogue instead of being written out here. The PPD's
  // default is "A4.FullBleed", yet the answer must be the ID the catalogue gives for plain "A4".
  ASSERT_EQ(QKPaperFindWithPaperName("A4", &a4, false), 0);
  ZEPPVCupsOption settings;
  EXPECT_EQ(settings.defValueForKey("PageSize", ppd_.get()), a4.ID);
  // Without an accessor the duplex default has no answer; the others are fixed.
  EXPECT_EQ(settings.defValueForKey("KLVQDuplexPrinting", ppd_.get()), std::nullopt);
  EXPECT_EQ(settings.defValueForKey("KLVQDuplexPrintArea", ppd_.get()), 1);
  EXPECT_EQ(settings.defValueForKey("KLVQAutoDuplexCheckBox", ppd_.get()), 0);
  EXPECT_EQ(settings.defValueForKey("Duplex", ppd_.get()), std::nullopt);
}

TEST_F(PrinterDescription, TheCustomRollWidthIsReadInHundredthsOfAMillimetre) {
  struct Case {
    const char* what;
    Text option;
    Text rollWidth;  // the job's roll width ID
    Text expected;
  };
  // Roll width ID 256 stands for the custom roll and 21 for a catalogue roll. "Custom.254,56"
  // means 254.56 mm with a decimal comma; only the tenths survive, so 254.5 mm becomes 25450. Text
  // that can't be used falls back to the PPD's 61000, which is 610 mm, instead of leaving the
  // width empty.
  const Case cases[] = {
      {"tenths kept", "Custom.254,56", "256", "25450"},
      {"whole millimetres", "Custom.254", "256", "25400"},
      {"nothing after Custom.: the PPD default", "Custom.", "256", "61000"},
      {"a short number: the PPD default", "12", "256", "61000"},
      {"six digits kept", "123456", "256", "123456"},
      {"digits and a letter: the PPD default", "12345a", "256", "61000"},
      {"none on a catalogue roll", std::nullopt, "21", std::nullopt},
      {"none on the custom roll: the PPD default", std::nullopt, "256", "61000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZEPPVCupsOption settings;
    // The roll must be known before the width is read: on a catalogue roll the result has to stay
    // nullopt, with no fallback to the PPD default.
    Access::rollPaperWidth(settings) = c.rollWidth;
    JobOptionDictionary options;
    // A case without text leaves the key out of the dictionary altogether, which is a different
    // input from a key with an unusable text.
    if (c.option) options["KLVQCustomRollWidth"] = *c.option;
    Access::readCustomRollWidth(settings, options, ppd_.get());
    EXPECT_EQ(settings.customRollWidth(), c.expected);
  }
}

TEST_F(PrinterDescription, TheCustomRollIsOfferedOnlyForACustomRollJobWithItsWidthAsLabel) {
  struct Case {
    const char* what;
    const char* locale;
    Text rollWidth;
    std::vector<std::string> keywords;
    std::string customLabel;
  };
  // The same width of 61000 is labelled in the unit of the locale: 61000 / 100 = 610.0 mm, or
  // 61000 / 2540 = 24.0157, rounded to 24.02 in.
  const Case cases[] = {
      {"catalogue roll", "de_DE.UTF-8", "21", {"21", "6"}, ""},
      {"custom roll, metric", "de_DE.UTF-8", "256", {"21", "6", "256"}, "610.0 mm"},
      {"custom roll, inches", "en_US.UTF-8", "256", {"21", "6", "256"}, "24.02 in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The label's unit follows LC_ALL, so the variable has to be set before the choices are read.
    suitetest::ScopedEnvironment environment("LC_ALL", std::string(c.locale));
    ZEPPVCupsOption settings;
    Access::rollPaperWidth(settings) = c.rollWidth;
    // The width is set for the catalogue roll too, which shows that the roll ID alone decides
    // whether the custom entry is offered.
    Access::customRollWidth(settings) = "61000";
    Access::readRollChoices(settings, ppd_.get());
    EXPECT_EQ(settings.getRollPapers(), c.keywords);
    // Keywords and labels are parallel lists. The sizes must match before the first and last
    // labels are taken, since either access on an empty list would be undefined.
    ASSERT_EQ(settings.getRollPapersList().size(), c.keywords.size());
    EXPECT_EQ(settings.getRollPapersList()[0], "10 inch roll");
    if (!c.customLabel.empty()) {
      EXPECT_EQ(settings.getRollPapersList().back(), c.customLabel);
    }
  }
}

// Fills the label formats as a strings table would, to show the order of the values.
class LabelHost : public RecordingHost {
 public:
  // Each format has two places, filled in order with the whole part and the fraction. Any key
  // other than the millimetre one gets the inch format.
  std::string localizedString(std::string_view key) override {
    return key == "MW_TXT_CUSTOMROLLWIDTH" ? "%@ mm and %@ tenths" : "%@ in and %@ hundredths";
  }
};

TEST_F(PrinterDescription, TheLabelFormatsTakeTheWholeAndTheFraction) {
  // The millimetre fraction is one digit, so 61050 gives 610 and 5. The inch fraction is padded to
  // two: 24.02 in must come out as 24 and 02, because a bare 2 would read as two tenths.
  const std::tuple<const char*, const char*, std::string> cases[] = {
      {"de_DE.UTF-8", "61000", "610 mm and 0 tenths"},
      {"de_DE.UTF-8", "61050", "610 mm and 5 tenths"},
      {"en_US.UTF-8", "61000", "24 in and 02 hundredths"},
  };
  for (const auto& [locale, width, label] : cases) {
    suitetest::ScopedEnvironment environment("LC_ALL", std::string(locale));
    LabelHost host;
    // The settings are given the host's address, so the host is declared first and outlives them.
    ZEPPVCupsOption settings(&host);
    Access::rollPaperWidth(settings) = "256";
    Access::customRollWidth(settings) = width;
    Access::readRollChoices(settings, ppd_.get());
    EXPECT_EQ(settings.getRollPapersList().back(), label) << locale << " " << width;
  }
}

TEST_F(PrinterDescription, TheProfileListStopsAtTheFirstGap) {
  // Profile IDs count from 1. The PPD yields paths for 1 and 2 only; 3 lies past the end of the
  // list, and neither "0" nor "abc" names an entry, so all three leave the path unset.
  const std::pair<const char*, Text> cases[] = {
      {"1", "/profiles/first.icc"}, {"2", "/profiles/second.icc"}, {"3", std::nullopt},
      {"0", std::nullopt},          {"abc", std::nullopt},
  };
  for (const auto& [id, path] : cases) {
    ZEPPVCupsOption settings;
    Access::setDefaultValues(settings, ppd_.get());
    JobOptionDictionary options{{"AP_ColorMatchingMode", "AP_ApplicationColorMatching"}};
    // The mode and the ID are set after the defaults, so that setDefaultValues can't replace them,
    // and before the PPD stage, whose result is the path checked below.
    Access::colorSync(settings) = "AP_ApplicationColorMatching";
    Access::profileId(settings) = id;
    Access::runPPDStage(settings, options, ppd_.get());
    EXPECT_EQ(settings.getProfilePath(), path) << id;
  }
}

TEST_F(PrinterDescription, LimitsAndMarginsComeFromTheCustomSizeAndTheA4Sheet) {
  ZEPPVCupsOption settings;
  Access::setDefaultValues(settings, ppd_.get());
  Access::runPPDStage(settings, {}, ppd_.get());
  // HWMargins are left, bottom, right, top.
  EXPECT_EQ(settings.hwMarginSize().top, 10);
  // In the order given above, the four values stand in the PPD as 12, 14, 16, 10. All differ, so a
  // mix-up of two sides would show.
  EXPECT_EQ(settings.hwMarginSize().left, 12);
  EXPECT_EQ(settings.hwMarginSize().bottom, 14);
  EXPECT_EQ(settings.hwMarginSize().right, 16);
  EXPECT_EQ(settings.minCustomPaperWidth(), 72);
  EXPECT_EQ(settings.maxCustomPaperHeight(), 51840);
  // Supplies 7 and 72 without 70: the plain A4's printable area.
  EXPECT_EQ(settings.cutPaperMargins().top, 10);
  EXPECT_EQ(settings.cutPaperMargins().left, 12);
  EXPECT_EQ(settings.cutPaperMargins().bottom, 14);
  // The right side is 12 here but 16 in the hardware margins, which proves that the two sets come
  // from different entries of the PPD.
  EXPECT_EQ(settings.cutPaperMargins().right, 12);
  // The safe margin is converted to hundredths of a millimetre, 18 / 72 * 2540 = 635, while the
  // paper limits above stay in points. A missing threshold takes the fixed value 300.
  EXPECT_DOUBLE_EQ(settings.safeMargin(), 635);       // 18 points
  EXPECT_DOUBLE_EQ(settings.thresholdMargin(), 300);  // missing
  // libcups lists the custom size of a PPD that has one as its first choice.
  EXPECT_EQ(
      settings.choicesPaperNames(),
      (std::optional<std::vector<std::string>>{{"Custom", "A4", "A4.Sheet", "A4.FullBleed"}}));
  EXPECT_FALSE(settings.isFluorescenceSpotColor());
}

}  // namespace
