// The print panel's completion against a private scheduler's queues of a
// supported and an unsupported model: cancel, refusals, sheet output with
// the no-print option, the roll path to a printer and to the preview, and
// the sheet path's settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_test_support.h"
#include "pagearranger/print/panel_completion.h"
#include "pagearranger/print/print_completion.h"
#include "pagearranger/print/print_setup.h"
#include "platform/core/system.h"
#include "platform/graphics/pdf_document.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings_values.h"
#include "print_queues.h"

namespace {

using namespace pagearranger;
using platform::Value;
namespace fs = std::filesystem;

// Stands in for the panel's accessory. The flags are public so that a test can read what a
// completion did to them, and reset() assigns a new object, which undoes an earlier case's calls.
class FakeAccessory : public PrintAccessoryState {
 public:
  bool enabled() const override { return enabled_; }
  void setEnabled(bool enabled) override { enabled_ = enabled; }
  bool noPrint() const override { return noPrint_; }
  void closePDE() override { closed_ = true; }
  void removeObserver() override { removed_ = true; }
  // Starts with the accessory enabled and the no-print option chosen, as a completion finds it;
  // the two flags that start false turn true only through closePDE and removeObserver.
  bool enabled_ = true, noPrint_ = true, closed_ = false, removed_ = false;
};

// Records what the roll computations were asked.
class FakeRoll : public RollPrintComputations {
 public:
  // Counts the call and leaves the size and margin references as the caller passed them, so no
  // test can rely on a computed roll size.
  void calculateRollFitCustomPaperSize(platform::PrintInfo&, long, double&, double&,
                                       ::PMRect&) override {
    ++rollFits;
  }
  void createRollFitCustomPaper(double, double, const ::PMRect&, platform::PrintInfo&) override {
    ++rollPapers;
  }
  bool paperWidthEqualToRollWidth(platform::PrintInfo&) override { return false; }
  // Keeps each ticket type in call order, so comparing the vector checks both how often scaling
  // was asked for and with which type.
  void calculateBorderlessScalingFactor(platform::PrintInfo&, int ticketType) override {
    scalings.push_back(ticketType);
  }
  long destinationSheetMarginType(platform::PrintInfo&) override { return 3; }
  // A recognisable height: the sheet path case looks for it again as "1234.500000" in
  // "KLVQDocumentHeight".
  double pageFormatHeight(platform::PrintInfo&) override { return 1234.5; }
  int rollFits = 0, rollPapers = 0;
  std::vector<int> scalings;
};

// Reads one setting as text. A missing key gives "(absent)", which keeps it apart from a key
// stored with an empty value and lets the case tables state absence as an ordinary expectation.
// The stored type is lost here, so a test that cares about it must read the Value itself.
std::string setting(platform::PrintInfo& info, const char* key) {
  Value value;
  if (platform::PMPrintSettingsGetValue(info.printSettings(), key, &value) != platform::kPMNoError)
    return "(absent)";
  return value.stringValue();
}

class PanelCompletionTest : public test::PrintQueues {
 protected:
  // The tables call reset() again for each case, because a completion changes the print info, the
  // formats and the accessory it is given.
  void SetUp() override { reset(); }

  // A fresh layout, print info and accessory: one placed page at
  // (50, 341.89), 500 x 400 on an A4 layout (used 550 wide, reaching 500
  // down from the top), printed on A4 of the queue "layout".
  void reset() {
    layout_ = std::make_unique<ZEPFLLayoutData>(Size{595.28, 841.89});
    layout_->initializeFromDocument(&host_);
    auto page = test::pageOfSize(Size{500, 400}, &host_);
    page->setDrawRect(platform::ui::makeRect(50, 341.89, 500, 400));
    layout_->addLayoutPage();
    layout_->addObject(page, 0);
    info_ = std::make_unique<platform::PrintInfo>();
    ASSERT_EQ(info_->setPrinter("layout"), platform::kPMNoError);
    platform::PMPaper a4;
    // Called for its out-value. A4 is no sheet paper, so the answer is false, but the paper found
    // is still left in a4; the result is therefore not checked.
    isCutPaper("A4", test::kLayoutModel, &a4);
    platform::PMCopyPageFormat(*platform::PMCreatePageFormatWithPMPaper(a4), info_->pageFormat());
    // Must follow the copy into pageFormat(): the print info takes its paper from that format, and
    // the margins set next depend on the paper.
    info_->updateFromPMPageFormat();
    setMarginsFromImageableBounds(*info_);
    // An ordinary file path, so that a completion is not refused for its destination. A test that
    // wants a refusal replaces it.
    info_->dictionary().set(kNSSavePath, Value("/home/user/Documents/MB_100.pdf"));
    full_ = std::make_shared<platform::PageFormat>(info_->pageFormat());
    // Empty but not null, so that the cancel test can tell a released format from one that was
    // never there.
    cut_ = std::make_shared<platform::PageFormat>();
    accessory_ = FakeAccessory();
    roll_ = FakeRoll();
  }

  // Runs one completion over the fixture's objects; 0 stands for Cancel and 1 for Print. The
  // panel's print info and the print's own are the same object here, so whatever is written to
  // either shows in info_. The two formats go in by the address of their shared pointers, which
  // lets the completion replace or release them.
  PanelCompletion complete(long returnCode) {
    PanelCompletionRequest request;
    request.returnCode = returnCode;
    request.accessory = &accessory_;
    request.panelInfo = info_.get();
    request.printInfo = info_.get();
    request.layout = layout_.get();
    request.printView = &view_;
    request.cutSize = &cut_;
    request.fullSize = &full_;
    request.roll = &roll_;
    return completePrintPanel(request);
  }

  // Declared before layout_, which is given its address: members are destroyed in reverse order,
  // so the layout goes first and never outlives its host.
  test::RecordingHost host_;
  std::unique_ptr<ZEPFLLayoutData> layout_;
  std::unique_ptr<platform::PrintInfo> info_;
  // Not renewed by reset(), so it is shared by the cases of one test.
  ZEPFLPrintView view_{platform::ui::makeRect(0, 0, 1, 1), nullptr};
  FakeAccessory accessory_;
  FakeRoll roll_;
  std::shared_ptr<platform::PageFormat> cut_, full_;
};

TEST_F(PanelCompletionTest, CancelLetsTheFormatsGoClosesTheAccessoryAndWritesNothing) {
  const auto done = complete(0);
  EXPECT_TRUE(done.cancelled);
  EXPECT_FALSE(done.print);
  EXPECT_EQ(cut_, nullptr);
  EXPECT_EQ(full_, nullptr);
  EXPECT_TRUE(accessory_.closed_ && accessory_.removed_);
  EXPECT_TRUE(info_->printSettings().values().empty());
}

TEST_F(PanelCompletionTest, TheOwnWorkflowItemAndAnUnsupportedPrinterAreRefused) {
  info_->dictionary().set(kNSSavePath, Value(kOwnWorkflowItemPath));
  auto done = complete(1);
  EXPECT_EQ(done.refusal, "AL_MSG_DISABLEFUNCTION");
  EXPECT_FALSE(done.print);
  EXPECT_TRUE(accessory_.closed_ && accessory_.removed_);

  // No reset() here: the same print info moves to the unsupported queue, and the plain path is put
  // back so that only the printer can cause the second refusal. The accessory's flags are still
  // true from the first one, so they are not checked again.
  ASSERT_EQ(info_->setPrinter("other"), platform::kPMNoError);
  info_->dictionary().set(kNSSavePath, Value("/home/user/Documents/MB_100.pdf"));
  done = complete(1);
  EXPECT_EQ(done.refusal, "AL_MSG_UNSUPPORTED");
  EXPECT_FALSE(done.print);
}

TEST_F(PanelCompletionTest, SheetOutputWithTheNoPrintOptionPrintsTheFullSheet) {
  // With output type 1 the option must not take effect although the accessory has it chosen: the
  // accessory ends disabled, the layout has no no-print margin, and the paper stays A4 instead of
  // becoming the cut "Custom.595.28x514.67" of the next test.
  platform::PMPrintSettingsSetValue(info_->printSettings(), "KLVQOutputType", Value("1"));
  const auto done = complete(1);
  EXPECT_TRUE(done.print);
  EXPECT_FALSE(accessory_.enabled_);
  EXPECT_FALSE(layout_->noPrintMargin());
  EXPECT_EQ(info_->paperName(), "A4");
  EXPECT_EQ(setting(*info_, platform::kPMPageToPaperMappingMediaNameKey), "(absent)");
}

TEST_F(PanelCompletionTest, RollAndSheetPaths) {
  struct Case {
    const char* name;
    const char* expansion;
    bool toPreview;
    int rollFits;
    // Ticket types in call order; empty means scaling was never asked for.
    std::vector<int> scalings;
    const char* startup;        // "KLVQStartupPV"
    const char* expandRatio;    // "KLVQExpandRatio"
    const char* originalPaper;  // "KLVQDstSheetOriginalPaperID"
  };
  const Case cases[] = {
      // Expansion type 4 to a printer: no roll fit, scaling with type 1.
      {"roll, type 4, printer", "4", false, 0, {1}, "(absent)", "(absent)", "256"},
      // Type 2 to a printer: roll fit and its paper, scaling with type 1.
      {"roll, type 2, printer", "2", false, 1, {1}, "(absent)", "(absent)", "256"},
      // Type 2 to the preview's item: roll fit only, the preview started,
      // scaling with type 2 and the ratio 1.
      {"roll, type 2, preview", "2", true, 1, {2}, "2", "1", "256"},
      // The sheet path writes none of these.
      {"sheet, type 1, printer", "1", false, 0, {}, "(absent)", "(absent)", "(absent)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    platform::PMPrintSettingsSetValue(info_->printSettings(), "KLVQExpansionType",
                                      Value(c.expansion));
    // Stored as a number on purpose, so that the preview case can show it has become a string.
    platform::PMPrintSettingsSetValue(info_->printSettings(), "KLVQAmountOfExtensionTop", Value(3));
    if (c.toPreview) {
      // Stands in for choosing the preview's item in the panel. It comes after reset(), which
      // makes a new print info and would drop the destination.
      ASSERT_EQ(platform::PMSessionSetDestination(
                    info_->printSession(), &info_->printSettings(),
                    platform::kPMDestinationProcessPDF, "application/pdf",
                    platform::fileURLWithPath("/Library/PDF Services/Kelvo lumaTRAVE Preview")),
                platform::kPMNoError);
    }
    const auto done = complete(1);
    EXPECT_TRUE(done.print);
    EXPECT_EQ(done.toPreview, c.toPreview);
    EXPECT_EQ(roll_.rollFits, c.rollFits);
    EXPECT_EQ(roll_.scalings, c.scalings);
    EXPECT_EQ(setting(*info_, "KLVQStartupPV"), c.startup);
    EXPECT_EQ(setting(*info_, "KLVQExpandRatio"), c.expandRatio);
    EXPECT_EQ(setting(*info_, "KLVQDstSheetOriginalPaperID"), c.originalPaper);
    // The cut paper: A4's width, 500 + 14.17 + 0.5 long; the print info
    // now has it.
    EXPECT_EQ(info_->paperName(), "Custom.595.28x514.67");
    if (c.toPreview) {
      // Rewritten as the text of its number.
      EXPECT_EQ(setting(*info_, "KLVQAmountOfExtensionTop"), "3");
      // setting() returns text whatever was stored, so the type is checked on the Value itself.
      Value top;
      platform::PMPrintSettingsGetValue(info_->printSettings(), "KLVQAmountOfExtensionTop", &top);
      EXPECT_TRUE(top.isString());
    }
    // Wrapped in std::string because comparing two const char pointers would compare addresses,
    // not text.
    if (std::string(c.expansion) == "1") {
      EXPECT_EQ(setting(*info_, platform::kPMPageToPaperMappingMediaNameKey),
                "Custom.595.28x514.67");
      EXPECT_EQ(setting(*info_, "KLVQDocumentHeight"), "1234.500000");
    }
  }
}

TEST_F(PanelCompletionTest, OnTenNineAPageMappedToItsPaperIsNotFittedAgain) {
  struct Case {
    platform::OSVersion version;
    // Without the key or with "1", 10.9 writes "fit-to-page" as "False"; with "2" it writes
    // nothing, and 10.10 writes nothing even without the key.
    std::optional<const char*> fitRoll;  // "KLVQFitRollPaperWidth"; none: absent
    const char* fitToPage;
  };
  const Case cases[] = {
      {{10, 9, 5}, std::nullopt, "False"},
      {{10, 9, 0}, "1", "False"},
      {{10, 9, 5}, "2", "(absent)"},
      {{10, 10, 0}, std::nullopt, "(absent)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version.toString() + " " + c.fitRoll.value_or("(absent)"));
    reset();
    // The version is global to the process, so it is put back right after the completion. The
    // check between is an EXPECT, since a failing ASSERT would return early and leave the false
    // version to later tests.
    platform::setOSVersion(c.version);
    if (c.fitRoll)
      platform::PMPrintSettingsSetValue(info_->printSettings(), "KLVQFitRollPaperWidth",
                                        Value(*c.fitRoll));
    EXPECT_TRUE(complete(1).print);
    platform::resetOSVersion();
    EXPECT_EQ(setting(*info_, "fit-to-page"), c.fitToPage);
  }
}

TEST_F(PanelCompletionTest, TheLayoutsPrintOperationSavesOnePagePerLayoutPageOfTheRange) {
  struct Case {
    const char* name;
    std::optional<long> firstPage;  // the panel's range from this page on; none: all
    int pages;
  };
  const Case cases[] = {{"all pages", std::nullopt, 2}, {"from page 2", 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    auto second = test::pageOfSize(Size{100, 100}, &host_);
    second->setDrawRect(platform::ui::makeRect(50, 600, 100, 100));
    layout_->addLayoutPage();
    layout_->addObject(second, 1);
    auto printInfo = std::make_shared<platform::PrintInfo>(*info_);
    platform::Dictionary panel;
    if (c.firstPage) {
      // First and last page are both 2 and "all pages" is 0, which leaves one page of the two. The
      // range goes into the panel's dictionary for preparePrintView and into the print info that
      // the operation runs on.
      for (auto [key, value] :
           {std::pair{"NSPrintAllPages", 0L}, std::pair{"NSFirstPage", *c.firstPage},
            std::pair{"NSLastPage", 2L}}) {
        panel.set(key, Value(value));
        printInfo->dictionary().set(key, Value(value));
      }
    }
    // Both cases write the same path, so the second, of one page, must replace the two-page file
    // of the first.
    const fs::path file = root_->path() / "layout.pdf";
    ASSERT_EQ(
        platform::PMSessionSetDestination(printInfo->printSession(), &printInfo->printSettings(),
                                          platform::kPMDestinationFile, "application/pdf",
                                          platform::fileURLWithPath(file.string())),
        platform::kPMNoError);
    auto made = makeLayoutPrintOperation(printInfo, layout_.get(), "Free Layout");
    // Sizes the view for both layout pages and sets its first page, so it has to come before
    // run().
    preparePrintView(*printInfo, *made.view, 2, panel);
    auto ran = made.operation->run();
    ASSERT_TRUE(ran.ok()) << ran.message();
    auto pdf = platform::PdfDocument::open(file);
    ASSERT_TRUE(pdf.ok()) << pdf.message();
    ASSERT_EQ(pdf->pageCount(), c.pages);
    for (int i = 0; i < pdf->pageCount(); ++i) {
      ASSERT_TRUE(pdf->page(i).mediaBox);
      // The completion is not run here, so the pages have the whole A4 sheet and not the cut
      // paper.
      EXPECT_NEAR(pdf->page(i).mediaBox->width(), 595.28, 0.01);
      EXPECT_NEAR(pdf->page(i).mediaBox->height(), 841.89, 0.01);
    }
  }
}

}  // namespace
