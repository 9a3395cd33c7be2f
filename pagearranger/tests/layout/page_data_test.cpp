// Placed pages: the transform into the layout page, copies, turns with
// undo and the page size by rotation code.
#include <gtest/gtest.h>

#include "layout_test_support.h"

namespace {

using namespace pagearranger;
using namespace pagearranger::test;

// A point maps as x' = a x + c y + tx and y' = b x + d y + ty. The translation brings the turned
// page back into the rectangle, which spans 100 to 400 across and 200 to 600 up. For code 3, a
// half turn, both axes are negated, so the origin goes to the far corner (400, 600). Codes 1 and 2
// are the two quarter turns, so the codes do not count quarter turns in order.
TEST(PlacedPageTransform, PutsTheUprightPageIntoItsDrawRectangle) {
  RecordingHost host;
  // The upright page is 400 x 300 for codes 1 and 2, 300 x 400 otherwise.
  struct Case {
    std::int64_t code;
    bool topBottom, leftRight;
    platform::ui::AffineTransform expected;  // (a, b, c, d, tx, ty)
  };
  const Case cases[] = {
      {0, false, false, {1, 0, 0, 1, 100, 200}},
      {1, false, false, {0, -1, 1, 0, 100, 600}},
      {2, false, false, {0, 1, -1, 0, 400, 200}},
      {3, false, false, {-1, 0, 0, -1, 400, 600}},
      // Mirroring flips the upright page's axis before the turn.
      {0, true, false, {1, 0, 0, -1, 100, 600}},
      {0, false, true, {-1, 0, 0, 1, 400, 200}},
      {0, true, true, {-1, 0, 0, -1, 400, 600}},
      {1, true, false, {0, -1, -1, 0, 400, 600}},
  };
  for (const auto& c : cases) {
    auto page = pageOfSize({300, 400}, &host);
    page->setAngleForUndo(c.code);
    page->setTopBottomReversal(c.topBottom);
    page->setLeftRightReversal(c.leftRight);
    // The draw rectangle is set last, so the expected values rest on exactly this rectangle,
    // whatever the calls before it do.
    page->setDrawRect({{100, 200}, {300, 400}});
    const auto t = page->getAffineTransform();
    // The comparison is exact, so the factors have to be true 0 and 1. A cosine computed for 90
    // degrees comes out near 6e-17 and would fail.
    EXPECT_EQ(t.a, c.expected.a) << "code " << c.code << " tb " << c.topBottom << " lr " << c.leftRight;
    EXPECT_EQ(t.b, c.expected.b) << "code " << c.code;
    EXPECT_EQ(t.c, c.expected.c) << "code " << c.code;
    EXPECT_EQ(t.d, c.expected.d) << "code " << c.code;
    EXPECT_EQ(t.tx, c.expected.tx) << "code " << c.code << " tb " << c.topBottom;
    EXPECT_EQ(t.ty, c.expected.ty) << "code " << c.code << " tb " << c.topBottom;
  }
}

// With (0, -1, 1, 0, 100, 600) the lower-left corner goes to the rectangle's upper left. The
// corner (400, 300) gives x = 300 + 100 = 400 and y = -400 + 600 = 200, the lower right.
TEST(PlacedPageTransform, QuarterTurnClockwiseMapsOriginAndTopRightCorner) {
  RecordingHost host;
  auto page = pageOfSize({300, 400}, &host);
  page->setAngleForUndo(1);
  page->setDrawRect({{100, 200}, {300, 400}});
  const auto t = page->getAffineTransform();
  EXPECT_EQ(t.apply({0, 0}), (Point{100, 600}));
  EXPECT_EQ(t.apply({400, 300}), (Point{400, 200}));
}

TEST(PlacedPage, CopyHasAnIndependentDrawRectangle) {
  RecordingHost host;
  auto page = pageOfSize({200, 100}, &host);
  page->setDrawRect({{10, 20}, {200, 100}});
  page->setAngleForUndo(3);
  page->setLeftRightReversal(true);
  auto copy = page->copy();
  EXPECT_NE(copy.get(), page.get());
  EXPECT_EQ(copy->drawRect(), page->drawRect());
  EXPECT_EQ(copy->angle(), 3);
  EXPECT_TRUE(copy->leftRightReversal());
  EXPECT_EQ(copy->document(), &host);
  // A copy gets a preview image of its own, but both images refer to the same PDF document, so
  // copying a page does not load the PDF again.
  EXPECT_NE(copy->previewImage(), page->previewImage());
  EXPECT_EQ(copy->previewImage()->pdfRep(), page->previewImage()->pdfRep());
  copy->setDrawOrigin({500, 600});
  EXPECT_EQ(page->drawOrigin(), (Point{10, 20}));
}

TEST(PlacedPage, UndoOfATurnRestoresCodeAndSize) {
  RecordingHost host;
  auto page = pageOfSize({300, 400}, &host);
  page->setDrawRect({{100, 200}, {300, 400}});
  // Clears whatever the set-up may have registered, so the turn is the only step the undo can take
  // back.
  host.undo.removeAllActions();
  host.act([&] { page->setAngle(1); });
  // Turned about its centre (250, 400).
  EXPECT_EQ(page->drawRect(), (Rect{{50, 250}, {400, 300}}));
  EXPECT_EQ(page->angle(), 1);
  // One undo must restore code and rectangle together; with only one of them restored, the page
  // would be drawn turned within a rectangle of the wrong shape.
  host.undo.undo();
  EXPECT_EQ(page->angle(), 0);
  EXPECT_EQ(page->drawRect(), (Rect{{100, 200}, {300, 400}}));
  host.undo.redo();
  EXPECT_EQ(page->angle(), 1);
  EXPECT_EQ(page->drawRect(), (Rect{{50, 250}, {400, 300}}));
}

// The codes are set one after another on the same page, and the size stays 100 x 200 from 1 to 3.
// It is worked out from the PDF page each time, not by swapping the previous result. Code 3 swaps
// the sides here too, although its transform is a half turn.
TEST(PlacedPage, PageSizeIsTurnedForEveryCodeButZero) {
  RecordingHost host;
  auto page = pageOfSize({200, 100}, &host);
  const std::pair<std::int64_t, Size> cases[] = {
      {0, {200, 100}}, {1, {100, 200}}, {2, {100, 200}}, {3, {100, 200}}};
  for (const auto& [code, size] : cases) {
    page->setAngleForUndo(code);
    EXPECT_EQ(page->pageSize(), size) << "code " << code;
  }
  // A page without a PDF must answer with an empty size rather than reach through the null
  // pointer.
  EXPECT_EQ(ZEPFLPageData::initWithPDFRep(nullptr, 0)->pageSize(), (Size{0, 0}));
}

}  // namespace

namespace {

using namespace pagearranger;
using namespace pagearranger::test;

// For type 2 the dash is divided by the view's scale, {18, 6} at 1 and {9, 3} at 2, so it looks
// equally long on screen at both zooms.
TEST(PlacedPageDrawing, FramesFollowTheDocumentsFrameType) {
  struct Case {
    std::int64_t frameType;
    double scale;  // of the view's transform
    bool framed;
    std::vector<double> dash;
  };
  const Case cases[] = {
      {-1, 1, false, {}},      {0, 1, true, {}},          {1, 1, true, {3, 3}},
      {2, 1, true, {18, 6}},   {2, 2, true, {9, 3}},      {3, 1, true, {}},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    host.frame = c.frameType;
    auto page = pageOfSize({300, 400}, &host);
    page->setDrawRect({{100, 200}, {300, 400}});
    platform::ui::DrawListRecorder recorder;
    recorder.concatCTM(platform::ui::AffineTransform::scale(c.scale, c.scale));
    page->drawPageWithView(recorder, nullptr, {{0, 0}, {1000, 1000}});
    // This host gives no colour settings, so no picture is drawn and the frame is the only command
    // to expect.
    ASSERT_EQ(recorder.drawList().size(), c.framed ? 1u : 0u) << c.frameType;
    // Without a frame the list is empty, and front() below would be undefined.
    if (!c.framed) continue;
    const auto& command = recorder.drawList().front();
    const auto& stroke = std::get<platform::ui::StrokePath>(command.primitive);
    EXPECT_EQ(stroke.dash, c.dash) << c.frameType << " at " << c.scale;
    EXPECT_EQ(stroke.width, 0.25);
    EXPECT_FALSE(command.antialias);
    // Drawn round the upright page, translated onto the draw rectangle.
    EXPECT_EQ(stroke.path.controlPointBounds(), (Rect{{0, 0}, {300, 400}}));
    // The view's scale applies to the page's offset as well: at scale 2 the origin (100, 200) ends
    // up at (200, 400).
    EXPECT_EQ(command.ctm.tx, 100 * c.scale);
    EXPECT_EQ(command.ctm.ty, 200 * c.scale);
  }
}

// With a document answering the colour settings, the page's picture comes
// from its preview image data: at the fixed resolution (72 pixels an inch,
// the document keeping images) a 300 x 400 point page is rendered whole at
// 300 x 400 pixels and drawn onto its upright rectangle, under the frame.
TEST(PlacedPageDrawing, ThePreviewIsDrawnUnderTheFrame) {
  struct PreviewHost : RecordingHost {
    // Returns a new object on each call, which the caller then owns.
    std::unique_ptr<ZEPFLProofImage> imageProperty() const override {
      auto settings = std::make_unique<ZEPFLProofImage>();
      settings->colorMode = 1;
      settings->matchingMode = 3;
      return settings;
    }
  } host;
  host.frame = 0;
  auto page = pageOfSize({300, 400}, &host);
  page->setDrawRect({{100, 200}, {300, 400}});
  platform::ui::DrawListRecorder recorder;
  page->drawPageWithView(recorder, nullptr, {{0, 0}, {1000, 1000}});
  // The list is in drawing order: the picture comes first and the frame second, so the frame stays
  // visible on top.
  ASSERT_EQ(recorder.drawList().size(), 2u);
  const auto* image = std::get_if<platform::ui::DrawImage>(&recorder.drawList()[0].primitive);
  ASSERT_NE(image, nullptr);
  // The destination is in the page's own coordinates, starting at (0, 0). The shift to (100, 200)
  // is carried by the command's transform, checked below.
  EXPECT_EQ(image->destination, (Rect{{0, 0}, {300, 400}}));
  EXPECT_EQ(image->pixels.width(), 300);
  EXPECT_EQ(image->pixels.height(), 400);
  EXPECT_EQ(recorder.drawList()[0].ctm.tx, 100);
  EXPECT_EQ(recorder.drawList()[0].ctm.ty, 200);
  EXPECT_NE(std::get_if<platform::ui::StrokePath>(&recorder.drawList()[1].primitive), nullptr);
}

// Frame type 0 would stroke a frame for a visible page, so the empty list shows that the page was
// skipped altogether.
TEST(PlacedPageDrawing, APageOutsideTheDirtyRectangleDrawsNothing) {
  RecordingHost host;
  host.frame = 0;
  auto page = pageOfSize({300, 400}, &host);
  page->setDrawRect({{2000, 2000}, {300, 400}});
  platform::ui::DrawListRecorder recorder;
  page->drawPageWithView(recorder, nullptr, {{0, 0}, {1000, 1000}});
  EXPECT_TRUE(recorder.drawList().empty());
  // The print patterns are separate from the dashes drawn in the view, which are {3, 3} and {18,
  // 6} for frame types 1 and 2. For 0 there is no value at all, which differs from an empty
  // pattern, so a caller has to test for it.
  EXPECT_EQ(ZEPFLPageData::setLineDashForPrint(1), (std::vector<double>{1, 1}));
  EXPECT_EQ(ZEPFLPageData::setLineDashForPrint(2), (std::vector<double>{3, 3}));
  EXPECT_FALSE(ZEPFLPageData::setLineDashForPrint(0).has_value());
}

}  // namespace
