// The dispatcher and the receiver base: the receiver rule per request,
// receivers made on first need, the action history, validity, and the
// status dictionaries, against a scripted print system.
#include <gtest/gtest.h>

#include "servicekit/Servicekit2.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/framework/VQPrinterRequestReceiver2.h"
#include "servicekit_test/notification_log.h"
#include "servicekit_test/scripted_printing_system.h"
#include "suitetest/temp_root.h"

namespace servicekit {
namespace {
namespace dispatching {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using test::NotificationLog;
using test::ScriptedPrintingSystem;

// Drives the dispatcher, the receiver base and Servicekit2 against a scripted printing system in
// place of a real one. The fixture sets up two queues with the same device URI, one marked as a
// driver queue and one not, so that this mark alone decides which receiver the rule picks. Several
// tests then move or remove a queue after the object was made. Results are read from answers, the
// action history, logged notifications and received jobs. BareReceiver gives direct access to the
// base class's default requests.
constexpr const char* kDriverQueue = "driverqueue";
constexpr const char* kForeignQueue = "foreignqueue";
// Validity compares the whole text, so a changed serial is enough to make this another device.
constexpr const char* kURI = "usb://Kelvo/KLV-S1000%20Pro?serial=SK611";

// The base class's default requests, as a receiver that adds nothing.
class BareReceiver final : public VQPrinterRequestReceiver2 {
 public:
  BareReceiver(const Text& queue, VQPrinterReceiverHandler* handler)
      : VQPrinterRequestReceiver2(611, queue, servicekit::printingSystem()) {
    // The dispatcher is set here, after the base is built. Without it the base would drop each
    // history entry and answer false to each notification, and the tests could see neither.
    setZep_handlerObject(handler);
  }
};

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument marks the queue as a driver queue, which is what usesCommandJobs asks for.
    // The second queue differs in name and in this mark only.
    system_->addQueue(kDriverQueue, kURI, true);
    system_->addQueue(kForeignQueue, kURI, false);
  }
  suitetest::TempRoot root_;  // no plug-in installed below it
  // The order of these members matters: system_ must exist before installed_ is built from it, and
  // it is destroyed after installed_, as members go in reverse order.
  std::shared_ptr<ScriptedPrintingSystem> system_ = std::make_shared<ScriptedPrintingSystem>();
  test::ScopedPrintingSystem installed_{system_};
};

TEST_F(Dispatcher, TheHistoryKeepsTheSixNewestRequestsNewestFirst) {
  auto handler = VQPrinterReceiverHandler::initWithModelID(611, kDriverQueue, this, 0);
  // Seven requests for six places: request1 is pushed out, so index 0 holds request7 and index 5
  // holds request2. The number passed along as parameter shows that keyword and parameter stay
  // together.
  for (int i = 1; i <= 7; ++i) handler->printerUpdateHistory("request" + std::to_string(i), i);
  EXPECT_EQ(handler->printerHistoryActionAtIndex(0), "request7");
  EXPECT_EQ(handler->printerHistoryParamAtIndex(0), Value(7));
  EXPECT_EQ(handler->printerHistoryActionAtIndex(1), "request6");
  EXPECT_EQ(handler->printerHistoryActionAtIndex(5), "request2");
  EXPECT_EQ(handler->printerHistoryActionAtIndex(6), std::nullopt) << "an index equal to the size";
  // The parameter lookup has the same bound as the action lookup but gives a null value.
  EXPECT_TRUE(handler->printerHistoryParamAtIndex(6).isNull());
}

// What each request records: its keyword and parameters.
TEST_F(Dispatcher, EachRequestRecordsItsKeywordAndParameters) {
  auto handler = VQPrinterReceiverHandler::initWithModelID(611, kDriverQueue, this, 0);
  // The receiver writes through this handler, so the handler's history shows what each request
  // recorded.
  BareReceiver receiver(kDriverQueue, handler.get());
  const struct {
    const char* what;
    std::function<bool()> request;
    const char* keyword;
    // A bare {} here is a null value, meaning no parameter, while Dictionary{} is an empty
    // dictionary. The table relies on the two being unequal.
    Value param;
    // False unless a case says otherwise, as nearly all default requests answer false; the nozzle
    // check by bin is the one case that sets true.
    bool answer = false;
  } cases[] = {
      {"cleaning",
       [&] { return receiver.cleaning("ZEPUtilityCleaning_All"); },
       "ZEPUtilityCleaning",
       {}},
      {"roller cleaning: count and number", [&] { return receiver.rollerCleaning("Roll1", 2, 0); },
       "ZEPUtilityRollerCleaning",
       Dictionary{{"ZEPUtilityCleaningCount", 2}, {"ZEPUtilityCleaningNumber", 0}}},
      {"nozzle check without arguments: an empty dictionary",
       [&] { return receiver.nozzleCheck(std::nullopt, std::nullopt); }, "ZEPUtilityNozzleCheck",
       Dictionary{}},
      {"nozzle check by bin: YES for two arguments, no parameters",
       [&] { return receiver.nozzleCheckWithInputBin(1, 50); },
       "ZEPUtilityNozzleCheck",
       {},
       true},
      {"feed adjustment without media: NO",
       [&] { return receiver.feedAdjustmentWithInputBin(1, {}); },
       "ZEPUtilityFeedAdjustment",
       {}},
      {"head alignment: page 0 and the option are not recorded",
       [&] { return receiver.headAlignment("T", 0, "F", std::nullopt, "Fine"); },
       "ZEPUtilityHeadAlignment",
       Dictionary{{"ZEPUtilityHeadAlignmentType", "T"}, {"ZEPUtilityFeederType", "F"}}},
      {"head alignment with a page",
       [&] { return receiver.headAlignment(std::nullopt, 2, std::nullopt, "C", std::nullopt); },
       "ZEPUtilityHeadAlignment",
       Dictionary{{"ZEPUtilityHeadAlignmentPage", 2}, {"ZEPUtilityCartridgeType", "C"}}},
      {"reset ink counter: the group itself", [&] { return receiver.resetInkCounter("G2"); },
       "ZEPUtilityResetInkCounter", Value("G2")},
      {"alignment values: the page", [&] { return receiver.setHeadAlignment(Dictionary{}, 4); },
       "ZEPUtilitySetHeadAlignment", Dictionary{{"ZEPUtilityHeadAlignmentPage", 4}}},
      {"alignment values with a cartridge",
       [&] { return receiver.setHeadAlignment(Dictionary{}, 4, "C"); },
       "ZEPUtilitySetHeadAlignment",
       Dictionary{{"ZEPUtilityHeadAlignmentPage", 4}, {"ZEPUtilityCartridgeType", "C"}}},
      {"status with request bits",
       [&] {
         // This request returns nothing, so the lambda adds a false to fit the table's common
         // signature.
         receiver.updatePrinterStatusWithRequests(0x21);
         return false;
       },
       "ZEPUtilityUpdatePrinterStatus", Dictionary{{"ZEPUtilityUpdatePrinterStatus", 0x21}}},
      {"account IDs",
       [&] { return receiver.setAccountIDArray(Array{1}, "ana"); },
       "ZEPUtilitySaveAccountID",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The request has to run first, as the next two lines look at index 0, the newest entry.
    // Entries of earlier cases only move further back, so one handler serves the whole table.
    EXPECT_EQ(c.request(), c.answer);
    EXPECT_EQ(handler->printerHistoryActionAtIndex(0), c.keyword);
    EXPECT_EQ(handler->printerHistoryParamAtIndex(0), c.param);
  }
}

TEST_F(Dispatcher, SupportedConnectionsAndValidity) {
  const struct {
    std::optional<std::string> uri;
    // The table covers a listed scheme in both cases, well-formed schemes that aren't listed, a
    // text without a colon and a null. Only the part before the first colon counts, so the dots in
    // the dnssd host have no influence.
    bool supported;
  } cases[] = {{"usb://Kelvo/x", true},      {"USB://Kelvo/x", true},
               {"kelvovqnetwork://h", true}, {"dnssd://x._ipp._tcp.local/", true},
               {"socket://127.0.0.1", true}, {"file:///dev/null", false},
               {"http://h/", false},         {"no-scheme-here", true},
               {std::nullopt, false}};
  for (const auto& c : cases)
    EXPECT_EQ(VQPrinterRequestReceiver2::isSupportConnectionWithDeviceURI(c.uri), c.supported)
        << c.uri.value_or("nil");

  // Both objects must be made before the URI is changed below, since each keeps the URI it finds
  // at construction.
  auto handler = VQPrinterReceiverHandler::initWithModelID(611, kDriverQueue, this, 0);
  BareReceiver receiver(kDriverQueue, handler.get());
  EXPECT_TRUE(handler->isPrinterIDValid());
  EXPECT_TRUE(receiver.isPrinterIDValid());
  // The device changed after the object was made: still there, no longer valid.
  system_->setDeviceURI(kDriverQueue, "usb://Kelvo/KLV-S1000%20Pro?serial=OTHER");
  EXPECT_FALSE(handler->isPrinterIDValid());
  EXPECT_FALSE(receiver.isPrinterIDValid());
  system_->removeQueue(kDriverQueue);
  // With the queue gone the live URI is null, so the test fails before any comparison.
  EXPECT_FALSE(handler->isPrinterIDValid());
  // A queue without a device URI, or one of an unsupported kind, is never valid.
  system_->addQueue("nouri", std::nullopt, true);
  system_->addQueue("file", "file:///dev/null", true);
  // The two fail for different reasons. "nouri" has no recorded URI, whereas for "file" the
  // recorded and the live URI are equal and only the scheme is refused.
  for (const char* queue : {"nouri", "file"}) {
    auto other = VQPrinterReceiverHandler::initWithModelID(611, queue, this, 0);
    BareReceiver bare(queue, other.get());
    EXPECT_FALSE(other->isPrinterIDValid()) << queue;
    EXPECT_FALSE(bare.isPrinterIDValid()) << queue;
  }
}

// The receivers compare with the device URI the queue had when the object
// was made, also one made only after the queue was moved.
TEST_F(Dispatcher, AReceiverMadeAfterTheQueueMovedStillFindsItMoved) {
  // The dispatcher made here records the URI, but no receiver exists yet.
  auto kit = Servicekit2::initWithQueName(kDriverQueue, 611, 0);
  NotificationLog log;
  log.attach(*kit);
  system_->setDeviceURI(kDriverQueue, "usb://Kelvo/KLV-S1000%20Pro?serial=OTHER");
  // This first request creates the CUPS receiver, after the move. It takes over the dispatcher's
  // older URI, finds the live one different and refuses.
  EXPECT_FALSE(kit->cleaning(std::nullopt));
  // Exactly one code is expected, so a start notification before the refusal would fail the test
  // as well.
  EXPECT_EQ(log.codes(), std::vector<int>{kZEPPMStatusQueueInvalid});
  // The refusal has to come before anything is sent: no job may have reached the printing system.
  EXPECT_TRUE(system_->receivedJobs().empty());
}

TEST_F(Dispatcher, StatusDictionariesAndStartMessages) {
  auto kit = Servicekit2::initWithQueName(kDriverQueue, 611, 0);
  NotificationLog log;
  log.attach(*kit);
  // Bound to the kit's own dispatcher, so what this receiver sends arrives in the log with the kit
  // as its sender.
  BareReceiver receiver(kDriverQueue, &kit->receiver());
  // An empty message with zero codes: the first expected dictionary below has both codes but no
  // message key.
  EXPECT_TRUE(receiver.sendNotifyWithMessageKey("", 0, 0, kZEPPMStatusProgress));
  const Dictionary progress{{"ZEPPMStatusCustomInfo_Progress", 50.0f}};
  EXPECT_TRUE(receiver.sendNotifyWithMessageKey("Busy", 2, 7, kZEPPMStatusProgress, &progress));
  // 0 is refused by the range test, before the status library is asked.
  EXPECT_EQ(receiver.defaultMessageWithJobType(0), std::nullopt);
  EXPECT_EQ(receiver.defaultMessageWithJobType(16), "Cleaning the print head.");
  // A job type without a message posts no start.
  EXPECT_FALSE(receiver.sendStartNotification(0));
  // 12345 passes the range test, unlike 0, and is refused only because no message is found for it.
  EXPECT_FALSE(receiver.sendStartNotification(12345));
  EXPECT_TRUE(receiver.sendStartNotification(kJobTypeCleaning));
  // Three dictionaries for five sends: the two refused starts must not leave a trace.
  const std::vector<Dictionary> expected = {
      {{ZEPPMStatusCodeKey, 2}, {ZEPUtilityEventCode, 0}, {ZEPUtilityStatusCode, 0}},
      {{ZEPUtilityStatusMessage, "Busy"},
       {ZEPPMStatusCodeKey, 2},
       {ZEPUtilityEventCode, 2},
       {ZEPUtilityStatusCode, 7},
       {ZEPPMStatusCustomInfo, progress}},
      {{ZEPUtilityStatusMessage, "Cleaning the print head."},
       {ZEPUtilityEventCode, 0},
       {ZEPUtilityStatusCode, 0},
       {ZEPPMStatusCodeKey, 1}}};
  EXPECT_EQ(log.received(), expected);
  // The sender is the maintenance object given to the dispatcher, which lets observers tell one
  // kit's notifications from another's.
  for (const void* sender : log.senders()) EXPECT_EQ(sender, kit.get());
  // Without a name nothing is posted.
  auto quiet = Servicekit2::initWithQueName(kDriverQueue, 611, 0);
  // This kit gets a center but no name, and sendNotify needs both.
  quiet->setNotificationCenter(&log.center());
  quiet->setNotificationName(std::nullopt);  // nil changes nothing
  BareReceiver unnamed(kDriverQueue, &quiet->receiver());
  EXPECT_FALSE(unnamed.sendStartNotification(kJobTypeCleaning));
  // Still the three from before, although the second kit posts to the same center.
  EXPECT_EQ(log.received().size(), 3u);
}

TEST_F(Dispatcher, TheRuleIsAskedPerRequestAndReceiversAreMadeOnFirstNeed) {
  auto kit = Servicekit2::initWithQueName(kDriverQueue, 611, 0);
  VQPrinterReceiverHandler& handler = kit->receiver();
  // Queries that must not make the direct-control receiver.
  EXPECT_FALSE(kit->isPopHeaderDifference());
  // Cancelling creates the CUPS receiver but only looks for the direct-control one, which the next
  // line checks.
  kit->cancelJob();
  EXPECT_EQ(handler.existingReceiverPC2(), nullptr);
  // Shows that the rule still picks the CUPS receiver, so it can't be the rule that makes the
  // other one below.
  EXPECT_TRUE(handler.usesCommandJobs());
  // A media function makes it on a driver queue too.
  EXPECT_TRUE(kit->checkMediaUpdate());
  EXPECT_NE(handler.existingReceiverPC2(), nullptr);
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilityCheckUpdateMedia");
  // Now the receiver exists and is really asked, where the first call answered false for want of
  // one.
  EXPECT_FALSE(kit->isPopHeaderDifference());
}

TEST_F(Dispatcher, OnAQueueOfAnotherDriverTheDirectReceiverServesTheRule) {
  auto kit = Servicekit2::initWithQueName(kForeignQueue, 611, 0);
  NotificationLog log;
  log.attach(*kit);
  // No plug-in is installed: the request answers NO, posts nothing, and
  // is recorded.
  EXPECT_FALSE(kit->cleaning(std::nullopt));
  // The entry comes from the receiver's default request, which runs even though there is no
  // plug-in to do the work.
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilityCleaning");
  // A flagged request goes as the plain one.
  EXPECT_FALSE(kit->pthPattern("Roll1", true));
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilityPthPattern");
  // Account IDs: NO without a history entry.
  EXPECT_FALSE(kit->setAccountID("1", "ana"));
  EXPECT_FALSE(kit->setAccountIDArray(Array{1}, "ana"));
  // The newest entry is still the one from pthPattern, which proves that neither account request
  // recorded anything.
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilityPthPattern");
  EXPECT_TRUE(log.received().empty());
  // The rule has made the receiver by now, so the pointer can be followed; its controller is null
  // because no plug-in was found.
  EXPECT_EQ(kit->receiver().existingReceiverPC2()->printerController(), nullptr);
}

// The utility's alignment flows ask for a feeder by command key and
// alignment type; no receiver knows one, on either path.
TEST_F(Dispatcher, AFeederByCommandKeyIsAvailableOnNeitherPath) {
  struct Case {
    const char* queue;
    std::optional<std::string> key, type;
  };
  // Both queues are covered, with a key and type, with a key alone and with neither, so the answer
  // can't depend on the path or on a missing argument.
  const Case cases[] = {
      {kDriverQueue, "ZEPUtilityHeadAlignment", "ZEPUtilityHeadAlignment_Auto"},
      {kDriverQueue, "ZEPUtilityHeadAlignmentCheck", std::nullopt},
      {kForeignQueue, "ZEPUtilityHeadAlignment", "ZEPUtilityHeadAlignment_Manual"},
      {kForeignQueue, std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    // A new kit for each case, so that no receiver or history is carried over from the one before.
    auto kit = Servicekit2::initWithQueName(c.queue, 611, 0);
    EXPECT_FALSE(kit->isFeederAvailable(c.key, c.type)) << c.queue << " " << c.key.value_or("-");
  }
}

// A queue deleted after the object was made: its PPD is gone, so the rule
// picks the direct-control receiver, which refuses every request with one
// 0x9000 without a message; the CUPS receiver's own requests do the same
// with the job title.
TEST_F(Dispatcher, EveryRequestForADeletedQueueIsRefusedWithOneNotification) {
  auto kit = Servicekit2::initWithQueName(kDriverQueue, 611, 0);
  NotificationLog log;
  log.attach(*kit);
  // Removed after the kit was made, so the dispatcher still holds the old URI and there is a queue
  // name to check.
  system_->removeQueue(kDriverQueue);
  // The first three go by the rule, while checkMediaUpdate goes straight to the direct-control
  // receiver. setSilentMode is called with the flag on, to show that it makes no difference here.
  const std::function<bool()> requests[] = {
      [&] { return kit->cleaning(std::nullopt); },
      [&] { return kit->nozzleCheck(std::nullopt, std::nullopt); },
      [&] { return kit->setSilentMode(true, true); },
      [&] { return kit->checkMediaUpdate(); },
      [&] { return kit->updateMedia(); },
  };
  // Grows by one per request, so a request that posts nothing fails just as one that posts twice.
  std::size_t expected = 0;
  for (const auto& request : requests) {
    EXPECT_FALSE(request());
    ++expected;
    // ASSERT and not EXPECT, because back() on the next line must not be called on an empty list.
    ASSERT_EQ(log.received().size(), expected);
    EXPECT_EQ(log.received().back(), (Dictionary{{ZEPPMStatusCodeKey, 0x9000},
                                                 {ZEPUtilityEventCode, 1},
                                                 {ZEPUtilityStatusCode, 0}}));
  }
  // Refused requests are recorded too. The newest entry is still silent mode, so the two refused
  // media requests after it left none.
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilitySetSilentMode");
  // The title is stored in the CUPS receiver, and updatePPD goes there without asking the rule, so
  // this refusal carries a message where the earlier ones had none.
  kit->setJobTitle("Update");
  EXPECT_FALSE(kit->updatePPD());
  EXPECT_EQ(log.received().back(), (Dictionary{{ZEPUtilityStatusMessage, "Update"},
                                               {ZEPPMStatusCodeKey, 0x9000},
                                               {ZEPUtilityEventCode, 1},
                                               {ZEPUtilityStatusCode, 0}}));
  // After the refused update the media result reads 0xFFFF, so a caller who checks the number
  // doesn't find a zero.
  EXPECT_EQ(kit->updateMediaResult(), 0xFFFFu);
}

}  // namespace dispatching
}  // namespace
}  // namespace servicekit
