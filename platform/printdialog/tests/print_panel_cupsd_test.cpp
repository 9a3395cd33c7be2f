// The print panel's printer against a private scheduler: the printer the
// application chose, else the scheduler's default as it is when the panel
// opens (not when the print info was made), else the first queue; the
// printer pop-up lists every queue, and what a person reads is a sentence.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printdialog/print_panel.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

using namespace platform;

class PrintPanelPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application::shared().reset();
    ui::Application::shared().setHeadless(true);
    ui::Application::shared().setPresenter(presenter_);
    auto started = suitetest::PrivateCupsd::start();
    ASSERT_TRUE(started.ok()) << started.message();
    cupsd_ = std::move(started).value();
  }
  void TearDown() override {
    panel_.reset();
    ui::Application::shared().reset();
  }

  void addQueues(std::initializer_list<const char*> queues) {
    for (const char* queue : queues) {
      auto added = cupsd_->addQueue(queue, PLATFORM_OPTIONS_FIXTURE, "file:///dev/null");
      ASSERT_TRUE(added.ok()) << added.message();
    }
  }
  void setDefault(const char* queue) {
    ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_SET_DEFAULT, queue).ok());
  }
  Status open(const std::shared_ptr<PrintInfo>& printInfo) {
    panel_ = PrintPanel::printPanel();
    return panel_->beginSheetWithPrintInfo(printInfo, window_, [](PrintPanel&, long) {});
  }
  ui::PopUpButton& printerPopup() {
    auto* popup = ui::find<ui::PopUpButton>(*window_.attachedSheet()->contentView(), "printerPopup");
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  std::vector<std::string> listedQueues() {
    std::vector<std::string> queues;
    for (long i = 0; i < printerPopup().numberOfItems(); ++i)
      queues.push_back(printerPopup().itemAtIndex(i)->representedObject().stringValue());
    return queues;
  }
  std::string chosenQueue() {
    ui::MenuItem* item = printerPopup().selectedItem();
    return item != nullptr ? item->representedObject().stringValue() : std::string();
  }

  // No user's lpoptions may name a default of its own.
  suitetest::TempRoot home_{"kelvo-print-panel-printer"};
  suitetest::ScopedEnvironment homeVariable_{"HOME", home_.path().string()};
  std::unique_ptr<suitetest::PrivateCupsd> cupsd_;
  std::shared_ptr<ui::ScriptedPresenter> presenter_ = std::make_shared<ui::ScriptedPresenter>();
  ui::Window window_{ui::Size{960, 720}};
  std::shared_ptr<PrintPanel> panel_;
};

TEST_F(PrintPanelPrinter, WithoutADefaultThePanelOpensOnTheFirstQueueAndListsThemAll) {
  addQueues({"beta", "alpha", "gamma"});
  auto printInfo = std::make_shared<PrintInfo>();
  ASSERT_EQ(printInfo->printerID(), std::nullopt);
  const Status opened = open(printInfo);
  ASSERT_TRUE(opened) << opened.message();
  ASSERT_NE(window_.attachedSheet(), nullptr);
  // The scheduler lists its queues by name.
  EXPECT_EQ(listedQueues(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(chosenQueue(), "alpha");
  EXPECT_EQ(printInfo->printerID(), std::optional<std::string>("alpha"));
  EXPECT_EQ(panel_->dialog()->host().PMPrinter()->printerID(), std::optional<std::string>("alpha"));
}

TEST_F(PrintPanelPrinter, TheDefaultIsReadWhenThePanelOpensUnlessTheApplicationChoseAPrinter) {
  addQueues({"alpha", "beta"});
  // The document's print info is made before any default is set.
  auto printInfo = std::make_shared<PrintInfo>();
  ASSERT_EQ(printInfo->printerID(), std::nullopt);
  setDefault("beta");
  Status opened = open(printInfo);
  ASSERT_TRUE(opened) << opened.message();
  EXPECT_EQ(chosenQueue(), "beta");
  EXPECT_EQ(printInfo->printerID(), std::optional<std::string>("beta"));
  panel_->cancel();

  // The default changes between two prints: the panel follows it.
  setDefault("alpha");
  opened = open(printInfo);
  ASSERT_TRUE(opened) << opened.message();
  EXPECT_EQ(chosenQueue(), "alpha");
  panel_->cancel();

  // A printer the application (or the person, in the panel) chose stays.
  ASSERT_EQ(printInfo->setPrinter("beta"), kPMNoError);
  opened = open(printInfo);
  ASSERT_TRUE(opened) << opened.message();
  EXPECT_EQ(chosenQueue(), "beta");
  ASSERT_TRUE(panel_->choosePrinter("alpha"));
  panel_->cancel();
  setDefault("beta");
  opened = open(printInfo);
  ASSERT_TRUE(opened) << opened.message();
  EXPECT_EQ(chosenQueue(), "alpha");
}

TEST_F(PrintPanelPrinter, WithNoQueueAtAllThePanelStaysDownWithASentence) {
  auto printInfo = std::make_shared<PrintInfo>();
  const Status opened = open(printInfo);
  ASSERT_FALSE(opened);
  EXPECT_EQ(window_.attachedSheet(), nullptr);
  EXPECT_EQ(opened.message(), "No printer is set up: add a printer to print.");
}

}  // namespace
