// Distributed notifications: a name, with a small dictionary, posted by one
// process reaches every process on the machine that observes that name.
//
// How: each observer binds a datagram socket in the abstract Unix namespace
// (no file, so no shared folder anyone could write to) under a name made of
// the suite's prefix, a tag of the runtime root (runtimeDir(), so processes
// under different KELVO_ROOTs never hear each other), a tag of the
// notification name and its own process id. Posting finds the observers of
// the name in the kernel's list of Unix sockets and sends each one datagram.
// The kernel attaches the sender's credentials to every datagram; observers
// take only notifications from senders they accept (by default root and their
// own user), so nobody else can fake a notification.
//
// Delivery is immediate and best-effort, as on the original platform: an
// observer that is not running when the notification is posted misses it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/result.h"
#include "platform/core/value.h"
#include "platform/ipc/unix_socket.h"

namespace platform {

struct NotificationSender {
  pid_t pid = 0;
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
};

using NotificationCallback = std::function<void(const std::string& name, const Dictionary& userInfo,
                                                const NotificationSender& sender)>;
using SenderFilter = std::function<bool(const NotificationSender& sender)>;

// The largest notification (name and user information, encoded).
inline constexpr std::size_t kMaxNotificationBytes = 60 * 1024;

class DistributedNotificationObserver {
 public:
  // Observes name until the object goes. The callback runs on the
  // observer's own thread. acceptSender empty: root and this process's user.
  static Result<std::unique_ptr<DistributedNotificationObserver>> observe(
      std::string name, NotificationCallback callback, SenderFilter acceptSender = {});
  ~DistributedNotificationObserver();
  DistributedNotificationObserver(const DistributedNotificationObserver&) = delete;
  DistributedNotificationObserver& operator=(const DistributedNotificationObserver&) = delete;

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  DistributedNotificationObserver(PrivateTag, std::string name, NotificationCallback callback,
                                  SenderFilter acceptSender, UniqueFd socket, UniqueFd wake);

 private:
  void receiveLoop();

  std::string name_;
  NotificationCallback callback_;
  SenderFilter acceptSender_;
  UniqueFd socket_;
  UniqueFd wake_;
  std::thread receiver_;
};

// Posts name with userInfo to every observer of it; answers how many
// observers it reached.
Result<std::size_t> postDistributedNotification(std::string_view name,
                                                const Dictionary& userInfo = {});

}  // namespace platform
