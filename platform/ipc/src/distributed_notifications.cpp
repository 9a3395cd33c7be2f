#include "platform/ipc/distributed_notifications.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "platform/ipc/unix_socket.h"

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

// The abstract names of Unix sockets that begin with prefix, from the
// kernel's socket list (where abstract names are shown with a leading '@').
std::set<std::string> socketsWithPrefix(const std::string& prefix) {
  std::set<std::string> names;
  std::ifstream list("/proc/net/unix");
  std::string line;
  std::getline(list, line);  // column titles
  const std::string wanted = "@" + prefix;
  while (std::getline(list, line)) {
    const std::size_t at = line.find(wanted);
    if (at == std::string::npos) continue;
    std::string name = line.substr(at + 1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
    names.insert(std::move(name));
  }
  return names;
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

// Sends body to each observer of name among this user's, removing sockets
// whose observer is gone (nothing receives on them any more).
std::size_t sendToThisUser(int socket, const fs::path& folder, std::string_view name,
                           const Data& body) {
  std::size_t reached = 0;
  std::error_code error;
  const std::string prefix = fileNamePrefix(name);
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.path().filename().string().starts_with(prefix)) continue;
    auto address = fileAddress(entry.path());
    if (!address) continue;
    if (::sendto(socket, body.data(), body.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&address->first), address->second) >= 0) {
      ++reached;
    } else if (errno == ECONNREFUSED) {
      removeOwnSocket(entry.path());
    }
  }
  return reached;
}

std::size_t sendToAllUsers(int socket, std::string_view name, const Data& body) {
  std::size_t reached = 0;
  for (const std::string& observer : socketsWithPrefix(observerPrefix(name))) {
    const auto [address, length] = abstractAddress(observer);
    if (::sendto(socket, body.data(), body.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&address), length) >= 0) {
      ++reached;
    }
  }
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
  UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket)
    return Result<std::size_t>::failure(std::string("Cannot create a socket: ") +
                                        std::strerror(errno));
  if (audience == NotificationAudience::AllUsers) return sendToAllUsers(socket.get(), name, *body);
  auto folder = notificationFolder();
  if (!folder) return folder.status();
  return sendToThisUser(socket.get(), *folder, name, *body);
}

}  // namespace platform
