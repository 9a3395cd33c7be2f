#include "platform/ipc/distributed_notifications.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "platform/core/system_log.h"
#include "platform/ipc/unix_socket.h"
#include "socket_owners.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAddressPrefix = "kelvo-dn/";

std::string hashTag(std::string_view text) {
  // FNV-1a, 64 bits: a short, stable tag; not a security measure.
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char tag[17];
  std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(hash));
  return tag;
}

// 16 hex digits nobody can foresee.
Result<std::string> unforeseeableTag() {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits))
    return Result<std::string>::failure(std::string("Cannot draw a random name: ") +
                                        std::strerror(errno));
  char tag[17];
  std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(bits));
  return std::string(tag);
}

// All users: "kelvo-dn/<root tag>/<name tag>/", every observer of name in
// this root, in the abstract namespace.
std::string observerPrefix(std::string_view name) {
  return std::string(kAddressPrefix) + hashTag(runtimeDir().string()) + "/" + hashTag(name) + "/";
}

// This user: "<name tag>." in the notification folder of the user's runtime
// folder.
std::string fileNamePrefix(std::string_view name) { return hashTag(name) + "."; }

Result<fs::path> notificationFolder() {
  auto runtime = userRuntimeDir();
  if (!runtime) return runtime.status();
  const fs::path folder = *runtime / "notifications";
  if (Status prepared = prepareSocketFolder(folder, 0700); !prepared) return prepared;
  return folder;
}

std::pair<sockaddr_un, socklen_t> abstractAddress(std::string_view name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t length = std::min(name.size(), sizeof(address.sun_path) - 2);
  std::memcpy(address.sun_path + 1, name.data(), length);  // sun_path[0] = 0: abstract
  return {address, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length)};
}

Result<std::pair<sockaddr_un, socklen_t>> fileAddress(const fs::path& path) {
  using R = Result<std::pair<sockaddr_un, socklen_t>>;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() > kMaxSocketPathBytes)
    return R::failure("The notification socket's path is longer than " +
                      std::to_string(kMaxSocketPathBytes) + " bytes: " + path.string());
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  return std::pair{address, static_cast<socklen_t>(sizeof address)};
}

// Binds socket for one observer of name and answers the address to remove
// when it goes (empty for an abstract one). The address ends in a random
// tag, so nobody can take it first: that could keep the observer from
// starting.
Result<fs::path> bindObserver(int socket, std::string_view name, NotificationAudience audience) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    auto tag = unforeseeableTag();
    if (!tag) return tag.status();
    int bound = 0;
    fs::path path;
    if (audience == NotificationAudience::AllUsers) {
      const auto [address, length] = abstractAddress(observerPrefix(name) + *tag);
      bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), length);
    } else {
      auto folder = notificationFolder();
      if (!folder) return folder;
      path = *folder / (fileNamePrefix(name) + *tag);
      auto address = fileAddress(path);
      if (!address) return address.status();
      bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address->first), address->second);
    }
    if (bound == 0) return path;
    if (errno != EADDRINUSE) break;
  }
  return Result<fs::path>::failure(std::string("Cannot bind the notification socket: ") +
                                   std::strerror(errno));
}

}  // namespace

Result<std::unique_ptr<DistributedNotificationObserver>> DistributedNotificationObserver::observe(
    std::string name, NotificationCallback callback, SenderFilter acceptSender,
    NotificationAudience audience) {
  using R = Result<std::unique_ptr<DistributedNotificationObserver>>;
  UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket) return R::failure(std::string("Cannot create a socket: ") + std::strerror(errno));
  const int on = 1;
  if (::setsockopt(socket.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
    return R::failure(std::string("Cannot ask for sender credentials: ") + std::strerror(errno));
  }
  auto bound = bindObserver(socket.get(), name, audience);
  if (!bound) return bound.status();
  UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wake) return R::failure(std::string("Cannot make an eventfd: ") + std::strerror(errno));
  if (!acceptSender) {
    acceptSender = [own = ::geteuid()](const NotificationSender& sender) {
      return sender.uid == 0 || sender.uid == own;
    };
  }
  auto observer = std::make_unique<DistributedNotificationObserver>(
      PrivateTag{}, std::move(name), std::move(callback), std::move(acceptSender),
      std::move(socket), std::move(wake));
  observer->socketFile_ = std::move(bound).value();
  observer->receiver_ = std::thread([raw = observer.get()] { raw->receiveLoop(); });
  return observer;
}

DistributedNotificationObserver::DistributedNotificationObserver(PrivateTag, std::string name,
                                                                 NotificationCallback callback,
                                                                 SenderFilter acceptSender,
                                                                 UniqueFd socket, UniqueFd wake)
    : name_(std::move(name)),
      callback_(std::move(callback)),
      acceptSender_(std::move(acceptSender)),
      socket_(std::move(socket)),
      wake_(std::move(wake)) {}

DistributedNotificationObserver::~DistributedNotificationObserver() {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(wake_.get(), &one, sizeof one);
  if (receiver_.joinable()) receiver_.join();
  if (!socketFile_.empty()) removeOwnSocket(socketFile_);
}

void DistributedNotificationObserver::receiveLoop() {
  std::vector<std::uint8_t> buffer(kMaxNotificationBytes + 1);
  for (;;) {
    pollfd fds[2] = {{socket_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;

    iovec io{buffer.data(), buffer.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(socket_.get(), &message, MSG_DONTWAIT);
    if (got <= 0 || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0) continue;

    std::optional<NotificationSender> sender;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
          c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
        ucred credentials{};
        std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
        sender = NotificationSender{credentials.pid, credentials.uid, credentials.gid};
      }
    }
    if (!sender || !acceptSender_(*sender)) continue;

    auto value = parsePropertyList(
        std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)),
        "notification");
    const Dictionary* fields = value ? value->asDictionary() : nullptr;
    if (fields == nullptr) continue;
    const Value* name = fields->find("name");
    if (name == nullptr || !name->isString() || *name->asString() != name_) continue;
    const Value* userInfo = fields->find("userInfo");
    const Dictionary* info = userInfo ? userInfo->asDictionary() : nullptr;
    callback_(name_, info ? *info : Dictionary{}, *sender);
  }
}

namespace {

// One failed send of a post: logged once the post is done.
struct Unreached {
  std::size_t count = 0;
  int lastError = 0;
};

// Logs, per owner, the observers of name a post did not reach: nothing
// else would tell (the post is best-effort and answers a count only).
void logUnreached(std::string_view name, const std::map<uid_t, Unreached>& unreached) {
  for (const auto& [owner, missed] : unreached)
    logWarning("The notification " + std::string(name) + " did not reach " +
               std::to_string(missed.count) + " observer(s) of user " + std::to_string(owner) +
               ": " + std::strerror(missed.lastError));
}

bool sendBody(int socket, const sockaddr_un& address, socklen_t length, const Data& body) {
  return ::sendto(socket, body.data(), body.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                  reinterpret_cast<const sockaddr*>(&address), length) >= 0;
}

// Sends body to each observer of name among this user's, removing sockets
// whose observer is gone (nothing receives on them any more). Only sockets
// of this user's are observers: the folder is the user's own, but whatever
// else is found there is passed over.
std::size_t sendToThisUser(int socket, const fs::path& folder, std::string_view name,
                           const Data& body) {
  std::size_t reached = 0;
  std::map<uid_t, Unreached> unreached;
  std::error_code error;
  const std::string prefix = fileNamePrefix(name);
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.path().filename().string().starts_with(prefix)) continue;
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
        info.st_uid != ::geteuid())
      continue;
    auto address = fileAddress(entry.path());
    if (!address) continue;
    if (sendBody(socket, address->first, address->second, body)) {
      ++reached;
    } else if (errno == ECONNREFUSED) {
      removeOwnSocket(entry.path());
    } else {
      Unreached& missed = unreached[info.st_uid];
      ++missed.count;
      missed.lastError = errno;
    }
  }
  logUnreached(name, unreached);
  return reached;
}

// Sends body to every observer of name, of whichever user, on one socket
// per owning user: a datagram waits in its receiver's queue on the sender's
// account, so observers that never read fill only their owner's socket and
// keep no other user's observers from being reached. Sockets whose owner
// the kernel does not tell are passed over.
Result<std::size_t> sendToAllUsers(std::string_view name, const Data& body) {
  auto observers = ipc_detail::abstractDatagramSocketsWithPrefix(observerPrefix(name));
  if (!observers) return observers.status();
  std::size_t reached = 0;
  std::map<uid_t, UniqueFd> senders;
  std::map<uid_t, Unreached> unreached;
  for (const ipc_detail::AbstractSocket& observer : *observers) {
    UniqueFd& sender = senders[observer.owner];
    if (!sender) sender = UniqueFd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const auto [address, length] = abstractAddress(observer.name);
    if (sender && sendBody(sender.get(), address, length, body)) {
      ++reached;
    } else {
      Unreached& missed = unreached[observer.owner];
      ++missed.count;
      missed.lastError = errno;
    }
  }
  logUnreached(name, unreached);
  return reached;
}

}  // namespace

Result<std::size_t> postDistributedNotification(std::string_view name, const Dictionary& userInfo,
                                                NotificationAudience audience) {
  auto body = serializePropertyList(
      Value(Dictionary{{"name", std::string(name)}, {"userInfo", userInfo}}), PlistFormat::Binary);
  if (!body) return body.status();
  if (body->size() > kMaxNotificationBytes)
    return Result<std::size_t>::failure("Notification too large");
  if (audience == NotificationAudience::AllUsers) return sendToAllUsers(name, *body);
  UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket)
    return Result<std::size_t>::failure(std::string("Cannot create a socket: ") +
                                        std::strerror(errno));
  auto folder = notificationFolder();
  if (!folder) return folder.status();
  return sendToThisUser(socket.get(), *folder, name, *body);
}

}  // namespace platform
