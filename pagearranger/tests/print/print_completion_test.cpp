// The print panel's completion worked out by hand: which ends are refused,
// which destination is the preview, the sheet path's settings and the
// print view made ready for the print operation.
#include "pagearranger/print/print_completion.h"

#include <gtest/gtest.h>

#include "platform/printing/job_submission.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings_values.h"

namespace {

using namespace pagearranger;
using platform::Value;

// The printer is judged before the path: an unsupported one gives "AL_MSG_UNSUPPORTED" even with
// no save path, which on a supported printer gives "AL_MSG_DISABLEFUNCTION".
TEST(PrintCompletion, RefusalsOfTheDestination) {
  struct Case {
    bool supported;
    std::optional<std::string> savePath;
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {false, "/home/user/Documents/MB_100.pdf", "AL_MSG_UNSUPPORTED"},
      {false, std::nullopt, "AL_MSG_UNSUPPORTED"},
      {true, std::nullopt, "AL_MSG_DISABLEFUNCTION"},
      {true, "/Library/PDF Services/Kelvo lumaTRAVE Free Layout", "AL_MSG_DISABLEFUNCTION"},
      {true, "/Library/PDF Services/Kelvo lumaTRAVE Preview", std::nullopt},
      {true, "/home/user/Documents/MB_100.pdf", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printRefusal(c.supported, c.savePath), c.refusal)
        << c.supported << " " << c.savePath.value_or("(none)");
  }
}

TEST(PrintCompletion, OnlyThePreviewsItemIsThePreview) {
  EXPECT_TRUE(
      goesToPreview(platform::fileURLWithPath("/Library/PDF Services/Kelvo lumaTRAVE Preview")));
  EXPECT_FALSE(goesToPreview(
      platform::fileURLWithPath("/Library/PDF Services/Kelvo lumaTRAVE Free Layout")));
  // A session without a destination location counts as not the preview.
  EXPECT_FALSE(goesToPreview(std::nullopt));
}

TEST(PrintCompletion, SettingsReadAsIntegersWithZeroForAnythingElse) {
  platform::PrintSettings settings;
  platform::PMPrintSettingsSetValue(settings, "KLVQExpansionType", Value("2"));
  platform::PMPrintSettingsSetValue(settings, "KLVQFitRollPaperWidth", Value(std::int64_t{2}));
  // An array is not opened up: its element "1" would read as 1, but the setting reads as 0, just
  // like "KLVQOutputType" below, which was never set.
  platform::PMPrintSettingsSetValue(settings, "KLVQMarginType", Value(platform::Array{Value("1")}));
  EXPECT_EQ(printSettingsInteger(settings, "KLVQExpansionType"), 2);
  EXPECT_EQ(printSettingsInteger(settings, "KLVQFitRollPaperWidth"), 2);
  EXPECT_EQ(printSettingsInteger(settings, "KLVQMarginType"), 0);
  EXPECT_EQ(printSettingsInteger(settings, "KLVQOutputType"), 0);
}

TEST(PrintCompletion, SheetPathSettings) {
  struct Case {
    double width, length;
    const char* mediaName;
    // True when the cut paper is wider than it is long: 1728 against 1014.67 turns the page, 1728
    // against 2592.5 does not. Both rotation keys are then written, or neither.
    bool turned;
  };
  const Case cases[] = {
      {1728, 1014.67, "Custom.1728.00x1014.67", true},
      {1728, 2592.5, "Custom.1728.00x2592.50", false},
  };
  for (const auto& c : cases) {
    platform::PrintSettings settings;
    CutPaper cut;
    cut.width = c.width;
    cut.length = c.length;
    cut.margins = {8.5, 8.5, 8.5, 8.5};
    writeSheetPathSettings(settings, cut, 35795.5);
    Value value;
    ASSERT_EQ(platform::PMPrintSettingsGetValue(settings, "KLVQDocumentMgnBtm", &value),
              platform::kPMNoError);
    // 8.5 x 2540 / 72 = 299.8611...
    EXPECT_EQ(value, Value("299.861111"));
    platform::PMPrintSettingsGetValue(settings, "KLVQDocumentHeight", &value);
    // The height is written as it was passed, only formatted with six decimals; the margin above
    // is also converted, from points to hundredths of a millimetre.
    EXPECT_EQ(value, Value("35795.500000"));
    platform::PMPrintSettingsGetValue(settings, platform::kPMPageToPaperMappingMediaNameKey,
                                      &value);
    EXPECT_EQ(value, Value(c.mediaName));
    for (const char* key : {"KLVQRotatePage90Deg", "KLVQRotatePage90DegExecution"}) {
      const bool found =
          platform::PMPrintSettingsGetValue(settings, key, &value) == platform::kPMNoError;
      EXPECT_EQ(found, c.turned) << key;
      // When the key is absent there is no value of its own to compare, so only its absence
      // counts.
      if (found) {
        EXPECT_EQ(value, Value("1"));
      }
    }
  }
}

// The layout may be null while the operation is being built. The view starts at the size of a
// single page's imageable area, 600 - 10 - 30 = 560 by 800 - 20 - 40 = 740; preparePrintView
// stretches it over the pages later.
TEST(PrintCompletion, ThePrintOperationDrawsANewPrintViewOfOneImageableArea) {
  auto printInfo = std::make_shared<platform::PrintInfo>();
  printInfo->setPaperSize({600, 800});
  printInfo->setLeftMargin(10);
  printInfo->setTopMargin(20);
  printInfo->setRightMargin(30);
  printInfo->setBottomMargin(40);
  const auto made = makeLayoutPrintOperation(printInfo, nullptr, "Free Layout");
  ASSERT_TRUE(made.view && made.operation);
  EXPECT_EQ(made.view->frame(), platform::ui::makeRect(0, 0, 560, 740));
  // Addresses are compared, not contents: the operation must hold this very view and print info,
  // so that later changes to them reach the print.
  EXPECT_EQ(&made.operation->view(), made.view.get());
  EXPECT_EQ(&made.operation->printInfo(), printInfo.get());
  EXPECT_EQ(made.operation->jobTitle(), "Free Layout");
  EXPECT_EQ(made.view->nextPage(), 1);
}

TEST(PrintCompletion, ThePrintViewIsTheImageableAreaTimesThePagesFromThePanelsFirstPage) {
  struct Case {
    const char* name;
    long pages;
    // A case without a value leaves the key out of the panel's dictionary, which is not the same
    // as storing 0 there.
    std::optional<long> allPages, firstPage;
    // The height covers every layout page even for a range: from page 2 of 3 it is still 3 x 740 =
    // 2220, and only nextPage moves to 2. With "all pages" set, the first page of 2 is ignored and
    // nextPage stays 1.
    double height;
    std::int64_t nextPage;
  };
  // Paper 600 x 800, margins left 10, top 20, right 30, bottom 40: the
  // imageable area is 560 x 740.
  const Case cases[] = {
      {"one page", 1, std::nullopt, std::nullopt, 740, 1},
      {"a three-page layout", 3, std::nullopt, std::nullopt, 2220, 1},
      {"all pages in the panel", 3, 1, 2, 2220, 1},
      {"a range from page 2", 3, 0, 2, 2220, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::PrintInfo printInfo;
    // The order matters: the margins are in place before the paper size is set, and two of them
    // are zeroed only afterwards, so the 10 and 40 expected at the end must be restored by
    // preparePrintView.
    printInfo.setLeftMargin(10);
    printInfo.setTopMargin(20);
    printInfo.setRightMargin(30);
    printInfo.setBottomMargin(40);
    printInfo.setPaperSize({600, 800});
    // Margins that drifted from the paper's are taken from it again.
    printInfo.setLeftMargin(0);
    printInfo.setBottomMargin(0);
    platform::Dictionary panel;
    if (c.allPages) panel.set("NSPrintAllPages", Value(static_cast<std::int64_t>(*c.allPages)));
    if (c.firstPage) panel.set("NSFirstPage", Value(static_cast<std::int64_t>(*c.firstPage)));
    // Starts at 1 x 1, so the frame checked below can only come from preparePrintView.
    ZEPFLPrintView view(platform::ui::makeRect(0, 0, 1, 1), nullptr);
    preparePrintView(printInfo, view, c.pages, panel);
    EXPECT_EQ(printInfo.leftMargin(), 10);
    EXPECT_EQ(printInfo.topMargin(), 20);
    EXPECT_EQ(printInfo.rightMargin(), 30);
    EXPECT_EQ(printInfo.bottomMargin(), 40);
    // Also shows that the margins are restored before the area is measured: with left and bottom
    // still 0 it would be 570 wide and 780 high for each page.
    EXPECT_EQ(view.frame(), platform::ui::makeRect(0, 0, 560, c.height));
    EXPECT_EQ(view.nextPage(), c.nextPage);
  }
}

}  // namespace
