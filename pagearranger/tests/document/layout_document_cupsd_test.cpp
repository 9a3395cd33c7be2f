// The layout document against a private scheduler whose default printer is
// a 650 (a supported model of the table): the default printer's type, a
// stored landscape sheet that validates with it, and the limits a new
// sheet is checked against.
#include <gtest/gtest.h>

#include "document_test_support.h"
#include "platform/printing/dialog_printer.h"
#include "suitetest/fixture_files.h"
#include "suitetest/private_cupsd_fixture.h"

namespace {

using namespace pagearranger;
using namespace pagearranger::test;

class LayoutDocumentQueues : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    const auto ppd = suitetest::sourceRoot() / "testing/fixtures/ppd/foreign-kelvo-klv-t1000-pro.ppd";
    ASSERT_TRUE(cupsd_->addQueue("layout650", ppd, "file:///dev/null").ok());
    ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_SET_DEFAULT, "layout650").ok());
    platform::ui::Application::shared().setHeadless(true);
    platform::ui::Application::shared().setPresenter(presenter_);
  }

  std::shared_ptr<ZEPFLLayoutDocument> openDocument() {
    auto document = std::make_shared<ZEPFLLayoutDocument>();
    document->awakeFromNib();
    return document;
  }

  suitetest::TempRoot root_;
  std::shared_ptr<platform::ui::ScriptedPresenter> presenter_ =
      std::make_shared<platform::ui::ScriptedPresenter>();
};

TEST_F(LayoutDocumentQueues, AStoredLandscapeSheetOfTheDefaultPrinterComesBack) {
  auto first = openDocument();
  EXPECT_EQ(first->defaultPrinterType(), std::optional<std::string>("Kelvo KLV-T1000 Pro"));
  EXPECT_EQ(first->printInfo().printerID(), std::optional<std::string>("layout650"));

  // An A4 sheet of the printer, turned.
  auto info = std::make_shared<platform::PrintInfo>();
  platform::PMPaper a4;
  ASSERT_EQ(platform::PMPaperCreateWithPPDPaperName(info->printSession().openCurrentPrinterPPD(),
                                                    "A4", &a4),
            platform::kPMNoError);
  info->pageFormat().paper = a4;
  info->pageFormat().orientation = platform::kPMLandscape;
  ASSERT_TRUE(info->updateFromPMPageFormat());
  // A4 (595.28 x 841.89, upright as it goes through the printer) is within
  // the 650's 3169.44 width and its shortest print of 576.
  ASSERT_TRUE(first->shouldChangePrintInfo(info));
  first.reset();

  auto next = openDocument();
  EXPECT_EQ(next->printInfo().paperName(), "A4");
  EXPECT_EQ(next->printInfo().orientation(), platform::kPMLandscape);
  EXPECT_EQ(next->pageData().layoutOrientation(), 1);
  EXPECT_NEAR(next->printInfo().leftMargin(), 8.5, 1e-6);
  EXPECT_NEAR(next->printInfo().topMargin(), 8.5, 1e-6);
}

TEST_F(LayoutDocumentQueues, HardwareBottomMarginComesFromThePPDElseIsEightAndAHalf) {
  auto document = openDocument();
  // The 650's fixture PPD has no "HWMargins" line: CUPS reads 0 margins.
  document->updateHwMargin("Kelvo KLV-T1000 Pro");
  EXPECT_EQ(document->pageData().hwMarginBottom(), 0);
  document->updateHwMargin("Kelvo KLV-Unknown");
  EXPECT_EQ(document->pageData().hwMarginBottom(), 8.5f);
  EXPECT_FALSE(document->setDocumentPaper());
  EXPECT_EQ(document->getCustumPaperSizeWithName("anything"), (Size{0, 0}));
}

TEST_F(LayoutDocumentQueues, ANewSheetIsCheckedAgainstThePrintersLimits) {
  auto document = openDocument();
  struct Case {
    double width, height;  // the paper upright, as it goes through the printer
    platform::PMOrientation orientation;
    bool accepted;
  };
  // The 650 prints 3169.44 wide (from 10.10 on) and at least 576 long. The
  // limits are of the paper, whichever way the layout lies on it: a
  // landscape sheet is measured upright too.
  const Case cases[] = {{3169.44, 1000, platform::kPMPortrait, true},
                        {3169.5, 1000, platform::kPMPortrait, false},
                        {1000, 576, platform::kPMPortrait, true},
                        {1000, 575.9, platform::kPMPortrait, false},
                        // A long paper turned: laid out 5000 wide, 1000 across the printer.
                        {1000, 5000, platform::kPMLandscape, true},
                        {3169.5, 1000, platform::kPMLandscape, false},
                        {1000, 575.9, platform::kPMLandscape, false}};
  for (const auto& c : cases) {
    auto info = std::make_shared<platform::PrintInfo>();
    platform::PMPaper paper;
    ASSERT_EQ(platform::PMPaperCreateCustom(*platform::DialogPrinter::forQueue("layout650"), "custom",
                                            "custom", c.width, c.height, {0, 0, 0, 0}, &paper),
              platform::kPMNoError);
    info->pageFormat().paper = paper;
    info->pageFormat().orientation = c.orientation;
    ASSERT_TRUE(info->updateFromPMPageFormat());
    if (!c.accepted) presenter_->expectAlert().answer(1000);
    EXPECT_EQ(document->shouldChangePrintInfo(info), c.accepted)
        << c.width << " x " << c.height << ", orientation " << c.orientation;
    EXPECT_EQ(presenter_->pending(), 0u);
  }
}

}  // namespace
