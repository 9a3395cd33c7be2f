// The proof image's placement of a page, as numbers: each case's scale and
// translation worked by hand beside it (page point p lands at
// (sx (p.x + tx), sy (p.y + ty)) in the draw rectangle's coordinates), and
// the white bands.
#include "proofsheet/proof_page_placement.h"

#include <gtest/gtest.h>

#include "cups_option_test_access.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/proof_job_options.h"

namespace proofsheet {
namespace {

using platform::ui::makeRect;

// Hundredths of a millimetre for a length in points.
constexpr double hundredths(double points) { return points * 2540 / 72; }

TEST(ProofPagePlacement, TheCasesOfScalingBorderlessEnlargingAndFittingToADestinationSheet) {
  struct Case {
    const char* name;
    ProofJobOptions job;
    platform::ui::Rect R;
    double Bw, Bh;
    PagePlacement expected;
  };
  ProofJobOptions plain;
  ProofJobOptions borderlessRoll;
  borderlessRoll.borderless = true, borderlessRoll.rollPaper = true, borderlessRoll.rollFit = 2;
  borderlessRoll.expandRatio = 1.02;
  borderlessRoll.marginTop = borderlessRoll.marginBottom = 10;
  borderlessRoll.marginLeft = borderlessRoll.marginRight = 10;
  ProofJobOptions borderlessSheet = borderlessRoll;
  borderlessSheet.rollPaper = false, borderlessSheet.expandRatio = 1;
  ProofJobOptions enlargedRoll;
  enlargedRoll.scalingFactor = 1.5, enlargedRoll.rollPaper = true;
  ProofJobOptions enlargedSheet = enlargedRoll;
  enlargedSheet.rollPaper = false, enlargedSheet.expandDecision = 2;
  enlargedSheet.destinationTop = hundredths(72);
  // A document of 360 by 720 points on a sheet of 600 by 800 with
  // destination margins of 72 left and right and 36 top and bottom, S = 2.
  ProofJobOptions fitted;
  fitted.scalingFactor = 2, fitted.mappingType = "2", fitted.scalingDecision = 1;
  fitted.documentWidth = hundredths(360), fitted.documentHeight = hundredths(720);
  fitted.destinationLeft = fitted.destinationRight = hundredths(72);
  fitted.destinationTop = fitted.destinationBottom = hundredths(36);
  ProofJobOptions fittedByWidth = fitted;
  fittedByWidth.scalingDecision = 0;
  // A4 document (210 x 297 mm) on A3 (297 x 420 mm), no margins, S = 297/210.
  ProofJobOptions a4OnA3;
  a4OnA3.scalingFactor = 297.0 / 210, a4OnA3.mappingType = "2", a4OnA3.scalingDecision = 1;
  a4OnA3.documentWidth = 21000, a4OnA3.documentHeight = 29700;
  const double a3w = 297 * 72 / 25.4, a3h = 420 * 72 / 25.4;

  const Case cases[] = {
      // S = 1: the media box onto R, R's origin kept.
      {"S = 1", plain, makeRect(-100, 20, 400, 200), 200, 100, {2, 2, -50, 10}},
      // Borderless: 200 - 2 x 10.2 = 179.6 wide, 100 - 20.4 = 79.6 high fill R.
      {"borderless, E = 1.02", borderlessRoll, makeRect(0, 0, 200, 100), 200, 100,
       {200 / 179.6, 100 / 79.6, -10.2, -10.2}},
      // Borderless on a cut sheet: sy = 1.25, ty = -10, then the vertical
      // correction d = 100/2 + 20 x 1.25/2 = 62.5: ty = -10 - 62.5 + 12.5.
      {"borderless cut sheet", borderlessSheet, makeRect(0, 0, 200, 100), 200, 100,
       {200.0 / 180, 1.25, -10, -60}},
      // S = 1.5 around R's centre: tx = -(300 - 200)/2 / 1.5, ty = -(150 - 100)/2 / 1.5.
      {"S = 1.5 on a roll", enlargedRoll, makeRect(0, 0, 200, 100), 200, 100,
       {1.5, 1.5, -100.0 / 3, -50.0 / 3}},
      // On a cut sheet with a top destination margin of 72: d = (100 - 72)/2
      // - 150/2 < 0, and the expand decision 2 moves it down by 72.
      {"S = 1.5 on a cut sheet, expand decision 2", enlargedSheet, makeRect(0, 0, 200, 100), 200,
       100, {1.5, 1.5, -100.0 / 3, -50.0 / 3 - 72}},
      // AH = 800 - 72 = 728, FW = 360 x 728/720 = 364, g = (600 - 364 - 144)/2
      // = 46, AW = 364, (oX, oY) = (118, 36); tx = ((600 - 728 - 144)/2 +
      // 72)/2 - 118 = -150, ty = ((800 - 1456 - 72)/2 + 36)/2 - 36 = -200.
      {"mapping 2 fitted to the height", fitted, makeRect(0, 0, 600, 800), 600, 800,
       {2, 2, -150, -200}},
      // AW = 600 - 144 = 456, FH = 720 x 456/360 = 912, g = (800 - 912 -
      // 72)/2 = -92, AH = 912, (oX, oY) = (72, -56); tx = ((600 - 912 -
      // 144)/2 + 72)/2 - 72 = -150, ty = ((800 - 1824 - 72)/2 + 36)/2 + 56 = -200.
      {"mapping 2 fitted to the width", fittedByWidth, makeRect(0, 0, 600, 800), 600, 800,
       {2, 2, -150, -200}},
      // The document's printable area is the sheet's shape: AH = Bh, FW = Bw,
      // g = 0; tx = (Bw - S Bw)/2/S, the enlarged page centred.
      {"A4 document on A3", a4OnA3, makeRect(0, 0, a3w, a3h), a3w, a3h,
       {297.0 / 210 * a3w / a3w, 297.0 / 210, (a3w - 297.0 / 210 * a3w) / 2 / (297.0 / 210),
        (a3h - 297.0 / 210 * a3h) / 2 / (297.0 / 210)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PagePlacement placed = placePageInRect(c.job, c.R, c.Bw, c.Bh);
    EXPECT_NEAR(c.expected.sx, placed.sx, 1e-9);
    EXPECT_NEAR(c.expected.sy, placed.sy, 1e-9);
    EXPECT_NEAR(c.expected.tx, placed.tx, 1e-9);
    EXPECT_NEAR(c.expected.ty, placed.ty, 1e-9);
  }
}

TEST(ProofPagePlacement, WhiteBandsWhereThePrinterCannotPrint) {
  ProofJobOptions sheet;
  sheet.mappingType = "2", sheet.customPaper = true;
  sheet.hardwareTop = 5, sheet.hardwareLeft = 3, sheet.hardwareRight = 3, sheet.hardwareBottom = 7;
  sheet.cutPaperBottom = 4;
  ProofJobOptions enlarged = sheet;
  enlarged.scalingFactor = 1.5;
  ProofJobOptions enlargedStandard = enlarged;
  enlargedStandard.customPaper = false;
  enlargedStandard.cutPaperBottom = 36;
  enlargedStandard.destinationBottom = 1270;  // 36 points
  ProofJobOptions ownSizeRoll = sheet;
  ownSizeRoll.mappingType = "", ownSizeRoll.rollPaper = true;
  ProofJobOptions ownSizeSheet = ownSizeRoll;
  ownSizeSheet.rollPaper = false;
  ProofJobOptions notCustom = ownSizeRoll;
  notCustom.customPaper = false;

  const auto R = makeRect(0, 0, 200, 100);
  const auto top = makeRect(0, 95, 200, 5), left = makeRect(0, 0, 3, 100);
  const auto right = makeRect(197, 0, 3, 100);
  struct Case {
    const char* name;
    ProofJobOptions job;
    std::vector<platform::ui::Rect> expected;
  };
  const Case cases[] = {
      {"mapping 2, S = 1", sheet, {top, left, makeRect(0, 0, 200, 4), right}},
      {"mapping 2, S = 1.5, custom", enlarged, {top, left, right, makeRect(0, 0, 200, 4)}},
      // The destination's bottom margin is the cut paper's: no bottom band.
      {"mapping 2, S = 1.5, standard size", enlargedStandard, {}},
      {"own size on a custom roll", ownSizeRoll, {top, left, right, makeRect(0, 0, 200, 7)}},
      {"own size on a custom cut sheet", ownSizeSheet, {top, left, right, makeRect(0, 0, 200, 4)}},
      {"own size, not custom", notCustom, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, whiteBands(c.job, R, 200, 100));
  }
}

TEST(ProofPagePlacement, TheJobSettingsGiveThePlacementValues) {
  ZEPPVCupsOption job;
  test::Access::scalingFactor(job) = "1.5";
  test::Access::mappingType(job) = "2";
  test::Access::noMarginStr(job) = "1";
  test::Access::rollFit(job) = "1";
  test::Access::cutStr(job) = "1";  // a cut sheet
  test::Access::documentWidth(job) = "21000";
  test::Access::documentMgnLeft(job) = "500";
  test::Access::hwMarginSize(job) = PMRect{5, 3, 7, 3};
  const ProofJobOptions o = proofJobOptionsOf(job);
  EXPECT_EQ(1.5, o.scalingFactor);
  EXPECT_EQ("2", o.mappingType);
  EXPECT_TRUE(o.borderless);
  EXPECT_EQ(1, o.rollFit);
  EXPECT_FALSE(o.rollPaper);
  EXPECT_EQ(21000, o.documentWidth);
  EXPECT_EQ(500, o.documentLeft);
  EXPECT_EQ(5, o.hardwareTop);
  EXPECT_EQ(3, o.hardwareLeft);
  EXPECT_EQ(7, o.hardwareBottom);
}

}  // namespace
}  // namespace proofsheet
