// Records the status notifications a maintenance object posts, for tests:
// its own notification centre and name, each notification's user info in
// the order they were posted, and a wait for the one a test expects.
//
//   NotificationLog log;
//   log.attach(*kit);                        // centre and name set on the kit
//   kit->cleaning("ZEPUtilityCleaning_All");
//   ASSERT_TRUE(log.waitForCode(0x0004));
//   EXPECT_EQ(log.codes(), (std::vector<int>{0x0001, 0x0002, 0x0004}));
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/notification_center.h"
#include "platform/core/value.h"

namespace servicekit {
class Servicekit2;
}

namespace servicekit::test {

class NotificationLog {
 public:
  explicit NotificationLog(std::string name = "ServicekitTestStatus");
  ~NotificationLog();
  NotificationLog(const NotificationLog&) = delete;
  NotificationLog& operator=(const NotificationLog&) = delete;

  // Sets this log's centre and name on the maintenance object.
  void attach(Servicekit2& kit);
  platform::NotificationCenter& center() { return center_; }
  const std::string& name() const { return name_; }

  // Called after each notification is recorded, on the posting thread (a
  // test wakes its main loop with it).
  void setOnReceive(std::function<void()> onReceive);

  std::vector<platform::Dictionary> received() const;
  // The ZEPPMStatusCodeKey of each notification, in order.
  std::vector<int> codes() const;
  // The senders seen (the maintenance object of every notification).
  std::vector<const void*> senders() const;
  void clear();

  // Waits until a notification `wanted` accepts has been posted (one posted
  // before the call counts); false after the safety limit of real time.
  bool waitFor(const std::function<bool(const platform::Dictionary&)>& wanted,
               std::chrono::seconds limit = std::chrono::seconds(120));
  bool waitForCode(int pmStatusCode, std::chrono::seconds limit = std::chrono::seconds(120));
  // Waits until `count` notifications of the code have been posted.
  bool waitForCount(int pmStatusCode, std::size_t count,
                    std::chrono::seconds limit = std::chrono::seconds(120));

 private:
  std::string name_;
  platform::NotificationCenter center_;
  platform::NotificationCenter::ObserverToken token_ = 0;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<platform::Dictionary> received_;
  std::vector<const void*> senders_;
  std::function<void()> onReceive_;
};

// The status code of a notification.
int statusCodeOf(const platform::Dictionary& status);

}  // namespace servicekit::test
