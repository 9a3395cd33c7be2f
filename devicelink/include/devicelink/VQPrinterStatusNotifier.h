// VQPrinterStatusNotifier: the start, status and end notifications of the
// printer manager's requests, posted on the default notification centre
// under the notifier's name with the notifier as sender.
//
// User info: ZEPUtilityEventCode (0 start or information, 1 error, 2 reasons
// set, 3 reasons cleared), ZEPUtilityStatusCode, ZEPUtilityStatusMessage. A
// notification with an empty user info ends a request. A completed status
// read of the plug-in posts its values before its end: user info
// ZEPUtilityPrinterStateReasons and ZEPUtilityPrinterMarkerNames
// (UtilityKeys.h).
//
// Status notifications pass only while the gate is open (lockNotification
// .. unlockNotification). The gate and both kept dictionaries are guarded by
// one lock; notifications are posted after it is released, because the
// centre delivers on the posting thread and an observer may call back (a
// cancel closes the gate).
#pragma once

#include <platform/core/value.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devicelink {

inline constexpr const char* kZEPUtilityEventCode = "ZEPUtilityEventCode";
inline constexpr const char* kZEPUtilityStatusCode = "ZEPUtilityStatusCode";
inline constexpr const char* kZEPUtilityStatusMessage = "ZEPUtilityStatusMessage";

class VQPrinterStatusNotifier {
 public:
  // No name: nothing is ever posted.
  explicit VQPrinterStatusNotifier(std::optional<std::string> notificationName);

  void lockNotification();
  void unlockNotification();
  bool isNotifying() const;
  // Keeps the dictionary as the request's start and posts it at once,
  // whatever the gate says; nothing is posted for none.
  void startNotification(const std::optional<platform::Dictionary>& start);
  // Posts while the gate is open.
  void notifyStatus(const platform::Dictionary& status);
  // Forgets both dictionaries; posts the end notification while the gate is open.
  void stopNotification();
  // Keeps the dictionary as the current one and posts it (an empty one ends
  // a request).
  void vqPrinterStatusNotifierNotify(const std::optional<platform::Dictionary>& userInfo);

  // Posts the reasons that carry a completed status read's values, and its
  // ink marker names, while the gate is open; neither kept dictionary
  // changes.
  void postStatusReasons(const std::vector<std::string>& reasons,
                         const std::vector<std::string>& markerNames);

  std::optional<platform::Dictionary> defaultError() const;
  std::optional<platform::Dictionary> currentError() const;
  const std::optional<std::string>& notificationName() const { return notificationName_; }

 private:
  void post(const platform::Dictionary& userInfo);

  const std::optional<std::string> notificationName_;
  mutable std::mutex notificationLock_;
  bool isNotifying_ = false;
  std::optional<platform::Dictionary> defaultError_;
  std::optional<platform::Dictionary> currentError_;
};

// The status library's callback for the utility: the context is the
// manager's notifier. Events with a text become status notifications
// (4003 → 3; 4002 → 1 with status key 4, else 2; 4001 → 1; others 0).
// Always returns 0.
int ZEPNotificationProcUT(void* context, const platform::Value& event, platform::Value* reply);

}  // namespace devicelink
