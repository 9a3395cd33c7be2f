// The paths that cross items or reach the job, end to end: the job's print
// objects set up through the exported functions, the job printed on the
// private scheduler, and the options the queue's filter received checked.
// Expected values come from the tool's PPDs, the sample models' tables and
// the conversion rules, worked out beside each test.
#include <gtest/gtest.h>

#include <array>

#include "device_mode_queues.h"

namespace {

using optionhubtest::Job;
using optionhubtest::kCutSheetModel;
using optionhubtest::kRollModel;
using optionhubtest::Options;

// The job's print options among a filter's options (the driver's keys and
// the paper), without what the scheduler adds per job.
Options printOptions(const Options& options) {
  Options kept;
  for (const auto& [key, value] : options) {
    if (key.rfind("KLVQ", 0) == 0 || key.rfind("kKLVQ", 0) == 0 || key == "PageSize" ||
        key == "Resolution" || key == "cupsBorderlessScalingFactor") {
      kept.emplace(key, value);
    }
  }
  return kept;
}

class ItemsReachTheJob : public optionhubtest::DeviceModeTest {};

TEST_F(ItemsReachTheJob, MediaChangeRunsTheCascadeAndWritesTheCustomPrintMode) {
  // Model 611 has the custom print mode (KLVQPrintMode2 choice 5): a change
  // of medium writes the slider of the quality the cascade chose, and print
  // mode 5; on the printer-setting media (200) the print mode is the
  // quality's exact place on the three-position map instead.
  //
  // From the sample media database (qualities as database IDs, command
  // value = 5 x ID: 1 -> 5, 2 -> 10, 3 -> 15, 4 -> 20; MapPosition 0, 1, 2
  // are the control's positions 1, 2, 3, the accessor's items 29 to 31):
  //   media 50 (…011B): qualities 3 (default, MapPosition 1), 2 (0), 4 (2);
  //   media 200 (…000F-…001): qualities 2 (default, MapPosition 1), 1 (0).
  // So media 50 gives quality 15, slider 2; media 200 does not allow 15,
  // the cascade takes its default 10 (slider 3), at position 2.
  addQueue("r611", kRollModel);
  runInChild([this] {
    Job job("r611");
    ASSERT_EQ(job.set(QDM_ITEM_MEDIATYPE, 50), QDM_RET_OK);
    Options options = print(job);
    EXPECT_EQ(options["KLVQMediaType"], "50");
    EXPECT_EQ(options["KLVQPrintQuality"], "15");
    EXPECT_EQ(options["KLVQPQualitySlider"], "2");
    EXPECT_EQ(options["KLVQPrintMode2"], "5");
    ASSERT_EQ(job.set(QDM_ITEM_MEDIATYPE, 200), QDM_RET_OK);
    options = print(job);
    EXPECT_EQ(options["KLVQMediaType"], "200");
    EXPECT_EQ(options["KLVQPrintQuality"], "10");
    EXPECT_EQ(options["KLVQPQualitySlider"], "3");
    EXPECT_EQ(options["KLVQPrintMode2"], "2");
  });
}

TEST_F(ItemsReachTheJob, APaperServedByItsSubstituteKeepsTheRequest) {
  // Model 352 on photo paper printing borderless offers {3, 13, 52, 55}:
  // 51 is served by 55, the PPD's 5x7, borderless.
  addQueue("c352", kCutSheetModel);
  runInChild([this] {
    Job job("c352");
    ASSERT_EQ(job.set(QDM_ITEM_MEDIATYPE, 50), QDM_RET_OK);
    ASSERT_EQ(job.set(QDM_ITEM_EDGETOEDGE, 1), QDM_RET_OK);
    ASSERT_EQ(job.set(QDM_ITEM_DMPAPERSIZEID, 51), QDM_RET_OK);
    Options options = print(job);
    EXPECT_EQ(options["kKLVQPaperSizeSettingForExtDDI"], "51");
    EXPECT_EQ(options["PageSize"], "5x7.FullBleed");
    std::int32_t paper = 0;
    ASSERT_EQ(job.get(QDM_ITEM_DMPAPERSIZEID, &paper), QDM_RET_OK);
    EXPECT_EQ(paper, 51);
  });
}

TEST_F(ItemsReachTheJob, ThePaperGapSourceReachesTheJob) {
  // Model 352 on tables offering supply 60, listed after the disc tray in
  // the PPD (optionhubtest::paperGapSource352): on plain paper the offered
  // sources are {27, 28, 60}. Item 50's 60 takes the paper-gap path (the
  // PPD and the tables have paper gap 1): the job gets supply 60, paper gap
  // command 1 and the source's place, 3.
  addQueue("c352-gap", kCutSheetModel,
           optionhubtest::paperGapSource352(cupsd_->root() / "gap-tables"));
  runInChild([this] {
    Job job("c352-gap");
    ASSERT_EQ(job.set(QDM_ITEM_PAPERSOURCE, 60), QDM_RET_OK);
    Options options = print(job);
    EXPECT_EQ(options["KLVQMediaSupply"], "60");
    EXPECT_EQ(options["KLVQPaperGapCommand"], "1");
    EXPECT_EQ(options["KLVQMediaSupplyMenuItem"], "3");
  });
}

TEST_F(ItemsReachTheJob, SpotColours) {
  // Model 611 with a print-purpose option: the glossy roll allows purpose
  // 4, and colour printing is its only grey scale, so spot colours show.
  // Mask 5 is weights 1 and 4: FF00FF and FFAAFF on, the nine others off.
  suitetest::PPDVariant purpose;
  purpose.append = suitetest::pickOneOption("KLVQPrintPurpose", {0, 4}, 0);
  addQueue("r611-purpose", kRollModel, purpose);
  runInChild([this] {
    Job job("r611-purpose");
    ASSERT_EQ(job.set(QDM_ITEM_MEDIATYPE, 50), QDM_RET_OK);
    ASSERT_EQ(job.set(QDM_ITEM_PRINTPURPOSE, 4), QDM_RET_OK);
    ASSERT_EQ(job.set(QDM_ITEM_SPOTCOLORMENU, 1), QDM_RET_OK);
    ASSERT_EQ(job.set(QDM_ITEM_SPOTCOLORITEMS, 5), QDM_RET_OK);
    Options options = print(job);
    EXPECT_EQ(options["KLVQPrintPurpose"], "4");
    // The switch, a Boolean of the PPD like the eleven colours, reaches the
    // job as the PPD's choice.
    EXPECT_EQ(job.setting("KLVQFluorescenceSpotColor"), "True");
    EXPECT_EQ(options["KLVQFluorescenceSpotColor"], "true");
    const std::array<const char*, 11> keys = {
        "KLVQFluorescentSpotColorFF00FF", "KLVQFluorescentSpotColorFF55FF",
        "KLVQFluorescentSpotColorFFAAFF", "KLVQFluorescentSpotColorFF00AA",
        "KLVQFluorescentSpotColorFF55AA", "KLVQFluorescentSpotColorFFAAAA",
        "KLVQFluorescentSpotColorFF0055", "KLVQFluorescentSpotColorFF5555",
        "KLVQFluorescentSpotColorFFAA55", "KLVQFluorescentSpotColorFF5500",
        "KLVQFluorescentSpotColorFFAA00"};
    // The job ticket holds the Boolean texts True and False; the scheduler
    // hands the filter the booleans as "true" and "false".
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const bool on = i == 0 || i == 2;
      EXPECT_EQ(job.setting(keys[i]), on ? "True" : "False") << keys[i];
      EXPECT_EQ(options[keys[i]], on ? "true" : "false") << keys[i];
    }
  });
}

TEST_F(ItemsReachTheJob, MonochromeBalancesKeepTheOtherAxis) {
  // Model 352 (image processing 0, so the write-back keeps a 0) with black
  // adjustment and the two-axis control; plain paper allows black
  // adjustment.
  suitetest::PPDVariant axes;
  axes.lines["DefaultKLVQBlackAdjustment"] = ": 1";
  axes.append = "*KLVQMonochromeType: 16\n";
  addQueue("c352-axes", kCutSheetModel, axes);
  runInChild([this] {
    Job job("c352-axes");
    ASSERT_EQ(job.set(QDM_ITEM_GRAYBALANCE_X, 10), QDM_RET_OK);
    Options options = print(job);
    EXPECT_EQ(options["KLVQMonochromeXAxis"], "10");
    EXPECT_EQ(options["kKLVQMonochromeAdjustment"], "16");
    ASSERT_EQ(job.set(QDM_ITEM_GRAYBALANCE_CYAN, 5), QDM_RET_OK);
    options = print(job);
    EXPECT_EQ(options["KLVQMonochromeC"], "5");
    EXPECT_EQ(options["kKLVQMonochromeAdjustment"], "0");
    EXPECT_EQ(options["KLVQMonochromeXAxis"], "10");
  });
}

TEST_F(ItemsReachTheJob, SafetyMarginRollWidthAndCutting) {
  suitetest::PPDVariant cancelMargin;
  cancelMargin.append = suitetest::pickOneOption("KLVQCancelMarginRegulation", {1, 2}, 1);
  addQueue("c352-margin", kCutSheetModel, cancelMargin);
  runInChild([this] {
    Job job("c352-margin");
    ASSERT_EQ(job.set(QDM_ITEM_CANCELSAFETYPAPERMARGIN, 1), QDM_RET_OK);
    Options options = print(job);
    EXPECT_EQ(options["KLVQCancelMarginRegulation"], "2");
    EXPECT_EQ(options["KLVQCancelMgnRegChkBox"], "1");
  });
  // Model 611 on its automatic roll: roll 6 of the PPD's rolls, cutting 2
  // (eject).
  addQueue("r611", kRollModel);
  runInChild([this] {
    Job job("r611");
    ASSERT_EQ(job.set(QDM_ITEM_ROLLPAPERWIDTH, 6), QDM_RET_OK);
    ASSERT_EQ(job.set(QDM_ITEM_AUTOMATIC_CUTTING, 2), QDM_RET_OK);
    Options options = print(job);
    EXPECT_EQ(options["KLVQRollPaperWidth"], "6");
    EXPECT_EQ(options["KLVQAutomaticCutting"], "2");
  });
}

TEST_F(ItemsReachTheJob, ARefusedSetLeavesTheJobAsItWas) {
  // A value outside an item's set: the item's status, and neither the job
  // ticket nor the page format changes (no write-back after a failed call).
  addQueue("c352", kCutSheetModel);
  runInChild([this] {
    Job job("c352");
    ASSERT_EQ(job.set(QDM_ITEM_MEDIATYPE, 50), QDM_RET_OK);
    const Options before = printOptions(print(job));
    EXPECT_EQ(job.set(QDM_ITEM_MEDIATYPE, 7), QDM_RET_NOTAVAILABLE);
    EXPECT_EQ(job.set(QDM_ITEM_DMPAPERSIZEID, 999), QDM_RET_NOTAVAILABLE);
    EXPECT_EQ(job.set(QDM_ITEM_PRINTQUALITY, 9), QDM_RET_BADPARAMETER);
    EXPECT_EQ(job.set(QDM_ITEM_GRAYSCALE, 5), QDM_RET_NOTAVAILABLE);
    EXPECT_EQ(printOptions(print(job)), before);
  });
}

}  // namespace
