// Devicelink2 as the maintenance framework uses it, against the simulated
// printer behind a private scheduler's queue: the bundle loaded through the
// platform's plug-in loader, its notifications observed under the
// framework's notify name. Real time (the status handler's cycles are a
// second), so labelled slow.
#include <devicelink/UtilityKeys.h>
#include <devicelink/ZEPUtilityPrinterControl.h>
#include <platform/core/plist.h>
#include <platform/core/plugin.h>
#include <suite/vendor.h>
#include <suitetest/private_cupsd.h>

#include <algorithm>
#include <functional>

#include "simulator_test_fixture.h"

namespace devicelink {
namespace {

using namespace std::chrono_literals;

class PluginHostAgainstSimulator : public test::SimulatorTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SimulatorTest::SetUp());
    observe(kFrameworkName);
    suitetest::PrivateCupsdOptions options;
    options.environment = {{"KELVO_SIM_BUS", printer_->busFolder().string()}};
    auto cupsd = suitetest::PrivateCupsd::start(options);
    ASSERT_TRUE(cupsd.ok()) << cupsd.message();
    cupsd_ = std::move(*cupsd);
    ASSERT_TRUE(cupsd_->installBackend(DEVICELINK_SIM_BACKEND, "usb"));
    ASSERT_TRUE(cupsd_->addQueue(kQueue, DEVICELINK_FIXTURE_PPD, printer_->deviceURI("usb")));
    auto plugin =
        platform::createPrincipalObject<ZEPUtilityPrinterControl>(DEVICELINK_BUILD_BUNDLE);
    ASSERT_TRUE(plugin.ok()) << plugin.message();
    plugin_ = std::move(*plugin);
    ASSERT_TRUE(plugin_->initWithModelID(611, kQueue, kFrameworkName, false));
  }
  void TearDown() override {
    plugin_.reset();
    cupsd_.reset();
    SimulatorTest::TearDown();
  }
  int eventCount(const std::string& text) const {
    int n = 0;
    for (const auto& event : printer_->events()) n += event.find(text) != std::string::npos;
    return n;
  }

  static constexpr const char* kQueue = "queue611";
  static constexpr const char* kFrameworkName = "queue611updateZEPUtilityPrinter";
  std::unique_ptr<suitetest::PrivateCupsd> cupsd_;
  std::shared_ptr<ZEPUtilityPrinterControl> plugin_;
};

// The scenario's ICC profile is larger than one ReceiveData chunk.
TEST_F(PluginHostAgainstSimulator, AnICCProfileIsJoinedFromItsChunks) {
  const auto scenario = platform::readPropertyListFile(DEVICELINK_SIM_SCENARIO_611);
  ASSERT_TRUE(scenario.ok()) << scenario.message();
  const platform::Value& resource = (*scenario)["Resources"][0];
  const platform::Data* expected = resource["Data"].asData();
  ASSERT_TRUE(expected && expected->size() > 1024);

  plugin_->printerUpdateICCProfile({{ZEPUtilityPaperType, "glossy"},
                                    {ZEPUtilityCustomPaperType, ""},
                                    {"ZEPUtilityICCProfileName", platform::Array{"glossy.icc"}}});
  ASSERT_TRUE(waitFor([](const platform::Dictionary& info) { return info.empty(); }))
      << printerLog();
  EXPECT_EQ(plugin_->printerCurrentJob(), "ZEPUtilityUpdateICCProfile");
  const auto profile = plugin_->printerICCProfile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->get(ZEPUtilityPaperType), platform::Value("glossy"));
  const platform::Value data = profile->get("ZEPUtilityICCProfile")["glossy.icc"];
  ASSERT_TRUE(data.isData()) << printerLog();
  EXPECT_EQ(*data.asData(), *expected);
  EXPECT_GE(eventCount("op=ReceiveData"), 3) << printerLog();
  EXPECT_TRUE(plugin_->isPrinterDone());
}

// The plug-in's status refresh ends once its link gave the status (for ink,
// the ink levels): it posts the reasons that carry the values read, with the
// marker names (the scenario's tank models, inks then waste ink), then its
// end, done, and closes its link as a request that completed does. Each
// refresh posts all it read, also what an earlier one read the same. The
// ink levels can be checked once a refresh has run (the status handler
// answers only while one runs), not before.
TEST_F(PluginHostAgainstSimulator, AStatusRefreshPostsItsValuesThenEnds) {
  EXPECT_FALSE(plugin_->isPrinterInkLevelCheckAvailable()) << "no status read yet";
  auto level = printer_->ctl("GET ink.C.level");
  ASSERT_TRUE(level.ok()) << level.message();
  ASSERT_TRUE(level->starts_with("OK ")) << *level;
  // Ink entry 1 as the reason grammar writes it: position, colour, level.
  const std::string cyan = std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.ink.pos1.colorC.level" +
                           level->substr(3);
  const std::string media = std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.media.";
  for (const bool ink : {true, false}) {
    SCOPED_TRACE(ink ? "ink levels" : "general status");
    {
      std::lock_guard lock(mutex_);
      received_.clear();
    }
    ASSERT_TRUE(printer_->mark().ok());
    if (ink)
      plugin_->printerUpdateInkLevel();
    else
      plugin_->printerUpdatePrinterStatus();
    ASSERT_TRUE(waitForEnd()) << printerLog();
    EXPECT_TRUE(plugin_->isPrinterDone());
    std::vector<platform::Dictionary> received;
    {
      std::lock_guard lock(mutex_);
      received = received_;
    }
    ASSERT_GE(received.size(), 2u);
    EXPECT_TRUE(received.back().empty()) << "the end comes last";
    const platform::Value& posted =
        received[received.size() - 2].get(ZEPUtilityPrinterStateReasons);
    ASSERT_TRUE(posted.isArray()) << "the values come right before the end";
    std::vector<std::string> reasons;
    for (const platform::Value& reason : *posted.asArray()) reasons.push_back(reason.stringValue());
    const auto holds = [&](const std::function<bool(const std::string&)>& wanted) {
      return std::any_of(reasons.begin(), reasons.end(), wanted);
    };
    EXPECT_TRUE(holds([&](const std::string& r) { return r == cyan || r.starts_with(cyan + "."); }))
        << cyan << " in " << testing::PrintToString(reasons);
    EXPECT_TRUE(holds([&](const std::string& r) { return r.starts_with(media); }))
        << media << " in " << testing::PrintToString(reasons);
    std::vector<std::string> markerNames;
    if (const auto* names = received[received.size() - 2].get(ZEPUtilityPrinterMarkerNames).asArray())
      for (const platform::Value& name : *names) markerNames.push_back(name.stringValue());
    EXPECT_EQ(markerNames, (std::vector<std::string>{"T01C", "T01M", "T01Y", "T01K", "WT-01"}));
    EXPECT_TRUE(plugin_->isPrinterInkLevelCheckAvailable());
    auto closed = printer_->waitFor("ev=link-close", 10s);
    EXPECT_TRUE(closed.ok()) << closed.message() << printerLog();
  }
  EXPECT_EQ(eventCount("ev=link-abort"), 0) << printerLog();
}

// The end notification is posted on the worker's thread as it finishes:
// an observer that asks at that moment already hears the printer is idle.
TEST_F(PluginHostAgainstSimulator, WhoeverHearsTheEndFindsThePrinterIdle) {
  ASSERT_TRUE(printer_->mark().ok());
  std::optional<bool> workingAtTheEnd;
  auto observer = platform::NotificationCenter::defaultCenter().addObserver(
      kFrameworkName, nullptr, [&](const platform::Notification& n) {
        std::lock_guard lock(mutex_);
        if (n.userInfo.empty() && !workingAtTheEnd) workingAtTheEnd = plugin_->isPrinterWorking();
        changed_.notify_all();
      });
  plugin_->printerUpdatePopHeader();
  // Waits for this observer's own answer: the fixture's observer may hear
  // the end first.
  bool answered = false;
  {
    std::unique_lock lock(mutex_);
    answered = changed_.wait_for(lock, std::chrono::seconds(60),
                                 [&] { return workingAtTheEnd.has_value(); });
  }
  platform::NotificationCenter::defaultCenter().removeObserver(observer);
  ASSERT_TRUE(answered) << printerLog();
  std::lock_guard lock(mutex_);
  EXPECT_FALSE(*workingAtTheEnd);
}

// Model 611's XML command set has no head alignment document: the
// request ends by itself with an error notification, then the end
// notification; the printer's job was opened and closed.
TEST_F(PluginHostAgainstSimulator, AFunctionTheModelHasNoCommandForEndsWithAnError) {
  ASSERT_TRUE(printer_->mark().ok());
  EXPECT_TRUE(plugin_->printerHeadAlignment({}));
  ASSERT_TRUE(waitFor([](const platform::Dictionary& info) { return info.empty(); }))
      << printerLog();
  {
    std::lock_guard lock(mutex_);
    const platform::Dictionary error{
        {"ZEPUtilityEventCode", 1},
        {"ZEPUtilityStatusCode", 787},
        {"ZEPUtilityStatusMessage", "The printer cannot carry out this function."}};
    EXPECT_NE(std::find(received_.begin(), received_.end(), error), received_.end());
  }
  EXPECT_FALSE(plugin_->isPrinterDone());
  EXPECT_GE(eventCount("op=EndJob"), 1) << printerLog();
}

// Each roller cleaning feeds paper and uses ink: a request for more runs
// than any model takes is refused before anything starts.
TEST_F(PluginHostAgainstSimulator, ARollerCleaningOfMoreRunsThanAnyModelTakesIsRefused) {
  ASSERT_TRUE(printer_->mark().ok());
  EXPECT_FALSE(plugin_->printerRollerCleaning({{"ZEPUtilityCleaningNumber", "11"}}));
  EXPECT_FALSE(plugin_->isPrinterWorking());
  std::lock_guard lock(mutex_);
  EXPECT_TRUE(received_.empty());
  EXPECT_EQ(eventCount("op=StartJob"), 0);
}

}  // namespace
}  // namespace devicelink
