// The status notifier's gate, the utility's status callback, an observer
// that calls back into the notifier while being notified (as a cancel does),
// and the plug-in's messages to the system log.
#include <devicelink/LogMessage.h>
#include <devicelink/VQPrinterStatusNotifier.h>
#include <gtest/gtest.h>
#include <suitetest/stderr_capture.h>
#include <syslog.h>
#include <platform/core/notification_center.h>
#include <printerio/TQKStatusNotification.h>

#include <vector>

namespace devicelink {
namespace {

class NotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    observer_ = platform::NotificationCenter::defaultCenter().addObserver(
        kName, &notifier_, [this](const platform::Notification& n) {
          received_.push_back(n.userInfo);
          if (onPost_) onPost_();
        });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(observer_);
  }

  static constexpr const char* kName = "queue1updateZEPUtilityPrinterControl";
  VQPrinterStatusNotifier notifier_{std::string(kName)};
  platform::NotificationCenter::ObserverToken observer_ = 0;
  std::vector<platform::Dictionary> received_;
  std::function<void()> onPost_;
};

platform::Value event(std::int64_t code, std::optional<std::int64_t> statusKey,
                      const char* text = "Ink is low.") {
  platform::Dictionary e{{printerio::kZEPEventCodeKey, code}, {printerio::kZEPErrorCodeKey, 1103}};
  if (statusKey) e.set(printerio::ZEPErrorStatusKey(), *statusKey);
  if (text) e.set(printerio::kZEPErrorTextKey, text);
  return e;
}

TEST_F(NotifierTest, StatusEventsBecomeUtilityEventCodes) {
  notifier_.lockNotification();
  const struct {
    std::int64_t code;
    std::optional<std::int64_t> statusKey;
    std::int64_t expected;
  } cases[] = {{4002, 4, 1},
               {4002, 3, 2},
               {4002, std::nullopt, 2},
               {4003, 4, 3},
               {4001, std::nullopt, 1},
               {4000, std::nullopt, 0},
               {17, 4, 0}};
  for (const auto& c : cases) {
    received_.clear();
    EXPECT_EQ(ZEPNotificationProcUT(&notifier_, event(c.code, c.statusKey), nullptr), 0);
    ASSERT_EQ(received_.size(), 1u) << c.code;
    EXPECT_EQ(received_[0].get(kZEPUtilityEventCode).intValue(), c.expected) << c.code;
    EXPECT_EQ(received_[0].get(kZEPUtilityStatusCode).intValue(), 1103);
    EXPECT_EQ(received_[0].get(kZEPUtilityStatusMessage), platform::Value("Ink is low."));
  }
  // An event without a text posts nothing.
  received_.clear();
  ZEPNotificationProcUT(&notifier_, event(4001, std::nullopt, nullptr), nullptr);
  EXPECT_TRUE(received_.empty());
}

TEST_F(NotifierTest, TheGateLetsStatusPassOnlyWhileAWorkerRuns) {
  const platform::Dictionary status{{kZEPUtilityEventCode, 0}, {kZEPUtilityStatusMessage, "m"}};
  notifier_.notifyStatus(status);
  EXPECT_TRUE(received_.empty());
  // The start is posted whatever the gate says.
  const platform::Dictionary start{{kZEPUtilityEventCode, 0}, {kZEPUtilityStatusCode, 0}};
  notifier_.startNotification(start);
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(notifier_.defaultError(), start);
  // Closed gate: both kept dictionaries forgotten, no end notification.
  notifier_.stopNotification();
  EXPECT_EQ(received_.size(), 1u);
  EXPECT_FALSE(notifier_.defaultError());
  EXPECT_FALSE(notifier_.currentError());

  notifier_.lockNotification();
  notifier_.notifyStatus(status);
  notifier_.stopNotification();
  notifier_.unlockNotification();
  ASSERT_EQ(received_.size(), 3u);
  EXPECT_EQ(received_[1], status);
  EXPECT_TRUE(received_[2].empty());  // the end of the request
}

TEST_F(NotifierTest, AnObserverThatCancelsWhileNotifiedDoesNotDeadlock) {
  // The maintenance framework cancels from inside a status notification:
  // the cancel closes the gate and stops the notifier on the posting thread.
  onPost_ = [this] {
    notifier_.unlockNotification();
    notifier_.stopNotification();
  };
  notifier_.lockNotification();
  notifier_.startNotification(platform::Dictionary{{kZEPUtilityEventCode, 0}});
  notifier_.notifyStatus(platform::Dictionary{{kZEPUtilityEventCode, 1}});
  // The cancel posted no end notification; nothing passes afterwards.
  EXPECT_EQ(received_.size(), 1u);
  EXPECT_FALSE(notifier_.isNotifying());
}

// The system log passes only error priority here, and copies each message
// to standard error: a message logged at any other priority is not seen.
TEST(LogMessageTest, TheFormattedMessageGoesToTheLogAtErrorPriority) {
  openlog("devicelink-test", LOG_PERROR, LOG_USER);
  const int previousMask = setlogmask(LOG_MASK(LOG_ERR));
  suitetest::StandardErrorCapture capture;
  LogMessage("printer %s: job %d ended", "queue611", 7);
  const std::string written = capture.finish();
  setlogmask(previousMask);
  closelog();
  EXPECT_NE(written.find("printer queue611: job 7 ended"), std::string::npos) << written;
}

}  // namespace
}  // namespace devicelink
