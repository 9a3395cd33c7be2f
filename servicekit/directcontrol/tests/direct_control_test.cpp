// The direct-control receiver against a scripted utility control plug-in
// (loaded from its install path, as the real one) and a scripted privileged
// helper service: what each request asks of the plug-in, the relay of the
// plug-in's notifications, and the media check, update and correction step
// by step, with their results and a cancel at each of their waits.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "media_update_test_support.h"
#include "platform/core/main_loop.h"
#include "platform/core/plist.h"
#include "scripted_control/scripted_control.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/helperclient/ZEPXPCServiceHandler.h"
#include "servicekit_test/notification_log.h"
#include "servicekit_test/scripted_helper_service.h"
#include "servicekit_test/scripted_printing_system.h"
#include "servicekit_test/value_printer.h"

namespace servicekit {
namespace {
namespace direct_control {

namespace fs = std::filesystem;
using mediaupdatetest::fileBytes;
using mediaupdatetest::printerDatabase;
using platform::Array;
using platform::Data;
using platform::Dictionary;
using platform::Value;
using test::NotificationLog;
using test::PluginCall;
using test::ScriptedControl;

// The fixture, the scripted plug-in and the helper checks all use this one queue name. The plug-in
// is expected to get it as its printer ID, and with a suffix as the name of its notifications.
constexpr const char* kQueue = "q611";
constexpr const char* kURI = "usb://Kelvo/KLV-S1000%20Pro?serial=SIM611A";

// One instance serves the whole process, so its recorded calls and scripted answers outlive a kit.
// startFresh resets it, and a test that counts plug-in calls counts from that reset.
ScriptedControl& control() { return ScriptedControl::shared(); }

// Fixture that stands between three scripted parties: the plug-in behind control(), the helper
// service on a socket, and the printing system. The test thread is the main loop's thread, so
// helper replies move a flow on only while one of the runUntil waits is running. Plug-in
// notifications pass through the receiver's relay, which waitForRelay drains. A typical test
// starts a request, waits for the call it causes, stores an answer, posts the end signal and then
// reads the log.
class DirectControl : public mediaupdatetest::MediaUpdateTest {
 public:  // the case tables drive the fixture
  // The plug-in, the PPD, the queue and the helper settings are all in place before startFresh
  // creates the first kit. The log's callback is also set first, so not even the first
  // notification goes by without waking the loop.
  void SetUp() override {
    MediaUpdateTest::SetUp();
    installScriptedPlugin();
    // A queue whose PPD is the queue setup tool's, reached as a queue of
    // another driver would be: the rule picks this receiver.
    addQueue(kQueue, queueSetupPPD());
    // The last argument is false because the queue is not a driver queue here. The correction test
    // adds the same queue again with true when it needs a command job.
    system_->addQueue(kQueue, kURI, false);
    // The defaults are shared by the process, so the old ones are kept for TearDown to put back.
    previousHelperSettings_ = HelperClientSettings::defaults();
    HelperClientSettings settings;
    settings.mainLoop = &loop_;
    // startFresh starts its services on this same path. The two have to agree, or the client would
    // find no helper.
    settings.socketPath = root() / "helper.socket";
    HelperClientSettings::setDefaults(settings);
    // The main loop waits for replies and timers; what the relay does
    // wakes it too, so that its waits see it at once.
    log_.setOnReceive([this] {
      // The log may have been cleared since it recorded this one.
      const auto codes = log_.codes();
      // This callback runs on the thread that posted the notification, so the current thread's ID
      // is the poster's. The update test uses it to show that the final 0x0004 does not come from
      // the main loop.
      if (!codes.empty() && codes.back() == kZEPPMStatusEnded) {
        std::lock_guard lock(endedLock_);
        endedOn_ = std::this_thread::get_id();
      }
      // The posted task is empty on purpose: its only effect is to wake the loop, so that runUntil
      // tests its condition again.
      loop_.post([] {});
    });
    // An ASSERT inside a called function returns from that function only. The wrapper stops SetUp
    // as well, so no test goes on without a helper; the same wrapper is used around the other
    // fixture steps for this reason.
    ASSERT_NO_FATAL_FAILURE(startFresh());
  }
  // A fresh object, plug-in and helper service (each case of a table).
  void startFresh() {
    // The old kit goes first, while the plug-in state and the helper it was using are still there.
    kit_.reset();
    control().reset();
    // Each plug-in call wakes the loop, so runUntilPluginCalled notices it at once instead of
    // waiting for some other event.
    control().setOnCall([this] { loop_.post([] {}); });
    // The old service must be gone before the new one starts on the same socket path. Assignment
    // alone would not do: it runs start() first and destroys the old object afterwards.
    helper_.reset();
    helper_ = test::ScriptedHelperService::start(root() / "helper.socket");
    ASSERT_TRUE(helper_);
    // The last argument is the debug mode. With 0 the plug-in's debug flag stays off, and
    // TheDebugFlagGoesToThePluginInDebugModeOne builds its own kit with 1.
    kit_ = Servicekit2::initWithQueName(kQueue, 611, 0);
    // Cleared before it is attached, so the log holds nothing but the new kit's notifications and
    // front() is the first of them.
    log_.clear();
    log_.attach(*kit_);
  }
  // Takes things down in the reverse order of use: the kit, then the helper it talks to, then the
  // shared defaults, and the base fixture's part last.
  void TearDown() override {
    kit_.reset();
    helper_.reset();
    HelperClientSettings::setDefaults(previousHelperSettings_);
    MediaUpdateTest::TearDown();
  }

  // The scripted plug-in in place of Devicelink2 in this test's install.
  void installScriptedPlugin() {
    const fs::path bundle = install() / "QKPrinter/Plugins/ZEPUtility/Devicelink2.bundle/Contents";
    fs::create_directories(bundle / "Linux");
    // The macro is a string literal supplied by the build; the compiler joins it with the literal
    // after it into one path.
    const fs::path built = SCRIPTED_CONTROL_BUNDLE "/Contents";
    // Without overwrite_existing, copy_file reports an error when the target exists, as it would
    // if the install already holds a plug-in of this name.
    fs::copy_file(built / "Info.plist", bundle / "Info.plist",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(built / "Linux/Devicelink2.so", bundle / "Linux/Devicelink2.so",
                  fs::copy_options::overwrite_existing);
  }

  // Looked up through kit_ on each call, because startFresh replaces the kit. A reference kept
  // from before that would dangle.
  VQPrinterRequestReceiverPC2& receiver() { return kit_->receiver().zep_receiverPC2(); }

  // Runs the main loop (the helper's replies) until `done`.
  bool runUntil(const std::function<bool()>& done) {
    // Any result other than ConditionMet, such as reaching the 60 seconds, gives false. A flow
    // that hangs thus fails the caller's ASSERT_TRUE instead of blocking the run.
    return loop_.runUntil(done, std::chrono::seconds(60)) ==
           platform::MainLoop::RunResult::ConditionMet;
  }
  // Runs the main loop until the plug-in was asked for `method` `count` times.
  bool runUntilPluginCalled(const std::string& method, std::size_t count = 1) {
    // Counts all calls since the plug-in's last reset, not since this wait began. To wait for the
    // second media's request a caller must pass 2; with 1 the first media's old call would satisfy
    // it at once.
    return runUntil([&] {
      const auto methods = control().methods();
      return static_cast<std::size_t>(std::count(methods.begin(), methods.end(), method)) >= count;
    });
  }
  // Counts the codes logged since the last clear, so a code left over from an earlier request
  // satisfies the wait at once. Clear the log before starting a flow whose end is awaited this
  // way.
  bool runUntilCode(int code, std::size_t count = 1) {
    return runUntil([&] {
      const auto codes = log_.codes();
      return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code)) >= count;
    });
  }
  // Waits until the relay has passed on what the plug-in posted and the
  // main loop has handed over every reply the helper gave.
  void settle() {
    // The relay is drained twice because either side can feed the other: a plug-in notification
    // may lead to a helper call, and a helper reply may lead to a plug-in call. In between, the
    // loop runs until the handler has delivered as many replies as the helper has had calls. The
    // comparison works on totals, so the kit and the helper must have been started together, as
    // startFresh does.
    receiver().waitForRelay();
    ASSERT_TRUE(runUntil([&] {
      return receiver().zep_xpcHandler()->repliesDelivered() >= helper_->calls().size();
    }));
    receiver().waitForRelay();
  }
  // Collects only the notifications with the progress code. The start notification of an update
  // also carries a progress of 0 but has another code, so it is not in the list.
  std::vector<float> progress() const {
    std::vector<float> values;
    for (const Dictionary& status : log_.received()) {
      const Value& custom = status.get(ZEPPMStatusCustomInfo);
      if (!custom.isNull() && test::statusCodeOf(status) == kZEPPMStatusProgress)
        values.push_back(static_cast<float>(custom[ZEPPMStatusCustomInfo_Progress].doubleValue()));
    }
    return values;
  }

  // The plug-in's answers for one media, from the simulated printer's files.
  static std::string shortID(const std::string& tolmID) {
    // A media without a short ID gives an empty string, and with it a file name that consists of
    // the extension alone.
    return ZEPMediaUpdateManager::mediaTOLMShortIDWithTOLMID(tolmID).value_or("");
  }
  // Builds the two keys that name a media. The answers start from the same pair, so each one says
  // which media it is for; on its own the pair serves as an answer that lacks its data.
  static Dictionary request(const std::string& tolmID) {
    return Dictionary{{"ZEPUtilityPaperType", "custom-media-type-kelvo-custom"},
                      {"ZEPUtilityCustomPaperType", tolmID}};
  }
  // Answers the plug-in's last media-information, names or profiles request.
  void answerLast(const std::string& method) {
    // The calls are copied into a local first, since both reverse iterators must come from the
    // same vector. Searching by method from the end finds the newest request of that kind even
    // when another call, such as a cancel, came after it.
    const auto calls = control().calls();
    const auto last = std::find_if(calls.rbegin(), calls.rend(),
                                   [&](const PluginCall& call) { return call.method == method; });
    // Stops here when the method was never called, because the next line dereferences the
    // iterator.
    ASSERT_NE(last, calls.rend()) << method;
    // The media is read from the request itself, so the answer fits whichever media the update is
    // asking for and callers need not name it.
    const std::string tolmID = last->request.get("ZEPUtilityCustomPaperType").stringValue();
    Dictionary answer = request(tolmID);
    if (method == "printerUpdateMDX") {
      answer.set("ZEPUtilityHostMediaInfo",
                 fileBytes(printerDatabase() / (shortID(tolmID) + ".mdx")));
      control().setMDX(answer);
    } else if (method == "printerUpdateMDN") {
      answer.set("ZEPUtilityHostMediaName",
                 fileBytes(printerDatabase() / (shortID(tolmID) + ".mdn")));
      control().setMDN(answer);
    } else {
      // One request can name several profiles. The answer maps each requested name to the bytes of
      // the file of that name, so the names must exist in the simulated printer's icc folder.
      Dictionary profiles;
      for (const Value& name : *last->request.get("ZEPUtilityICCProfileName").asArray())
        profiles.set(name.stringValue(), fileBytes(printerDatabase() / "icc" / name.stringValue()));
      answer.set("ZEPUtilityICCProfile", profiles);
      control().setICCProfile(answer);
    }
    // The end signal is what makes the receiver go on, so the answer has to be stored before it is
    // posted.
    control().postEnd();
  }
  // Fetches one media through the plug-in: information, names, profiles.
  void fetchMedia(std::size_t ordinal) {
    // The ordinal counts media from 1 and doubles as the expected number of calls of each method,
    // since each media takes one call of all three. The media must therefore be fetched in order:
    // 1, then 2.
    ASSERT_TRUE(runUntilPluginCalled("printerUpdateMDX", ordinal));
    answerLast("printerUpdateMDX");
    ASSERT_TRUE(runUntilPluginCalled("printerUpdateMDN", ordinal));
    answerLast("printerUpdateMDN");
    ASSERT_TRUE(runUntilPluginCalled("printerUpdateICCProfile", ordinal));
    answerLast("printerUpdateICCProfile");
  }
  // Starts an update and answers the plug-in's header request.
  void startUpdateUpToTheHeader(const Value& options = {}) {
    // The update asks the helper for authorization before it asks the plug-in for the header, so
    // the wait below also runs the loop for the helper's grant. It waits for the first header call
    // since the reset, so no earlier check or update may have made one.
    ASSERT_TRUE(kit_->updateMediaWithInformation(options));
    ASSERT_TRUE(runUntilPluginCalled("printerUpdatePopHeader"));
    control().setPopHeader(mediaupdatetest::downloadedHeader());
    control().postEnd();
  }

  std::shared_ptr<test::ScriptedPrintingSystem> system_ =
      std::make_shared<test::ScriptedPrintingSystem>();
  // Must stay below system_: members are initialized in the order of their declaration, and this
  // one is built from it.
  test::ScopedPrintingSystem installed_{system_};
  platform::MainLoop loop_;
  std::unique_ptr<test::ScriptedHelperService> helper_;
  HelperClientSettings previousHelperSettings_;
  NotificationLog log_;
  // The thread that posted the last 0x0004.
  std::mutex endedLock_;
  // Empty until a 0x0004 has been seen. It is written on the posting thread and read on the test
  // thread, each time under endedLock_.
  std::optional<std::thread::id> endedOn_;
  // Declared last and so destroyed first, while the loop, the helper and the log that it uses
  // still exist.
  std::shared_ptr<Servicekit2> kit_;
};

// Each row makes one request and compares the method, the complete parameter dictionary and the
// start message. As whole dictionaries are compared, a parameter that was not given must be
// missing, not present with an empty value: cleaning(std::nullopt) has to send no keys at all.
TEST_F(DirectControl, EachRequestCallsThePluginWithItsParameters) {
  const struct {
    const char* what;
    std::function<bool(Servicekit2&)> request;
    const char* method;
    Dictionary parameters;
    const char* startMessage;
  } cases[] = {
      {"cleaning of a group",
       [](Servicekit2& k) { return k.cleaning("ZEPUtilityCleaning_All"); },
       "printerCleaning",
       {{"ZEPUtilityCleaningGroupType", "ZEPUtilityCleaning_All"}},
       "Cleaning the print head."},
      {"cleaning without a group",
       [](Servicekit2& k) { return k.cleaning(std::nullopt); },
       "printerCleaning",
       {},
       "Cleaning the print head."},
      {"roller cleaning: no count, no number 0",
       [](Servicekit2& k) { return k.rollerCleaning("Roll1", 5, 0); },
       "printerRollerCleaning",
       {{"ZEPUtilityFeederType", "Roll1"}},
       "Cleaning the print head."},
      {"roller cleaning: the number as text",
       [](Servicekit2& k) { return k.rollerCleaning(std::nullopt, 5, 2); },
       "printerRollerCleaning",
       {{"ZEPUtilityCleaningNumber", "2"}},
       "Cleaning the print head."},
      {"agitation",
       [](Servicekit2& k) { return k.agitation(); },
       "printerAgitation",
       {},
       "Agitating the ink."},
      {"nozzle check",
       [](Servicekit2& k) { return k.nozzleCheck("F", "C"); },
       "printerNozzleCheck",
       {{"ZEPUtilityFeederType", "F"}, {"ZEPUtilityCartridgeType", "C"}},
       "Printing a nozzle check pattern."},
      // The media sheet's bin and media: numbers, the media's low 16 bits.
      {"nozzle check on a bin and media",
       [](Servicekit2& k) { return k.nozzleCheckWithInputBin(Value("2"), 70000); },
       "printerNozzleCheck",
       {{"ZEPUtilityFeederType", 2}, {"ZEPUtilityPaperType", 70000 - 65536}},
       "Printing a nozzle check pattern."},
      {"feed adjustment on a bin",
       [](Servicekit2& k) { return k.feedAdjustmentWithInputBin(1, Value()); },
       "printerFeedAdjustment",
       {{"ZEPUtilityFeederType", 1}},
       "Printing a nozzle check pattern."},
      {"head alignment: the page as text",
       [](Servicekit2& k) { return k.headAlignment("T", 2, std::nullopt, std::nullopt, "O"); },
       "printerHeadAlignment",
       {{"ZEPUtilityHeadAlignmentType", "T"},
        {"ZEPUtilityHeadAlignmentPage", "2"},
        {"ZEPUtilityMaintenanceOption", "O"}},
       "Printing a head alignment pattern."},
      {"reset ink counter: the group under both keys",
       [](Servicekit2& k) { return k.resetInkCounter("ZEPUtilityResetInkCounter_All"); },
       "printerResetInkCounter",
       {{"ZEPUtilityResetInkCounter", "ZEPUtilityResetInkCounter_All"},
        {"ZEPUtilityResetInkCounterGroupType", "ZEPUtilityResetInkCounter_All"}},
       "Changing the printer settings."},
      {"alignment values as text",
       [](Servicekit2& k) {
         // Both values are turned into text: 3 becomes "3" and true becomes "1". The page and the
         // cartridge are added to the same dictionary beside the caller's own keys.
         return k.setHeadAlignment(Dictionary{{"A", 3}, {"B", true}}, 1, "C");
       },
       "printerSetHeadAlignment",
       {{"A", "3"},
        {"B", "1"},
        {"ZEPUtilityHeadAlignmentPage", "1"},
        {"ZEPUtilityCartridgeType", "C"}},
       "Changing the printer settings."},
      {"silent mode on: the flag, and the setting's word for the command builder",
       [](Servicekit2& k) { return k.setSilentMode(true); },
       "printerSetSilentMode",
       {{"ZEPUtilitySetSilentMode", "1"}, {"ZEPUtilitySetSilentSetting", "ZEPUtilitySettingOn"}},
       "Changing the printer settings."},
      {"silent mode off with the flag dropped",
       [](Servicekit2& k) { return k.setSilentMode(false, true); },
       "printerSetSilentMode",
       {{"ZEPUtilitySetSilentMode", "0"}, {"ZEPUtilitySetSilentSetting", "ZEPUtilitySettingOff"}},
       "Changing the printer settings."},
      {"silent hours",
       [](Servicekit2& k) {
         // Only the start time is given, so the parameters hold no key for the end time.
         return k.setSilentMode("ZEPUtilitySettingTime", "22:00", std::nullopt);
       },
       "printerSetSilentMode",
       {{"ZEPUtilitySetSilentSetting", "ZEPUtilitySettingTime"},
        {"ZEPUtilitySilentStartTime", "22:00"}},
       "Changing the printer settings."},
      {"custom settings as text",
       [](Servicekit2& k) {
         return k.setCustomSettings(Dictionary{{"X", 5}});
       },
       "printerSetCustomSettings",
       {{"X", "5"}},
       "Changing the printer settings."},
      {"ink detection off",
       [](Servicekit2& k) { return k.setInkDetection(false); },
       "printerSetInkDetection",
       {{"ZEPUtilitySetInkDetection", "0"}},
       "Changing the printer settings."},
      {"power off",
       [](Servicekit2& k) { return k.powerOff(); },
       "printerPowerOff",
       {},
       "Changing the printer settings."},
      {"ink levels instead of the status",
       [](Servicekit2& k) {
         // Bit 0x01 decides here: 0x21 has it and asks for the ink levels, while the next row's
         // 0x20 lacks it and asks for the status. The method returns nothing, so the lambda
         // supplies the true that the loop expects.
         k.updatePrinterStatusWithRequests(0x21);
         return true;
       },
       "printerUpdateInkLevel",
       {},
       "Reading the printer status."},
      {"other bits: the status",
       [](Servicekit2& k) {
         k.updatePrinterStatusWithRequests(0x20);
         return true;
       },
       "printerUpdatePrinterStatus",
       {},
       "Reading the printer status."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    EXPECT_TRUE(c.request(*kit_));
    // The plug-in is not reset between rows and its calls pile up, so the row's own call is the
    // last one.
    const auto calls = control().calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, c.method);
    // In the row with media 70000 the parameter is 70000 - 65536 = 4464, which is what the low 16
    // bits hold.
    EXPECT_EQ(calls.back().request, c.parameters);
    // Read before the end signal is posted, so the start notification must be the only one, and it
    // must have been posted by the time the request returned.
    ASSERT_EQ(log_.received().size(), 1u);
    EXPECT_EQ(log_.received()[0].get(ZEPUtilityStatusMessage), Value(c.startMessage));
    EXPECT_EQ(test::statusCodeOf(log_.received()[0]), kZEPPMStatusStarted);
    // The operation ends before the next request.
    control().postEnd();
    // The relay has to take in the end signal before the next row. Until then the request counts
    // as running and the next one would be refused.
    receiver().waitForRelay();
  }
  EXPECT_EQ(control().notifyName(), std::string(kQueue) + "updateZEPUtilityPrinter");
  EXPECT_EQ(control().printerID(), kQueue);
  EXPECT_FALSE(control().debugFlag());
  // A plug-in that does not start the operation: NO, nothing posted, recorded.
  control().setAnswer(false);
  // Removes the last row's notifications, so that an empty log means the failed request posted
  // nothing.
  log_.clear();
  EXPECT_FALSE(kit_->sheetCleaning());
  EXPECT_TRUE(log_.received().empty());
  // Index 0 is the newest entry. A request that the plug-in turns down is still recorded, unlike
  // one refused because another is running.
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilitySheetCleaning");
}

// While a request or media flow runs, another request answers NO, posts
// nothing and records nothing; a cancel goes through and ends it (the
// plug-in posts nothing more for what it cancelled).
TEST_F(DirectControl, OneRequestRunsAtATime) {
  const std::function<bool(Servicekit2&)> others[] = {
      [](Servicekit2& k) { return k.nozzleCheck("F", std::nullopt); },
      [](Servicekit2& k) { return k.setSilentMode(true); },
      [](Servicekit2& k) {
        // This request returns nothing, so the lambda answers false to fit the common check. That
        // it was refused shows in the unchanged log, call counts and history.
        k.updatePrinterStatusWithRequests(0x01);
        return false;
      },
      [](Servicekit2& k) { return k.checkMediaUpdate(); },
      [](Servicekit2& k) { return k.updateMedia(); },
      [](Servicekit2& k) { return k.correctMediaWithCorrectMediaArray(Array{}); },
  };
  // Tries all the other requests while one is running and compares what they left behind with a
  // state taken just before. The relay is drained and the log cleared first, so a late
  // notification of the running request is not mistaken for one of theirs.
  const auto refusesEveryOther = [&](const char* running) {
    receiver().waitForRelay();  // what the running one's plug-in posted
    log_.clear();
    const std::size_t pluginCalls = control().calls().size();
    const std::size_t helperCalls = helper_->calls().size();
    for (const auto& other : others) EXPECT_FALSE(other(*kit_));
    EXPECT_TRUE(log_.received().empty());
    EXPECT_EQ(control().calls().size(), pluginCalls);
    EXPECT_EQ(helper_->calls().size(), helperCalls);
    // The newest history entry must still be the running request; a refused one that was recorded
    // would have taken its place.
    EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), running);
  };

  // The status read further down depends on this: it holds off other requests until its end signal
  // because the plug-in announced it.
  control().setAnnounces(true);
  // A request, until the plug-in's end signal.
  ASSERT_TRUE(kit_->cleaning(std::nullopt));
  ASSERT_NO_FATAL_FAILURE(refusesEveryOther("ZEPUtilityCleaning"));
  // There is no second entry, so the cleaning is the only thing recorded after six refused
  // requests.
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(1), std::nullopt);
  control().postEnd();
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded));
  // A status read that the plug-in announced, until its end signal.
  kit_->updatePrinterStatus();
  ASSERT_NO_FATAL_FAILURE(refusesEveryOther("ZEPUtilityUpdatePrinterStatus"));
  control().postEnd();
  receiver().waitForRelay();
  ASSERT_TRUE(kit_->agitation());
  ASSERT_NO_FATAL_FAILURE(refusesEveryOther("ZEPUtilityAgitation"));
  kit_->cancelJob();
  EXPECT_EQ(control().methods().back(), "printerCancelJob");
  // Read straight after the call with no wait between, so the cancel notification must be out
  // before cancelJob returns.
  EXPECT_EQ(log_.codes().back(), kZEPPMStatusCancelled);
  // No end signal was posted for the cancelled agitation, so it is the cancel alone that makes
  // room for this request.
  ASSERT_TRUE(kit_->pthPattern(std::nullopt));
  control().postEnd();
  receiver().waitForRelay();

  // A media update, while the plug-in fetches media information.
  ASSERT_NO_FATAL_FAILURE(startUpdateUpToTheHeader());
  // By this point the update has its authorization and its header, so it is waiting on the plug-in
  // and not on the helper.
  ASSERT_TRUE(runUntilPluginCalled("printerUpdateMDX"));
  ASSERT_NO_FATAL_FAILURE(refusesEveryOther("ZEPUtilityUpdateMedia"));
  kit_->cancelJob();
  // The media information request was never answered, yet the receiver takes a new request at
  // once.
  ASSERT_TRUE(kit_->cleaning(std::nullopt));
  control().postEnd();
  receiver().waitForRelay();

  // A media update waiting for the helper's authorization: the cancel ends it.
  // The update above asked for an authorization too: wait for this one's.
  const auto functions = helper_->functions();
  const auto authorizationsBefore =
      static_cast<std::size_t>(std::count(functions.begin(), functions.end(), "authorization"));
  // Set before the update starts, or the helper could answer before the hold took effect.
  helper_->hold("authorization");
  ASSERT_TRUE(kit_->updateMedia());
  ASSERT_TRUE(helper_->waitForCalls("authorization", authorizationsBefore + 1));
  ASSERT_NO_FATAL_FAILURE(refusesEveryOther("ZEPUtilityUpdateMedia"));
  kit_->cancelJob();
  // The held authorization is never released in this test, so the cancel must end the flow without
  // the helper's reply.
  EXPECT_TRUE(kit_->cleaning(std::nullopt));
}

TEST_F(DirectControl, TheDebugFlagGoesToThePluginInDebugModeOne) {
  // Replaces the kit that SetUp made with debug mode 0. The log is not attached to this one; the
  // test reads only the flag that the plug-in received.
  kit_ = Servicekit2::initWithQueName(kQueue, 611, 1);
  kit_->cleaning(std::nullopt);
  EXPECT_TRUE(control().debugFlag());
}

TEST_F(DirectControl, ThePluginsNotificationsAreRelayedInOrder) {
  ASSERT_TRUE(kit_->cleaning(std::nullopt));
  // A status from an object that is not this kit's plug-in. The relay must tell the senders apart
  // and drop it, which the count of received notifications checks.
  control().postFromAnotherObject({{"ZEPUtilityEventCode", 1}, {"ZEPUtilityStatusCode", 5}});
  for (int i = 0; i < 50; ++i) control().postStatus(0, 0, "step " + std::to_string(i));
  control().postStatus(1, 1501, "Paper jam");
  control().postEnd();
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded));
  const auto received = log_.received();
  // One start, 50 steps, one error and one end make 53. The start is at index 0, the steps at 1 to
  // 50, the error at 51 and the end at 52.
  ASSERT_EQ(received.size(), 1u + 50u + 1u + 1u) << "the other object's status is not relayed";
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(received[1 + i], (Dictionary{{ZEPUtilityStatusMessage, "step " + std::to_string(i)},
                                           {ZEPPMStatusCodeKey, 2},
                                           {ZEPUtilityEventCode, 0},
                                           {ZEPUtilityStatusCode, 0}}));
  // The event code picks the status code: event 0 was relayed with 2 above, and event 1 comes with
  // 0x8000. The plug-in's own event and status codes are passed along unchanged.
  EXPECT_EQ(received[51], (Dictionary{{ZEPUtilityStatusMessage, "Paper jam"},
                                      {ZEPPMStatusCodeKey, 0x8000},
                                      {ZEPUtilityEventCode, 1},
                                      {ZEPUtilityStatusCode, 1501}}));
  EXPECT_EQ(test::statusCodeOf(received[52]), kZEPPMStatusEnded);
  // Observers see the kit as the sender, not the plug-in or the receiver that relays for it.
  for (const void* sender : log_.senders()) EXPECT_EQ(sender, kit_.get());
}

TEST_F(DirectControl, ACancelStopsTheRelay) {
  ASSERT_TRUE(kit_->cleaning(std::nullopt));
  kit_->cancelJob();
  EXPECT_EQ(control().methods().back(), "printerCancelJob");
  control().postStatus(0, 0, "still cleaning");
  control().postEnd();
  // Without this wait the test could pass only because the relay had not yet got to the two late
  // notifications.
  receiver().waitForRelay();
  // A later request relays again.
  ASSERT_TRUE(kit_->agitation());
  control().postStatus(0, 0, "agitating");
  ASSERT_TRUE(log_.waitFor(
      [](const Dictionary& s) { return s.get(ZEPUtilityStatusMessage) == Value("agitating"); }));
  // The complete list shows that neither the late status nor the late end of the cancelled
  // cleaning came through, even after the relay was started again.
  EXPECT_EQ(log_.codes(), (std::vector<int>{kZEPPMStatusStarted, kZEPPMStatusCancelled,
                                            kZEPPMStatusStarted, kZEPPMStatusProgress}));
}

// The printer's header (a newer database: the matte media changed, a canvas
// added) against the queue setup tool's PPD, made from the installed one.
TEST_F(DirectControl, TheMediaCheckComparesTheHeadersDatesThenAreas) {
  const struct {
    const char* what;
    std::optional<Data> header;
    bool difference;
  } cases[] = {
      {"the printer's newer database", mediaupdatetest::downloadedHeader(), true},
      {"the installed database itself",
       fileBytes(mediaupdatetest::installedDatabase611(install()) / "pop-header.pop"), false},
  };
  // Both rows use the same kit, and their order matters: the first leaves the difference flag set,
  // so the second shows that a new check clears it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    ASSERT_TRUE(kit_->checkMediaUpdate());
    EXPECT_FALSE(kit_->isPopHeaderDifference()) << "cleared at the start";
    EXPECT_EQ(log_.received().front().get(ZEPUtilityStatusMessage),
              Value("Reading the media information."));
    // Looked at without running the loop. The check asks the plug-in for the header straight away,
    // whereas an update first waits for the helper's authorization.
    EXPECT_EQ(control().methods().back(), "printerUpdatePopHeader");
    control().setPopHeader(c.header);
    control().postEnd();
    ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded));
    // Read only after 0x0004, since the comparison is made once the header has arrived.
    EXPECT_EQ(kit_->isPopHeaderDifference(), c.difference);
    EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilityCheckUpdateMedia");
  }
  // Without a header the check ends without a word.
  log_.clear();
  ASSERT_TRUE(kit_->checkMediaUpdate());
  control().setPopHeader(std::nullopt);
  control().postEnd();
  // No end notification comes in this case, so there is no code to wait for; draining the relay is
  // what shows that nothing more followed the start.
  receiver().waitForRelay();
  EXPECT_EQ(log_.codes(), std::vector<int>{kZEPPMStatusStarted});
}

// The printer's header lists, in order: plain, glossy, matte (changed),
// fine art, postcard, canvas (new). The update fetches matte and canvas:
// progress 1/6 (8 steps less the two unchanged media before matte), then
// 2/4 (less the four unchanged), then 3/4, raised to 90, then 100.
TEST_F(DirectControl, AMediaUpdateFetchesEachNewMediaAndHasThePPDSaved) {
  ASSERT_NO_FATAL_FAILURE(startUpdateUpToTheHeader(Dictionary{{"IsSupportPreset", true}}));
  // 0xFFFF also stands for failures without a code of their own, so the value says something about
  // the outcome only after 0x0004.
  EXPECT_EQ(kit_->updateMediaResult(), 0xFFFFu) << "while it runs";
  ASSERT_TRUE(helper_->waitForCalls("passAuthorization", 1)) << "kept alive from the grant on";
  ASSERT_NO_FATAL_FAILURE(fetchMedia(1));
  ASSERT_NO_FATAL_FAILURE(fetchMedia(2));
  // The final 0x0004 comes from a thread of its own, not from the main
  // loop that took the helper's reply.
  ASSERT_TRUE(runUntil([&] {
    // The condition runs on the test thread while the notifying thread may be writing the value,
    // hence the lock.
    std::lock_guard lock(endedLock_);
    return endedOn_.has_value();
  }));
  // The test thread is the one that runs loop_, so a different ID means that 0x0004 was not posted
  // from the loop.
  EXPECT_NE(*endedOn_, std::this_thread::get_id());
  EXPECT_EQ(kit_->updateMediaResult(), 0u);

  const auto mdxRequests = control().calls();
  std::vector<std::string> fetched;
  for (const PluginCall& call : mdxRequests)
    if (call.method == "printerUpdateMDX")
      fetched.push_back(call.request.get("ZEPUtilityCustomPaperType").stringValue());
  EXPECT_EQ(fetched, (std::vector<std::string>{mediaupdatetest::kMatteTOLMID,
                                               mediaupdatetest::kCanvasTOLMID}));
  // The first value is the start notification's. Then 1/6 gives 16.67, 2/4 gives 50, 3/4 would be
  // 75 but is raised to 90, and the end gives 100.
  const std::vector<float> expectedProgress = {0.0f, 100.0f / 6.0f, 50.0f, 90.0f, 100.0f};
  const auto received = log_.received();
  EXPECT_EQ(received.front().get(ZEPPMStatusCustomInfo)[ZEPPMStatusCustomInfo_Progress],
            Value(0.0f));
  const auto steps = progress();
  // progress() leaves out the start notification, so it returns four values for the five expected
  // ones, and the loop below compares value i with expected value i + 1.
  ASSERT_EQ(steps.size(), expectedProgress.size() - 1);
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_NEAR(steps[i], expectedProgress[i + 1], 1e-4) << i;

  // What the helper was asked to save.
  const auto calls = helper_->calls();
  // Searched for by name, because the authorization and a varying number of keep-alive calls come
  // before it.
  const auto save = std::find_if(calls.begin(), calls.end(),
                                 [](const auto& call) { return call.function == "updateMedia"; });
  ASSERT_NE(save, calls.end());
  EXPECT_EQ(save->request.get("queueName"), Value(kQueue));
  EXPECT_EQ(save->request.get("ppdFilePath"), Value(schedulerStoredPPDPath(kQueue)));
  const Data& archived = *save->request.get("archivedData").asData();
  auto saved = platform::parsePropertyList(archived, "archivedData");
  ASSERT_TRUE(saved.ok()) << saved.message();
  // A reference into the parsed list, valid only while saved lives. The bytes are copied into a
  // string so that they can be searched.
  const Data& ppdBytes = *(*saved)["ppd"].asData();
  const std::string ppd(ppdBytes.begin(), ppdBytes.end());
  // The canvas is new in the printer's database, so its ID in the PPD shows that the update really
  // added the media.
  EXPECT_NE(ppd.find(mediaupdatetest::kCanvasTOLMID), std::string::npos);
  EXPECT_TRUE((*saved)["custom_icc_dir"].isString());
  std::vector<std::string> profiles;
  // Entries without profile data are passed over; those with data must be the profiles of the two
  // fetched media and no others.
  for (const Value& entry : *(*saved)["icc"].asArray())
    if (entry["requestICC_info_iccdata"].isData())
      profiles.push_back(entry["requestICC_info_iccName"].stringValue());
  // Sorted because the order of the profiles in the request is not part of what is checked.
  std::sort(profiles.begin(), profiles.end());
  EXPECT_EQ(profiles, (std::vector<std::string>{"Sample611_Canvas.icc", "Sample611_Matte.icc"}));
  EXPECT_FALSE(receiver().zep_xpcHandler()->hasAuthorizationTimer())
      << "stopped by the save's reply";
}

// The update's results: each refusal or missing answer gives its code and
// ends the update with 0x0004.
TEST_F(DirectControl, AMediaUpdateThatFailsEndsWithItsResult) {
  // Each script starts an update and brings it to the step that fails; the loop below then waits
  // for the end and reads the result. The rows follow the flow: authorization, header,
  // information, names, profiles, save.
  const struct {
    const char* what;
    std::function<void(DirectControl&)> script;
    std::uint32_t result;
  } cases[] = {
      {"authorization refused",
       [](DirectControl& t) {
         t.helper_->script("authorization", {{"result", false}, {"errorInfo", "authorization"}});
         ASSERT_TRUE(t.kit_->updateMedia());
       },
       1},
      {"authorization cancelled",
       [](DirectControl& t) {
         t.helper_->script("authorization",
                           {{"result", false}, {"errorInfo", "authorizationCancel"}});
         ASSERT_TRUE(t.kit_->updateMedia());
       },
       256},
      {"authorization refused without a reason",
       [](DirectControl& t) {
         // With no errorInfo there is no reason to translate, so the result stays at 0xFFFF.
         t.helper_->script("authorization", {{"result", false}});
         ASSERT_TRUE(t.kit_->updateMedia());
       },
       0xFFFF},
      {"no header: no media to update",
       [](DirectControl& t) {
         // No authorization is scripted here, so the helper grants it, and the header is the first
         // thing that goes missing.
         ASSERT_TRUE(t.kit_->updateMedia());
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdatePopHeader"));
         control().setPopHeader(std::nullopt);
         control().postEnd();
       },
       128},
      {"no media information",
       [](DirectControl& t) {
         ASSERT_NO_FATAL_FAILURE(t.startUpdateUpToTheHeader());
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdateMDX"));
         control().setMDX(std::nullopt);
         control().postEnd();
       },
       16},
      {"media names without their data",
       [](DirectControl& t) {
         ASSERT_NO_FATAL_FAILURE(t.startUpdateUpToTheHeader());
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdateMDX"));
         t.answerLast("printerUpdateMDX");
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdateMDN"));
         // The answer names the media but has no ZEPUtilityHostMediaName. Matte is the media to
         // name because it is the first one the update fetches.
         control().setMDN(request(mediaupdatetest::kMatteTOLMID));
         control().postEnd();
       },
       32},
      {"no profiles",
       [](DirectControl& t) {
         ASSERT_NO_FATAL_FAILURE(t.startUpdateUpToTheHeader());
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdateMDX"));
         t.answerLast("printerUpdateMDX");
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdateMDN"));
         t.answerLast("printerUpdateMDN");
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdateICCProfile"));
         control().setICCProfile(std::nullopt);
         control().postEnd();
       },
       64},
      {"the save refused, whatever the reason",
       [](DirectControl& t) {
         // The reason ppdSave is dropped here, while the correction turns the same reason into 4.
         // It is scripted before the update starts so that it is in place when the save arrives.
         t.helper_->script("updateMedia", {{"result", false}, {"errorInfo", "ppdSave"}});
         ASSERT_NO_FATAL_FAILURE(t.startUpdateUpToTheHeader());
         ASSERT_NO_FATAL_FAILURE(t.fetchMedia(1));
         ASSERT_NO_FATAL_FAILURE(t.fetchMedia(2));
       },
       0xFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs its own start: the waits count plug-in calls from the reset, and a refusal
    // scripted for one row must not reach the next.
    ASSERT_NO_FATAL_FAILURE(startFresh());
    ASSERT_NO_FATAL_FAILURE(c.script(*this));
    // The result is read only after the end, since 0xFFFF, which two of the rows expect, is also
    // its value while the update runs.
    ASSERT_TRUE(runUntilCode(kZEPPMStatusEnded));
    EXPECT_EQ(kit_->updateMediaResult(), c.result);
    EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilityUpdateMedia");
  }
}

// A cancel at each wait of the update: nothing further is asked of the
// plug-in or the helper, and the update ends with the cancel notification.
TEST_F(DirectControl, ACancelAtEachWaitEndsTheUpdate) {
  // Each row has two halves around the cancel: upTo brings the update to a wait, and after
  // delivers the answer that it was waiting for, now too late. The late answer must not set the
  // flow going again.
  const struct {
    const char* wait;
    std::function<void(DirectControl&)> upTo;
    std::function<void(DirectControl&)> after;
  } cases[] = {
      {"the authorization",
       [](DirectControl& t) {
         // The hold keeps the reply back, so the cancel is certain to come before the grant.
         t.helper_->hold("authorization");
         ASSERT_TRUE(t.kit_->updateMedia());
         ASSERT_TRUE(t.helper_->waitForCalls("authorization", 1));
       },
       [](DirectControl& t) {
         t.helper_->release("authorization");
         // The granted authorization arrives after the cancel: the update
         // gives up (0x0004) without asking the plug-in.
         ASSERT_TRUE(t.runUntilCode(kZEPPMStatusEnded));
       }},
      {"the header",
       [](DirectControl& t) {
         ASSERT_TRUE(t.kit_->updateMedia());
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdatePopHeader"));
       },
       [](DirectControl&) {
         control().setPopHeader(mediaupdatetest::downloadedHeader());
         control().postEnd();
       }},
      {"the media information",
       [](DirectControl& t) {
         ASSERT_NO_FATAL_FAILURE(t.startUpdateUpToTheHeader());
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdateMDX"));
       },
       [](DirectControl& t) { t.answerLast("printerUpdateMDX"); }},
      {"the media names",
       [](DirectControl& t) {
         ASSERT_NO_FATAL_FAILURE(t.startUpdateUpToTheHeader());
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdateMDX"));
         t.answerLast("printerUpdateMDX");
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdateMDN"));
       },
       [](DirectControl& t) { t.answerLast("printerUpdateMDN"); }},
      {"the profiles",
       [](DirectControl& t) {
         ASSERT_NO_FATAL_FAILURE(t.startUpdateUpToTheHeader());
         ASSERT_NO_FATAL_FAILURE(t.fetchMedia(1));
         // The cancel falls in the second media, so the counts are 2. This also covers a cancel
         // after one media has been fetched completely.
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdateMDX", 2));
         t.answerLast("printerUpdateMDX");
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdateMDN", 2));
         t.answerLast("printerUpdateMDN");
         ASSERT_TRUE(t.runUntilPluginCalled("printerUpdateICCProfile", 2));
       },
       [](DirectControl& t) { t.answerLast("printerUpdateICCProfile"); }},
      {"the save",
       [](DirectControl& t) {
         // Held before the update begins, because the save goes out as soon as the last profiles
         // arrive.
         t.helper_->hold("updateMedia");
         ASSERT_NO_FATAL_FAILURE(t.startUpdateUpToTheHeader());
         ASSERT_NO_FATAL_FAILURE(t.fetchMedia(1));
         ASSERT_NO_FATAL_FAILURE(t.fetchMedia(2));
         ASSERT_TRUE(t.helper_->waitForCalls("updateMedia", 1));
       },
       [](DirectControl& t) { t.helper_->release("updateMedia"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    ASSERT_NO_FATAL_FAILURE(startFresh());
    ASSERT_NO_FATAL_FAILURE(c.upTo(*this));
    kit_->cancelJob();
    // The keep-alive must stop with the cancel itself, not when the outstanding reply comes in.
    EXPECT_FALSE(receiver().zep_xpcHandler()->hasAuthorizationTimer());
    // Counted after the cancel, so that whatever the cancel itself asks of the plug-in or the
    // helper belongs to the starting state.
    const auto pluginCalls = control().calls().size();
    const auto helperCalls = helper_->functions();
    ASSERT_NO_FATAL_FAILURE(c.after(*this));
    // The checks below are about things that must not happen, so they mean something only after
    // all notifications and replies have been worked through.
    ASSERT_NO_FATAL_FAILURE(settle());
    const auto codes = log_.codes();
    // Searched for anywhere in the log, since it need not be the last code: after a late
    // authorization a 0x0004 follows it.
    EXPECT_NE(std::find(codes.begin(), codes.end(), kZEPPMStatusCancelled), codes.end());
    EXPECT_EQ(control().calls().size(), pluginCalls) << "nothing more asked of the plug-in";
    std::vector<std::string> after = helper_->functions();
    // Keep-alive calls come from a timer, so their number depends on timing. They are taken out of
    // both lists before comparing.
    after.erase(std::remove(after.begin(), after.end(), "passAuthorization"), after.end());
    std::vector<std::string> before = helperCalls;
    before.erase(std::remove(before.begin(), before.end(), "passAuthorization"), before.end());
    EXPECT_EQ(after, before) << "nothing more asked of the helper";
    // The exact code is left open; what matters is that a cancelled update does not report
    // success, which is 0.
    EXPECT_NE(kit_->updateMediaResult(), 0u);
  }
}

// A failed call of the helper (no helper, no answer) will never be
// answered: the flow gives up at once with 0xFFFF and 0x0004.
TEST_F(DirectControl, AFailedCallOfTheHelperGivesTheFlowUp) {
  // Asks the question first because that clears the cancel flag left by an earlier correction. The
  // return value is ignored, as the correction answers false even when it has started.
  const auto correct = [](DirectControl& t) {
    t.kit_->correctMediaDictionary();
    t.kit_->correctMediaWithCorrectMediaArray(t.kit_->correctMediaArray());
  };
  const struct {
    const char* what;
    std::function<void(DirectControl&)> start;
    std::function<std::uint32_t(Servicekit2&)> result;
    std::vector<std::string> helperFunctions;
  } cases[] = {
      {"the update without a helper",
       [](DirectControl& t) {
         // With the service gone nothing answers on the socket, so the call itself fails. This is
         // different from a helper that replies with a refusal.
         t.helper_.reset();
         ASSERT_TRUE(t.kit_->updateMedia());
       },
       [](Servicekit2& k) { return k.updateMediaResult(); },
       {}},
      {"the update's save",
       [](DirectControl& t) {
         t.helper_->failCalls("updateMedia");
         ASSERT_NO_FATAL_FAILURE(t.startUpdateUpToTheHeader());
         ASSERT_NO_FATAL_FAILURE(t.fetchMedia(1));
         ASSERT_NO_FATAL_FAILURE(t.fetchMedia(2));
       },
       [](Servicekit2& k) { return k.updateMediaResult(); },
       {"authorization", "updateMedia"}},
      {"the correction without a helper",
       [&](DirectControl& t) {
         t.helper_.reset();
         correct(t);
       },
       [](Servicekit2& k) { return k.correctMediaResult(); },
       {}},
      {"the correction's save",
       [&](DirectControl& t) {
         // The authorization still succeeds, so the failure hits the second of the correction's
         // two helper calls.
         t.helper_->failCalls("remoteICC");
         correct(t);
       },
       [](Servicekit2& k) { return k.correctMediaResult(); },
       {"authorizationCorrectMedia", "remoteICC"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startFresh());
    ASSERT_NO_FATAL_FAILURE(c.start(*this));
    ASSERT_TRUE(runUntilCode(kZEPPMStatusEnded));
    EXPECT_EQ(log_.codes().front(), kZEPPMStatusStarted);
    EXPECT_EQ(log_.codes().back(), kZEPPMStatusEnded);
    EXPECT_EQ(c.result(*kit_), 0xFFFFu);
    // Two rows take the helper away, and then there is no call list to compare.
    if (helper_) {
      std::vector<std::string> asked = helper_->functions();
      asked.erase(std::remove(asked.begin(), asked.end(), "passAuthorization"), asked.end());
      EXPECT_EQ(asked, c.helperFunctions);
    }
    EXPECT_FALSE(receiver().zep_xpcHandler()->hasAuthorizationTimer());
    // The receiver takes the next request.
    EXPECT_TRUE(kit_->cleaning(std::nullopt));
  }
}

// Without an array the correction still runs, on an empty request.
TEST_F(DirectControl, ACorrectionWithoutAnArrayStartsOnAnEmptyRequest) {
  kit_->correctMediaDictionary();
  // A null value, not an empty array. The false return is no sign of a failure here: the start
  // notification and the helper call below show that the correction is under way.
  EXPECT_FALSE(kit_->correctMediaWithCorrectMediaArray(Value())) << "it only starts";
  EXPECT_EQ(log_.codes(), std::vector<int>{kZEPPMStatusStarted});
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilityCorrectMedia");
  EXPECT_TRUE(helper_->waitForCalls("authorizationCorrectMedia", 1));
}

TEST_F(DirectControl, TheCorrectionsQuestionAndItsSave) {
  EXPECT_FALSE(kit_->correctMediaWithCorrectMediaDictionary({}));
  // The same orders are used for the successful correction and again for each failing one.
  const Value orders = kit_->correctMediaArray();
  ASSERT_TRUE(orders.isArray());
  const Value question = kit_->correctMediaDictionary();
  EXPECT_EQ(question["ICCOrder_Array"], orders);
  EXPECT_EQ(question["ICCOrder_Number"], Value(0)) << "every media still has its profiles";

  // The queue is a driver queue for the command job that ends the
  // correction.
  system_->addQueue(kQueue, kURI, true);
  // The argument is ignored, so each cycle of the command job reports the same state.
  system_->setScript([](int) {
    test::ScriptedCycle cycle;
    cycle.jobState = 9;
    return cycle;
  });
  EXPECT_FALSE(kit_->correctMediaWithCorrectMediaArray(orders)) << "it only starts";
  EXPECT_EQ(log_.received().front().get(ZEPUtilityStatusMessage),
            Value("Correcting the media information."));
  // The job is sent only after the helper has replied to the save, so the loop must run for it to
  // appear.
  ASSERT_TRUE(runUntil([&] { return !system_->receivedJobs().empty(); }));
  // The complete list in order: authorization first, then the save, with no other helper call
  // between or after them.
  EXPECT_EQ(helper_->functions(),
            (std::vector<std::string>{"authorizationCorrectMedia", "remoteICC"}));
  const auto calls = helper_->calls();
  // Index 1 is the remoteICC call, by the order checked above.
  EXPECT_EQ(calls[1].request.get("ppdFilePath"), Value(schedulerStoredPPDPath(kQueue)));
  EXPECT_TRUE(calls[1].request.get("data").isData());
  EXPECT_EQ(system_->receivedJobs()[0].document, "#CUPS-COMMAND\nZEPUtilityMaintenance\n");
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded));
  EXPECT_EQ(kit_->correctMediaResult(), 0u);
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilityCorrectMedia");

  const struct {
    const char* function;
    Dictionary reply;
    std::uint32_t result;
  } failures[] = {
      {"authorizationCorrectMedia", {{"result", false}, {"errorInfo", "authorization"}}, 1},
      {"authorizationCorrectMedia", {{"result", false}, {"errorInfo", "authorizationCancel"}}, 256},
      {"remoteICC", {{"result", false}, {"errorInfo", "ppdSave"}}, 4},
      {"remoteICC", {{"result", false}, {"errorInfo", "iccRegistration"}}, 2},
      {"remoteICC", {{"result", false}}, 0xFFFF},
  };
  // These rows keep the kit and replace only the helper, so they also show that a correction can
  // follow both a successful and a failed one on the same receiver.
  for (const auto& f : failures) {
    SCOPED_TRACE(f.result);
    // Destroyed before the next one starts, because both use the same socket path.
    helper_.reset();
    helper_ = test::ScriptedHelperService::start(root() / "helper.socket");
    helper_->script(f.function, f.reply);
    // The previous correction's 0x0004 is still in the log and would end the wait below at once,
    // before this row's result is set.
    log_.clear();
    // As the utility does: the question first (it clears the cancel flag
    // the last correction's end set), then the correction.
    kit_->correctMediaDictionary();
    kit_->correctMediaWithCorrectMediaArray(orders);
    ASSERT_TRUE(runUntilCode(kZEPPMStatusEnded));
    EXPECT_EQ(kit_->correctMediaResult(), f.result);
  }
}

}  // namespace direct_control
}  // namespace
}  // namespace servicekit
