// The layout model: its primitives and their undo, the clipboard, stacking
// order, moves between layout pages, the hit tests and the views' sizes,
// and receiving a job's PDF.
#include <gtest/gtest.h>

#include "layout_test_support.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"

namespace {

using namespace pagearranger;
using namespace pagearranger::test;

// Names the pages of a list by their place in `names`' pages.
std::string order(const PageList& list, const PageList& named) {
  std::string text;
  // A page that is not in `named` adds no letter and a page listed twice adds its letter twice, so
  // a lost, foreign or doubled page shows up in the compared text.
  for (const auto& page : list) {
    for (std::size_t i = 0; i < named.size(); ++i) {
      if (named[i] == page) text += static_cast<char>('A' + i);
    }
  }
  return text;
}

TEST(LayoutClipboard, PastingTwiceGivesTwoSetsOfCopiesOneAfterTheOther) {
  RecordingHost host;
  auto layout = testLayout(&host);
  auto page = pageOfSize({100, 50}, &host);
  // Each paste gets its own undo group, which is what lets the single undo at the end take back
  // the second paste and leave the first.
  host.act([&] { layout->pastePagesFromArray({page}); });
  layout->copyPagesFromArray({page});
  host.act([&] { layout->pastePages(); });
  host.act([&] { layout->pastePages(); });
  const PageList& placed = *layout->getPageArrayAtIndex(0);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0], page);
  EXPECT_NE(placed[1], placed[2]);
  // The clipboard page itself is never placed: copying stores a copy of the page, and each paste
  // places a fresh copy of that. Otherwise two pastes would share one draw rectangle, and moving
  // one would move the other.
  for (const auto& copy : placed) EXPECT_NE(copy, layout->clipPages().front());
  EXPECT_EQ(originOf(placed[0]), (Point{10, 850}));
  // Copies are placed to the right of what is already there: the first page covers x = 10 to 110,
  // so the next starts at 110 and the one after at 210. All are 50 high below the top margin line,
  // so y = 900 - 50 = 850.
  EXPECT_EQ(originOf(placed[1]), (Point{110, 850}));
  EXPECT_EQ(originOf(placed[2]), (Point{210, 850}));
  // One undo takes back the second paste only.
  host.undo.undo();
  EXPECT_EQ(layout->getPageArrayAtIndex(0)->size(), 2u);
}

TEST(LayoutClipboard, CutOfNothingKeepsTheClipboardAndCutOfUnplacedPagesFillsIt) {
  RecordingHost host;
  auto layout = testLayout(&host);
  auto pages = pagesOfSizes({{100, 50}, {100, 50}}, &host);
  layout->copyPagesFromArray({pages[0]});
  const PageRef kept = layout->clipPages().front();
  // An empty cut must not clear the clipboard, so the page copied before has to be the identical
  // object afterwards.
  layout->cutPagesFromArray({});
  ASSERT_EQ(layout->clipPages().size(), 1u);
  EXPECT_EQ(layout->clipPages().front(), kept);
  layout->cutPagesFromArray({pages[1]});
  ASSERT_EQ(layout->clipPages().size(), 1u);
  // Unlike copying, cutting puts the page object itself on the clipboard. It does so even though
  // this page was never placed on a layout page.
  EXPECT_EQ(layout->clipPages().front(), pages[1]);
  EXPECT_TRUE(layout->isEnablePaste());
}

// The list runs from back to front, so sending backward moves a page towards its start. Selected
// pages move as a block and never pass each other: with A and B selected, A is already at the back
// and B stays behind it, giving ABCD, while with A and C only C can pass B, giving ACBD. The two
// cases with a reversed selection show that the pages keep their stacking order, not the order in
// which they were selected.
TEST(LayoutStacking, EachCommandReordersThePageAndOneUndoRestoresIt) {
  struct Case {
    const char* name;
    void (ZEPFLLayoutData::*command)(const PageList&);
    std::vector<int> selected;  // of A, B, C, D
    const char* after;
  };
  const Case cases[] = {
      {"sendBackward B C", &ZEPFLLayoutData::sendBackwardFromArray, {1, 2}, "BCAD"},
      {"sendBackward A B", &ZEPFLLayoutData::sendBackwardFromArray, {0, 1}, "ABCD"},
      {"sendBackward A C", &ZEPFLLayoutData::sendBackwardFromArray, {0, 2}, "ACBD"},
      {"bringForward B C", &ZEPFLLayoutData::bringForwardFromArray, {1, 2}, "ADBC"},
      {"bringForward C D", &ZEPFLLayoutData::bringForwardFromArray, {2, 3}, "ABCD"},
      {"sendToBack C D", &ZEPFLLayoutData::sendToBackFromArray, {3, 2}, "CDAB"},
      {"bringToFront B A", &ZEPFLLayoutData::bringToFrontFromArray, {1, 0}, "CDAB"},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    auto layout = testLayout(&host);
    auto pages = pagesOfSizes({{100, 50}, {100, 50}, {100, 50}, {100, 50}}, &host);
    host.act([&] { layout->pastePagesFromArray(pages); });
    PageList selection;
    for (int i : c.selected) selection.push_back(pages[i]);
    // The raw pointer is needed because std::unique_ptr has no ->* operator for calling through a
    // pointer to member.
    host.act([&] { (layout.get()->*c.command)(selection); });
    EXPECT_EQ(order(*layout->getPageArrayAtIndex(0), pages), c.after) << c.name;
    // Where the command left the order alone, an undo could take back the paste instead and empty
    // the page, so only the cases that reorder are undone. The std::string makes this a comparison
    // of text; two const char pointers would be compared by address.
    if (host.undo.canUndo() && std::string(c.after) != "ABCD") {
      host.undo.undo();
      EXPECT_EQ(order(*layout->getPageArrayAtIndex(0), pages), "ABCD") << c.name;
    }
  }
}

TEST(LayoutMove, PagesFromEarlierSheetsGoBehindAndFromLaterOnesInFront) {
  RecordingHost host;
  auto layout = testLayout(&host);
  auto pages = pagesOfSizes({{100, 50}, {100, 50}, {100, 50}, {100, 50}, {100, 50}}, &host);
  // A and B on the first sheet, X and Y on the second, C on the third.
  for (int i = 0; i < 3; ++i) layout->addLayoutPage();
  // Here the layout pages are counted from 0, and they must exist first, as adding to an index out
  // of range does nothing. In the letters of order(), A and B are on the first sheet, C and D on
  // the second and E on the third.
  layout->addObjectsFromArray({pages[0], pages[1]}, 0);
  layout->addObjectsFromArray({pages[2], pages[3]}, 1);
  layout->addObject(pages[4], 2);
  pages[4]->setDrawOrigin({123, 456});
  // The argument lists E, B, A, yet the result is ABCDE: where a page lands depends on its old
  // sheet and its place there, not on the order of the argument.
  layout->movePagesFromArray({pages[4], pages[1], pages[0]}, 1);
  EXPECT_EQ(order(*layout->getPageArrayAtIndex(1), pages), "ABCDE");
  EXPECT_TRUE(layout->getPageArrayAtIndex(0)->empty());
  EXPECT_TRUE(layout->getPageArrayAtIndex(2)->empty());
  // Moving to another sheet keeps the position within the sheet; the page is not arranged anew.
  EXPECT_EQ(originOf(pages[4]), (Point{123, 456}));
}

// A page is found when it lies wholly within the rectangle, with 0.01 allowed at each edge. The
// page covers 100 to 300 across and 100 to 200 up, so a rectangle ending at x = 299.995 still
// takes it, while one ending at y = 199.98 is 0.02 short and does not.
TEST(LayoutHitTests, RectangleAcceptsAnEdgeUpToAHundredthOfAPointOutside) {
  RecordingHost host;
  auto layout = testLayout(&host);
  auto page = pageOfSize({200, 100}, &host);
  layout->addLayoutPage();
  layout->addObject(page, 0);
  page->setDrawRect({{100, 100}, {200, 100}});
  struct Case {
    Rect rect;
    bool found;
  };
  const Case cases[] = {
      {{{100, 100}, {200, 100}}, true},
      {{{100.005, 100}, {199.995, 100}}, true},   // left edge 0.005 outside
      {{{100.02, 100}, {199.98, 100}}, false},    // 0.02 outside
      {{{100, 100.005}, {200, 99.995}}, true},    // bottom
      {{{100, 100}, {199.995, 100}}, true},       // right
      {{{100, 100}, {200, 99.98}}, false},        // top 0.02 short
  };
  for (const auto& c : cases) {
    EXPECT_EQ(layout->objectsAtRect(c.rect, 1).size(), c.found ? 1u : 0u)
        << c.rect.origin.x << " " << c.rect.origin.y << " " << c.rect.size.width << " "
        << c.rect.size.height;
  }
  // The hit tests count layout pages from 1, unlike addObject. Only one exists here, so page 2 is
  // out of range and gives an empty list.
  EXPECT_TRUE(layout->objectsAtRect({{0, 0}, {1000, 1000}}, 2).empty());
  // The left and bottom edges are inside, the right and top edges outside.
  EXPECT_EQ(layout->objectAtPoint({100, 100}, 1), page);
  EXPECT_EQ(layout->objectAtPoint({300, 150}, 1), nullptr);
  EXPECT_EQ(layout->objectAtPoint({150, 200}, 1), nullptr);
}

TEST(LayoutPrimitives, AddingThreeRegistersThreeRemovalsOfTheFrontmost) {
  RecordingHost host;
  auto layout = testLayout(&host);
  auto pages = pagesOfSizes({{10, 10}, {10, 10}, {10, 10}, {10, 10}}, &host);
  layout->addLayoutPage();
  layout->addObject(pages[0], 0);
  // A was added outside the group, so the undo must remove exactly the three added here. Each
  // removal takes the frontmost page, D then C then B, and the redo adds them again in the
  // opposite order, which brings back ABCD.
  host.act([&] { layout->addObjectsFromArray({pages[1], pages[2], pages[3]}, 0); });
  EXPECT_EQ(order(*layout->getPageArrayAtIndex(0), pages), "ABCD");
  host.undo.undo();
  EXPECT_EQ(order(*layout->getPageArrayAtIndex(0), pages), "A");
  host.undo.redo();
  EXPECT_EQ(order(*layout->getPageArrayAtIndex(0), pages), "ABCD");
}

// The layout has no layout pages yet, so index 0 is already out of range for every call.
TEST(LayoutPrimitives, OutOfRangeArgumentsChangeNothing) {
  RecordingHost host;
  auto layout = testLayout(&host);
  auto page = pageOfSize({10, 10}, &host);
  host.act([&] {
    layout->addObject(page, 0);
    layout->insertObject(page, 0, 0);
    layout->removeLastObjectAtPage(0);
    layout->deleteLastLayoutPage();
    layout->exchangeObjectAtPage(0, 0, 1);
  });
  EXPECT_EQ(layout->layoutPagesCount(), 0u);
  // A refused call must register nothing, as the user would otherwise get an undo step that does
  // nothing. It must not ask for a redraw either.
  EXPECT_FALSE(host.undo.canUndo());
  EXPECT_EQ(host.updates, 0);
}

TEST(LayoutViews, ZoomBaseAndUsedRectangle) {
  RecordingHost host;
  // Built without testLayout's margins: the rectangles below are measured from the sheet's own
  // edges, with the top at 910 rather than 900.
  ZEPFLLayoutData layout(Size{1000, 910});
  layout.initializeFromDocument(&host);
  // Mode 1 with nothing placed: the whole sheet.
  EXPECT_EQ(layout.zoomBaseSize(), (Size{1000, 910}));
  layout.addLayoutPage();
  // A layout page without placed pages, portrait: no size, at the top.
  EXPECT_EQ(layout.pdfRect(1), (Rect{{0, 910}, {0, 0}}));
  EXPECT_EQ(layout.pdfRect(2), Rect{});
  auto pages = pagesOfSizes({{100, 50}, {300, 20}}, &host);
  layout.addLayoutPage();
  layout.addObjectsFromArray(pages, 1);
  // The used width runs from the sheet's left edge, not from the leftmost page: the right edges
  // are 110 and 500, so it is 500 although nothing starts before x = 10.
  pages[0]->setDrawOrigin({10, 850});
  pages[1]->setDrawOrigin({200, 700});
  // Used: from the lowest bottom (700) up to the top; width to the right edge 500.
  EXPECT_EQ(layout.pdfRect(2), (Rect{{0, 700}, {500, 210}}));
  // Second layout page used down to 700: 210 + (2 - 1) x (910 + 30).
  EXPECT_EQ(layout.zoomBaseSize(), (Size{1000, 1150}));
  // Mode 0 takes the sheet's size whatever is placed, so the second layout page no longer counts.
  layout.setZoomBaseSizeMode(0);
  EXPECT_EQ(layout.zoomBaseSize(), (Size{1000, 910}));
}

// GoogleTest builds a new fixture for each test, so no placed page or undo step carries over.
// Placed pages keep the address of host_, which as a member outlives the layout that each test
// holds as a local.
class LayoutJobIntake : public ::testing::Test {
 protected:
  suitetest::TempRoot root_;
  RecordingHost host_;
};

// One placed page per page index: a page without a usable media box takes
// the size of the job's first page that has one; a job without any, a
// file that is no PDF and a missing file add nothing and say why.
TEST_F(LayoutJobIntake, PagesOfAJobShareOneDocumentAndPagesWithoutASizeTakeTheFirstUsableOnes) {
  auto layout = testLayout(&host_);
  const auto job = root_.path() / "job.pdf";
  suitetest::PdfBuilder()
      .page({0, 0, 100, 50})
      .pageWithMediaBoxText("[0 0 0 0]")
      .page({0, 0, 200, 50})
      .write(job);
  const auto added = layout->AddPDF(job);
  EXPECT_EQ(added.pages, 3u);
  EXPECT_EQ(added.unplaced, 0u);
  EXPECT_EQ(added.unreadable, "");
  const PageList& placed = *layout->getPageArrayAtIndex(0);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0]->drawSize(), (Size{100, 50}));
  // The size comes from the first page of the job, 100 x 50, and not from the nearer end of the
  // list or the largest page, which would give 200 x 50.
  EXPECT_EQ(placed[1]->drawSize(), (Size{100, 50}));
  EXPECT_EQ(placed[2]->drawSize(), (Size{200, 50}));
  // Compared by pointer: the job is opened once and its pages share that document.
  EXPECT_EQ(placed[0]->previewImage()->pdfRep(), placed[2]->previewImage()->pdfRep());
  EXPECT_EQ(placed[0]->document(), &host_);

  const auto sizeless = root_.path() / "sizeless.pdf";
  suitetest::PdfBuilder().pageWithMediaBoxText("[0 0 0 0]").pageWithMediaBoxText("[0 0 0 0]").write(sizeless);
  const auto none = layout->AddPDF(sizeless);
  EXPECT_EQ(none.pages, 0u);
  EXPECT_EQ(none.unplaced, 2u);
  const auto notPdf = root_.path() / "notes.pdf";
  suitetest::writeTextFile(notPdf, "not a PDF at all\n");
  EXPECT_NE(layout->AddPDF(notPdf).unreadable, "");
  EXPECT_NE(layout->AddPDF(root_.path() / "missing.pdf").unreadable, "");
  // The three failed jobs left the pages placed earlier as they were and added none.
  EXPECT_EQ(layout->getPageArrayAtIndex(0)->size(), 3u);
}

TEST_F(LayoutJobIntake, PagesArrivingWhilePlacementIsOffWaitUntilItIsOn) {
  auto layout = testLayout(&host_);
  const auto job = root_.path() / "job.pdf";
  suitetest::PdfBuilder().page({0, 0, 100, 50}).write(job);
  layout->setEnableNewPages(false);
  layout->AddPDF(job);
  // While placement is off the page waits in newPages and not even a layout page is created for
  // it.
  EXPECT_EQ(layout->newPages().size(), 1u);
  EXPECT_EQ(layout->layoutPagesCount(), 0u);
  // Switching placement on is itself what places the waiting pages; no further call is needed. The
  // layout page is created then, and the first page goes to the left and top margins: x = 10, y =
  // 900 - 50 = 850.
  layout->setEnableNewPages(true);
  EXPECT_TRUE(layout->newPages().empty());
  ASSERT_EQ(layout->layoutPagesCount(), 1u);
  EXPECT_EQ(originOf(layout->getPageArrayAtIndex(0)->front()), (Point{10, 850}));
}

}  // namespace
