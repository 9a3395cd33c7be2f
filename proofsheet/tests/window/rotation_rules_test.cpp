// The rules that offer turning the page in the preview window, over a
// table of jobs: sizes in hundredths of a millimetre (A4 portrait 21000 x
// 29700), the roll 61000 wide unless a case says otherwise.
#include <gtest/gtest.h>

#include "proofsheet/window/rotation_rules.h"

namespace proofsheet {
namespace {

// The job each row copies before changing a few fields, so a row shows what its outcome hangs on.
// Unchanged, it leaves the turned item enabled but not selected.
RotationFacts portraitOnRoll() {
  RotationFacts facts;
  facts.cut = 2;
  facts.rollWidth = 61000;
  // This one is in points, not hundredths of a millimetre: 842 x 2540 / 72 gives the 29704 that a
  // turned page is held against the roll width with.
  facts.documentPaperHeight = 842;
  facts.pageWidth = 21000;
  facts.pageLength = 29700;
  facts.startFitRollPaperWidth = 2;
  return facts;
}

TEST(RotationRules, whenThePageMayBeTurned) {
  struct Case {
    const char* name;
    RotationFacts facts;
    bool enabled, selected, noRotation, unturnedRollValues, cutSheetControls;
  };
  std::vector<Case> cases;
  cases.push_back({"portrait on a roll", portraitOnRoll(), true, false, false, false, false});
  {
    // The only row that expects cutSheetControls; the banner below shares its other four results.
    RotationFacts f = portraitOnRoll();
    f.cut = 1;
    f.rotate = 2;
    cases.push_back({"cut sheets, even when turned", f, false, false, true, true, true});
  }
  {
    RotationFacts f = portraitOnRoll();
    f.banner = 2;
    cases.push_back({"a banner on a roll", f, false, false, true, true, false});
  }
  {
    // noMarginPrint 1 lifts what the banner alone forbids: the results are those of the plain roll
    // job.
    RotationFacts f = portraitOnRoll();
    f.banner = 2;
    f.noMarginPrint = 1;
    cases.push_back({"a borderless banner", f, true, false, false, false, false});
  }
  {
    // 842 points are 29704 hundredths of a millimetre, longer than a
    // 24000-wide roll: turned back.
    RotationFacts f = portraitOnRoll();
    // The roll drops the selection here, but the item stays enabled: 29704 is over 24000, while
    // the 61000 of the next row takes it.
    f.rotate = 2;
    f.pdeEnable = 0;
    f.rollWidth = 24000;
    cases.push_back({"turned, longer than the roll is wide", f, true, false, true, false, false});
  }
  {
    RotationFacts f = portraitOnRoll();
    f.rotate = 2;
    f.pdeEnable = 0;
    cases.push_back({"turned, fits across the roll", f, true, true, false, false, false});
  }
  {
    // Without the print dialog's flag the roll is not checked.
    RotationFacts f = portraitOnRoll();
    f.rotate = 2;
    f.rollWidth = 24000;
    cases.push_back({"turned, no dialog flag", f, true, true, false, false, false});
  }
  {
    RotationFacts f = portraitOnRoll();
    f.pageWidth = 29700;
    f.pageLength = 21000;
    cases.push_back({"landscape 297 x 210 mm", f, false, false, true, false, false});
  }
  {
    RotationFacts f = portraitOnRoll();
    // Equal sides count with landscape: the length has to exceed the width for turning to be
    // offered.
    f.pageWidth = 21000;
    f.pageLength = 21000;
    cases.push_back({"square", f, false, false, true, false, false});
  }
  {
    RotationFacts f = portraitOnRoll();
    // A length of 0 means unknown. Compared as a size it would make the page landscape and disable
    // the item.
    f.pageWidth = 29700;
    f.pageLength = 0;
    cases.push_back({"no length found", f, true, false, false, false, false});
  }
  {
    RotationFacts f = portraitOnRoll();
    // A printer that cannot turn the page matters only with the fit at 1; the next row keeps the
    // fit at 2 and the item stays enabled.
    f.startFitRollPaperWidth = 1;
    f.printerCanRotatePage = false;
    cases.push_back({"fit off, the printer cannot turn it", f, false, false, true, false, false});
  }
  {
    RotationFacts f = portraitOnRoll();
    f.printerCanRotatePage = false;
    cases.push_back({"fit on, the printer cannot turn it", f, true, false, false, false, false});
  }
  // The checks do not stop at a failure, so one run reports every wrong field of every row, named
  // by its case.
  for (const Case& c : cases) {
    const RotationChoice choice = rotationChoiceFor(c.facts);
    EXPECT_EQ(choice.rotateItemEnabled, c.enabled) << c.name;
    EXPECT_EQ(choice.rotateItemSelected, c.selected) << c.name;
    EXPECT_EQ(choice.writeNoRotation, c.noRotation) << c.name;
    EXPECT_EQ(choice.writeUnturnedRollValues, c.unturnedRollValues) << c.name;
    EXPECT_EQ(choice.cutSheetControls, c.cutSheetControls) << c.name;
  }
}

}  // namespace
}  // namespace proofsheet
