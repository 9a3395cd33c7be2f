// The editing view's mouse and keys, headless: clicks with and without
// Command and Shift, moves and resizes with their snapping and their limits
// at the sheet's edge, a move onto the next sheet, jobs held back while the
// button is down, arrow keys and Delete. Events go to the sheets, which
// pass them on to the editing view, as in a window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "views_test_support.h"

namespace pagearranger {
namespace {

namespace ModifierFlag = platform::ui::ModifierFlag;
namespace EventType = platform::ui::EventType;
using platform::ui::makeRect;

// Hears what the editing view passes on.
class KeyRecorder : public platform::ui::Responder {
 public:
  void keyDown(const platform::ui::Event&) override { ++keys; }
  int keys = 0;
};

// The fixture's A (100, 1800, 200, 100) and B (0, 0, 100, 50) on sheet 1,
// plus C wholly and D partly inside the box (100, 1800)-(700, 1900), E at
// its right end, and Z on sheet 2 at (600, 200, 100, 100). The grid is
// hidden unless a test shows it, so that only the tested snapping acts.
class EditingViewTest : public test::EditingSheetTest {
 protected:
  void SetUp() override {
    EditingSheetTest::SetUp();
    const PageList more = test::pagesOfSizes({{100, 100}, {100, 100}, {100, 50}, {100, 100}},
                                             document_.get());
    C = more[0], D = more[1], E = more[2], Z = more[3];
    C->setDrawRect(makeRect(350, 1800, 100, 100));
    D->setDrawRect(makeRect(650, 1850, 100, 100));
    E->setDrawRect(makeRect(600, 1850, 100, 50));
    Z->setDrawRect(makeRect(600, 200, 100, 100));
    for (const PageRef& page : {C, D, E}) layout->addObject(page, 0);
    layout->addObject(Z, 1);
    document_->gridManager().setVisible(false);
    view().setNextResponder(&recorder);
    document_->undoManager().removeAllActions();
  }

  ZEPFLPageView& sheet(std::int64_t pageNo) { return *view().pageViewFromPageNo(pageNo); }
  void click(std::int64_t pageNo, Point at, std::uint32_t modifiers = 0) {
    platform::ui::sendMouse(sheet(pageNo), EventType::LeftMouseDown, at, modifiers);
    platform::ui::sendMouse(sheet(pageNo), EventType::LeftMouseUp, at, modifiers);
  }
  // A drag from a point of sheet `from` to a point of sheet `to`.
  void drag(std::int64_t from, Point down, std::int64_t to, Point up) {
    platform::ui::mouseDrag(sheet(from), down, {sheet(from).convertPoint(up, &sheet(to))});
  }
  void key(char32_t character, unsigned short code) {
    view().keyDown(platform::ui::keyEvent(EventType::KeyDown, character, code));
    view().keyUp(platform::ui::keyEvent(EventType::KeyUp, character, code));
  }
  std::string selected() {
    std::string names;
    const std::vector<std::pair<char, PageRef>> named{{'A', pages[0]}, {'B', pages[1]}, {'C', C},
                                                      {'D', D}, {'E', E}, {'Z', Z}};
    for (const auto& [name, page] : named)
      if (handles().isSelectedObject(page.get())) names += name;
    return names;
  }
  void select(const PageList& onSheet1, const PageList& onSheet2 = {}) {
    handles().releaseAllObjects();
    handles().selectObjectFromArray(onSheet1, 1);
    if (!onSheet2.empty()) handles().selectObjectFromArray(onSheet2, 2);
  }

  PageRef C, D, E, Z;
  KeyRecorder recorder;
};

TEST_F(EditingViewTest, ClicksSelectAddRemoveAndSelectRanges) {
  const struct {
    const char* name;
    std::vector<char> before;  // selected first, on sheet 1 (Z on sheet 2)
    Point at;                  // on sheet 1
    std::uint32_t modifiers;
    const char* after;
  } cases[] = {
      {"click on A", {'B'}, {150, 1850}, 0, "A"},
      {"click on a selected A keeps the selection", {'A', 'B'}, {150, 1850}, 0, "AB"},
      {"click on empty area", {'A', 'B', 'Z'}, {500, 1000}, 0, ""},
      {"command-click on empty area", {'A', 'Z'}, {500, 1000}, ModifierFlag::Command, ""},
      {"command-click adds", {'A'}, {50, 25}, ModifierFlag::Command, "AB"},
      {"command-click removes", {'A', 'B'}, {150, 1850}, ModifierFlag::Command, "B"},
      // From A (selected first) to E: the box (100, 1800)-(700, 1900) holds
      // A, C and E wholly, D only partly.
      {"shift-click range", {'A'}, {650, 1875}, ModifierFlag::Shift, "ACE"},
      {"shift-click with nothing on the sheet", {'Z'}, {650, 1875}, ModifierFlag::Shift, "E"},
  };
  for (const auto& c : cases) {
    handles().releaseAllObjects();
    for (char name : c.before) {
      const PageRef page = name == 'A' ? pages[0] : name == 'B' ? pages[1] : Z;
      handles().selectObject(page, name == 'Z' ? 2 : 1);
    }
    click(1, c.at, c.modifiers);
    EXPECT_EQ(selected(), c.after) << c.name;
    EXPECT_EQ(view().handleOperationState(), kIdle) << c.name;
  }
}

TEST_F(EditingViewTest, DragsMoveSnapAndStopAtTheSheetsEdge) {
  const struct {
    const char* name;
    bool grid;
    Point to;  // where the drag from A's (150, 1850) ends, on sheet 1
    Rect expected;
  } cases[] = {
      {"plain move", false, {170, 1830}, makeRect(120, 1780, 200, 100)},
      // The left edge lands 3 points right of the grid line at 141.73
      // (50 mm) and snaps onto it; nothing else lies within 6 points.
      {"snapped to the grid", true, {150 + 44.73228, 1850}, makeRect(141.73228, 1800, 200, 100)},
      // Wholly beyond the sheet's right edge: the move is cancelled.
      {"off the sheet", false, {1500, 1850}, makeRect(100, 1800, 200, 100)},
  };
  for (const auto& c : cases) {
    pages[0]->setDrawRect(makeRect(100, 1800, 200, 100));
    document_->gridManager().setVisible(c.grid);
    select({pages[0]});
    drag(1, Point{150, 1850}, 1, c.to);
    EXPECT_NEAR(pages[0]->drawRect().minX(), c.expected.minX(), 0.001) << c.name;
    EXPECT_NEAR(pages[0]->drawRect().minY(), c.expected.minY(), 0.001) << c.name;
    EXPECT_EQ(pages[0]->drawRect().size, c.expected.size) << c.name;
    EXPECT_EQ(layout->getPageArrayAtIndex(0)->front(), pages[0]) << c.name;
    EXPECT_EQ(selected(), "A") << c.name;
    EXPECT_EQ(view().handleOperationState(), kIdle) << c.name;
  }
}

TEST_F(EditingViewTest, AResizeThatLeavesTheSheetIsPulledBackOnePointOntoIt) {
  // P, a 200 x 100 page sticking out to the left at (-150, 100); its upper
  // right handle at (50, 200) dragged to (-100, 125) scales it to 25 %
  // about its lower-left corner: (-150, 100, 50, 25), wholly off the sheet.
  // Pulled back until one screen point (100 %) lies on it: x = 1 - 50.
  const PageRef P = test::pageOfSize({200, 100}, document_.get());
  P->setDrawRect(makeRect(-150, 100, 200, 100));
  layout->addObject(P, 0);
  select({P});
  drag(1, Point{50, 200}, 1, Point{-100, 125});
  EXPECT_EQ(P->drawRect(), makeRect(-49, 100, 50, 25));
  EXPECT_EQ(view().handleOperationState(), kIdle);
}

TEST_F(EditingViewTest, ADragOntoTheNextSheetPutsThePagesThereBehindItsOwn) {
  // From sheet 1's (150, 1850) to sheet 2's (150, 1650): 200 down, in the
  // coordinates every sheet shares.
  select({pages[0]});
  // The release is one user act: one undo group.
  act([&] { drag(1, Point{150, 1850}, 2, Point{150, 1650}); });
  ASSERT_EQ(layout->getPageArrayAtIndex(1)->size(), 2u);
  EXPECT_EQ(layout->getPageArrayAtIndex(1)->front(), pages[0]);
  EXPECT_EQ(layout->getPageArrayAtIndex(1)->back(), Z);
  EXPECT_EQ(pages[0]->drawRect(), makeRect(100, 1600, 200, 100));
  EXPECT_EQ(view().currentPage(), 2);
  EXPECT_EQ(handles().selectHandleArray().front()->currentPageNo(), 2);
  // One undo puts it back on sheet 1.
  document_->undoManager().undo();
  EXPECT_EQ(layout->getPageArrayAtIndex(1)->size(), 1u);
  EXPECT_EQ(pages[0]->drawRect(), makeRect(100, 1800, 200, 100));
}

TEST_F(EditingViewTest, AJobArrivingWhileTheButtonIsDownIsPlacedOnRelease) {
  select({pages[0]});
  const std::size_t placedBefore = layout->getPageArrayAtIndex(0)->size() +
                                   layout->getPageArrayAtIndex(1)->size();
  platform::ui::sendMouse(sheet(1), EventType::LeftMouseDown, Point{150, 1850});
  platform::ui::sendMouse(sheet(1), EventType::LeftMouseDragged, Point{160, 1850});
  layout->AddPDF(job({{100, 100}}));
  EXPECT_EQ(layout->newPages().size(), 1u);
  platform::ui::sendMouse(sheet(1), EventType::LeftMouseUp, Point{160, 1850});
  EXPECT_TRUE(layout->newPages().empty());
  std::size_t placed = 0;
  for (std::size_t i = 0; i < layout->layoutPagesCount(); ++i)
    placed += layout->getPageArrayAtIndex(i)->size();
  EXPECT_EQ(placed, placedBefore + 1);
  EXPECT_EQ(pages[0]->drawRect(), makeRect(110, 1800, 200, 100));
}

TEST_F(EditingViewTest, KeysMoveDeleteOrPassOn) {
  const struct {
    const char* name;
    bool grid;
    PageList sheet1, sheet2;
    char32_t character;
    unsigned short code;
    int passedOn;
    Rect a;  // A afterwards
    const char* selectedAfter;
  } cases[] = {
      // One screen point at 100 % with the grid hidden.
      {"left", false, {pages[0]}, {}, platform::ui::FunctionKey::LeftArrow, platform::ui::KeyCode::LeftArrow,
       0, makeRect(99, 1800, 200, 100), "A"},
      {"up", false, {pages[0]}, {}, platform::ui::FunctionKey::UpArrow, platform::ui::KeyCode::UpArrow, 0,
       makeRect(100, 1801, 200, 100), "A"},
      {"pages on two sheets", false, {pages[0]}, {Z}, platform::ui::FunctionKey::LeftArrow,
       platform::ui::KeyCode::LeftArrow, 1, makeRect(100, 1800, 200, 100), "AZ"},
      {"delete, nothing selected", false, {}, {}, platform::ui::FunctionKey::Backspace,
       platform::ui::KeyCode::Backspace, 1, makeRect(100, 1800, 200, 100), ""},
      // Grid shown (50 mm in 4 parts of 35.43 points): to the nearest line
      // left of x = 100, 2 x 35.43 = 70.87.
      {"left to the grid", true, {pages[0]}, {}, platform::ui::FunctionKey::LeftArrow,
       platform::ui::KeyCode::LeftArrow, 0, makeRect(141.73228f / 2, 1800, 200, 100), "A"},
      {"another key", false, {pages[0]}, {}, U'x', 7, 1, makeRect(100, 1800, 200, 100), "A"},
  };
  for (const auto& c : cases) {
    pages[0]->setDrawRect(makeRect(100, 1800, 200, 100));
    document_->gridManager().setVisible(c.grid);
    view().setZoomRatio(100);  // the grid's spacing for this zoom
    recorder.keys = 0;
    select(c.sheet1, c.sheet2);
    key(c.character, c.code);
    EXPECT_EQ(recorder.keys, c.passedOn) << c.name;
    EXPECT_EQ(pages[0]->drawRect(), c.a) << c.name;
    EXPECT_EQ(selected(), c.selectedAfter) << c.name;
  }
  // Delete removes the selection, and one undo brings it back.
  select({pages[0], C});
  document_->undoManager().beginUndoGrouping();
  key(platform::ui::FunctionKey::ForwardDelete, platform::ui::KeyCode::ForwardDelete);
  document_->undoManager().endUndoGrouping();
  EXPECT_EQ(selected(), "");
  EXPECT_EQ(layout->getPageArrayAtIndex(0)->size(), 3u);  // B, D, E
  document_->undoManager().undo();
  EXPECT_EQ(layout->getPageArrayAtIndex(0)->size(), 5u);
}

TEST_F(EditingViewTest, ARightClickBesideTheSheetsEmptiesTheSelection) {
  select({pages[0]}, {Z});
  view().rightMouseDown(platform::ui::mouseEvent(EventType::RightMouseDown, Point{}));
  EXPECT_EQ(selected(), "");
}

// The editing view in a scroll view of 400 x 300 points: the top of sheet
// 1 shows (its bounds from y = -30 down to 270, flipped).
class SmallEditingViewTest : public EditingViewTest {
 protected:
  void SetUp() override {
    EditingViewTest::SetUp();
    small.container->setParmWithDocument(*document_);
    small.container->awakeFromNib();
    small.container->setNextResponder(&recorder);
  }
  ZEPFLView& view() { return *small.container; }
  ZEPFLPageView& smallSheet(std::int64_t pageNo) { return *view().pageViewFromPageNo(pageNo); }
  test::LayoutWindow<ZEPFLView> small{nullptr, Size{400, 300}};
};

TEST_F(SmallEditingViewTest, DraggingBelowTheViewScrollsItOnTheTimer) {
  select({pages[0]});
  const Rect before = view().visibleRect();
  ASSERT_LT(before.maxY(), 1000);
  platform::ui::sendMouse(smallSheet(1), EventType::LeftMouseDown, Point{150, 1850});
  // Far below what shows: the timer scrolls towards it.
  platform::ui::sendMouse(smallSheet(1), EventType::LeftMouseDragged, Point{150, 1000});
  platform::MainLoop::main().runUntil(
      [&] { return view().visibleRect().origin.y > before.origin.y; }, std::chrono::seconds(10));
  EXPECT_GT(view().visibleRect().origin.y, before.origin.y);
  platform::ui::sendMouse(smallSheet(1), EventType::LeftMouseUp, Point{150, 1000});
  EXPECT_EQ(view().handleOperationState(), kIdle);
}

TEST_F(SmallEditingViewTest, ScrollingRedrawsTheWholeView) {
  (void)view().display();
  ASSERT_FALSE(view().needsDisplay());
  view().View::scrollPoint(Point{0, 500});
  EXPECT_TRUE(view().needsDisplay());
  EXPECT_EQ(view().dirtyRect(), view().bounds());
}

TEST_F(SmallEditingViewTest, AnArrowMoveBeyondTheVisiblePartScrollsByItsDistance) {
  // B at the sheet's bottom lies below what shows: one point down (grid
  // hidden) scrolls one point; A, in view, scrolls nothing.
  const struct {
    const char* name;
    PageRef page;
    double scrolled;
  } cases[] = {{"B below", pages[1], 1}, {"A in view", pages[0], 0}};
  for (const auto& c : cases) {
    pages[1]->setDrawRect(makeRect(0, 10, 100, 50));
    select({c.page});
    const double before = view().visibleRect().origin.y;
    view().keyDown(platform::ui::keyEvent(EventType::KeyDown, platform::ui::FunctionKey::DownArrow,
                                          platform::ui::KeyCode::DownArrow));
    view().keyUp(platform::ui::keyEvent(EventType::KeyUp, platform::ui::FunctionKey::DownArrow,
                                        platform::ui::KeyCode::DownArrow));
    EXPECT_EQ(view().visibleRect().origin.y - before, c.scrolled) << c.name;
  }
}

}  // namespace
}  // namespace pagearranger
