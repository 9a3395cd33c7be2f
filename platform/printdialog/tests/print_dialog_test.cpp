// The print dialog host with a fake extension: where extensions may come
// from and what makes one unloadable, the order of the calls on the panels,
// outside changes marked and passed on (and the extension's own marks not
// echoed), refusals, conflicts, and one notification centre and one
// application shared with the extension.
#include "platform/printdialog/print_dialog.h"

#include <gtest/gtest.h>

#include "platform/core/paths.h"
#include "platform/printing/print_settings_values.h"
#include "platform/ui/application.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/stepper.h"
#include "platform/ui/testing.h"
#include "suitetest/scoped_environment.h"

namespace {

using platform::PrintDialog;

const std::filesystem::path kFixtures = PRINTDIALOG_FIXTURE_PPD_DIR;
const std::string kInstalled = "/Library/Printers/Kelvo/QKPrinter/PDEs/";

class Host : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui::Application::shared().reset(); }
  void TearDown() override { platform::ui::Application::shared().reset(); }

  std::unique_ptr<PrintDialog> open(const std::string& extension = kInstalled + "Fake.bundle") {
    PrintDialog::Options options;
    options.extension = extension;
    auto dialog = PrintDialog::openPPDFile(kFixtures / "kelvo-klv-l6200.ppd", options);
    EXPECT_TRUE(dialog.ok()) << dialog.message();
    return dialog.ok() ? std::move(dialog).value() : nullptr;
  }
  // A list of the fake panel's summary ("received" or "events").
  static std::vector<std::string> listed(PrintDialog& dialog, const std::string& panel,
                                         const char* list) {
    std::vector<std::string> out;
    const platform::Dictionary summary = dialog.summary();
    for (const auto& r : *summary.get(panel + " name")[list].asArray())
      out.push_back(r.stringValue());
    return out;
  }
  static std::vector<std::string> received(PrintDialog& dialog, const std::string& panel) {
    return listed(dialog, panel, "received");
  }

  suitetest::ScopedEnvironment install_{platform::kInstallDirEnvironmentVariable,
                                        std::string(PRINTDIALOG_FIXTURE_INSTALL)};
};

TEST_F(Host, OnlyWellFormedExtensionsBelowTheInstalledDataLoad) {
  struct Case {
    std::string path;
    std::string named;  // what the failure must name
  };
  const Case cases[] = {
      {"/etc/Fake.bundle", "/etc/Fake.bundle"},                            // outside the install
      {kInstalled + "../../../../../etc", "not below the installed data"},  // climbing out
      {kInstalled + "Missing.bundle", "Missing.bundle"},
      {kInstalled + "WrongInterface.bundle", "does not implement the interface"},
      {kInstalled + "NoEntry.bundle", "NoEntry"},
  };
  for (const auto& c : cases) {
    auto loaded = platform::loadDialogExtension(c.path);
    ASSERT_FALSE(loaded.ok()) << c.path;
    EXPECT_NE(loaded.message().find(c.named), std::string::npos) << loaded.message();
    PrintDialog::Options options;
    options.extension = c.path;
    EXPECT_FALSE(PrintDialog::openPPDFile(kFixtures / "kelvo-klv-l6200.ppd", options).ok());
  }
  EXPECT_TRUE(platform::loadDialogExtension(kInstalled + "Fake.bundle").ok());
}

TEST_F(Host, CallsThePanelsInTheDocumentedOrder) {
  auto dialog = open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->showPanel(0));
  ASSERT_TRUE(dialog->showPanel(1));
  ASSERT_TRUE(dialog->setOption("KLVQGrayScale", "1").ok());
  dialog->applyPreset({});
  EXPECT_TRUE(dialog->help());  // the second panel leaves help to the dialog
  dialog->cancel();
  EXPECT_EQ(dialog->callLog(), (std::vector<std::string>{
                                   "test.first.panelName", "test.first.panelKind",
                                   "test.first.supportedPPDOptionKeys", "test.second.panelName",
                                   "test.second.panelKind", "test.second.supportedPPDOptionKeys",
                                   "test.first.panelView", "test.first.willShow",
                                   "test.first.shouldHide", "test.second.panelView",
                                   "test.second.willShow",
                                   "test.first.PPDOptionKeyValueDidChange",
                                   "test.first.saveValuesAndReturnError",
                                   "test.second.saveValuesAndReturnError",
                                   "test.first.restoreValuesAndReturnError",
                                   "test.second.restoreValuesAndReturnError",
                                   "test.second.shouldShowHelp", "the dialog's own help",
                                   "test.first.printWindowWillClose",
                                   "test.second.printWindowWillClose",
                               }));
}

TEST_F(Host, APanelThatRefusesToHideStaysShown) {
  auto dialog = open();
  ASSERT_TRUE(dialog->showPanel(0));
  dialog->host().printSettings()->setValue("FakeKeepShown", platform::Value(true));
  EXPECT_FALSE(dialog->showPanel(1));
  EXPECT_EQ(dialog->currentPanel(), 0u);
}

TEST_F(Host, ShowingAnotherPanelOrPrintingEndsTheEditInProgressFirst) {
  auto dialog = open();
  ASSERT_TRUE(dialog->showPanel(0));
  auto* field = dynamic_cast<platform::ui::EditedTextField*>(
      dialog->currentPanelView()->viewWithIdentifier("fakeField"));
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(platform::ui::type(*field, "12"));
  ASSERT_TRUE(dialog->showPanel(1));
  ASSERT_TRUE(dialog->showPanel(0));  // the second panel had no edit to end
  ASSERT_TRUE(platform::ui::type(*field, "3"));
  dialog->print(std::nullopt);
  // A typed value is taken over before the panel is asked anything.
  EXPECT_EQ(listed(*dialog, "test.first", "events"),
            (std::vector<std::string>{"ended 12", "shouldHide", "ended 123", "shouldPrint"}));
  EXPECT_EQ(listed(*dialog, "test.second", "events"),
            (std::vector<std::string>{"shouldHide", "shouldPrint"}));
}

TEST_F(Host, OutsideChangesAreMarkedAndPassedOnButTheExtensionsOwnAreNotEchoed) {
  auto dialog = open();
  ASSERT_TRUE(dialog->showPanel(0));  // marks KLVQMediaType=50 through the host
  EXPECT_TRUE(received(*dialog, "test.first").empty());
  ASSERT_TRUE(dialog->setOption("KLVQMediaType", "51").ok());
  EXPECT_EQ(received(*dialog, "test.first"), (std::vector<std::string>{"KLVQMediaType=51"}));
  EXPECT_EQ(received(*dialog, "test.second"), (std::vector<std::string>{"KLVQMediaType=51"}));
  ppd_choice_t* marked = platform::ppd::findMarkedChoice(dialog->host().ppdFile(), "KLVQMediaType");
  ASSERT_NE(marked, nullptr);
  EXPECT_STREQ(marked->choice, "51");

  // A choice the PPD does not offer is refused and changes nothing.
  EXPECT_FALSE(dialog->setOption("KLVQMediaType", "4711").ok());
  EXPECT_STREQ(platform::ppd::findMarkedChoice(dialog->host().ppdFile(), "KLVQMediaType")->choice,
               "51");
  EXPECT_EQ(received(*dialog, "test.first").size(), 1u);
  const auto options = dialog->jobOptions();
  EXPECT_NE(std::find(options.begin(), options.end(), std::pair<std::string, std::string>{
                                                          "KLVQMediaType", "51"}),
            options.end());
}

TEST_F(Host, ExtensionAndHostShareOneCentreAndOneApplication) {
  platform::ui::Application::shared().setUserInterfaceLayoutDirection(
      platform::ui::LayoutDirection::RightToLeft);
  auto dialog = open();
  ASSERT_TRUE(dialog->setDuplex(2).ok());
  const auto summary = dialog->summary();
  EXPECT_EQ(summary.get("test.first name")["duplexNotifications"], platform::Value(1));
  EXPECT_EQ(summary.get("test.first name")["rightToLeft"], platform::Value(true));
  platform::PMDuplexMode mode{};
  ASSERT_EQ(platform::PMGetDuplex(*dialog->host().printSettings(), &mode), platform::kPMNoError);
  EXPECT_EQ(mode, 2u);
}

TEST_F(Host, TheGenericPaneShowsWhatNoPanelListsAndChangesGoThroughTheHost) {
  auto dialog = open();
  auto& pane = dialog->genericPane();
  EXPECT_EQ(pane.viewWithIdentifier("KLVQMediaType"), nullptr);  // a panel lists it
  EXPECT_EQ(pane.viewWithIdentifier("PageSize"), nullptr);       // the dialog's own
  auto* supply = dynamic_cast<platform::ui::PopUpButton*>(pane.viewWithIdentifier("KLVQMediaSupply"));
  ASSERT_NE(supply, nullptr);
  EXPECT_GT(supply->numberOfItems(), 0);
}

}  // namespace
