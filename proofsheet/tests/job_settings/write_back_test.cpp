// The preview's decisions written back into the job's print settings.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "cups_option_test_access.h"

namespace {

using namespace proofsheet;
using namespace proofsheet::test;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Rotation state 1, fit mode 1, borderless.
void enterRollBorderlessState(ZEPPVCupsOption& settings) {
  // The three fields are set directly and not through setters, so entering the state writes
  // nothing into the print settings. Several setters below behave differently while it holds.
  Access::rotateState(settings) = 1;
  Access::rollFit(settings) = "1";
  Access::noMarginStr(settings) = "1";
}

// Each case makes one new settings object, runs its call and compares only the keys it names. An
// expected nullopt means that the key must be absent, not that its text is empty.
TEST(WriteBack, SettersWriteTheirKeysAsText) {
  struct Case {
    const char* what;
    bool rollBorderless;
    std::function<void(ZEPPVCupsOption&)> call;
    std::vector<std::pair<const char*, Text>> expected;
  };
  // The number of decimals depends on the key: ten for sheet margins and ratios, six for the
  // document width, two for the custom paper name. The double nearest to 595.275 lies just below
  // it, so two decimals give 595.27 and not 595.28.
  const Case cases[] = {
      {"sheet margins of 18 points",
       false,
       [](auto& s) {
         // The margins are passed in points and written in hundredths of a millimetre: 18 * 2540 /
         // 72 = 635. The document width in the next case is written as passed, without conversion.
         s.setDstSheetMgn({18, 18, 18, 18});
       },
       {{"KLVQDstSheetMgnTop", "635.0000000000"},
        {"KLVQDstSheetMgnBtm", "635.0000000000"},
        {"KLVQDstSheetMgnLeft", "635.0000000000"},
        {"KLVQDstSheetMgnRight", "635.0000000000"}}},
      {"document width",
       false,
       [](auto& s) { s.setDocumentWidth(21000); },
       {{"KLVQDocumentWidth", "21000.000000"}}},
      {"document width, roll borderless: removed",
       true,
       [](auto& s) {
         s.setDocumentWidth(1);  // written first under another state below
       },
       {{"KLVQDocumentWidth", std::nullopt}}},
      {"fit mode 3, roll borderless: 1",
       true,
       [](auto& s) { s.setFitRollPaperWidth(3); },
       {{"KLVQFitRollPaperWidth", "1"}}},
      {"fit mode 3",
       false,
       [](auto& s) { s.setFitRollPaperWidth(3); },
       {{"KLVQFitRollPaperWidth", "3"}}},
      {"expand ratio",
       false,
       [](auto& s) { s.setExpandRatio(1.5); },
       {{"KLVQExpandRatio", "1.5000000000"}}},
      {"decisions truncated",
       false,
       [](auto& s) {
         // The fraction is cut off towards zero, so 2.9 becomes 2 and -1.5 becomes -1.
         s.setExpandRatioDesition(2.9);
         s.setScalingFactorDesition(-1.5);
       },
       {{"KLVQExpandRatioDesition", "2"}, {"KLVQScalingFactorDesition", "-1"}}},
      {"scaling factor, roll borderless: the job's own",
       true,
       [](auto& s) { s.setCupsBorderlessScalingFactor(2.5); },
       {{"cupsBorderlessScalingFactor", "1.2500000000"}}},
      {"custom paper",
       false,
       [](auto& s) { s.setCustomPaper(595.275, 841.5); },
       {{"media", "Custom.595.27x841.50"},
        {"com.apple.print.PageToPaperMappingMediaName", "Custom.595.27x841.50"}}},
      {"correct output size",
       false,
       [](auto& s) { s.setCorrectOutputSize(0, 0); },
       {{"KLVQCorrectOutputWidthSize", "0.0000000000"},
        {"KLVQCorrectOutputHeightSize", "0.0000000000"}}},
      {"paper IDs and types",
       false,
       [](auto& s) {
         // Four different numbers, so a setter that wrote under another's key would be noticed.
         s.setDocumentPaperSizeId(256);
         s.setDstSheetOriginalPaperID(13);
         s.setExpansionType(4);
         s.setNoNeedWidthAdjustment(2);
       },
       {{"KLVQDocumentPaperSize", "256"},
        {"KLVQDstSheetOriginalPaperID", "13"},
        {"KLVQExpansionType", "4"},
        {"KLVQNoNeedWidthAdjustment", "2"}}},
      {"values that are not finite are never written",
       false,
       [](auto& s) {
         s.setDocumentWidth(kInfinity);
         s.setDocumentHeight(std::numeric_limits<double>::quiet_NaN());
         s.setExpandRatio(kInfinity);
         s.setExpandRatioDesition(kInfinity);
         // 1e300 is finite, but no integer type could hold it, so it has to be dropped like the
         // infinities.
         s.setScalingFactorDesition(1e300);
         s.setCupsBorderlessScalingFactor(-kInfinity);
         s.setCustomPaper(kInfinity, 10);
         // One bad value drops the whole group: the width of 10 here and the top margin of 18 in
         // the next call are finite, yet their keys must be absent too. A half-written size or
         // margin set would mix new values with missing ones.
         s.setCorrectOutputSize(10, kInfinity);
         s.setDstSheetMgn({18, kInfinity, 18, 18});
       },
       {{"KLVQDocumentWidth", std::nullopt},
        {"KLVQDocumentHeight", std::nullopt},
        {"KLVQExpandRatio", std::nullopt},
        {"KLVQExpandRatioDesition", std::nullopt},
        {"KLVQScalingFactorDesition", std::nullopt},
        {"cupsBorderlessScalingFactor", std::nullopt},
        {"media", std::nullopt},
        {"KLVQCorrectOutputWidthSize", std::nullopt},
        {"KLVQDstSheetMgnTop", std::nullopt}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZEPPVCupsOption settings;
    // This is the job's own factor. In the roll borderless state the setter ignores the 2.5 passed
    // to it and writes this one, as 1.2500000000.
    Access::scalingFactor(settings) = "1.25";
    if (c.rollBorderless) {
      // The width must be written before the state is entered, because afterwards the setter
      // removes the key. With the 5 already there, a missing key proves a removal and not merely
      // that nothing was written.
      settings.setDocumentWidth(5);  // present before the state applies
      enterRollBorderlessState(settings);
    }
    c.call(settings);
    for (const auto& [key, value] : c.expected) EXPECT_EQ(settingText(settings, key), value) << key;
  }
}

TEST(WriteBack, SwitchesAreWrittenWhenTheJobHadThemOrTheyAreOn) {
  struct Case {
    const char* what;
    std::vector<std::string> jobKeys;
    Text text;
    Text written;
  };
  // "2" is on and "1" is off. An off switch is written only over a key the job brought along;
  // otherwise the settings stay without the key.
  const Case cases[] = {
      {"off, not in the job: nothing", {}, "1", std::nullopt},
      {"on, not in the job", {}, "2", "2"},
      {"off, in the job", {"KLVQPrintCentered"}, "1", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZEPPVCupsOption settings;
    // These are the keys the job arrived with, which the setter consults. They don't put anything
    // into the print settings by themselves.
    Access::optionKeys(settings) = c.jobKeys;
    settings.setCenteringValueToPrintSettings(c.text);
    EXPECT_EQ(settingText(settings, "KLVQPrintCentered"), c.written);
  }
}

TEST(WriteBack, TheRotationStateGoesUnderBothRotationKeys) {
  struct Case {
    const char* what;
    std::vector<std::string> jobKeys;
    Text text;
    Text written;
  };
  // In the last case the job had only KLVQRotatePage90Deg, yet both keys must receive the "1": the
  // presence of that one key decides for the pair.
  const Case cases[] = {
      {"on", {}, "2", "2"},
      {"off, not in the job: nothing", {}, "1", std::nullopt},
      {"off, in the job", {"KLVQRotatePage90Deg"}, "1", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZEPPVCupsOption settings;
    Access::optionKeys(settings) = c.jobKeys;
    settings.setRotateStatetoPrintSettings(c.text);
    EXPECT_EQ(settingText(settings, "KLVQRotatePage90Deg"), c.written);
    EXPECT_EQ(settingText(settings, "KLVQRotatePage90DegExecution"), c.written);
  }
}

TEST(WriteBack, DocumentMarginsTurnWithTheRotationState) {
  ZEPPVCupsOption settings;
  // Four different values make each side traceable. In rotation state 2 the top takes the left's
  // 300, the bottom the right's 400, the left the bottom's 200 and the right the top's 100.
  Access::documentMgnTop(settings) = "100";
  Access::documentMgnBtm(settings) = "200";
  Access::documentMgnLeft(settings) = "300";
  Access::documentMgnRight(settings) = "400";
  Access::noMarginStr(settings) = "0";
  Access::rotateState(settings) = 2;
  settings.setDocumentMgn();
  EXPECT_EQ(settingText(settings, "KLVQDocumentMgnTop"), Text("300.000000"));
  EXPECT_EQ(settingText(settings, "KLVQDocumentMgnBtm"), Text("400.000000"));
  EXPECT_EQ(settingText(settings, "KLVQDocumentMgnLeft"), Text("200.000000"));
  EXPECT_EQ(settingText(settings, "KLVQDocumentMgnRight"), Text("100.000000"));
  // The second call works on the same object and must overwrite the first result. In state 1 the
  // top margin becomes a plain "0", without decimals, although the job's 100 is still stored.
  Access::rotateState(settings) = 1;
  settings.setDocumentMgn();
  EXPECT_EQ(settingText(settings, "KLVQDocumentMgnTop"), Text("0"));
}

TEST(WriteBack, SheetMarginsOfTheJobAreWrittenForTheKeysItHad) {
  ZEPPVCupsOption settings;
  // Only listed keys are written. The top passes on the stored text "150" unchanged, the left is
  // listed but has no stored margin and becomes "0", and the bottom is not listed and stays
  // absent.
  Access::optionKeys(settings) = {"KLVQDstSheetMgnTop", "KLVQDstSheetMgnLeft"};
  Access::documentMgnTop(settings) = "150";
  settings.dstSheetMgn();
  EXPECT_EQ(settingText(settings, "KLVQDstSheetMgnTop"), Text("150"));
  EXPECT_EQ(settingText(settings, "KLVQDstSheetMgnLeft"), Text("0"));
  EXPECT_EQ(settingText(settings, "KLVQDstSheetMgnBtm"), std::nullopt);
}

}  // namespace
