// The paper-kind checks over a private scheduler's printers (a paper is a
// sheet, full-bleed or oversize paper by its PPD name on the first
// supported printer of the model that has it) and the print panel's
// set-up on them.
#include <gtest/gtest.h>

#include <string>

#include "layout_test_support.h"
#include "pagearranger/print/print_setup.h"
#include "platform/printing/print_settings_values.h"
#include "print_queues.h"

namespace {

using namespace pagearranger;

using test::kLayoutModel;
using test::kUnsupportedModel;
using PaperKinds = test::PrintQueues;

TEST_F(PaperKinds, ByThePPDNameOfTheFirstSupportedPrinterOfTheModel) {
  struct Case {
    const char* paper;
    const char* model;
    bool cut, fullBleed, overSize;
    const char* paperMet;  // what the sheet check leaves in its out-value
  };
  const Case cases[] = {
      {"A3.Sheet", kLayoutModel, true, false, false, "A3.Sheet"},
      {"A2.FullBleed", kLayoutModel, false, true, false, "A2.FullBleed"},
      {"B0_OVERSIZE", kLayoutModel, false, false, true, "B0_OVERSIZE"},
      {"A4", kLayoutModel, false, false, false, "A4"},
      // No such paper, no printer of the model, a model the layout does not
      // support: nothing met, the out-value as it was.
      {"A5", kLayoutModel, false, false, false, "untouched"},
      {"A3.Sheet", "Kelvo KLV-Nowhere", false, false, false, "untouched"},
      {"A3.Sheet", kUnsupportedModel, false, false, false, "untouched"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.paper) + " on " + c.model);
    platform::PMPaper met;
    met.paperID = "untouched";
    EXPECT_EQ(isCutPaper(c.paper, c.model, &met), c.cut);
    EXPECT_EQ(met.paperID, c.paperMet);
    EXPECT_EQ(isFullBleedPaper(c.paper, c.model), c.fullBleed);
    EXPECT_EQ(isOverSizePaper(c.paper, c.model), c.overSize);
  }
  // The sheet paper met is the printer's own, with its PPD size.
  platform::PMPaper sheet;
  ASSERT_TRUE(isCutPaper("A3.Sheet", kLayoutModel, &sheet));
  EXPECT_EQ(sheet.ppdPaperName, "A3.Sheet");
  EXPECT_NEAR(sheet.width, 841.89, 0.01);
  EXPECT_NEAR(sheet.height, 1190.55, 0.01);
}

TEST_F(PaperKinds, ThePanelsSetUpForASheetAPlainPaperAndATooWideSheet) {
  struct Case {
    const char* paper;
    bool unsupported;
    bool noPrintEnabled;
    const char* cutPaper;  // the cut-size paper's name
  };
  // One placed page at (50, 690.55), 500 x 400 on a layout as tall as A3
  // (1190.55): used 550 wide, reaching 500 down from the top. Cut paper:
  // 500 + 14.17 (hardware bottom margin) + 0.5 long.
  const Case cases[] = {
      // 1190.55 is wider than the 1000 the default printer prints.
      {"A2.FullBleed", true, false, ""},
      // A sheet paper: no option; the sheet is the printer's own paper.
      {"A3.Sheet", false, false, "Custom.841.89x514.67"},
      {"A4", false, true, "Custom.595.28x514.67"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    test::RecordingHost host;
    ZEPFLLayoutData layout(Size{841.89, 1190.55});
    layout.initializeFromDocument(&host);
    auto page = test::pageOfSize(Size{500, 400}, &host);
    page->setDrawRect(platform::ui::makeRect(50, 690.55, 500, 400));
    layout.addLayoutPage();
    layout.addObject(page, 0);

    platform::PrintInfo printInfo;
    ASSERT_EQ(printInfo.setPrinter("layout"), platform::kPMNoError);
    platform::PMPaper paper;
    isCutPaper(c.paper, kLayoutModel, &paper);
    ASSERT_EQ(paper.paperID, c.paper);
    platform::PMCopyPageFormat(*platform::PMCreatePageFormatWithPMPaper(paper),
                               printInfo.pageFormat());
    ASSERT_TRUE(printInfo.updateFromPMPageFormat());
    for (auto set : {&platform::PrintInfo::setLeftMargin, &platform::PrintInfo::setRightMargin,
                     &platform::PrintInfo::setTopMargin, &platform::PrintInfo::setBottomMargin})
      (printInfo.*set)(20);

    const PrintPanelSetUp setUp = setUpPrintPanel(printInfo, &layout, std::string(kLayoutModel));
    EXPECT_EQ(setUp.unsupportedPaperSize, c.unsupported);
    platform::Value opened;
    const bool marked =
        platform::PMPrintSettingsGetValue(printInfo.printSettings(), "KLVQOpenDialogFromFL",
                                          &opened) == platform::kPMNoError;
    if (c.unsupported) {
      EXPECT_FALSE(marked) << "a refused command leaves the print info as it was";
      EXPECT_EQ(printInfo.leftMargin(), 20);
      continue;
    }
    EXPECT_EQ(setUp.noPrintEnabled, c.noPrintEnabled);
    EXPECT_TRUE(marked && opened == platform::Value(true));
    platform::PMPaper cut, full;
    ASSERT_EQ(platform::PMGetPageFormatPaper(*setUp.cutSize, &cut), platform::kPMNoError);
    EXPECT_EQ(cut.paperID, c.cutPaper);
    // CUPS keeps the PPD's hardware margins as floats.
    EXPECT_NEAR(cut.height, 514.67, 1e-4);
    EXPECT_NEAR(cut.margins.bottom, 14.17, 1e-4);
    ASSERT_EQ(platform::PMGetPageFormatPaper(*setUp.fullSize, &full), platform::kPMNoError);
    EXPECT_EQ(full.ppdPaperName, c.paper);
    // The print info has the full sheet, its margins from the PPD's
    // imageable area (8.5 all round).
    EXPECT_NEAR(printInfo.leftMargin(), 8.5, 1e-6);
    EXPECT_NEAR(printInfo.bottomMargin(), 8.5, 1e-6);
    EXPECT_NEAR(printInfo.topMargin(), 8.5, 0.01);
    EXPECT_NEAR(printInfo.rightMargin(), 8.5, 0.01);
  }
}

}  // namespace
