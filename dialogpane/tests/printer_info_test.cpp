// The printer-information field of the quality/media panel over model 352
// with the paper-information display and a USB connection: the request
// sent when the disclosure opens, the report shown (feeders in the order of
// the paper sources, size 51 named as 55), the eight-tick give-up, refresh
// and stop, the timer's modes and the panel's release while it polls. The
// maintenance object is a fake with the five operations; time is a manual
// clock driving the application's run loop.
#include <gtest/gtest.h>

#include <chrono>

#include "dialogpane/maintenance.h"
#include "platform/ui/alert.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"
#include "platform/ui/window.h"
#include "suitetest/command_table_variants.h"
#include "suitetest/panel_fixture.h"

namespace {

using namespace std::chrono_literals;
using dialogpanetest::Panel;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using platform::ui::click;
using suitetest::writeTables;

// Records what the panel asks and answers the report a test set.
class FakeMaintenance : public ZEPMaintenance {
 public:
  void setJobTitle(std::optional<std::string> title) override { jobTitle = std::move(title); }
  void updatePrinterStatusWithRequests(std::int32_t requests) override {
    this->requests.push_back(requests);
    report = Value();  // the last report is forgotten when asked again
  }
  Value mediaParametersArray() const override {
    ++polls;
    return report;
  }
  void cancelJob() override { ++cancels; }
  bool isMarkerAttributeExists() override { return false; }

  std::optional<std::string> jobTitle;
  std::vector<std::int32_t> requests;
  Value report;
  mutable int polls = 0;
  int cancels = 0;
};

Value feeder(Value inputBin, Value mediaID, Value sizeID) {
  return Dictionary{{"input", Dictionary{{"INPUTBINID", std::move(inputBin)}}},
                    {"type", Dictionary{{"MediaID16", std::move(mediaID)}}},
                    {"size", Dictionary{{"MediaSizeID", std::move(sizeID)}}}};
}

constexpr const char* kInfoPrinterURI = "usb://Kelvo/KLV-L6200?serial=352";

class PrinterInfo : public Panel {
 protected:
  void SetUp() override {
    Panel::SetUp();
    platform::ui::Application::shared().setRunLoop(loop_);
    dialogpane::setMaintenanceMaker(
        [this](const std::string& queue, std::int16_t modelID, int debugFlag) {
          made_.push_back({queue, modelID, debugFlag});
          return maintenance_;
        });
  }
  void TearDown() override {
    dialogpane::setMaintenanceMaker(nullptr);
    panel_.reset();
    Panel::TearDown();
  }

  // Model 352 reporting paper information for supplies 27 (bin 1) and 28
  // (bin 2) (the committed table variant), over USB; the disclosure opened.
  QualityMediaPDE2& openField(const std::string& appended = {}) {
    suitetest::PPDVariant variant;
    variant.lines["KLVQNameTblPath"] =
        writeTables(root_.path() / "tables", suitetest::tableVariant("352-paper-information"));
    variant.lines["KLVQDeviceURI"] = ": \"" + std::string(kInfoPrinterURI) + "\"";
    variant.append = appended;
    QualityMediaPDE2& panel =
        qualityMedia("kelvo-klv-l6200.ppd", variant, "info" + std::to_string(++opened_) + ".ppd");
    EXPECT_TRUE(click(*panel.outlets().printerInfoDisclosureButton));
    return panel;
  }
  void tick() {
    clock_->advance(2s);
    loop_->runPending();
  }
  std::string field() const { return panel_->outlets().printerInfoField->string(); }
  std::string refreshImage() const {
    const auto& image = panel_->outlets().printerInfoRefreshButton->image();
    return image != nullptr ? image->name() : std::string();
  }

  struct Made {
    std::string queue;
    std::int16_t modelID;
    int debugFlag;
  };
  std::vector<Made> made_;
  int opened_ = 0;
  std::shared_ptr<FakeMaintenance> maintenance_ = std::make_shared<FakeMaintenance>();
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<platform::MainLoop> loop_ = std::make_shared<platform::MainLoop>(clock_);
};

// Opening sends request bit 5 (32) under the job title ("KLVQCFFJobTitle",
// 5) and polls every 2 s. The report lists bin 2 (supply 28, "Manual
// Feed") before bin 1 (supply 27, "Sheet Feeder"); the lines follow the
// paper sources' order 27, 28, and the line break is left out after the
// entry whose feeder is last in the report (bin 1's, shown first). Size 51
// ("2L") is named as 55 ("5X7") when the printer's paper sizes hold 55.
TEST_F(PrinterInfo, TheAnswerNamesEachFeederInTheOrderOfThePaperSources) {
  struct Case {
    const char* what;
    std::string extraPaper;  // PPD lines appended
    const char* shown;
  };
  const std::string fiveBySeven =
      "*PageSize 5x7/5X7: \"<</PageSize[360 504]>>setpagedevice\"\n"
      "*PaperDimension 5x7/5X7: \"360 504\"\n"
      "*ImageableArea 5x7/5X7: \"8.50 14.17 351.50 489.83\"\n";
  const Case cases[] = {
      {"sizes without 5x7", "",
       "Sheet Feeder Media Type:Plain Paper\rSheet Feeder Paper Size:2L"
       "Manual Feed Media Type:Photo Paper Glossy\rManual Feed Paper Size:A4\r"},
      {"sizes with 5x7", fiveBySeven,
       "Sheet Feeder Media Type:Plain Paper\rSheet Feeder Paper Size:5X7"
       "Manual Feed Media Type:Photo Paper Glossy\rManual Feed Paper Size:A4\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    maintenance_ = std::make_shared<FakeMaintenance>();
    made_.clear();
    QualityMediaPDE2& panel = openField(c.extraPaper);
    ASSERT_EQ(made_.size(), 1u);
    EXPECT_EQ(made_[0].modelID, 352);
    EXPECT_EQ(made_[0].debugFlag, 0);
    EXPECT_EQ(maintenance_->requests, std::vector<std::int32_t>{32});
    EXPECT_EQ(maintenance_->jobTitle, panel.text("KLVQCFFJobTitle", 5));
    EXPECT_EQ(panel.pollingStatus(), 1);
    EXPECT_TRUE(panel.outlets().printerInfoProgressIndicator->isAnimating());
    EXPECT_EQ(refreshImage(), "NSImageNameStopProgressFreestandingTemplate");
    EXPECT_FALSE(panel.outlets().printerInfoFieldView->isHidden());
    EXPECT_TRUE(panel.outlets().printerInfoStopProgressButton->isHidden());

    tick();
    EXPECT_EQ(maintenance_->polls, 1);
    EXPECT_EQ(panel.pollingStatus(), 1) << "no report yet: keep polling";
    maintenance_->report = Array{feeder("2", 50, 3), feeder(1, 0, 51)};
    tick();

    EXPECT_EQ(field(), c.shown);
    EXPECT_EQ(panel.pollingStatus(), 0);
    EXPECT_EQ(panel.pollResult(), 99);
    EXPECT_EQ(panel.pollingTimer(), nullptr);
    EXPECT_EQ(maintenance_->cancels, 1);
    EXPECT_FALSE(panel.outlets().printerInfoProgressIndicator->isAnimating());
    EXPECT_EQ(refreshImage(), "NSImageNameRefreshFreestandingTemplate");
    panel_.reset();
  }
}

TEST_F(PrinterInfo, ReportsThatLeaveASupplyOutOrCannotBeReadShowTheNoAnswerText) {
  struct Case {
    const char* what;
    Value report;
  };
  const Case cases[] = {
      {"only bin 1 reported", Array{feeder(1, 0, 3)}},
      {"bin 2's number is no number", Array{feeder(1, 0, 3), feeder("two", 50, 3)}},
      {"bin 2's size an error, not a number",
       Array{feeder(1, 0, 3), Dictionary{{"input", Dictionary{{"INPUTBINID", 2}}},
                                         {"type", Dictionary{{"MediaID16", 50}}},
                                         {"size", Dictionary{{"Err", 16}}}}}},
      {"bin 2 without its input field",
       Array{feeder(1, 0, 3), Dictionary{{"type", Dictionary{{"MediaID16", 50}}}}}},
      {"no feeder at all", Array{}},
      {"not a list", Value("garbage")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    maintenance_ = std::make_shared<FakeMaintenance>();
    QualityMediaPDE2& panel = openField();
    maintenance_->report = c.report;
    tick();
    EXPECT_EQ(field(), panel.text("KLVQPDETitle", 205));
    EXPECT_EQ(panel.pollingStatus(), 0);
    panel_.reset();
  }
}

// Ticks 1-7 only count; the eighth gives up with text 205 and cancels the
// job; the ninth ends the timer.
TEST_F(PrinterInfo, EightTicksWithoutAnAnswerGiveUp) {
  QualityMediaPDE2& panel = openField();
  for (int i = 1; i <= 7; ++i) tick();
  EXPECT_EQ(panel.timerCounter(), 7);
  EXPECT_EQ(panel.pollingStatus(), 1);
  EXPECT_EQ(maintenance_->cancels, 0);
  tick();
  EXPECT_EQ(field(), panel.text("KLVQPDETitle", 205));
  EXPECT_EQ(panel.pollingStatus(), 0);
  EXPECT_EQ(maintenance_->cancels, 1);
  EXPECT_EQ(refreshImage(), "NSImageNameRefreshFreestandingTemplate");
  EXPECT_FALSE(panel.outlets().printerInfoProgressIndicator->isAnimating());
  ASSERT_NE(panel.pollingTimer(), nullptr) << "stops at its next tick";
  tick();
  EXPECT_EQ(panel.pollingTimer(), nullptr);
  EXPECT_EQ(maintenance_->polls, 8);
}

TEST_F(PrinterInfo, RefreshTwiceStartsThenCancelsAndStopEndsTheRequest) {
  QualityMediaPDE2& panel = openField();
  ASSERT_TRUE(click(*panel.outlets().printerInfoRefreshButton));  // a request runs: cancel it
  EXPECT_EQ(panel.pollingStatus(), 0);
  EXPECT_EQ(maintenance_->cancels, 1);
  EXPECT_EQ(refreshImage(), "NSImageNameRefreshFreestandingTemplate");
  EXPECT_FALSE(panel.outlets().printerInfoProgressIndicator->isAnimating());
  ASSERT_TRUE(click(*panel.outlets().printerInfoRefreshButton));  // idle: a new request
  EXPECT_EQ(panel.pollingStatus(), 1);
  EXPECT_EQ(maintenance_->requests, (std::vector<std::int32_t>{32, 32}));
  EXPECT_EQ(refreshImage(), "NSImageNameStopProgressFreestandingTemplate");

  // Closing the disclosure cancels and hides; the timer ends by itself.
  ASSERT_TRUE(click(*panel.outlets().printerInfoDisclosureButton));
  EXPECT_EQ(maintenance_->cancels, 2);
  EXPECT_TRUE(panel.outlets().printerInfoFieldView->isHidden());
  EXPECT_TRUE(panel.outlets().printerInfoRefreshButton->isHidden());
  EXPECT_EQ(panel.pollingStatus(), 1) << "closing leaves the status";
}

// Before 10.10 the refresh button shows the bundle's "UpdateMediaCancel"
// picture while a request runs (none when the bundle lacks it).
TEST_F(PrinterInfo, BeforeTenTenTheStopPictureComesFromTheBundle) {
  platform::setOSVersion({10, 9, 5});
  QualityMediaPDE2& panel = openField();
  const auto& image = panel.outlets().printerInfoRefreshButton->image();
  if (image != nullptr) {
    EXPECT_NE(image->name(), "NSImageNameStopProgressFreestandingTemplate");
  }
  EXPECT_EQ(panel.pollingStatus(), 1);
}

// Started while the dialog runs modally, the timer fires in the modal-panel
// mode too; started outside, it waits while an alert is up.
TEST_F(PrinterInfo, TheTimerKeepsItsRhythmWhileTheDialogRunsModally) {
  platform::ui::Window dialog(platform::ui::Size{400, 300});
  {
    auto session = platform::ui::Application::shared().beginModalSessionForWindow(dialog);
    openField();
    tick();
    tick();
    EXPECT_EQ(maintenance_->polls, 2);
  }
  panel_.reset();
  maintenance_ = std::make_shared<FakeMaintenance>();
  openField();
  auto script = std::make_shared<platform::ui::ScriptedPresenter>();
  platform::ui::Application::shared().setPresenter(script);
  script->expectAlert().answer(1000).whileShown([&] {
    tick();
    tick();
  });
  platform::ui::Alert alert;
  alert.setMessageText("Elsewhere");
  alert.runModal();
  EXPECT_EQ(maintenance_->polls, 0) << "default mode only";
  tick();
  EXPECT_EQ(maintenance_->polls, 1);
}

// The timer holds the panel weakly: releasing the panel while it polls ends
// the panel, and later ticks call nothing. Closing the print window cancels
// a request that still runs.
TEST_F(PrinterInfo, AReleasedPanelIsNeitherKeptAliveNorCalled) {
  openField();
  std::weak_ptr<QualityMediaPDE2> weak = panel_;
  const auto timer = panel_->pollingTimer();
  ASSERT_NE(timer, nullptr);
  panel_.reset();
  plugIn_.PDEPanelsForType("page-setup", host_);  // the extension lets its panels go
  host_.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(timer->isValid());
  tick();
  EXPECT_EQ(maintenance_->polls, 0);

  maintenance_ = std::make_shared<FakeMaintenance>();
  QualityMediaPDE2& panel = openField();
  panel.printWindowWillClose(false);
  EXPECT_EQ(maintenance_->cancels, 1);
  EXPECT_EQ(panel.pollingTimer(), nullptr);
}

}  // namespace
