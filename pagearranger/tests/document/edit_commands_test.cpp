// The layout window's commands: alignment, quarter turns, the clipboard and
// automatic layout with their undo, validation and the help address.
#include <gtest/gtest.h>

#include <suite/vendor.h>

#include "document_test_support.h"

namespace {

using namespace pagearranger;
using namespace pagearranger::test;

// Drives the layout document's edit commands on pages at known coordinates and compares the
// resulting origins, angles, selection and undo history. A test opens a document, places its pages
// with `placedPages`, picks some with `select` and runs a command inside `act`. Event grouping is
// off in the base fixture, so `act` supplies the undo group that one `undoObject` takes back.
// Validation is asked separately from running a command, since a command may also refuse by
// itself.
class EditCommands : public LayoutDocumentTest {
 protected:
  // Pages of these sizes placed by the document, at the given positions.
  PageList placedPages(const std::vector<Rect>& rects) {
    // `addPDF` arranges the pages its own way, so the wanted rects are written over that
    // arrangement afterwards. Only the sizes go into the PDF. The document must be open and still
    // empty: the loop indexes `rects` by every page on the first layout page, so pages from an
    // earlier call would run past its end.
    std::vector<Size> sizes;
    for (const Rect& r : rects) sizes.push_back(r.size);
    document_->addPDF(job(sizes));
    PageList pages = *document_->pageData().getPageArrayAtIndex(0);
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i]->setDrawRect(rects[i]);
    return pages;
  }

  // Replaces the selection instead of adding to it. The 1 is the layout page's number, counted
  // from 1, while `getPageArrayAtIndex` counts from 0.
  void select(const PageList& pages) {
    document_->handleManager().releaseAllObjects();
    document_->handleManager().selectObjectFromArray(pages, 1);
  }
};

// Origins are lower left corners with y growing upwards, and the reference is the union of the
// selected pages. For "top" the union ends at 250, so A, 50 high, goes to y = 200; for "right" it
// ends at 700, so A, 100 wide, goes to x = 600.
TEST_F(EditCommands, AlignmentMovesEachPageOntoTheReference) {
  struct Case {
    const char* name;
    void (ZEPFLLayoutDocument::*command)();
    std::vector<Point> origins;  // of the pages (100 x 50 and 200 x 150) after
  };
  // Before: A (100, 50) at (300, 50), top 100; B (200, 150) at (500, 100), top 250.
  const Case cases[] = {
      {"top", &ZEPFLLayoutDocument::alignObjectToTop, {{300, 200}, {500, 100}}},
      {"bottom", &ZEPFLLayoutDocument::alignObjectToBottom, {{300, 50}, {500, 50}}},
      // Union from 50 to 250: middle 150.
      {"middle", &ZEPFLLayoutDocument::alignObjectToMiddle, {{300, 125}, {500, 75}}},
      {"left", &ZEPFLLayoutDocument::alignObjectToLeft, {{300, 50}, {300, 100}}},
      {"right", &ZEPFLLayoutDocument::alignObjectToRight, {{600, 50}, {500, 100}}},
      // Union from 300 to 700: centre 500.
      {"center", &ZEPFLLayoutDocument::alignObjectToCenter, {{450, 50}, {400, 100}}},
  };
  for (const auto& c : cases) {
    // A new document for each case keeps the page list and undo history free of the previous
    // alignment.
    auto& document = openDocument();
    const PageList pages = placedPages({{{300, 50}, {100, 50}}, {{500, 100}, {200, 150}}});
    select(pages);
    EXPECT_TRUE(document.validateUserInterfaceItem(LayoutCommand::AlignTop));
    act([&] { (document.*c.command)(); });
    EXPECT_EQ(pages[0]->drawOrigin(), c.origins[0]) << c.name;
    EXPECT_EQ(pages[1]->drawOrigin(), c.origins[1]) << c.name;
    EXPECT_EQ(pages[0]->drawSize(), (Size{100, 50})) << c.name;
    EXPECT_EQ(pages[1]->drawSize(), (Size{200, 150})) << c.name;
    // One undo must bring back both pages, as the alignment moved them in one group.
    document.undoObject();
    EXPECT_EQ(pages[0]->drawOrigin(), (Point{300, 50})) << c.name;
    EXPECT_EQ(pages[1]->drawOrigin(), (Point{500, 100})) << c.name;
  }
}

TEST_F(EditCommands, AnAlignmentThatPushesAPageOffTheSheetIsRefused) {
  auto& document = openDocument();
  // A sticks out beyond the sheet's right edge (1728); aligned right, B
  // would lie wholly beyond it.
  const PageList pages = placedPages({{{1700, 100}, {300, 50}}, {{100, 100}, {100, 50}}});
  select(pages);
  // The union's right edge is 1700 + 300 = 2000, so B would start at 2000 - 100 = 1900, past 1728.
  act([&] { document.alignObjectToRight(); });
  EXPECT_EQ(pages[1]->drawOrigin(), (Point{100, 100}));
  // The selection handle holds a rect of its own, which must stay in step with the page when the
  // move is refused.
  EXPECT_EQ(document.handleManager().selectHandleArray()[1]->handleRect().origin, (Point{100, 100}));
  // Neither the placing nor the refused command may leave anything to undo, even though `act`
  // opened a group.
  EXPECT_FALSE(document.undoManager().canUndo());
}

// Angle 0 is upright, 2 a quarter turn left and 1 a quarter turn right. A page goes at most one
// quarter either way from upright, so turning back from 2 passes through 0 before reaching 1.
TEST_F(EditCommands, QuarterTurnsFollowTheRotationRules) {
  auto& document = openDocument();
  const PageList pages = placedPages({{{100, 100}, {300, 100}}, {{500, 100}, {100, 50}}});
  select({pages[0]});
  EXPECT_TRUE(document.validateUserInterfaceItem(LayoutCommand::RotateLeft));
  act([&] { document.rotateLeft(); });
  EXPECT_EQ(pages[0]->angle(), 2);
  // Turned about its centre (250, 150).
  EXPECT_EQ(pages[0]->drawRect(), (Rect{{200, 0}, {100, 300}}));
  EXPECT_FALSE(document.validateUserInterfaceItem(LayoutCommand::RotateLeft));
  EXPECT_TRUE(document.validateUserInterfaceItem(LayoutCommand::RotateRight));
  // Run despite the failed validation: the command itself must leave a page at angle 2 alone.
  act([&] { document.rotateLeft(); });
  EXPECT_EQ(pages[0]->angle(), 2);
  act([&] { document.rotateRight(); });
  EXPECT_EQ(pages[0]->angle(), 0);
  EXPECT_EQ(pages[0]->drawRect(), (Rect{{100, 100}, {300, 100}}));
  act([&] { document.rotateRight(); });
  EXPECT_EQ(pages[0]->angle(), 1);
  EXPECT_FALSE(document.validateUserInterfaceItem(LayoutCommand::RotateRight));
  document.undoObject();
  EXPECT_EQ(pages[0]->angle(), 0);

  // With two pages selected, turning is disabled and the command changes neither page.
  select(pages);
  EXPECT_FALSE(document.validateUserInterfaceItem(LayoutCommand::RotateLeft));
  EXPECT_FALSE(document.validateUserInterfaceItem(LayoutCommand::RotateRight));
  act([&] { document.rotateRight(); });
  EXPECT_EQ(pages[0]->angle(), 0);
  EXPECT_EQ(pages[1]->angle(), 0);
}

TEST_F(EditCommands, AQuarterTurnOffTheSheetIsPulledBack) {
  auto& document = openDocument();
  // 300 x 100 near the bottom: turned it would reach below the sheet but
  // still overlap it, so it stays.
  const PageList pages = placedPages({{{100, 20}, {300, 100}}});
  select(pages);
  act([&] { document.rotateRight(); });
  // The centre (250, 70) is kept: y = 70 - 150 = -80, and the page's top at 220 is still on the
  // sheet.
  EXPECT_EQ(pages[0]->drawRect(), (Rect{{200, -80}, {100, 300}}));
}

TEST_F(EditCommands, UndoOfAnAutomaticLayoutRestoresPositionsAndSelection) {
  auto& document = openDocument();
  const PageList pages = placedPages({{{500, 500}, {100, 50}}, {{900, 900}, {100, 50}}});
  select({pages[1]});
  const int reloads = controller_->reloads;
  // Both pages are arranged although only the second is selected. With interval 0 the second
  // starts where the first ends, 8.5 + 100 = 108.5.
  act([&] { document.autoLayout(); });
  EXPECT_EQ(pages[0]->drawOrigin(), (Point{8.5, 2592 - 8.5 - 50}));
  EXPECT_EQ(pages[1]->drawOrigin(), (Point{108.5, 2592 - 8.5 - 50}));
  EXPECT_EQ(document.handleManager().selectObjectArray(), (PageList{pages[1]}));
  // Clearing the selection first proves that the undo restores it, not merely leaves it as it was.
  document.handleManager().releaseAllObjects();
  document.undoObject();
  EXPECT_EQ(pages[0]->drawOrigin(), (Point{500, 500}));
  EXPECT_EQ(pages[1]->drawOrigin(), (Point{900, 900}));
  EXPECT_EQ(document.handleManager().selectObjectArray(), (PageList{pages[1]}));
  // At least two reloads since the count was taken, so a single one for layout and undo together
  // is not enough.
  EXPECT_GT(controller_->reloads, reloads + 1);
  document.redoObject();
  EXPECT_EQ(pages[1]->drawOrigin(), (Point{108.5, 2592 - 8.5 - 50}));
}

TEST_F(EditCommands, ClipboardCommandsAndTheirUndo) {
  auto& document = openDocument();
  const PageList pages = placedPages({{{8.5, 2533.5}, {100, 50}}, {{108.5, 2533.5}, {100, 50}}});
  EXPECT_FALSE(document.validateUserInterfaceItem(LayoutCommand::Paste));
  select({pages[0]});
  document.copy();
  EXPECT_TRUE(document.validateUserInterfaceItem(LayoutCommand::Paste));
  act([&] { document.paste(); });
  ASSERT_EQ(document.pageData().getPageArrayAtIndex(0)->size(), 3u);
  // The pasted page is last in the list and lies right of the second one: 108.5 + 100 = 208.5.
  EXPECT_EQ(document.pageData().getPageArrayAtIndex(0)->back()->drawOrigin(),
            (Point{208.5, 2533.5}));
  act([&] { document.deleteSelection(); });
  EXPECT_EQ(document.pageData().getPageArrayAtIndex(0)->size(), 2u);
  EXPECT_TRUE(document.handleManager().selectObjectArray().empty());
  document.undoObject();
  EXPECT_EQ(document.pageData().getPageArrayAtIndex(0)->size(), 3u);
  // Undo reselects the first page: pasting had left the original selected, so the deletion took
  // that and not the pasted copy.
  EXPECT_EQ(document.handleManager().selectObjectArray(), (PageList{pages[0]}));
  document.selectAll();
  EXPECT_EQ(document.handleManager().selectObjectArray().size(), 3u);
}

TEST_F(EditCommands, ValidationFollowsTheSelectionAndDisablesAllWhileDragging) {
  auto& document = openDocument();
  // An empty document has nothing to select, so even Select All is disabled.
  EXPECT_FALSE(document.validateUserInterfaceItem(LayoutCommand::SelectAll));
  EXPECT_FALSE(document.validateUserInterfaceItem(LayoutCommand::Cut));
  const PageList pages = placedPages({{{100, 100}, {100, 50}}, {{300, 100}, {100, 50}}});
  // Automatic layout needs pages but no selection, whereas changing the stacking order needs one.
  EXPECT_TRUE(document.validateUserInterfaceItem(LayoutCommand::AutoLayout));
  EXPECT_FALSE(document.validateUserInterfaceItem(LayoutCommand::BringToFront));
  select({pages[0]});
  EXPECT_TRUE(document.validateUserInterfaceItem(LayoutCommand::Cut));
  EXPECT_TRUE(document.validateUserInterfaceItem(LayoutCommand::SendBackward));
  // One page: nothing to align with.
  EXPECT_FALSE(document.validateUserInterfaceItem(LayoutCommand::AlignLeft));
  // Two pages on two layout pages: no alignment either.
  document.handleManager().selectObject(pages[1], 2);
  EXPECT_FALSE(document.validateUserInterfaceItem(LayoutCommand::AlignLeft));
  // Starts false so that the true expected below must have been written by the validation.
  bool checked = false;
  EXPECT_TRUE(document.validateMenuItem(LayoutCommand::ToggleGridShown, &checked));
  EXPECT_TRUE(checked);
  document.toggleGridShown();
  EXPECT_TRUE(document.validateMenuItem(LayoutCommand::ToggleGridShown, &checked));
  EXPECT_FALSE(checked);
  // The toggle stores the grid's state at once, as the text "NO".
  EXPECT_EQ(defaults().string(kLayoutGridVisibleKey), "NO");
  // The grid toggle was valid a moment ago, so only the drag can account for its refusal here.
  controller_->dragging = true;
  for (auto command : {LayoutCommand::Cut, LayoutCommand::AutoLayout, LayoutCommand::ToggleGridShown,
                       LayoutCommand::ShowHelp}) {
    EXPECT_FALSE(document.validateMenuItem(command));
  }
}

TEST_F(EditCommands, HelpAddressCarriesTheManualLanguageCode) {
  const std::string host = suite::kVendorHelpHost;
  struct Case {
    const char* localization;
    const char* code;
  };
  // The whole localization is looked up, with no fallback to its language: "pt" gives PT, but
  // "pt-BR" gives an empty code, as does the unknown "xx".
  const Case cases[] = {{"ja", "JP"}, {"en", "EN"}, {"zh-Hant", "TC"}, {"nb", "NO"},
                        {"pt-BR", ""}, {"pt", "PT"}, {"xx", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(ZEPFLLayoutDocument::helpURL(c.localization, "1.0.0"),
              "https://" + host + "/go2.cgi?FNC=FLO&OSV=M&SFV=1.0.0&CTV=1.0&LNG=" + c.code +
                  "&CTN=FLO%2FTop.html")
        << c.localization;
  }
  openDocument().zepFLShowHelp();
  const auto& opened = platform::ui::Application::shared().openedURLs();
  ASSERT_FALSE(opened.empty());
  // `rfind` from position 0 tests for a prefix; the running version and language that follow are
  // left open.
  EXPECT_EQ(opened.back().rfind("https://" + host + "/go2.cgi?FNC=FLO&OSV=M&SFV=", 0), 0u);
}

}  // namespace
