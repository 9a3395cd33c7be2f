#include "daemon/listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "daemon/daemon_log.h"
#include "daemon/request_handler.h"
#include "platform/ipc/distributed_notifications.h"
#include "relayd/agent_protocol.h"

namespace relayd {
namespace {

timeval toTimeval(std::chrono::milliseconds duration) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(duration.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((duration.count() % 1000) * 1000);
  return tv;
}

std::string errorText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

NFListener::NFListener(DaemonSettings settings, ProtocolSecrets secrets)
    : settings_(std::move(settings)), secrets_(std::move(secrets)) {}

NFListener::~NFListener() { shutdown(std::chrono::seconds(10)); }

void NFListener::configureSocket(int fd, const DaemonSettings& settings) {
  // Writes to a closed peer fail with EPIPE instead of raising SIGPIPE: every
  // send uses MSG_NOSIGNAL, and the daemon ignores the signal as well.
  const int on = 1;
  const timeval sendTimeout = toTimeval(settings.sendTimeout);
  const timeval receiveTimeout = toTimeval(settings.receiveTimeout);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &receiveTimeout, sizeof receiveTimeout);
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
}

platform::Status NFListener::init() {
  in_addr address{};
  if (::inet_pton(AF_INET, settings_.listenAddress.c_str(), &address) != 1) {
    return platform::Status::failure("Listen Address is not an IPv4 address: " +
                                     settings_.listenAddress);
  }
  platform::UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket) return platform::Status::failure(errorText("Cannot create the listening socket"));
  const int on = 1;
  ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  configureSocket(socket.get(), settings_);
  sockaddr_in bindAddress{};
  bindAddress.sin_family = AF_INET;
  bindAddress.sin_port = htons(settings_.port);
  bindAddress.sin_addr = address;
  if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&bindAddress), sizeof bindAddress) !=
      0) {
    return platform::Status::failure(
        errorText(("Cannot bind port " + std::to_string(settings_.port)).c_str()));
  }
  if (::listen(socket.get(), 10) != 0) return platform::Status::failure(errorText("Cannot listen"));
  sockaddr_in bound{};
  socklen_t boundLength = sizeof bound;
  ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&bound), &boundLength);
  boundPort_ = ntohs(bound.sin_port);
  listenSocket_ = std::move(socket);
  wake_.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wake_) return platform::Status::failure(errorText("Cannot make an eventfd"));

  // The local agent service: a root-owned folder of mode 0755 holding a
  // socket of mode 0666, so every local user's agent can connect; each call
  // is checked against the caller's credentials (AgentRegistry).
  const std::filesystem::path socketPath = agentServiceSocketPath();
  if (platform::Status folder = platform::prepareSocketFolder(socketPath.parent_path(), 0755);
      !folder) {
    return folder;
  }
  platform::ServiceOptions options;
  options.socketMode = 0666;
  auto service = platform::Service::listen(
      socketPath,
      [this](platform::Connection& caller, const std::string& name,
             const platform::Array& arguments) {
        return registry_.HandleCall(caller, name, arguments);
      },
      options);
  if (!service) return service.status();
  connection_ = std::move(service).value();

  listeningThread_ = std::thread([this] { listenOnPort(); });

  NFLog("Telling any existing Notify processes that relayd has started up.");
  if (auto posted = platform::postDistributedNotification(startedNotificationName()); !posted) {
    NFLog("Cannot post %s: %s", startedNotificationName().c_str(), posted.message().c_str());
  }
  return {};
}

void NFListener::listenOnPort() {
  NFLog("Notify listening thread started");
  for (;;) {
    NFLog("Listening on socket %d", listenSocket_.get());
    pollfd fds[2] = {{listenSocket_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    if (fds[1].revents != 0) return;
    const int fd = ::accept4(listenSocket_.get(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    NFLog("New notify connection incoming");
    configureSocket(fd, settings_);
    handleRequestForSocket(fd);
  }
}

void NFListener::handleRequestForSocket(int fd) {
  {
    std::lock_guard lock(lock_);
    if (stopping_ || activeThreads_ >= settings_.maxConnections) {
      NFLog("Too many connections; closing the new one");
      ::close(fd);
      return;
    }
    activeSockets_.insert(fd);
    ++activeThreads_;
  }
  NFLog("Spawning a new notify request handler thread");
  std::thread([this, fd] {
    NFRequestHandler handler(RequestContext{settings_, secrets_, registry_});
    handler.handleRequestForSocket(fd, [this, fd] {
      // Before the descriptor is closed, so shutdown() never touches a reused number.
      std::lock_guard lock(lock_);
      activeSockets_.erase(fd);
    });
    std::lock_guard lock(lock_);
    --activeThreads_;
    connectionsChanged_.notify_all();
  }).detach();
}

bool NFListener::shutdown(std::chrono::milliseconds wait) {
  {
    std::lock_guard lock(lock_);
    if (stopping_) return activeThreads_ == 0;
    stopping_ = true;
  }
  if (wake_) {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wake_.get(), &one, sizeof one);
  }
  if (listeningThread_.joinable()) listeningThread_.join();
  listenSocket_.reset();
  connection_.reset();  // closes every agent connection: calls in progress fail at once
  std::unique_lock lock(lock_);
  for (int fd : activeSockets_) ::shutdown(fd, SHUT_RDWR);
  const bool done =
      connectionsChanged_.wait_for(lock, wait, [this] { return activeThreads_ == 0; });
  lock.unlock();
  registry_.clear();
  return done;
}

}  // namespace relayd
