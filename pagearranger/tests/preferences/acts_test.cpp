// The program's "format" and "preferences" acts on a layout document.
#include <gtest/gtest.h>

#include "../document/document_test_support.h"
#include "pagearranger/app/layout_acts.h"
#include "pagearranger/preferences/ZEPFLUnitUtility.h"

namespace pagearranger::test {
namespace {

// Feeds typed acts through the parser and then into an open layout document. A table first settles
// which wordings the parser accepts; the fixture's run then parses one act and applies it, and the
// tests read page sizes, turns, grid and frame settings straight from the document. Since run
// dereferences document_, a test opens its document first.
TEST(PreferenceActs, WordsAreCheckedWhenGiven) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Lengths take a comma or a point as decimal mark, but 1.2.3 is refused; colour 6 passes and 7
  // does not, and divisions must be whole.
  const Case cases[] = {
      {"format 150", true},
      {"format 75 left", true},
      {"format 75 right", true},
      {"format 75 up", false},
      {"format -5", false},
      {"format", false},
      {"preferences unit=inch grid=12,5 divisions=4", true},
      {"preferences frames=off style=2 color=6 order=upperleft interval=0.5", true},
      {"preferences", false},
      {"preferences color=7", false},
      {"preferences grid=1.2.3", false},
      {"preferences divisions=2.5", false},
      {"preferences size=3", false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(parseLayoutAct(c.text, &why).has_value(), c.valid) << c.text;
    // The reason is filled in exactly when parsing fails.
    EXPECT_EQ(why.empty(), c.valid) << c.text << ": " << why;
  }
}

class PreferenceActsTest : public LayoutDocumentTest {
 protected:
  // A failed ASSERT leaves only this helper; the calling test goes on with the act not run.
  void run(const std::string& text) {
    std::string why;
    const auto act = parseLayoutAct(text, &why);
    ASSERT_TRUE(act.has_value()) << why;
    runLayoutAct(*document_, *act);
  }
};

TEST_F(PreferenceActsTest, FormatScalesTheSelectionAndTurnsOnePage) {
  auto& document = openDocument();
  document.addPDF(job({{200, 100}, {100, 50}}));
  const PageRef first = document.pageData().getPageArrayAtIndex(0)->front();
  run("format 150");  // nothing selected: nothing shown
  EXPECT_EQ(first->drawSize(), (Size{200, 100}));

  run("pick 1");
  run("format 200 left");
  EXPECT_EQ(first->angle(), 2);
  EXPECT_EQ(first->drawSize(), (Size{200, 400}));  // 400 x 200, turned
  // Percentages count from the PDF size, not the drawn one: 200 x 100 at 50 % is 100 x 50, turned
  // 50 x 100. Without a direction word the turn stays.
  run("format 50");
  EXPECT_EQ(first->angle(), 2);
  EXPECT_EQ(first->drawSize(), (Size{50, 100}));
  EXPECT_TRUE(presenter_->history().empty());
}

TEST_F(PreferenceActsTest, PreferencesReachTheGridTheFramesAndTheArrangement) {
  auto& document = openDocument();
  // The 50 mm grid is 1.97 inches once the unit switches; the frame style
  // can only be chosen while frames are printed.
  run("preferences unit=inch");
  EXPECT_FLOAT_EQ(document.gridManager().gridInterval(), 1.97f * 72);
  run("preferences grid=1 divisions=12 interval=0,5 color=3 style=2 frames=off "
      "order=upperleft");
  EXPECT_EQ(document.unitMode(), 1);
  EXPECT_FLOAT_EQ(document.gridManager().gridInterval(), 72);
  EXPECT_EQ(document.gridManager().gridCount(), 10);  // at most 10
  EXPECT_FLOAT_EQ(document.pageData().arrangementInterval(), 36);
  EXPECT_EQ(document.gridManager().gridColor(), 3);
  EXPECT_EQ(document.frameType(), -1);  // frames not printed
  EXPECT_EQ(document.pageData().layoutDirection(), 1);
  EXPECT_FALSE(document.preferences().window()->isVisible());

  // Style 0 arrives while frames are still off, so style 2 from the act before comes back; a 5 mm
  // grid is raised to 10 mm.
  run("preferences style=0 frames=on unit=mm grid=5");
  EXPECT_EQ(document.frameType(), 2);  // the style stays as it was
  EXPECT_EQ(document.unitMode(), 0);
  EXPECT_FLOAT_EQ(document.gridManager().gridInterval(), ZEPFLUnitUtility::millimeterToPoint(10));
}

}  // namespace
}  // namespace pagearranger::test
