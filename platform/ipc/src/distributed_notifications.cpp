#include "platform/ipc/distributed_notifications.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/paths.h"
#include "platform/core/plist.h"

namespace platform {
namespace {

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

// "kelvo-dn/<root tag>/<name tag>/": every observer of name in this root.
std::string observerPrefix(std::string_view name) {
  return std::string(kAddressPrefix) + hashTag(runtimeDir().string()) + "/" + hashTag(name) + "/";
}

std::pair<sockaddr_un, socklen_t> abstractAddress(std::string_view name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t length = std::min(name.size(), sizeof(address.sun_path) - 1);
  std::memcpy(address.sun_path + 1, name.data(), length);  // sun_path[0] = 0: abstract
  return {address, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length)};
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

}  // namespace

Result<std::unique_ptr<DistributedNotificationObserver>> DistributedNotificationObserver::observe(
    std::string name, NotificationCallback callback, SenderFilter acceptSender) {
  using R = Result<std::unique_ptr<DistributedNotificationObserver>>;
  UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket) return R::failure(std::string("Cannot create a socket: ") + std::strerror(errno));
  const int on = 1;
  if (::setsockopt(socket.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
    return R::failure(std::string("Cannot ask for sender credentials: ") + std::strerror(errno));
  }
  static std::atomic<unsigned> sequence{0};
  const std::string address = observerPrefix(name) + std::to_string(::getpid()) + "." +
                              std::to_string(sequence.fetch_add(1));
  const auto [sockaddr, length] = abstractAddress(address);
  if (::bind(socket.get(), reinterpret_cast<const struct sockaddr*>(&sockaddr), length) != 0) {
    return R::failure(std::string("Cannot bind the notification socket: ") + std::strerror(errno));
  }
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

Result<std::size_t> postDistributedNotification(std::string_view name, const Dictionary& userInfo) {
  auto body = serializePropertyList(
      Value(Dictionary{{"name", std::string(name)}, {"userInfo", userInfo}}), PlistFormat::Binary);
  if (!body) return body.status();
  if (body->size() > kMaxNotificationBytes)
    return Result<std::size_t>::failure("Notification too large");
  UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket)
    return Result<std::size_t>::failure(std::string("Cannot create a socket: ") +
                                        std::strerror(errno));
  std::size_t reached = 0;
  for (const std::string& observer : socketsWithPrefix(observerPrefix(name))) {
    const auto [address, length] = abstractAddress(observer);
    if (::sendto(socket.get(), body->data(), body->size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&address), length) >= 0) {
      ++reached;
    }
  }
  return reached;
}

}  // namespace platform
