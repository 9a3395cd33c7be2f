// The layout's print command through its print panel against a private
// scheduler: queues of the sample models 611 and 650 (supported) and 352
// (not supported), their jobs sent to the options capture. The panel is
// driven by the acts a user's clicks are (the program's --do acts).
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "pagearranger/print/layout_printing.h"
#include "pagearranger/print/print_completion.h"
#include "platform/core/main_loop.h"
#include "platform/core/notification_center.h"
#include "platform/core/paths.h"
#include "platform/printdialog/save_panel.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/print_session.h"
#include "platform/ui/acts.h"
#include "platform/ui/application.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"
#include "print_queues.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

using namespace pagearranger;
namespace fs = std::filesystem;
using platform::Value;

class LayoutPrintPanel : public pagearranger::test::SampleModelQueues {
 protected:
  static void SetUpTestSuite() {
    SampleModelQueues::SetUpTestSuite();
    if (cupsd_ != nullptr) {
      ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_SET_DEFAULT, "q611").ok());
    }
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
  // The print info the print works on: the print operation's copy of the
  // document's, which the panel fills.
  platform::PrintInfo& printed() { return printing_->printOperation()->printInfo(); }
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
  // The print works on a copy: what the panel changes is the print's, not
  // the layout's sheet.
  platform::PrintInfo& print = printed();
  ASSERT_NE(&print, &info);
  ppd_choice_t* marked = platform::ppd::findMarkedChoice(dialog().host().ppdFile(), "KLVQPrintPreview");
  ASSERT_NE(marked, nullptr);
  EXPECT_STREQ(marked->choice, "2");
  // The dialog works on the print's print info's own objects.
  EXPECT_EQ(dialog().host().printSettings(), print.sharedPrintSettings());
  EXPECT_EQ(dialog().host().printSession(), print.sharedPrintSession());
  auto* panes = platform::ui::find<platform::ui::PopUpButton>(*window_.attachedSheet()->contentView(),
                                                              "panePopup");
  ASSERT_NE(panes, nullptr);
  EXPECT_EQ(panes->itemAtIndex(0)->title(), kApplicationDisplayName);
  EXPECT_EQ(printing_->accessory()->printInfo().get(), &print);
  // 611 prints 360 long at least: the cut paper's 700 + 14.17 + 0.5 is enough.
  EXPECT_TRUE(printing_->accessory()->startupState());
  EXPECT_TRUE(printing_->accessory()->enabled());

  // The 352 is no printer of the layout (it prints at least 576 long, as
  // any unknown model): the accessory hears the menu's action and greys out.
  ASSERT_TRUE(act("select printerPopup q352"));
  waitFor(platform::kPMPrinterChangedNotification);
  EXPECT_EQ(print.printerID(), std::optional<std::string>("q352"));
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
  EXPECT_EQ(print.orientation(), platform::kPMLandscape);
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
  EXPECT_FALSE(print.dictionary().contains("NSSavePath"));
  // The layout's sheet and printer are as they were.
  EXPECT_EQ(info.orientation(), platform::kPMPortrait);
  EXPECT_EQ(info.printerID(), std::optional<std::string>("q611"));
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
  const platform::Dictionary& values = printed().dictionary();
  EXPECT_EQ(values.get("NSPrintAllPages").boolValue(), true);
  ASSERT_NE(values.find("NSSavePath"), nullptr);
  EXPECT_EQ(fs::path(*values.get("NSSavePath").asString()).filename(),
            fs::path(localizedText("MB_100") + ".pdf"));
  const auto options = capture_->options();
  EXPECT_EQ(capture_->document().rfind("%PDF", 0), 0u);
  EXPECT_FALSE(options.contains("page-ranges"));
  EXPECT_EQ(options.count("KLVQOpenDialogFromFL"), 1u);
  // The layout takes the printer printed on for its next print.
  EXPECT_EQ(document_->printInfo().printerID(), std::optional<std::string>("q650"));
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
  EXPECT_EQ(*printed().dictionary().get("NSSavePath").asString(), file.string());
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

// PDF-workflow items installed for the test: each notes the title it was
// given and keeps the PDF it was handed (the job's own file goes after the
// hand-over).
class InstalledItems {
 public:
  explicit InstalledItems(const fs::path& root) : folder_(root / "install/PDF Services") {
    fs::create_directories(folder_);
  }
  void install(const std::string& name) {
    const fs::path item = folder_ / name;
    std::ofstream(item) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.title\"\ncp \"$3\" \"$0.pdf\"\n";
    fs::permissions(item, fs::perms::owner_all);
  }
  bool ran(const std::string& name) const { return fs::exists(folder_ / (name + ".title")); }
  std::string title(const std::string& name) const {
    return suitetest::readTextFile(folder_ / (name + ".title"));
  }
  std::string keptPDF(const std::string& name) const {
    return suitetest::readTextFile(folder_ / (name + ".pdf"));
  }

 private:
  fs::path folder_;
  suitetest::ScopedEnvironment installed_{platform::kInstallDirEnvironmentVariable,
                                          folder_.parent_path().string()};
};

// An item chosen in the PDF menu prints to it at once: the print info's
// "NSSavePath" is the item's original path, as the platform fills it, and
// the completion refuses the layout's own item ("AL_MSG_DISABLEFUNCTION":
// the layout cannot be handed back to itself), which then never runs.
TEST_F(LayoutPrintPanel, APDFWorkflowItemGetsTheLayoutExceptTheLayoutsOwnItem) {
  const std::string ownItem = fs::path(kOwnWorkflowItemPath).filename().string();
  InstalledItems items(home_.path());
  items.install("Mail PDF");
  items.install(ownItem);
  const struct {
    std::string item;
    std::optional<std::string> refusal;
  } cases[] = {{"Mail PDF", std::nullopt}, {ownItem, "AL_MSG_DISABLEFUNCTION"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    alerts_.clear();
    ASSERT_TRUE(printing_->printDocument(window_)) << testing::PrintToString(alerts_);
    ASSERT_TRUE(act("select pdfPopup " + c.item));
    EXPECT_EQ(window_.attachedSheet(), nullptr);
    EXPECT_EQ(*printed().dictionary().get("NSSavePath").asString(),
              "/Library/PDF Services/" + c.item);
    ASSERT_TRUE(printing_->lastPrint());
    const auto& end = *printing_->lastPrint();
    EXPECT_EQ(end.completion.refusal, c.refusal);
    EXPECT_EQ(alerts_, c.refusal ? std::vector<std::string>{*c.refusal} : std::vector<std::string>{});
    EXPECT_EQ(items.ran(c.item), !c.refusal);
    if (c.refusal) {
      EXPECT_FALSE(end.printed);
      continue;
    }
    ASSERT_EQ(end.printed, true);
    ASSERT_TRUE(end.handed);
    EXPECT_EQ(end.handed->destinationType, platform::kPMDestinationProcessPDF);
    EXPECT_FALSE(end.handed->jobID);
    EXPECT_EQ(items.title(c.item), localizedText("MB_100"));
    EXPECT_EQ(items.keptPDF(c.item).rfind("%PDF", 0), 0u);
  }
}

// An accessory whose edit is not complete at the first Print (its
// commitEditing answers NO, which keeps the panel open), then is.
class RefusingOnce : public platform::PrintPanelAccessory {
 public:
  std::string accessoryClassName() const override { return "RefusingOnce"; }
  platform::ui::View* accessoryView() override { return nullptr; }
  void setRepresentedPrintInfo(std::shared_ptr<platform::PrintInfo>) override {}
  std::vector<SummaryItem> localizedSummaryItems() const override { return {}; }
  bool commitEditing() override { return std::exchange(refuse_, false) == false; }

 private:
  bool refuse_ = true;
};

// "Save as PDF" or a workflow item is for its own press: when the panel
// was kept open, a later Print prints to the printer, and neither the file
// is written nor the item run.
TEST_F(LayoutPrintPanel, APrintAfterAKeptOpenSaveOrItemGoesToThePrinter) {
  const fs::path file = home_.path() / "kept-open.pdf";
  InstalledItems items(home_.path());
  items.install("Mail PDF");
  for (const std::string chosen : {platform::kSaveAsPDFItem, "Mail PDF"}) {
    SCOPED_TRACE(chosen);
    if (chosen == platform::kSaveAsPDFItem)
      presenter_->expectWindow(platform::kSavePanelIdentifier).run([&](platform::ui::Window& panel) {
        ASSERT_TRUE(platform::ui::performAct(panel, "enter saveNameField " + file.string()));
        ASSERT_TRUE(platform::ui::performAct(panel, "click saveButton"));
      });
    ASSERT_TRUE(printing_->printDocument(window_));
    printing_->panel()->addAccessoryController(std::make_shared<RefusingOnce>());
    ASSERT_TRUE(act("select pdfPopup " + chosen));
    EXPECT_EQ(presenter_->pending(), 0u);
    ASSERT_NE(window_.attachedSheet(), nullptr) << "the pane kept the panel open";
    EXPECT_EQ(printed().printSession().destinationType(), platform::kPMDestinationPrinter);
    ASSERT_TRUE(act("click printButton"));
    EXPECT_EQ(window_.attachedSheet(), nullptr);
    ASSERT_TRUE(printing_->lastPrint());
    const auto& end = *printing_->lastPrint();
    ASSERT_EQ(end.printed, true) << end.completion.refusal.value_or("");
    ASSERT_TRUE(end.handed && end.handed->jobID);
    EXPECT_EQ(end.handed->destinationType, platform::kPMDestinationPrinter);
    ASSERT_TRUE(cupsd_->waitForJobState(*end.handed->jobID, {IPP_JSTATE_COMPLETED}).ok());
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(items.ran("Mail PDF"));
}

}  // namespace
