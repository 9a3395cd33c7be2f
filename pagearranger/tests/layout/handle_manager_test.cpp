// The selection handles: resizing by a corner in whole percent between 25
// and 400, followers keeping their proportion, the hit test's edges,
// pulling pages back onto the sheet, and the selection through undo.
#include <gtest/gtest.h>

#include "layout_test_support.h"
#include "pagearranger/layout/ZEPFLHandleManager.h"

namespace {

using namespace pagearranger;
using namespace pagearranger::test;

// Each drag is turned into a width and a height ratio against the 200 x 100 page, and one
// percentage serves both sides. The far cases show the limits: {110, 195} leaves 10 x 5, which is
// 5 %, and is held at 25 %; {1300, -1000} asks for 600 % by 1200 % and is held at 400 %. The top
// edge stays at 200 for the lower-right corner, so the origin drops as the page grows: 200 - 115 =
// 85.
TEST(HandleResize, CornerDragsScaleInWholePercentKeepingTheOppositeCorner) {
  struct Case {
    const char* name;
    int handle;
    Point to;
    Rect expected;
  };
  // A 200 x 100 page drawn at (100, 100, 200, 100).
  const Case cases[] = {
      // 30 right and 10 below the lower-right corner: 115 % (not 110 %).
      {"lower right, 115 %", kHandleLowerRight, {330, 90}, {{100, 85}, {230, 115}}},
      {"far inwards, 25 %", kHandleLowerRight, {110, 195}, {{100, 175}, {50, 25}}},
      {"far out, 400 %", kHandleLowerRight, {1300, -1000}, {{100, -200}, {800, 400}}},
      // Upper left: the lower-right corner (300, 100) stays.
      {"upper left, 150 %", kHandleUpperLeft, {0, 250}, {{0, 100}, {300, 150}}},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    ZEPFLHandleManager handles(&host);
    auto page = pageOfSize({200, 100}, &host);
    page->setDrawRect({{100, 100}, {200, 100}});
    handles.selectObject(page, 1);
    // The active handles are the selected ones of the given layout page. They must be set before
    // activeHandleArray().front() is read, as the array would otherwise have no handle for this
    // page to offer.
    handles.setActiveHandlesAtPage(1);
    handles.resizeHandle(*handles.activeHandleArray().front(), c.handle, c.to);
    EXPECT_EQ(handles.activeHandleArray().front()->handleRect(), c.expected) << c.name;
    // Resizing changes the handle's tentative rectangle only. The placed page keeps its own
    // rectangle until the handles are committed, so a drag in progress leaves the model alone.
    EXPECT_EQ(page->drawRect(), (Rect{{100, 100}, {200, 100}})) << c.name;
  }
}

// The dragged page goes from 100 % to 150 %, a factor of 1.5, and the follower's own scale is
// multiplied by that factor: 50 % becomes 75 %, so 200 x 100 is drawn at 150 x 75. Giving it the
// same percentage instead would make it 300 x 150 and lose the proportion between the two.
TEST(HandleResize, OtherActivePagesFollowInProportion) {
  RecordingHost host;
  ZEPFLHandleManager handles(&host);
  auto pages = pagesOfSizes({{100, 100}, {200, 100}}, &host);
  pages[0]->setDrawRect({{100, 500}, {100, 100}});  // 100 %
  pages[1]->setDrawRect({{300, 500}, {100, 50}});   // 50 %
  handles.selectObjectFromArray(pages, 1);
  handles.setActiveHandlesAtPage(1);
  handles.resizeHandle(*handles.activeHandleArray()[0], kHandleLowerRight, {250, 450});
  EXPECT_EQ(handles.activeHandleArray()[0]->handleRect().size, (Size{150, 150}));
  EXPECT_EQ(handles.activeHandleArray()[1]->handleRect().size, (Size{150, 75}));
}

// A square is centred on its corner and keeps its size on screen, so its width in layout points is
// 4 x 100 / view scale. Round the corner (300, 100) it spans 298 to 302 at 100 % and 299 to 301 at
// 200 %, which is why x = 301.5 misses at 200 % while 300.5 hits.
TEST(HandleHitTest, SquaresIncludeTheirLeftAndBottomEdgesOnly) {
  RecordingHost host;
  ZEPFLHandleManager handles(&host);
  auto page = pageOfSize({200, 100}, &host);
  page->setDrawRect({{100, 100}, {200, 100}});
  handles.selectObject(page, 1);
  struct Case {
    Point point;
    float viewScale;
    int code;
  };
  // At 100 % the squares are 4 points wide, at 200 % 2 points.
  const Case cases[] = {
      {{298, 98}, 100, kHandleLowerRight}, {{302, 100}, 100, kNoHandle},
      {{300, 102}, 100, kNoHandle},        {{99, 201}, 100, kHandleUpperLeft},
      {{98, 98}, 100, kHandleLowerLeft},   {{301.9, 199}, 100, kHandleUpperRight},
      {{301.5, 100}, 200, kNoHandle},      {{300.5, 100}, 200, kHandleLowerRight},
  };
  for (const auto& c : cases) {
    handles.setViewScale(c.viewScale);
    HandleRef hit;
    EXPECT_EQ(handles.getResizeHandleInfoAtPoint(c.point, 1, &hit), c.code)
        << c.point.x << ", " << c.point.y << " at " << c.viewScale;
    // The same point on layout page 2 must miss, because the page is selected on layout page 1 and
    // both sheets use the same coordinates.
    EXPECT_EQ(handles.getResizeHandleInfoAtPoint(c.point, 2, &hit), kNoHandle);
  }
}

// One screen point is 100 / view scale layout points, so the strip left on the sheet is 1 point at
// 100 % and 2 at 50 %. A page 200 wide dropped at x = -500 therefore comes back to -200 + 1 =
// -199, or to -198 at 50 %. An axis on which the page still meets the sheet keeps its value, as y
// = 300 does.
TEST(HandlePosition, APageOffTheSheetIsPulledBackOneScreenPoint) {
  RecordingHost host;
  ZEPFLHandleManager handles(&host);
  auto pages = pagesOfSizes({{200, 100}, {200, 100}, {200, 100}}, &host);
  handles.selectObjectFromArray(pages, 1);
  const Size sheet{1000, 910};
  struct Case {
    Rect tentative;
    float viewScale;
    Rect expected;
  };
  const Case cases[] = {
      {{{-500, 300}, {200, 100}}, 100, {{-199, 300}, {200, 100}}},
      {{{-500, 300}, {200, 100}}, 50, {{-198, 300}, {200, 100}}},
      {{{2000, 2000}, {200, 100}}, 100, {{999, 909}, {200, 100}}},
      {{{400, -300}, {200, 100}}, 100, {{400, -99}, {200, 100}}},
      // Still overlapping the sheet: left where it was dropped.
      {{{-199.5, 300}, {200, 100}}, 100, {{-199.5, 300}, {200, 100}}},
  };
  for (const auto& c : cases) {
    handles.setViewScale(c.viewScale);
    for (const auto& handle : handles.selectHandleArray()) handle->setHandleRect(c.tentative);
    // The check answers true when no correction is due, so it has to agree with whether the case
    // expects the rectangle to change. It runs before adjustHandlePosition, which would otherwise
    // already have moved the handles.
    EXPECT_EQ(ZEPFLHandleManager::checkHandlePosition(handles.selectHandleArray(), sheet),
              c.tentative == c.expected);
    handles.adjustHandlePosition(sheet);
    EXPECT_EQ(handles.selectHandleArray().front()->handleRect(), c.expected)
        << c.tentative.origin.x << ", " << c.tentative.origin.y << " at " << c.viewScale;
  }
}

// Only layout page 1 is active, so releasing the page selected on layout page 2 is ignored and the
// selection still spans two pages. Releasing the active one works and leaves a selection on a
// single page.
TEST(HandleSelection, ReleasingAPageThatIsNotActiveChangesNothing) {
  RecordingHost host;
  ZEPFLHandleManager handles(&host);
  auto pages = pagesOfSizes({{10, 10}, {10, 10}}, &host);
  handles.selectObject(pages[0], 1);
  handles.selectObject(pages[1], 2);
  handles.setActiveHandlesAtPage(1);
  handles.releaseSelectObject(pages[1]);
  EXPECT_EQ(handles.selectObjectArray().size(), 2u);
  EXPECT_FALSE(handles.isSelectedObjectOnSinglePage());
  handles.releaseSelectObject(pages[0]);
  EXPECT_EQ(handles.selectObjectArray(), (PageList{pages[1]}));
  EXPECT_TRUE(handles.isSelectedObjectOnSinglePage());
}

TEST(HandleSelection, UndoOfADeletionSelectsThePagesAgainAndRedoLeavesNone) {
  RecordingHost host;
  auto layout = testLayout(&host);
  ZEPFLHandleManager handles(&host);
  auto pages = pagesOfSizes({{100, 50}, {100, 50}, {100, 50}}, &host);
  layout->pastePagesFromArray(pages);
  handles.selectObject(pages[0], 1);
  handles.selectObject(pages[2], 1);
  // The order matters: the handles are saved and the pages deleted while the selection still lists
  // them, and the release that empties it comes last. As one group, the three calls are taken back
  // by a single undo.
  host.act([&] {
    handles.saveDeleteHandles();
    layout->deletePagesFromArray(handles.selectObjectArray());
    handles.releaseAllObjects();
  });
  EXPECT_EQ(layout->getPageArrayAtIndex(0)->size(), 1u);
  host.undo.undo();
  EXPECT_EQ(layout->getPageArrayAtIndex(0)->size(), 3u);
  // The very same page objects are selected again, in their former order, not copies of them.
  EXPECT_EQ(handles.selectObjectArray(), (PageList{pages[0], pages[2]}));
  host.undo.redo();
  EXPECT_EQ(layout->getPageArrayAtIndex(0)->size(), 1u);
  EXPECT_TRUE(handles.selectObjectArray().empty());
}

TEST(HandleSelection, CommittingAMoveIsOneUndoStepWithTheSelection) {
  RecordingHost host;
  auto layout = testLayout(&host);
  ZEPFLHandleManager handles(&host);
  auto pages = pagesOfSizes({{100, 50}}, &host);
  layout->pastePagesFromArray(pages);
  handles.selectObject(pages[0], 1);
  handles.setActiveHandlesAtPage(1);
  host.act([&] {
    // The first argument is the target layout page and the other two are the offset, so (10, 850)
    // becomes (15, 843) once updateAllObjects writes the tentative rectangle to the page.
    handles.moveHandle(2, 5, -7);
    handles.updateAllObjects();
  });
  EXPECT_EQ(pages[0]->drawOrigin(), (Point{15, 843}));
  EXPECT_EQ(handles.selectHandleArray().front()->defaultPageNo(), 2);
  // Released outside act(), so this adds no undo step. The undo below then meets the committed
  // move, and has to bring back the selection as well as the origin.
  handles.releaseAllObjects();
  host.undo.undo();
  EXPECT_EQ(pages[0]->drawOrigin(), (Point{10, 850}));
  ASSERT_EQ(handles.selectHandleArray().size(), 1u);
  EXPECT_EQ(handles.selectHandleArray().front()->currentPageNo(), 1);
}

}  // namespace

namespace {

using namespace pagearranger;
using namespace pagearranger::test;

TEST(HandleDrawing, OutlinesAndCornerSquaresOfTheSelectionOnOnePage) {
  RecordingHost host;
  ZEPFLHandleManager handles(&host);
  auto pages = pagesOfSizes({{200, 100}, {100, 50}, {100, 50}, {100, 50}}, &host);
  pages[0]->setDrawRect({{100, 100}, {200, 100}});
  pages[1]->setDrawRect({{400, 100}, {100, 50}});
  pages[2]->setDrawRect({{100, 400}, {100, 50}});
  pages[3]->setDrawRect({{2000, 2000}, {100, 50}});  // outside the dirty rectangle
  handles.selectObject(pages[0], 1);
  handles.selectObject(pages[1], 1);
  handles.selectObject(pages[2], 2);
  handles.selectObject(pages[3], 1);
  handles.setViewScale(200);
  handles.setActiveHandlesAtPage(1);
  handles.moveHandle(1, 10, 20);  // the active pages' tentative rectangles
  platform::ui::DrawListRecorder recorder;
  handles.drawHandle(recorder, 1, {{0, 0}, {1000, 1000}});
  const auto& list = recorder.drawList();
  // However many pages are selected, all outlines share one stroke and all squares one fill.
  // std::get throws if a command holds another primitive, so the outlines must also come first.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FALSE(list[0].antialias);
  const auto& outlines = std::get<platform::ui::StrokePath>(list[0].primitive);
  const auto& squares = std::get<platform::ui::FillPath>(list[1].primitive);
  const platform::ui::RGBAColour blue{79.0 / 255, 128.0 / 255, 1.0, 1};
  EXPECT_EQ(outlines.colour, blue);
  EXPECT_EQ(outlines.width, 0);
  // Two rectangles: the tentative ones of the two active pages of page 1.
  platform::ui::BezierPath expected = platform::ui::BezierPath::rect({{110, 120}, {200, 100}});
  expected.append(platform::ui::BezierPath::rect({{410, 120}, {100, 50}}));
  EXPECT_EQ(outlines.path.elements(), expected.elements());
  // Four squares each, 2 points wide at 200 %, the first round (110, 220).
  EXPECT_EQ(squares.path.elements().size(), 8 * platform::ui::BezierPath::rect({}).elements().size());
  // The tentative rectangle's top is 120 + 100 = 220, and half of a 2 point square is 1, which
  // puts the first square's lower-left point at (109, 219).
  EXPECT_EQ(squares.path.elements().front().points[0], (Point{109, 219}));

  platform::ui::DrawListRecorder none;
  // Nothing is selected on layout page 3, so no command is recorded at all, not even one with an
  // empty path.
  handles.drawHandle(none, 3, {{0, 0}, {1000, 1000}});
  EXPECT_TRUE(none.drawList().empty());
}

}  // namespace
