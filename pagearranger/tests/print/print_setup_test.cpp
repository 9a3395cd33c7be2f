// The layout's print set-up worked out by hand: the custom paper cut to the
// used length, its name, and when the no-print option can be offered.
#include "pagearranger/print/print_setup.h"

#include <gtest/gtest.h>

namespace {

using namespace pagearranger;

using platform::ui::Size;

// The arch-d sheet of a first start, 1728 x 2592, margins 8.5.
constexpr Size kSheet{1728, 2592};
constexpr PMRect kSheetMargins{8.5, 8.5, 8.5, 8.5};  // top, left, bottom, right

TEST(CutPaper, WidthAcrossThePrinterAndLengthOfTheUsedRectangle) {
  struct Case {
    const char* name;
    int orientation;
    Size content;
    double width, length;
    const char* paperName;
    bool hardwareMarginAdded;
  };
  const Case cases[] = {
      // 1000 + 14.17 + 0.5.
      {"portrait", 1, {1000, 1000}, 1728, 1014.67, "Custom.1728.00x1014.67", true},
      // 8.5 below the used rectangle, within the bottom margin + 0.01: no
      // hardware margin, 2583.5 + 0.5.
      {"portrait to the bottom margin",
       1,
       {1000, 2583.5},
       1728,
       2584,
       "Custom.1728.00x2584.00",
       false},
      // 8.52 below it: the hardware margin is added, 2583.48 + 14.17 + 0.5.
      {"portrait just above it", 1, {1000, 2583.48}, 1728, 2598.15, "Custom.1728.00x2598.15", true},
      // Landscape: across the printer is the sheet's height; the length is
      // the used width, 2000 + 14.17 + 0.5, whatever lies below.
      {"landscape", 2, {2000, 2590}, 2592, 2014.67, "Custom.2592.00x2014.67", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CutPaperRequest request;
    request.paper = kSheet;
    request.content = c.content;
    request.orientation = c.orientation;
    request.sheetBottomMargin = 8.5;
    request.hardwareBottomMargin = 14.17;
    request.paperMargins = kSheetMargins;
    const CutPaper cut = cutPaperFor(request);
    EXPECT_DOUBLE_EQ(cut.width, c.width);
    EXPECT_NEAR(cut.length, c.length, 1e-9);
    EXPECT_EQ(cut.name, c.paperName);
    EXPECT_EQ(cut.hardwareMarginAdded, c.hardwareMarginAdded);
    // The paper's margins with the hardware bottom margin.
    EXPECT_EQ(cut.margins.top, 8.5);
    EXPECT_EQ(cut.margins.left, 8.5);
    EXPECT_EQ(cut.margins.bottom, 14.17);
    EXPECT_EQ(cut.margins.right, 8.5);
  }
}

TEST(CutPaper, TheNameHasTwoDecimalsWithAPoint) {
  EXPECT_EQ(cutPaperName(1683.784, 1190.551), "Custom.1683.78x1190.55");
  EXPECT_EQ(cutPaperName(595, 842.5), "Custom.595.00x842.50");
}

TEST(NoPrintOption, OfferedOnlyWhereTheUsedRectangleCanBePrintedWithoutTheSheetMargins) {
  struct Case {
    const char* name;
    void (*change)(NoPrintOptionRequest&);
    bool enabled;
  };
  const Case cases[] = {
      {"one page on a plain sheet", [](NoPrintOptionRequest&) {}, true},
      {"a sheet paper", [](NoPrintOptionRequest& r) { r.cutPaper = true; }, false},
      {"a full-bleed paper", [](NoPrintOptionRequest& r) { r.fullBleedPaper = true; }, false},
      {"taller than the portrait sheet", [](NoPrintOptionRequest& r) { r.content.height = 2600; },
       false},
      {"wider than the landscape sheet",
       [](NoPrintOptionRequest& r) {
         r.orientation = r.orientationAgain = 2;
         r.content.width = 1800;
       },
       false},
      {"two layout pages on a plain sheet", [](NoPrintOptionRequest& r) { r.layoutPages = 2; },
       false},
      {"an oversize paper, one page that fits",
       [](NoPrintOptionRequest& r) { r.overSizePaper = true; }, true},
      // 2592 - 14.17 = 2577.83 < 2580.
      {"an oversize paper, the page below the hardware margin",
       [](NoPrintOptionRequest& r) {
         r.overSizePaper = true;
         r.content.height = 2580;
       },
       false},
      {"an oversize paper, two pages",
       [](NoPrintOptionRequest& r) {
         r.overSizePaper = true;
         r.layoutPages = 2;
       },
       false},
      // 2592 - 2583.5 = 8.5, not more than 8.5 + 0.01.
      {"down to the bottom margin", [](NoPrintOptionRequest& r) { r.content.height = 2583.5; },
       false},
      // Landscape: 1728 - 1719.5 = 8.5, not more than 8.5 + 0.3.
      {"landscape to the right margin",
       [](NoPrintOptionRequest& r) {
         r.orientation = r.orientationAgain = 2;
         r.content.width = 1719.5;
       },
       false},
      {"landscape clear of the right margin",
       [](NoPrintOptionRequest& r) {
         r.orientation = r.orientationAgain = 2;
         r.content.width = 1719;
       },
       true},
  };
  for (const auto& c : cases) {
    NoPrintOptionRequest request;
    request.paper = kSheet;
    request.content = {1000, 1000};
    request.hardwareBottomMargin = 14.17;
    request.sheetBottomMargin = 8.5;
    request.sheetRightMargin = 8.5;
    c.change(request);
    EXPECT_EQ(noPrintOptionEnabled(request), c.enabled) << c.name;
  }
}

}  // namespace
