// Placing pages on virtual papers. Expected values are worked out by hand
// from the job's numbers in each case.
#include <gtest/gtest.h>

#include <cmath>

#include "cups_option_test_access.h"
#include "layout_test_support.h"
#include "proofsheet/layout/ZEPPVVirtualPaper.h"

namespace proofsheet {
namespace {

using platform::ui::makeRect;
using test::Access;

// The sheet size and the page rectangle are the same area at the origin, so placements differ only
// through the settings of the paper and the job.
std::unique_ptr<ZEPPVPageData> blankRecord(double width, double height,
                                           ZEPPVCupsOption* job = nullptr) {
  const Size size{width, height};
  return ZEPPVPageData::initPreviewDataWithPDFRep(test::pageWithInk(width, height, std::nullopt),
                                                  0, size, Rect{Point{}, size}, job);
}

// A roll job of width W without hardware margins.
void rollJob(ZEPPVCupsOption& job, const char* fit, double maxHeight) {
  Access::rollFit(job) = fit;
  Access::documentPaperRectLaidOut(job) = platform::geometry::makeRect(0, 0, 595, 842);
  Access::maxCustomPaperHeight(job) = maxHeight;
}

// The roll starts with length 0, as its length comes out of the placement in setPageData. The
// job's maxCustomPaperHeight is read here and must be set before the call. The paper is given the
// job's address, so the job has to outlive the paper.
ZEPPVVirtualPaper rollPaper(ZEPPVCupsOption& job, double width, std::int64_t mode) {
  ZEPPVVirtualPaper paper(Size{width, 0});
  paper.setCupsOption(&job);
  paper.setIsRollPaper(true);
  paper.setRollPaperWidth(width);
  paper.setExpansionMode(mode);
  paper.setMaxPaperSize(Size{width, job.maxCustomPaperHeight()});
  return paper;
}

TEST(VirtualPaper, WithoutARecordThePaperKeepsTheIdentityAndA4) {
  ZEPPVVirtualPaper paper(Size{600, 800});
  paper.setLeftMargin(1);
  EXPECT_EQ(nullptr, paper.setPageData(nullptr));
  EXPECT_EQ(Transform{}, paper.affineTransform());
  EXPECT_EQ(kA4Size, paper.requestDrawSize());
  EXPECT_EQ((Rect{Point{}, kA4Size}), paper.calculationContentRect());
}

TEST(VirtualPaper, ABorderlessSheetGrowsByItsDeviceMargins) {
  auto record = blankRecord(595, 842);
  ZEPPVVirtualPaper paper(Size{595, 842});
  // Runs over pointers to members so that all four setters get 8.5. Each dimension grows by two of
  // them: 595 + 17 = 612 and 842 + 17 = 859.
  for (auto set : {&ZEPPVVirtualPaper::setDeviceTopMargin, &ZEPPVVirtualPaper::setDeviceLeftMargin,
                   &ZEPPVVirtualPaper::setDeviceBottomMargin,
                   &ZEPPVVirtualPaper::setDeviceRightMargin})
    (paper.*set)(8.5);
  paper.setPageData(record.get());
  EXPECT_EQ((Size{612, 859}), paper.paperRect().size);
  // The page hangs from the top edge: 859 - 842.
  EXPECT_EQ(makeRect(0, 17, 595, 842), record->drawRect());

  // A sheet with a margin does not grow.
  auto other = blankRecord(595, 842);
  // One point of top margin is enough to count as a margin, so the device margin is left out of
  // the size.
  ZEPPVVirtualPaper withMargin(Size{595, 842});
  withMargin.setTopMargin(1);
  withMargin.setDeviceTopMargin(8.5);
  withMargin.setPageData(other.get());
  EXPECT_EQ((Size{595, 842}), withMargin.paperRect().size);
}

TEST(VirtualPaper, FittingToTheRollScalesAcrossTheRoll) {
  struct Case {
    const char* name;
    double maxHeight;
    std::int64_t centre;
    Transform expected;
    Size drawSize;
  };
  // Roll W = 1000, page 595 by 842, no margins, borderless factor 1:
  // s0 = 1000 / 595; the page needs N0 = 842 s0 = 1415.13 along the roll.
  const double s0 = 1000.0 / 595;
  // Rounded through float to match the precision of the result. Both scales come to about 1.6807,
  // so the page keeps its proportions.
  const double across = static_cast<float>(1000.0 / 595);
  const double along = static_cast<float>(842 * s0 / 842);
  // Capped at maxH 1000: ly = 1000 / 842; V = 595 ly (as a float); centred
  // across the roll: xs = (1000 - V) / 2.
  const double ly = 1000.0 / 842;
  const double V = static_cast<float>(ly * 595);
  // The page needs 1415.13, which exceeds a cap of 1000 but not one of 100000. When capped, the
  // length sets the scale in both directions: the page is 706.65 wide, and centring leaves (1000 -
  // 706.65) / 2 = 146.67 before it.
  const Case cases[] = {
      {"fits", 100000, 0, {across, 0, 0, along, 0, 0}, {595 * across, 842 * along}},
      {"capped, centred", 1000, 1, {ly, 0, 0, ly, (1000 - V) / 2, 0}, {595 * ly, 1000}},
      {"capped, not centred", 1000, 0, {ly, 0, 0, ly, 0, 0}, {595 * ly, 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZEPPVCupsOption job;
    rollJob(job, "2", c.maxHeight);
    auto record = blankRecord(595, 842, &job);
    ZEPPVVirtualPaper paper = rollPaper(job, 1000, kFitToRollWidth);
    paper.setFitMode(2);
    paper.setIsCenterPrint(c.centre);
    paper.setPageData(record.get());
    test::expectTransform(c.expected, paper.affineTransform());
    EXPECT_NEAR(c.drawSize.width, paper.requestDrawSize().width, 1e-3);
    EXPECT_NEAR(c.drawSize.height, paper.requestDrawSize().height, 1e-3);
    // The section is as long as the page drawn, at most maxH.
    EXPECT_NEAR(std::min(c.drawSize.height, c.maxHeight), paper.paperRect().size.height, 1e-3);
  }
}

TEST(VirtualPaper, BannerSectionsLoseTheMarginsWhereTheyJoin) {
  // Three pages of 595 by 842 at their own size; hardware top 10, bottom
  // 20; safety margin 50 (above the top margin by 40).
  ZEPPVCupsOption job;
  Access::hwMarginSize(job) = PMRect{10, 0, 20, 0};
  Access::maxCustomPaperHeight(job) = 100000;
  // This vector owns the records, and the next one lends bare pointers to the papers. The three
  // are made alike, so a paper can tell first, middle and last only from the list that setObject
  // hands over before setPageData.
  std::vector<std::unique_ptr<ZEPPVPageData>> owned;
  std::vector<ZEPPVPageData*> records;
  for (int i = 0; i < 3; ++i) {
    owned.push_back(blankRecord(595, 842, &job));
    records.push_back(owned.back().get());
  }
  // The first section gives up its bottom margin and gains 50 - 10 = 40: 862. The middle one gives
  // up both margins: 812. The last gives up only the top one: 832, and the safety margin adds
  // nothing to it.
  const double expected[] = {842 - 20 + 40, 842 - 10 - 20, 842 - 10};
  const double offsets[] = {-20, -10, 0};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ZEPPVVirtualPaper paper = rollPaper(job, 1000, kActualSize);
    paper.banner(2);
    paper.setObject(&records);
    paper.setAdvancedMargin(50);
    paper.setPageData(records[static_cast<std::size_t>(i)]);
    EXPECT_DOUBLE_EQ(expected[i], paper.paperRect().size.height);
    EXPECT_DOUBLE_EQ(offsets[i], records[static_cast<std::size_t>(i)]->drawRect().origin.y);
  }
}

TEST(VirtualPaper, EmptyEndsOfATrimmedBannerGetNoLength) {
  ZEPPVCupsOption job;
  Access::hwMarginSize(job) = PMRect{10, 0, 20, 0};
  Access::maxCustomPaperHeight(job) = 100000;
  std::vector<std::unique_ptr<ZEPPVPageData>> owned;
  std::vector<ZEPPVPageData*> records;
  for (int i = 0; i < 2; ++i) {
    owned.push_back(blankRecord(595, 842, &job));
    records.push_back(owned.back().get());
  }
  // The two blank pages are the first and the last, so both are ends that trimming empties.
  // Placing the first must also set isCutEmptyRect on the shared job.
  for (std::size_t i = 0; i < 2; ++i) {
    ZEPPVVirtualPaper paper = rollPaper(job, 1000, kActualSize);
    paper.banner(2);
    paper.setObject(&records);
    paper.setTopBottomNoBlank(true);
    paper.setPageData(records[i]);
    EXPECT_EQ(0, paper.paperRect().size.height);
    if (i == 0) {
      EXPECT_TRUE(job.isCutEmptyRect());
    }
  }
}

TEST(VirtualPaper, LeftTopDrawPointNeverNegative) {
  struct Case {
    double pageWidth;
    std::int64_t centre;
    double x;
  };
  // Paper 400 wide; centred: 200 - draw width / 2, at least 0.
  const Case cases[] = {{100, 2, 150}, {1000, 2, 0}, {100, 1, 0}};
  // The first case gives 200 - 50 = 150. The second would give 200 - 500 = -300 and is held at 0.
  // The third shows that the value 1 does not centre on this sheet, though it does on the capped
  // roll above.
  for (const auto& c : cases) {
    auto record = blankRecord(c.pageWidth, 100);
    ZEPPVVirtualPaper paper(Size{400, 500});
    paper.setTopMargin(1);
    paper.setIsCenterPrint(c.centre);
    paper.setPageData(record.get());
    EXPECT_EQ(c.x, paper.leftTopDrawPoint().x);
  }
}

TEST(VirtualPaper, NumbersThatGiveNoPlacementLeaveThePageUnplaced) {
  ZEPPVCupsOption job;
  rollJob(job, "2", 100000);
  // A page rectangle without width, measured by its page rectangle.
  auto record = ZEPPVPageData::initPreviewDataWithPDFRep(
      test::pageWithInk(595, 842, std::nullopt), 0, Size{595, 842}, makeRect(0, 0, 0, 842), &job);
  ZEPPVVirtualPaper paper = rollPaper(job, 1000, kFitToRollWidth);
  paper.setPadedataAdjustMode(1);
  paper.setPageData(record.get());
  // Dividing the roll's 1000 by a width of 0 gives no finite scale. Finiteness is checked apart
  // from emptiness, because a rectangle without width could still carry an infinite or NaN
  // coordinate.
  EXPECT_TRUE(isEmpty(record->drawRect()));
  EXPECT_TRUE(isFinite(record->drawRect()));
  EXPECT_EQ(0, paper.paperRect().size.height);
}

TEST(VirtualPaper, DrawingFlipsClipsAndTintsTheOverhang) {
  ZEPPVCupsOption job;
  Access::noMarginStr(job) = "1";
  // Overhangs of 254 hundredths of mm: 7.2 points on every side.
  for (auto field : {&Access::hamidashiryoTop, &Access::hamidashiryoBtm, &Access::hamidashiryoLeft,
                     &Access::hamidashiryoRight})
    field(job) = "254";
  auto record = blankRecord(100, 200, &job);
  ZEPPVVirtualPaper paper(Size{100, 200});
  paper.setCupsOption(&job);
  paper.setNoMargin(1);
  paper.setTopMargin(1);
  paper.setPaperOrigin(Point{0, 50});
  paper.setPageData(record.get());
  platform::ui::DrawListRecorder recorder;
  paper.drawPageDataWithView(recorder, makeRect(0, 0, 1000, 1000),
                             platform::ui::RGBAColour{1, 1, 1, 0.6});
  ASSERT_EQ(1u, recorder.drawList().size());
  const auto& command = recorder.drawList()[0];
  const auto* fill = std::get_if<platform::ui::FillPath>(&command.primitive);
  ASSERT_NE(nullptr, fill);
  // Under the even-odd rule a rectangle nested in another within one path leaves a hole, so a
  // single fill can tint the overhang without covering the paper.
  EXPECT_EQ(platform::ui::WindingRule::EvenOdd, fill->rule);
  // The flip puts the paper's top (50 + 200) at the origin.
  EXPECT_EQ((Transform{1, 0, 0, -1, 0, 250}), command.ctm);
  ASSERT_TRUE(command.clip);
  // Rounded to float, since 7.2 as a double differs from it by more than the 1e-9 allowed below.
  // The clip reaches this far out on both sides, making it 100 + 14.4 = 114.4 wide.
  const double o = static_cast<float>(7.2);
  const Rect clip = command.clip->front().rect;
  EXPECT_NEAR(-o, clip.origin.x, 1e-9);
  EXPECT_NEAR(100 + 2 * o, clip.size.width, 1e-9);
  EXPECT_EQ((Transform{1, 0, 0, -1, 0, 250}),
            record->previewImage()->transformToZEPPVBaseView());
  // The drawing has to undo its flip, or whatever is drawn next on the same recorder would come
  // out upside down.
  EXPECT_EQ(Transform{}, recorder.ctm());
}

}  // namespace
}  // namespace proofsheet
