// The layout's print command through its print panel against a private
// scheduler: queues of the sample models 611 and 650 (supported) and 352
// (not supported), their jobs sent to the options capture. The panel is
// driven by the acts a user's clicks are (the program's --do acts).
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pagearranger/print/layout_printing.h"
#include "platform/core/main_loop.h"
#include "platform/core/notification_center.h"
#include "platform/printdialog/save_panel.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/print_session.h"
#include "platform/ui/acts.h"
#include "platform/ui/application.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/temp_root.h"

namespace {

using namespace pagearranger;
namespace fs = std::filesystem;
using platform::Value;

class LayoutPrintPanel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new suitetest::TempRoot("kelvo-print-panel");
    auto started = suitetest::PrivateCupsd::start();
    ASSERT_TRUE(started.ok()) << started.message();
    cupsd_ = std::move(started).value().release();
    auto capture = suitetest::OptionsCapture::install(*cupsd_);
    ASSERT_TRUE(capture.ok()) << capture.message();
    capture_ = new suitetest::OptionsCapture(std::move(capture).value());
    for (const char* model : {"611", "650", "352"}) {
      const fs::path ppd = root_->path() / (std::string(model) + ".ppd");
      suitetest::writeTextFile(
          ppd, suitetest::applyPPDVariant(
                   suitetest::readTextFile(suitetest::sourceRoot() / "queuesetup/tests/expected" /
                                           (std::string(model) + "-queue.ppd")),
                   suitetest::optionsCaptureVariant()));
      ASSERT_TRUE(cupsd_->addQueue(std::string("q") + model, ppd, "file:///dev/null").ok());
    }
    ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_SET_DEFAULT, "q611").ok());
  }
  static void TearDownTestSuite() {
    delete capture_;
    delete cupsd_;
    delete root_;
  }

  void SetUp() override {
    platform::ui::Application::shared().reset();
    platform::ui::Application::shared().setHeadless(true);
    platform::ui::Application::shared().setPresenter(presenter_);
    document_ = std::make_shared<ZEPFLLayoutDocument>();
    document_->awakeFromNib();
    // One job of two pages 700 long, laid out side by side from the sheet's
    // top left: longer than the shortest print of every model here (576).
    const fs::path job = home_.path() / "job.pdf";
    suitetest::PdfBuilder().page({0, 0, 300, 700}).cornerMarkers(10).page({0, 0, 200, 700}).write(job);
    document_->addPDF(job.string());
    printing_ = std::make_unique<LayoutPrinting>(
        *document_, [this](const std::string& key) { alerts_.push_back(key); });
  }
  void TearDown() override {
    printing_.reset();
    document_.reset();
    platform::ui::Application::shared().reset();
  }

  platform::Status act(const std::string& text) { return platform::ui::performAct(window_, text); }
  platform::PrintDialog& dialog() { return *printing_->panel()->dialog(); }
  // Turns the main loop until the panel's notification has arrived.
  void waitFor(const char* name) {
    bool heard = false;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [&](const platform::Notification&) { heard = true; });
    platform::MainLoop::main().runUntil([&] { return heard; }, std::chrono::seconds(10));
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_TRUE(heard) << name;
  }

  static inline suitetest::TempRoot* root_ = nullptr;
  static inline suitetest::PrivateCupsd* cupsd_ = nullptr;
  static inline suitetest::OptionsCapture* capture_ = nullptr;
  suitetest::TempRoot home_{"kelvo-print-panel-home"};
  std::shared_ptr<platform::ui::ScriptedPresenter> presenter_ =
      std::make_shared<platform::ui::ScriptedPresenter>();
  std::shared_ptr<ZEPFLLayoutDocument> document_;
  std::unique_ptr<LayoutPrinting> printing_;
  platform::ui::Window window_{platform::ui::Size{960, 720}};
  std::vector<std::string> alerts_;
};

TEST_F(LayoutPrintPanel, TheSheetOpensOnTheLayoutsPrintInfoAndFollowsThePrinter) {
  platform::PrintInfo& info = document_->printInfo();
  ASSERT_EQ(info.printerID(), std::optional<std::string>("q611"));
  // A choice of the job's stands over the PPD's default (1) in the dialog.
  info.printSettings().setValue("KLVQPrintPreview", Value("2"));
  ASSERT_TRUE(printing_->printDocument(window_)) << testing::PrintToString(alerts_);
  ASSERT_NE(window_.attachedSheet(), nullptr);
  ppd_choice_t* marked = platform::ppd::findMarkedChoice(dialog().host().ppdFile(), "KLVQPrintPreview");
  ASSERT_NE(marked, nullptr);
  EXPECT_STREQ(marked->choice, "2");
  // The dialog works on the print info's own objects.
  EXPECT_EQ(dialog().host().printSettings(), info.sharedPrintSettings());
  EXPECT_EQ(dialog().host().printSession(), info.sharedPrintSession());
  auto* panes = platform::ui::find<platform::ui::PopUpButton>(*window_.attachedSheet()->contentView(),
                                                              "panePopup");
  ASSERT_NE(panes, nullptr);
  EXPECT_EQ(panes->itemAtIndex(0)->title(), kApplicationDisplayName);
  EXPECT_EQ(printing_->accessory()->printInfo(), document_->sharedPrintInfo());
  // 611 prints 360 long at least: the cut paper's 700 + 14.17 + 0.5 is enough.
  EXPECT_TRUE(printing_->accessory()->startupState());
  EXPECT_TRUE(printing_->accessory()->enabled());

  // The 352 is no printer of the layout (it prints at least 576 long, as
  // any unknown model): the accessory hears the menu's action and greys out.
  ASSERT_TRUE(act("select printerPopup q352"));
  waitFor(platform::kPMPrinterChangedNotification);
  EXPECT_EQ(info.printerID(), std::optional<std::string>("q352"));
  EXPECT_EQ(dialog().host().PMPrinter()->printerID(), std::optional<std::string>("q352"));
  EXPECT_FALSE(printing_->accessory()->isSupportPrinter());
  EXPECT_FALSE(printing_->accessory()->enabled());
  ASSERT_TRUE(act("select printerPopup q650"));
  waitFor(platform::kPMPrinterChangedNotification);
  EXPECT_TRUE(printing_->accessory()->isSupportPrinter());
  EXPECT_FALSE(printing_->accessory()->enabled()) << "no destination paper: as a sheet";
  // "Scale to fit paper" A4: the host's paper notification re-evaluates
  // (a plain mapping allows the option), the menu's own change after it
  // is passed over once.
  ASSERT_TRUE(act("select scalePopup A4"));
  EXPECT_TRUE(printing_->accessory()->enabled());
  EXPECT_TRUE(printing_->accessory()->cutMarginCheckBox().isEnabled());
  EXPECT_FALSE(printing_->accessory()->mediaChange());
  // Landscape: both of the layout's page formats turn with the print info.
  ASSERT_TRUE(act("select orientationPopup 2"));
  waitFor(platform::kNSPrintInfoDidChangeNotification);
  EXPECT_EQ(info.orientation(), platform::kPMLandscape);
  EXPECT_EQ(printing_->cutSizePageFormat()->orientation, platform::kPMLandscape);
  EXPECT_EQ(printing_->fullSizePageFormat()->orientation, platform::kPMLandscape);
  ASSERT_TRUE(act("select panePopup 1"));

  // Cancel: nothing printed, the formats let go, the accessory closed.
  auto accessory = printing_->accessory();
  ASSERT_TRUE(act("click cancelButton"));
  EXPECT_EQ(window_.attachedSheet(), nullptr);
  ASSERT_TRUE(printing_->lastPrint());
  EXPECT_TRUE(printing_->lastPrint()->completion.cancelled);
  EXPECT_EQ(printing_->cutSizePageFormat(), nullptr);
  EXPECT_EQ(printing_->fullSizePageFormat(), nullptr);
  EXPECT_FALSE(accessory->openPDE());
  EXPECT_FALSE(info.dictionary().contains("NSSavePath"));
}

TEST_F(LayoutPrintPanel, PrintSendsTheLayoutToTheChosenQueue) {
  ASSERT_TRUE(printing_->printDocument(window_)) << testing::PrintToString(alerts_);
  ASSERT_TRUE(act("select printerPopup q650"));
  waitFor(platform::kPMPrinterChangedNotification);
  ASSERT_TRUE(act("click printButton"));
  ASSERT_TRUE(printing_->lastPrint());
  const auto& end = *printing_->lastPrint();
  ASSERT_TRUE(end.completion.print) << end.completion.refusal.value_or("");
  ASSERT_EQ(end.printed, true) << testing::PrintToString(presenter_->history().size());
  ASSERT_TRUE(end.handed && end.handed->jobID);
  auto state = cupsd_->waitForJobState(*end.handed->jobID, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message();
  // The panel filled the print info's dictionary as the platform does: a
  // printer's save path is the job title in the documents folder.
  const platform::Dictionary& values = document_->printInfo().dictionary();
  EXPECT_EQ(values.get("NSPrintAllPages").boolValue(), true);
  ASSERT_NE(values.find("NSSavePath"), nullptr);
  EXPECT_EQ(fs::path(*values.get("NSSavePath").asString()).filename(),
            fs::path(localizedText("MB_100") + ".pdf"));
  const auto options = capture_->options();
  EXPECT_EQ(capture_->document().rfind("%PDF", 0), 0u);
  EXPECT_FALSE(options.contains("page-ranges"));
  EXPECT_EQ(options.count("KLVQOpenDialogFromFL"), 1u);
}

TEST_F(LayoutPrintPanel, SaveAsPDFWritesTheFileItsSavePanelNames) {
  const fs::path file = home_.path() / "layout.pdf";
  presenter_->expectWindow(platform::kSavePanelIdentifier).run([&](platform::ui::Window& panel) {
    ASSERT_TRUE(platform::ui::performAct(panel, "enter saveNameField " + file.string()));
    ASSERT_TRUE(platform::ui::performAct(panel, "click saveButton"));
  });
  ASSERT_TRUE(printing_->printDocument(window_));
  ASSERT_TRUE(act("select pdfPopup Save as PDF"));
  EXPECT_EQ(presenter_->pending(), 0u);
  ASSERT_TRUE(printing_->lastPrint());
  ASSERT_EQ(printing_->lastPrint()->printed, true);
  EXPECT_EQ(printing_->lastPrint()->handed->file, file);
  EXPECT_EQ(*document_->printInfo().dictionary().get("NSSavePath").asString(), file.string());
  EXPECT_EQ(suitetest::readTextFile(file).rfind("%PDF", 0), 0u);
  EXPECT_EQ(window_.attachedSheet(), nullptr);

  // A cancelled save panel keeps the panel up, nothing written.
  presenter_->expectWindow(platform::kSavePanelIdentifier).run([](platform::ui::Window& panel) {
    ASSERT_TRUE(platform::ui::performAct(panel, "click cancelButton"));
  });
  fs::remove(file);
  ASSERT_TRUE(printing_->printDocument(window_));
  ASSERT_TRUE(act("select pdfPopup Save as PDF"));
  EXPECT_NE(window_.attachedSheet(), nullptr);
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(act("click cancelButton"));
}

}  // namespace
