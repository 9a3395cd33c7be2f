/*
 * Checks how a print job's settings are turned into a preview snapshot. Each test that needs a job
 * fills it through Access first and only then calls initWithCupsOption, because the snapshot is
 * built from what the job holds at that moment. The results are read through the snapshot's
 * getters, and two snapshots are compared with ==.
 */
#include <gtest/gtest.h>

#include "cups_option_test_access.h"
#include "proofsheet/layout/ZEPPVPreviewSettings.h"

namespace proofsheet {
namespace {

using test::Access;

TEST(PreviewSettings, NoJobSettingsGiveNoSnapshot) {
  EXPECT_EQ(nullptr, ZEPPVPreviewSettings::initWithCupsOption(nullptr));
}

// 2147483647 is the largest 32-bit signed value and stands for a number not set, so 0 stays usable
// as a real setting. The roll fit is an empty optional instead.
TEST(PreviewSettings, TheValuesAtCreationMarkWhatIsNotSet) {
  const ZEPPVPreviewSettings settings;
  EXPECT_EQ(1, settings.paperType());
  EXPECT_EQ(1, settings.autoCut());
  EXPECT_EQ(2147483647, settings.expansion());
  EXPECT_EQ(2147483647, settings.centerPrint());
  EXPECT_EQ(2147483647, settings.noTBSpace());
  EXPECT_EQ(2147483647, settings.rotate());
  EXPECT_EQ(2147483647, settings.direction());
  EXPECT_EQ(0, settings.landscape());
  EXPECT_EQ(std::nullopt, settings.rollFit());
  EXPECT_FALSE(settings.reflectedImage());
}

TEST(PreviewSettings, PaperTypeRollWidthAndOverhangsFromTheJob) {
  struct Case {
    const char* name;
    Text cut, rollID, customWidth, marginType;
    std::int32_t paperType;
    double rollPoints;
    double overhangLeft, transX;
  };
  // The custom roll (ID 256) is not in the catalogue: its width is the
  // job's custom width, 61000 * 72 / 2540 = 1729.1338582677165 points.
  // Extensions of 508 and 254 hundredths of mm: 14.4 and 7.2 points.
  const Case cases[] = {
      {"roll, custom width", "2", "256", "61000", "0", 1, 61000 * 72.0 / 2540, 0, 0},
      {"cut sheet", "1", "256", "61000", "0", 2, 61000 * 72.0 / 2540, 0, 0},
      {"borderless roll", "2", "256", "61000", "1", 1, 61000 * 72.0 / 2540, 508,
       static_cast<float>(14.4)},
      {"custom roll without a width", "2", "256", std::nullopt, "0", 1, 0, 0, 0},
  };
  // The job's cut value and the paper type run opposite ways: cut "2" gives type 1, cut "1" gives
  // type 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZEPPVCupsOption job;
    Access::cutStr(job) = c.cut;
    Access::rollPaperWidth(job) = c.rollID;
    Access::customRollWidth(job) = c.customWidth;
    Access::noMarginStr(job) = c.marginType;
    Access::hamidashiryoLeft(job) = "508";
    Access::hamidashiryoBtm(job) = "254";
    Access::documentPaperRectLaidOut(job) = platform::geometry::makeRect(0, 0, 595, 842);
    auto settings = ZEPPVPreviewSettings::initWithCupsOption(&job);
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(c.paperType, settings->paperType());
    EXPECT_NEAR(c.rollPoints, settings->rollPaper(), 1e-9);
    EXPECT_NEAR(c.rollPoints, job.getRollPaperwidth(), 1e-9);
    EXPECT_NEAR(c.rollPoints, settings->outPaperSpec().width, 1e-9);
    // Only the width comes from the roll; the height is that of the laid-out paper rectangle.
    EXPECT_EQ(842, settings->outPaperSpec().height);
    // The overhang stays in hundredths of mm (508), while the translation is in points (14.4).
    // Both are 0 unless the margin type is "1", although every case sets the extensions.
    EXPECT_EQ(c.overhangLeft, settings->getHamidashiryouLeft());
    EXPECT_FLOAT_EQ(static_cast<float>(c.transX), settings->transXPoint());
    EXPECT_FLOAT_EQ(c.overhangLeft == 0 ? 0.0f : static_cast<float>(7.2), settings->transYPoint());
  }
}

TEST(PreviewSettings, TheRollPopUpUsesTheCustomWidthKeptInTheSnapshot) {
  ZEPPVCupsOption job;
  Access::rollPaperWidth(job) = "256";
  Access::customRollWidth(job) = "61000";
  auto settings = ZEPPVPreviewSettings::initWithCupsOption(&job);
  // Changed after the snapshot was taken: a width read from the job now would give 28.35 points,
  // not 1729.13.
  Access::customRollWidth(job) = "1000";
  settings->updateOutPaperPaperInfoFromPopUpTagNumber(256);
  EXPECT_FLOAT_EQ(static_cast<float>(61000 * 72.0 / 2540), settings->rollPaperWidth());
}

TEST(PreviewSettings, SnapshotsCompareByValue) {
  ZEPPVCupsOption job;
  Access::rollFit(job) = "2";
  auto first = ZEPPVPreviewSettings::initWithCupsOption(&job);
  auto second = ZEPPVPreviewSettings::initWithCupsOption(&job);
  EXPECT_TRUE(*first == *second);
  // Changes one field only, so the inequality below rests on the roll fit alone.
  Access::rollFit(job) = "3";
  auto third = ZEPPVPreviewSettings::initWithCupsOption(&job);
  EXPECT_FALSE(*first == *third);
  Access::mirrorMedia(job) = "2";
  EXPECT_TRUE(ZEPPVPreviewSettings::initWithCupsOption(&job)->reflectedImage());
}

}  // namespace
}  // namespace proofsheet
