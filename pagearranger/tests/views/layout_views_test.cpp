// The layout window's views, headless: where the sheets go, which page
// views a reload keeps and which the rulers measure, the fit of the zoom,
// and the editing sheets' margins, context menus and cursor rectangles.
// Every expected number is worked out by hand in the comments.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "views_test_support.h"
#include "pagearranger/views/ZEPFLBaseView.h"
#include "pagearranger/views/ZEPFLFreeLayoutPageView.h"
#include "pagekit/layout_scroll_view.h"
#include "platform/ui/event.h"

namespace pagearranger {
namespace {

using platform::ui::makeRect;
using platform::ui::View;
using test::EditingSheetTest;
using test::LayoutWindow;
using test::RecordingHost;

// A model of `pages` empty layout pages of a sheet of `sheet` points.
std::unique_ptr<ZEPFLLayoutData> emptyLayout(RecordingHost& host, Size sheet, int pages,
                                             std::int64_t orientation = 0) {
  auto layout = std::make_unique<ZEPFLLayoutData>(sheet);
  layout->initializeFromDocument(&host);
  layout->setLayoutOrientation(orientation);
  for (int i = 0; i < pages; ++i) layout->addLayoutPage();
  return layout;
}

TEST(LayoutSheets, SheetsFollowOneAnotherThirtyPointsApart) {
  // Three layout pages of a 1000 x 2000 sheet: downwards in portrait,
  // turned to 2000 x 1000 and to the right in landscape; each 30 beyond
  // the last (2000 + 30 = 2030, twice that 4060).
  const struct {
    const char* name;
    std::int64_t orientation;
    std::vector<Rect> frames;
  } cases[] = {
      {"portrait", 0, {makeRect(0, 0, 1000, 2000), makeRect(0, 2030, 1000, 2000),
                       makeRect(0, 4060, 1000, 2000)}},
      {"landscape", 1, {makeRect(0, 0, 2000, 1000), makeRect(2030, 0, 2000, 1000),
                        makeRect(4060, 0, 2000, 1000)}},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    auto layout = emptyLayout(host, Size{1000, 2000}, 3, c.orientation);
    LayoutWindow window(layout.get(), Size{800, 600});
    const auto sheets = window.container->pageViews();
    ASSERT_EQ(sheets.size(), c.frames.size()) << c.name;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      EXPECT_EQ(sheets[i]->frame(), c.frames[i]) << c.name << " sheet " << i;
      EXPECT_EQ(sheets[i]->page(), static_cast<std::int64_t>(i) + 1) << c.name;
      EXPECT_EQ(sheets[i]->pageData(), window.container->pageData()) << c.name;
      EXPECT_FALSE(sheets[i]->isFlipped());
    }
    EXPECT_TRUE(window.container->isFlipped());
  }
}

TEST(LayoutSheets, FewerLayoutPagesRemoveSheetsFromTheEndAndMoveTheRulers) {
  // Four sheets become two: a ruler client among the removed ones gives
  // way to the new last sheet; a kept one stays; no pages, no client.
  const struct {
    std::size_t client;
    std::optional<std::size_t> expected;
    int remaining;
  } cases[] = {{3, 1, 2}, {2, 1, 2}, {0, 0, 2}, {1, std::nullopt, 0}};
  for (const auto& c : cases) {
    RecordingHost host;
    auto layout = emptyLayout(host, Size{100, 200}, 4);
    LayoutWindow window(layout.get(), Size{800, 600}, /*rulers=*/true);
    auto sheets = window.container->pageViews();
    ASSERT_EQ(sheets.size(), 4u);
    // Built afresh, the rulers measure the last sheet.
    EXPECT_EQ(window.container->rulerClient(), sheets[3]);
    window.container->setRulerClient(sheets[c.client]);
    const View* expected = c.expected ? sheets[*c.expected] : nullptr;
    while (static_cast<int>(layout->layoutPagesCount()) > c.remaining) layout->deleteLastLayoutPage();
    window.container->reloadData();
    sheets = window.container->pageViews();
    ASSERT_EQ(sheets.size(), static_cast<std::size_t>(c.remaining));
    for (std::size_t i = 0; i < sheets.size(); ++i) EXPECT_EQ(sheets[i]->page(), static_cast<std::int64_t>(i) + 1);
    EXPECT_EQ(window.container->rulerClient(), expected) << "client " << c.client;
    EXPECT_EQ(window.scrollView->horizontalRulerView()->clientView(), expected);
  }
}

TEST(LayoutZoom, TheFitModesFitTheZoomBaseIntoTheClipView) {
  // Clip view 800 x 600, centred across (2 x 30), at the top along
  // (30 + 30): room 740 x 540. The sheet 1000 x 2000 is the zoom base
  // (the whole sheet, base mode 0); in landscape it turns to 2000 x 1000.
  const struct {
    const char* name;
    std::int64_t orientation;
    std::int64_t mode;
    double expected;
  } cases[] = {
      {"whole, portrait", 0, 2, 27},     // min(740 / 1000, 540 / 2000)
      {"width, portrait", 0, 1, 74},     // 740 / 1000
      {"whole, landscape", 1, 2, 37},    // min(540 / 1000, 740 / 2000)
      {"height, landscape", 1, 1, 54},   // 540 / 1000
  };
  for (const auto& c : cases) {
    RecordingHost host;
    auto layout = emptyLayout(host, Size{1000, 2000}, 1, c.orientation);
    layout->setZoomBaseSizeMode(0);
    LayoutWindow window(layout.get(), Size{800, 600});
    window.container->setZoomModeFlag(c.mode);
    window.container->zoomUpdate();
    EXPECT_NEAR(window.container->zoomRatio(), c.expected, 1e-9) << c.name;
  }
}

TEST(LayoutZoom, WithoutAPageSourceTheZoomBaseIsA4Portrait) {
  LayoutWindow window(nullptr, Size{800, 600});
  EXPECT_EQ(window.container->zoomBaseSize(), pagekit::kBaseViewDefaultPaperSize);
  EXPECT_TRUE(window.container->pageViews().empty());
  // The bounds keep 30 screen points above the (empty) pages at the top.
  window.container->setZoomRatio(50);
  window.container->zoomUpdate();
  EXPECT_NEAR(window.container->bounds().origin.y, -60, 1e-9);
}

// --- the editing sheets --------------------------------------------------------------------

TEST_F(EditingSheetTest, SheetsTakeTheDocumentsPartsAndAMarginOfPointTwelve) {
  EXPECT_EQ(sheet->layoutData(), layout);
  EXPECT_EQ(sheet->handleManager(), &document_->handleManager());
  EXPECT_EQ(sheet->gridManager(), &document_->gridManager());
  // Set when the sheets were built: 3 mm is 0.1181 inch, rounded to 0.12 and taken as points.
  EXPECT_EQ(sheet->margins().top, 0.12f);
  EXPECT_EQ(sheet->margins().left, 0.12f);
  const double m = 0.12f;
  EXPECT_EQ(sheet->getClipRect(), makeRect(m, m, 1000 - 2 * m, 2000 - 2 * m));
}

TEST_F(EditingSheetTest, ASheetDrawsGridAndPagesInsideItsMarginAndHandlesOutside) {
  handles().selectObject(pages[0], 1);
  platform::ui::DrawListRecorder recorder;
  sheet->drawRect(recorder, sheet->bounds());
  const auto& list = recorder.drawList();
  ASSERT_GE(list.size(), 3u);
  // White first, unclipped; then what lies inside the margin: the grid's
  // lines and A's and B's frames, clipped to the inset bounds; then A's
  // handles, unclipped again.
  EXPECT_TRUE(std::holds_alternative<platform::ui::FillRect>(list.front().primitive));
  EXPECT_EQ(list.front().clip, nullptr);
  const double m = 0.12f;
  std::size_t clipped = 0, strokesInside = 0;
  std::size_t lastClipped = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].clip == nullptr) continue;
    ++clipped;
    lastClipped = i;
    ASSERT_EQ(list[i].clip->size(), 1u);
    EXPECT_EQ(list[i].clip->front().rect, makeRect(m, m, 1000 - 2 * m, 2000 - 2 * m));
    if (std::holds_alternative<platform::ui::StrokePath>(list[i].primitive)) ++strokesInside;
  }
  EXPECT_GE(strokesInside, 3u);  // grid lines and two frames at least
  ASSERT_LT(lastClipped + 1, list.size());
  for (std::size_t i = lastClipped + 1; i < list.size(); ++i) EXPECT_EQ(list[i].clip, nullptr);
  EXPECT_GT(clipped, 0u);
}

TEST_F(EditingSheetTest, TheEditingViewDrawsAllPagesUnderAVeilBelowTheSheets) {
  platform::ui::DrawListRecorder recorder;
  const Rect visible = view().visibleRect();
  view().drawRect(recorder, visible);
  const auto& list = recorder.drawList();
  ASSERT_GE(list.size(), 2u);
  const auto* grey = std::get_if<platform::ui::FillRect>(&list.front().primitive);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->colour, kLayoutBackgroundGrey);
  const auto* veil = std::get_if<platform::ui::FillRect>(&list.back().primitive);
  ASSERT_NE(veil, nullptr);
  EXPECT_EQ(veil->rect, visible);
  EXPECT_EQ(veil->colour, kOutsideSheetVeil);
  // A's solid frame (frames on, style 0) first, under sheet 1's flip: its
  // upright corner (0, 0) at (100, 2000 - 1800), (200, 100) at (300, 100).
  const platform::ui::DrawCommand* frame = nullptr;
  for (const auto& command : list)
    if (frame == nullptr && std::holds_alternative<platform::ui::StrokePath>(command.primitive))
      frame = &command;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->ctm.apply(Point{0, 0}), (Point{100, 200}));
  EXPECT_EQ(frame->ctm.apply(Point{200, 100}), (Point{300, 100}));
}

TEST_F(EditingSheetTest, ARightClickShowsTheObjectOrThePageMenu) {
  namespace ModifierFlag = platform::ui::ModifierFlag;
  // B selected on the second sheet stands for "anything selected anywhere".
  const struct {
    const char* name;
    Point at;
    std::uint32_t modifiers;
    std::vector<int> selectedBefore;  // of A, B (on sheet 1)
    const char* menu;
    std::vector<int> selectedAfter;
  } cases[] = {
      {"shift, something selected", {10, 10}, ModifierFlag::Shift, {1}, "object", {1}},
      {"command, nothing selected", {150, 1850}, ModifierFlag::Command, {}, "page", {}},
      {"on A, B selected", {150, 1850}, 0, {1}, "object", {0}},
      {"on A, A and B selected", {150, 1850}, 0, {0, 1}, "object", {0, 1}},
      {"on nothing", {500, 500}, 0, {0}, "page", {}},
      // The left and bottom edges belong to the page, the right and top not.
      {"on A's left edge", {100, 1800}, 0, {}, "object", {0}},
      {"on A's right edge", {300, 1850}, 0, {}, "page", {}},
  };
  for (const auto& c : cases) {
    handles().releaseAllObjects();
    for (int i : c.selectedBefore) handles().selectObject(pages[i], 1);
    const auto menu = rightClick(c.at, c.modifiers);
    ASSERT_NE(menu, nullptr) << c.name;
    EXPECT_EQ(menu->title(), c.menu) << c.name;
    ASSERT_EQ(handles().selectObjectArray().size(), c.selectedAfter.size()) << c.name;
    for (int i : c.selectedAfter)
      EXPECT_TRUE(handles().isSelectedObject(pages[i].get())) << c.name << " page " << i;
  }
}

TEST_F(EditingSheetTest, NoContextMenuWhileDragging) {
  // The button goes down on A, selecting it for a move.
  platform::ui::sendMouse(*sheet, platform::ui::EventType::LeftMouseDown, Point{150, 1850});
  ASSERT_EQ(window.container->handleOperationState(), kMovingSelection);
  EXPECT_EQ(rightClick(Point{10, 10}, 0), nullptr);
  EXPECT_TRUE(handles().isSelectedObject(pages[0].get()));
}

TEST_F(EditingSheetTest, SelectedPagesShowTheHandAndTheirCornersTheResizeCursors) {
  // The whole sheet is visible. Squares of 400 / zoom: 4 at 100 %, 8 at
  // 50 %, centred on the corners; B's lower-left square, centred on the
  // sheet's corner, keeps only its visible quarter.
  const struct {
    double zoom;
    std::vector<std::pair<Rect, const platform::ui::Cursor*>> expected;
  } cases[] = {
      {100,
       {{makeRect(100, 1800, 200, 100), parts.openHand.get()},
        {makeRect(98, 1898, 4, 4), parts.resizeCursorA.get()},
        {makeRect(298, 1798, 4, 4), parts.resizeCursorA.get()},
        {makeRect(98, 1798, 4, 4), parts.resizeCursorB.get()},
        {makeRect(298, 1898, 4, 4), parts.resizeCursorB.get()},
        {makeRect(0, 0, 100, 50), parts.openHand.get()},
        {makeRect(0, 48, 2, 4), parts.resizeCursorA.get()},
        {makeRect(98, 0, 4, 2), parts.resizeCursorA.get()},
        {makeRect(0, 0, 2, 2), parts.resizeCursorB.get()},
        {makeRect(98, 48, 4, 4), parts.resizeCursorB.get()}}},
      {50,
       {{makeRect(100, 1800, 200, 100), parts.openHand.get()},
        {makeRect(96, 1896, 8, 8), parts.resizeCursorA.get()},
        {makeRect(296, 1796, 8, 8), parts.resizeCursorA.get()},
        {makeRect(96, 1796, 8, 8), parts.resizeCursorB.get()},
        {makeRect(296, 1896, 8, 8), parts.resizeCursorB.get()},
        {makeRect(0, 0, 100, 50), parts.openHand.get()},
        {makeRect(0, 46, 4, 8), parts.resizeCursorA.get()},
        {makeRect(96, 0, 8, 4), parts.resizeCursorA.get()},
        {makeRect(0, 0, 4, 4), parts.resizeCursorB.get()},
        {makeRect(96, 46, 8, 8), parts.resizeCursorB.get()}}},
  };
  for (const auto& c : cases) {
    window.container->setZoomRatio(c.zoom);
    window.container->zoomUpdate();
    ASSERT_NEAR(window.container->zoomRatio(), c.zoom, 1e-9);
    ASSERT_EQ(sheet->visibleRect(), makeRect(0, 0, 1000, 2000)) << c.zoom;
    handles().releaseAllObjects();
    handles().selectObjectFromArray(pages, 1);
    sheet->discardCursorRects();
    sheet->resetCursorRects();
    const auto& rects = sheet->cursorRects();
    ASSERT_EQ(rects.size(), c.expected.size()) << c.zoom;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      EXPECT_EQ(rects[i].rect, c.expected[i].first) << c.zoom << " rect " << i;
      EXPECT_EQ(rects[i].cursor.get(), c.expected[i].second) << c.zoom << " rect " << i;
    }
  }
  // Pages on another sheet give this one no rectangles.
  handles().releaseAllObjects();
  sheet->discardCursorRects();
  sheet->resetCursorRects();
  EXPECT_TRUE(sheet->cursorRects().empty());
}

}  // namespace
}  // namespace pagearranger
