/*
 * Checks how a page record derives its rectangles and transform from its draw rectangle, angle
 * code, mirrors and rate, and what it passes to its image data when drawn. The records stand on
 * PDFs built in memory, and a counting document supplies redraw counts, hardware margins and the
 * keep-image setting where a test needs them. Starting angles are set through setAngleForUndo,
 * which leaves the draw rectangle alone, while setAngle may turn it. Reading the transform uses up
 * the rate, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include "layout_test_support.h"
#include "proofsheet/layout/ZEPPVPageData.h"

namespace proofsheet {
namespace {

using platform::ui::makeRect;
using test::CountingDocument;

std::unique_ptr<ZEPPVPageData> recordOf(double width, double height) {
  return ZEPPVPageData::initWithPDFRep(test::pageWithInk(width, height, std::nullopt), 0);
}

TEST(PageData, ARecordStartsUprightOnItsPapersSize) {
  auto record = recordOf(600, 800);
  EXPECT_EQ(makeRect(0, 0, 600, 800), record->drawRect());
  EXPECT_EQ(makeRect(0, 0, 600, 800), record->paperRect());
  EXPECT_EQ(makeRect(0, 0, 600, 800), record->pageRect());
  EXPECT_EQ(kUpright, record->angle());
  EXPECT_FALSE(record->leftRightReversal());
  EXPECT_FALSE(record->topBottomReversal());
}

TEST(PageData, WithoutImageDataEveryRectangleIsZeroAndNothingIsDrawn) {
  auto record = ZEPPVPageData::initWithPDFRep(nullptr, 0);
  EXPECT_EQ(Rect{}, record->paperRect());
  EXPECT_EQ(Rect{}, record->pageRect());
  EXPECT_EQ(Rect{}, record->contentRect());
  EXPECT_EQ(Rect{}, record->drawRect());
  platform::ui::DrawListRecorder recorder;
  record->drawPageWithView(&recorder, makeRect(0, 0, 1000, 1000), true);
  EXPECT_TRUE(recorder.drawList().empty());
  // A page whose media box cannot be used: zero rectangles too.
  auto broken = ZEPPVPageData::initWithPDFRep(
      test::openRep(suitetest::PdfBuilder().page({0, 0, 100, 100}).build()), 3);
  // The document has a single page, so index 3 names none; the record is still created and answers
  // with zeros.
  EXPECT_EQ(Rect{}, broken->paperRect());
}

TEST(PageData, SetAngleTurnsTheDrawRectangleOnlyBetweenQuarterTurnsAndTheOthers) {
  struct Case {
    std::int64_t from, to;
    Rect expected;
  };
  // Codes 1 and 2 lie on one side, 0 and 3 on the other; only crossing between them swaps width
  // and height. The centre stays put: (100, 200, 300, 400) has its centre at (250, 400), so the
  // 400 by 300 result starts at 250 - 200 = 50 and 400 - 150 = 250.
  const Case cases[] = {
      {0, 1, makeRect(50, 250, 400, 300)},
      {1, 2, makeRect(100, 200, 300, 400)},
      {0, 3, makeRect(100, 200, 300, 400)},
      {2, 3, makeRect(50, 250, 400, 300)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    auto record = recordOf(300, 400);
    record->setAngleForUndo(c.from);
    record->setDrawRect(makeRect(100, 200, 300, 400));
    CountingDocument document;
    // Attached after the angle and rectangle are set up, so the redraws counted below come from
    // setAngle alone.
    record->initializeFromDocument(&document);
    record->setAngle(c.to);
    EXPECT_EQ(c.expected, record->drawRect());
    EXPECT_EQ(c.to, record->angle());
    EXPECT_GT(document.redraws, 0);
  }
}

TEST(PageData, TheMirroredContentRectangle) {
  auto record = ZEPPVPageData::initWithPDFRep(test::pageWithInk(600, 800, std::nullopt), 0);
  record->previewImage()->setContentRect(makeRect(50, 100, 200, 300));
  record->setLeftRightReversal(true);
  // Mirrored within the 600 wide paper: 600 - 50 - 200 = 350. The second mirror does the same with
  // the height, 800 - 100 - 300 = 400.
  EXPECT_EQ(350, record->contentRect().origin.x);
  EXPECT_EQ(100, record->contentRect().origin.y);
  record->setTopBottomReversal(true);
  EXPECT_EQ(makeRect(350, 400, 200, 300), record->contentRect());
}

TEST(PageData, TheTransformUsesTheRateOnce) {
  auto record = recordOf(300, 400);
  record->setDrawRect(makeRect(100, 200, 300, 400));
  record->setAngleForUndo(kQuarterClockwise);
  // The translation's 600 is the rectangle's y plus its height, 200 + 400, which also shows that
  // setAngleForUndo did not turn the rectangle.
  EXPECT_EQ((Transform{0, -1, 1, 0, 100, 600}), record->getAffineTransform());
  record->setAngleForUndo(kUpright);
  record->setRate(2);
  EXPECT_EQ((Transform{2, 0, 0, 2, 100, 200}), record->getAffineTransform());
  // The same call again gives scale 1, because the previous read put the rate back.
  EXPECT_EQ((Transform{1, 0, 0, 1, 100, 200}), record->getAffineTransform());
}

TEST(PageData, AMirroredRollFitPageLosesTheHardwareMargins) {
  CountingDocument document;
  document.margins = PMRect{3, 5, 7, 11};  // top, left, bottom, right
  struct Case {
    std::int64_t code, rollFit;
    bool mirror;
    double tx, ty;
  };
  // Draw rectangle (100, 200, 300, 400).
  const Case cases[] = {
      {kUpright, 2, true, 400 - (5 + 11), 200},
      {kQuarterClockwise, 2, true, 100, 200 + (3 + 7)},
      {kUpright, 3, true, 400, 200},
      {kUpright, 2, false, 100, 200},
  };
  for (const auto& c : cases) {
    auto record = recordOf(300, 400);
    record->initializeFromDocument(&document);
    record->setDrawRect(makeRect(100, 200, 300, 400));
    record->setAngleForUndo(c.code);
    record->setRollFit(c.rollFit);
    record->setLeftRightReversal(c.mirror);
    const Transform t = record->getAffineTransform();
    EXPECT_EQ(c.tx, t.tx);
    EXPECT_EQ(c.ty, t.ty);
  }
}

TEST(PageData, DrawingConcatenatesThePageTransformAndRestoresTheState) {
  auto record = recordOf(300, 400);
  record->setDrawRect(makeRect(100, 200, 300, 400));
  CountingDocument document;
  document.keep = "NO";
  record->initializeFromDocument(&document);
  platform::ui::DrawListRecorder recorder;
  record->drawPageWithView(&recorder, makeRect(0, 0, 50, 50), false);
  EXPECT_EQ(Transform{}, recorder.ctm());
  EXPECT_EQ((Transform{1, 0, 0, 1, 100, 200}),
            record->previewImage()->transformToZEPPVPageView());
  EXPECT_FALSE(record->previewImage()->isKeepImage());
  EXPECT_TRUE(record->previewImage()->variableResolution());
  document.keep = "YES";
  // The document is not attached again: the setting is read at every draw, and keeping the image
  // switches variable resolution off.
  record->drawPageWithView(&recorder, makeRect(0, 0, 50, 50), false);
  EXPECT_TRUE(record->previewImage()->isKeepImage());
  EXPECT_FALSE(record->previewImage()->variableResolution());
}

TEST(PageData, ACopyKeepsPlaceTurnMirrorsAndDocument) {
  auto record = recordOf(300, 400);
  CountingDocument document;
  record->initializeFromDocument(&document);
  record->setDrawRect(makeRect(1, 2, 300, 400));
  record->setAngleForUndo(kHalfTurn);
  record->setLeftRightReversal(true);
  auto copy = record->copy();
  EXPECT_EQ(record->drawRect(), copy->drawRect());
  EXPECT_EQ(kHalfTurn, copy->angle());
  EXPECT_TRUE(copy->leftRightReversal());
  EXPECT_EQ(&document, copy->document());
  // The copy has image data of its own but shares the document pointer.
  EXPECT_NE(record->previewImage(), copy->previewImage());
  EXPECT_EQ(record->paperRect(), copy->paperRect());
}

}  // namespace
}  // namespace proofsheet
