// Distributed notifications: a name, with a small dictionary, posted by one
// process reaches the processes that observe that name: those of the
// poster's user, or, for the few names posted to every user on purpose, the
// processes of every user.
//
// How: each observer binds a datagram socket; posting finds the observers
// of the name and sends each one datagram.
//  - This user (the default): the socket is a file in the "notifications"
//    folder (0700) of the user's runtime folder (userRuntimeDir()), named
//    "<tag of the notification name>.<random tag>". No other user can bind
//    there nor read what is posted, and the random tag leaves nothing to
//    take first. Posting lists that folder.
//  - All users: the socket is in the abstract Unix namespace (no file)
//    under the suite's prefix, a tag of the runtime root (runtimeDir(), so
//    processes under different KELVO_ROOTs never hear each other), a tag of
//    the notification name and a random tag; posting finds the observers in
//    the kernel's socket diagnostics, which also tell each socket's owner
//    (the user that made it). Anyone can listen there: post only what every
//    user may know (relayd's "started", which carries nothing). A post sends
//    to each user's observers on a socket of its own: a datagram waits in
//    its receiver's queue on its sender's account, so observers one user
//    binds and never reads fill only that user's socket and never keep
//    another user's observers from hearing the post.
// Only observers owned by a user the notification is for are sent to: this
// user's (sockets of another owner in the folder are passed over), or any
// user's whose owner the kernel tells. Observers a post could not reach
// are logged (platform/core/system_log.h), one line per owner.
// The kernel attaches the sender's credentials to every datagram; observers
// take only notifications from senders they accept (by default root and their
// own user), so nobody else can fake a notification.
//
// Delivery is immediate and best-effort, as on the original platform: an
// observer that is not running when the notification is posted misses it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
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

// Whose observers a notification reaches (see above).
enum class NotificationAudience { ThisUser, AllUsers };

// The largest notification (name and user information, encoded).
inline constexpr std::size_t kMaxNotificationBytes = 60 * 1024;

class DistributedNotificationObserver {
 public:
  // Observes name until the object goes. The callback runs on the
  // observer's own thread. acceptSender empty: root and this process's user.
  // audience: the posts it hears, this user's or those to all users.
  static Result<std::unique_ptr<DistributedNotificationObserver>> observe(
      std::string name, NotificationCallback callback, SenderFilter acceptSender = {},
      NotificationAudience audience = NotificationAudience::ThisUser);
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
  std::filesystem::path socketFile_;  // removed when the observer goes; empty when abstract
  std::thread receiver_;
};

// Posts name with userInfo to every observer of it in audience; answers how
// many observers it reached.
Result<std::size_t> postDistributedNotification(
    std::string_view name, const Dictionary& userInfo = {},
    NotificationAudience audience = NotificationAudience::ThisUser);

}  // namespace platform
