// The print file's layout and the file itself. The fixture job: an A4 page
// (595.2755905511812 by 841.8897637795276 points) on the custom roll of
// 610 mm (W = 61000 * 72 / 2540 = 1729.1338582677165 points), hardware
// margins of 10 points on every side, the document's page rectangle the
// whole paper, no minimum and a maximum length of 100000 points.
//
//   s = (W - L - R) / A = 1709.1338582677165 / 595.2755905511812 = 2.871164021164021
//   H = T + Lp s + B = 20 + 841.8897637795276 s = 2437.2035995500564
//
// Mode 2: the document has no margins of its own, f = 1; P = Lp s, so
// T + P + B = H: the length H, rounded up to 2438. Neither raised nor
// capped, no regular-size extension, K = T + P + B: Z = T, the matrix
// (s, 0, 0, s, L, T) = (s, 0, 0, s, 10, 10); mirrored (-s, 0, 0, s,
// mediaW - L, T) with mediaW = W.
//
// Mode 3 (no overhangs): f = W / (W - L - R); the length f s Lp = W Lp / A
// = 2445.4893138357706 (above H), rounded up to 2446; not capped: sx = s
// (as a float), c0 = (2446 - Lp s) / 2 = 14.398200224971788, e = 0: the
// matrix (s, 0, 0, s, 10, 14.398200224971788).
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "print_file_fixture.h"
#include "platform/core/paths.h"
#include "proofsheet/layout/ZEPPVData.h"
#include "suitetest/temp_root.h"

namespace proofsheet {
namespace {

using test::Access;

using test::kA4Height;
using test::kA4Width;
constexpr double kRoll = 61000 * 72.0 / 2540;
constexpr double kS = (kRoll - 20) / kA4Width;

struct Fixture {
  explicit Fixture(const char* fit, bool mirror = false) { test::setUpA4RollJob(job, fit, mirror); }
  // Lays the job out and answers the record the print file is written by.
  ZEPPVPageData& laidOut(int pages = 1) {
    suitetest::PdfBuilder builder;
    for (int i = 0; i < pages; ++i) builder.page({0, 0, kA4Width, kA4Height}).cornerMarkers(20);
    model.AddPDF(std::make_shared<const std::vector<std::uint8_t>>(builder.build()), &job);
    model.updateFromCupsOption(&job);
    return *model.pageData();
  }
  ZEPPVCupsOption job;
  ZEPPVData model;
};

TEST(PrintFile, ThePlacementOfTheFixtureJobs) {
  struct Case {
    const char* name;
    const char* fit;
    bool mirror;
    platform::PdfRect mediaBox;
    Transform matrix;
  };
  const double sf = static_cast<float>(kS);
  const Case cases[] = {
      {"mode 2",
       "2",
       false,
       platform::geometry::makeRect(0, 0, kRoll, 2438),
       {kS, 0, 0, kS, 10, 10}},
      {"mode 2, mirrored",
       "2",
       true,
       platform::geometry::makeRect(0, 0, kRoll, 2438),
       {-kS, 0, 0, kS, kRoll - 10, 10}},
      {"mode 3",
       "3",
       false,
       platform::geometry::makeRect(0, 0, kRoll, 2446),
       {sf, 0, 0, sf, 10, (2446 - kA4Height * kS) / 2}},
      // The job's own size: its printing rectangle, mirrored left to right.
      {"own size, mirrored",
       "1",
       true,
       platform::geometry::makeRect(0, 0, kA4Width, kA4Height),
       {-1, 0, 0, 1, static_cast<float>(kA4Width), 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture(c.fit, c.mirror);
    auto plan = planPrintFile(fixture.laidOut().printFileInput(fixture.job));
    ASSERT_TRUE(plan);
    EXPECT_NEAR(c.mediaBox.width(), plan->mediaBox.width(), 1e-4);
    EXPECT_NEAR(c.mediaBox.height(), plan->mediaBox.height(), 1e-4);
    test::expectTransform(c.matrix, plan->pageTransform);
  }
}

TEST(PrintFile, ALandscapePrintingRectangleOnPortraitPaperLiesAlongTheRoll) {
  // Mode 2 as above with the printing rectangle landscape: the media box is
  // (length, W); turned, rotate state 1, not mirrored: X = -s, Y = s,
  // ox = mediaW = 2438; Z' = E = 0: (0, s, -s, 0, 2438 - T, L).
  Fixture fixture("2");
  Access::printingRect(fixture.job) = platform::geometry::makeRect(0, 0, kA4Height, kA4Width);
  auto plan = planPrintFile(fixture.laidOut().printFileInput(fixture.job));
  ASSERT_TRUE(plan);
  EXPECT_NEAR(2438, plan->mediaBox.width(), 1e-9);
  EXPECT_NEAR(kRoll, plan->mediaBox.height(), 1e-9);
  test::expectTransform({0, kS, -kS, 0, 2438 - 10, 10}, plan->pageTransform);
}

TEST(PrintFile, LengthsRoundUpToWholePointsBelowTheMaximum) {
  // Roll 500 (50000 * 72 / 2540 would not be whole: the width is given in
  // points through the record), paper 500 by 500.3, no margins: s = 1 and
  // the length 500.3 becomes 501.
  Fixture fixture("2");
  Access::hwMarginSize(fixture.job) = PMRect{0, 0, 0, 0};
  Access::documentPaperRectLaidOut(fixture.job) = platform::geometry::makeRect(0, 0, 500, 500.3);
  Access::documentPageRect(fixture.job) = platform::geometry::makeRect(0, 0, 500, 500.3);
  ZEPPVPageData& record = fixture.laidOut();
  record.setRollPaperWidth(500);
  auto plan = planPrintFile(record.printFileInput(fixture.job));
  ASSERT_TRUE(plan);
  EXPECT_EQ(501, plan->length);
  // Capped at a maximum of 500.5, it stays as it is.
  Access::maxCustomPaperHeight(fixture.job) = 500.5;
  EXPECT_NEAR(500.3, planPrintFile(record.printFileInput(fixture.job))->length, 1e-9);
}

TEST(PrintFile, ALengthOfARegularSizeIsLengthenedPastIt) {
  // An A4 page on a roll as wide as A4: s = 1, the length A4's height. A4
  // is among the printer's sizes, with a tolerance of 100 hundredths of mm
  // (2.83 points): each extension is at least one point, so three are
  // added before the length is out of reach (841.89 + 3 > 841.89 + 2.83).
  Fixture fixture("2");
  Access::hwMarginSize(fixture.job) = PMRect{0, 0, 0, 0};
  Access::choiceNames(fixture.job) = std::vector<std::string>{"A4", "A4.FullBleed"};
  Access::thresholdMargin(fixture.job) = 100;
  ZEPPVPageData& record = fixture.laidOut();
  record.setRollPaperWidth(kA4Width);
  auto plan = planPrintFile(record.printFileInput(fixture.job));
  ASSERT_TRUE(plan);
  EXPECT_GE(plan->extension, 1.0);
  EXPECT_GE(plan->length, kA4Height + 1);
  EXPECT_GE(std::fabs(plan->length - kA4Height) * 2540 / 72, 100);
  // A tolerance that would never let go ends once the length passes the
  // maximum.
  Access::thresholdMargin(fixture.job) = 1e12;
  Access::maxCustomPaperHeight(fixture.job) = 2000;
  plan = planPrintFile(record.printFileInput(fixture.job));
  ASSERT_TRUE(plan);
  EXPECT_TRUE(std::isfinite(plan->length));
  EXPECT_LE(plan->length, 2000 + 36);
}

TEST(PrintFile, NumbersWithoutAFinitePageRefuseTheFile) {
  const char* fits[] = {"2", "3"};
  for (const char* fit : fits) {
    Fixture fixture(fit);
    ZEPPVPageData& record = fixture.laidOut();
    record.setRollPaperWidth(0);  // a roll of width 0
    EXPECT_FALSE(planPrintFile(record.printFileInput(fixture.job))) << fit;
    Fixture zeroPaper(fit);
    Access::documentPaperRectLaidOut(zeroPaper.job) = platform::PdfRect{};
    EXPECT_FALSE(planPrintFile(zeroPaper.laidOut().printFileInput(zeroPaper.job))) << fit;
  }
}

TEST(PrintFile, ThePortraitRollFitJobPrintsThePreviewCopyUnlessReversePortrait) {
  struct Case {
    const char* fit;
    std::int64_t orientation;
    bool previewCopy;
  };
  const Case cases[] = {{"2", 1, true}, {"2", 3, false}, {"3", 2, true}, {"1", 1, false}};
  for (const auto& c : cases) {
    Fixture fixture(c.fit);
    Access::orientation(fixture.job) = c.orientation;
    auto plan = planPrintFile(fixture.laidOut().printFileInput(fixture.job));
    ASSERT_TRUE(plan);
    EXPECT_EQ(c.previewCopy, plan->fromPreviewCopy && plan->mode != PrintFileMode::jobSize) << c.fit << c.orientation;
  }
}

TEST(PrintFile, PlanningLeavesTheJobAsItIsAndApplyingWritesTheBorderlessSettings) {
  // Mode 3 of the fixture job: the factor f = W / (W - L - R) =
  // 1729.1338582677165 / 1709.1338582677165 = 1.0117018336 and the expand
  // ratio s = 2.8711640212 (ten places), the output W by 2446 (see the top).
  Fixture fixture("3");
  ZEPPVPageData& record = fixture.laidOut();
  const platform::Dictionary before = fixture.job.printSettings().values();
  auto plan = planPrintFile(record.printFileInput(fixture.job));
  ASSERT_TRUE(plan);
  EXPECT_TRUE(before == fixture.job.printSettings().values());

  record.applyPrintFilePlan(*plan, fixture.job);
  const auto setting = [&](const char* key) { return test::settingText(fixture.job, key); };
  EXPECT_EQ("1.0117018336", setting("cupsBorderlessScalingFactor"));
  EXPECT_EQ("2.8711640212", setting("KLVQExpandRatio"));
  EXPECT_EQ("3", setting("KLVQExpansionType"));
  EXPECT_EQ("2446.0000000000", setting("KLVQCorrectOutputHeightSize"));
  // No regular-size extension: the destination keeps no custom paper ID.
  EXPECT_FALSE(setting("KLVQDstSheetOriginalPaperID"));
  test::expectTransform(plan->pageTransform, record.transform());
}

class PrintFileWritten : public ::testing::Test {
 protected:
  suitetest::TempRoot root_;
};

TEST_F(PrintFileWritten, TheFileHasAPagePerJobPageAndTheSettingsAreWritten) {
  Fixture fixture("2");
  fixture.job.setWindowNum(3);
  ZEPPVPageData& record = fixture.laidOut(2);
  auto path = record.pdfSave(fixture.job);
  ASSERT_TRUE(path.ok()) << path.message();
  EXPECT_EQ("3Kelvo lumaTRAVE Preview.pdf", path->filename().string());
  EXPECT_EQ(platform::userTemporaryDir().value(), path->parent_path());

  QPDF pdf;
  pdf.processFile(path->c_str());
  const auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
  ASSERT_EQ(2u, pages.size());
  for (auto page : pages) {
    const auto box = page.getMediaBox().getArrayAsRectangle();
    EXPECT_NEAR(kRoll, box.urx, 1e-3);
    EXPECT_NEAR(2438, box.ury, 1e-3);
    EXPECT_EQ(1u, page.getFormXObjects().size());
  }
  // Rendered at 72 dpi. The document's margins are the hardware ones (10),
  // so the page is moved back by (-L, -T) inside its white sheet and clipped
  // to its own box: page point p lies at 10 + s (p - 10) on the sheet. The
  // bottom-left marker (0..20) covers -18.7..38.7, the top-right one
  // (575.28..595.28 across, 821.89..841.89 up) 1633.0..1690.4 by
  // 2341.0..2398.5; beyond the page's right edge (1690.4) the sheet is white.
  auto rendered = platform::PdfDocument::open(*path);
  ASSERT_TRUE(rendered.ok());
  auto bitmap = rendered->render(0, platform::RenderRequest::wholePage(rendered->page(0), 72, 72));
  ASSERT_TRUE(bitmap.ok());
  EXPECT_EQ((std::array<std::uint8_t, 3>{0, 0, 255}), bitmap->rgbAt(15, 15));
  EXPECT_EQ((std::array<std::uint8_t, 3>{0, 255, 0}), bitmap->rgbAt(1660, 2370));
  EXPECT_EQ((std::array<std::uint8_t, 3>{255, 255, 255}), bitmap->rgbAt(1700, 2370));
  EXPECT_EQ((std::array<std::uint8_t, 3>{255, 255, 255}), bitmap->rgbAt(1720, 2430));

  const auto setting = [&](const char* key) { return test::settingText(fixture.job, key); };
  EXPECT_EQ("256", setting("KLVQDstSheetOriginalPaperID"));
  EXPECT_EQ("2", setting("KLVQExpansionType"));
  EXPECT_EQ("1.0000000000", setting("cupsBorderlessScalingFactor"));
  EXPECT_TRUE(setting("KLVQCorrectOutputHeightSize"));
}

TEST_F(PrintFileWritten, ModeThreeStoresTheCustomSizeForAnUnknownPaper) {
  Fixture fixture("3");
  auto path = fixture.laidOut().pdfSave(fixture.job);
  ASSERT_TRUE(path.ok()) << path.message();
  EXPECT_EQ("256", test::settingText(fixture.job, "KLVQDocumentPaperSize"));
}

}  // namespace
}  // namespace proofsheet
