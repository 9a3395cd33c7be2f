#include "daemon/listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/crypto.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "daemon/daemon_log.h"
#include "daemon/request_handler.h"
#include "daemon/socket_handle.h"
#include "platform/ipc/distributed_notifications.h"
#include "relayd/agent_protocol.h"

namespace relayd {
namespace {

std::string errorText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::string addressText(in_addr_t address) {
  char text[INET_ADDRSTRLEN] = "?";
  in_addr a{};
  a.s_addr = address;
  ::inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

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
  // The system's largest backlog: print-release servers connect in bursts,
  // and a short queue makes the kernel drop their attempts.
  if (::listen(socket.get(), SOMAXCONN) != 0)
    return platform::Status::failure(errorText("Cannot listen"));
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
  // Any local user may connect, so no user may take every connection, and
  // connections without a registered agent may not sit idle. Messages from
  // agents are bounded (kDefaultMaxMessageBytes, and what each may build by
  // its size), as is the memory of the messages and calls held at once over
  // all connections; an agent that stops reading cannot hold a reply for
  // long, and gets no further calls taken meanwhile; threads that cannot be
  // started and memory that cannot be allocated end only their connection,
  // with a log line.
  options.maxConnections = settings_.maxAgentConnections;
  options.maxConnectionsPerUser = settings_.maxAgentConnectionsPerUser;
  options.connection.replyTimeout = settings_.sendTimeout;
  options.connection.idleTimeout = settings_.agentIdleTimeout;
  options.connection.reportProblem = [this](const std::string& problem) {
    NFLogLimited(logLimits_.agentService, "Agent service: %s", problem.c_str());
  };
  auto service = platform::Service::listen(
      socketPath,
      [this](platform::Connection& caller, const std::string& name,
             const platform::Array& arguments) {
        return registry_.HandleCall(caller, name, arguments);
      },
      options);
  if (!service) return service.status();
  connection_ = std::move(service).value();

  try {
    listeningThread_ = std::thread([this] { listenOnPort(); });
  } catch (const std::system_error& e) {
    return platform::Status::failure(std::string("Cannot start the listening thread: ") + e.what());
  }

  // Every user's agent reconnects on it; it carries nothing.
  NFLog("Telling any existing Notify processes that relayd has started up.");
  if (auto posted = platform::postDistributedNotification(startedNotificationName(), {},
                                                          platform::NotificationAudience::AllUsers);
      !posted) {
    NFLog("Cannot post %s: %s", startedNotificationName().c_str(), posted.message().c_str());
  }
  return {};
}

void NFListener::listenOnPort() {
  NFLog("Notify listening thread started");
  for (;;) {
    NFLogLimited(logLimits_.listening, "Listening on socket %d", listenSocket_.get());
    pollfd fds[2] = {{listenSocket_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    if (fds[1].revents != 0) return;
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    const int fd = ::accept4(listenSocket_.get(), reinterpret_cast<sockaddr*>(&peer), &peerLength,
                             SOCK_CLOEXEC);
    if (fd < 0) continue;
    NFLogLimited(logLimits_.incoming, "New notify connection incoming");
    configureSocket(fd, settings_);
    handleRequestForSocket(fd, peer.sin_addr.s_addr);
  }
}

void NFListener::releaseUnauthenticatedLocked(Conversation& conversation) {
  auto it = unauthenticated_.find(conversation.peerAddress);
  if (it != unauthenticated_.end() && --it->second == 0) unauthenticated_.erase(it);
}

bool NFListener::displaceOldestUnauthenticatedLocked() {
  for (Conversation& conversation : conversations_) {
    if (conversation.authenticated || conversation.displaced || conversation.fd < 0) continue;
    // Its blocked read fails at once; the thread logs the failure and ends.
    ::shutdown(conversation.fd, SHUT_RDWR);
    conversation.displaced = true;
    --slotsInUse_;
    releaseUnauthenticatedLocked(conversation);
    NFLogLimited(logLimits_.displaced,
                 "All %u connections are taken; closing the oldest unauthenticated one (from %s)",
                 settings_.maxConnections, addressText(conversation.peerAddress).c_str());
    return true;
  }
  return false;
}

bool NFListener::admitLocked(in_addr_t peerAddress) {
  if (stopping_) return false;
  if (auto it = unauthenticated_.find(peerAddress);
      it != unauthenticated_.end() && it->second >= settings_.maxUnauthenticatedPerAddress) {
    NFLogLimited(logLimits_.tooManyFromAddress,
                 "Too many unauthenticated connections from %s; closing the new one",
                 addressText(peerAddress).c_str());
    return false;
  }
  // Displaced conversations still have threads until their reads fail; past
  // twice the slots, new connections wait for those threads to end.
  const bool threadsLeft = conversations_.size() < 2 * std::size_t{settings_.maxConnections};
  if (!threadsLeft ||
      (slotsInUse_ >= settings_.maxConnections && !displaceOldestUnauthenticatedLocked())) {
    NFLogLimited(logLimits_.tooMany, "Too many connections; closing the new one");
    return false;
  }
  return true;
}

void NFListener::conversationEnded(Conversations::iterator conversation) {
  std::lock_guard lock(lock_);
  if (!conversation->displaced) {
    --slotsInUse_;
    if (!conversation->authenticated) releaseUnauthenticatedLocked(*conversation);
  }
  conversations_.erase(conversation);
  connectionsChanged_.notify_all();
}

void NFListener::handleRequestForSocket(int fd, in_addr_t peerAddress) {
  Conversations::iterator conversation;
  {
    std::lock_guard lock(lock_);
    if (!admitLocked(peerAddress)) {
      ::close(fd);
      return;
    }
    conversation = conversations_.insert(conversations_.end(), Conversation{fd, peerAddress});
    ++unauthenticated_[peerAddress];
    ++slotsInUse_;
  }
  NFLogLimited(logLimits_.spawning, "Spawning a new notify request handler thread");
  try {
    std::thread([this, fd, conversation] {
      {
        NFRequestHandler handler(RequestContext{settings_, secrets_, registry_, logLimits_},
                                 [this, conversation] {
                                   std::lock_guard lock(lock_);
                                   if (conversation->displaced)
                                     return;  // its socket is shut down already
                                   conversation->authenticated = true;
                                   releaseUnauthenticatedLocked(*conversation);
                                 });
        handler.handleRequestForSocket(fd, [this, conversation] {
          // Before the descriptor is closed, so nobody shuts down a reused number.
          std::lock_guard lock(lock_);
          conversation->fd = -1;
        });
      }
      // Everything the thread holds, its keys and ciphers and OpenSSL's
      // per-thread state, is freed before it counts itself done: once the
      // count reaches zero the daemon may exit at once.
      OPENSSL_thread_stop();
      conversationEnded(conversation);
    }).detach();
  } catch (const std::system_error& e) {
    NFLog("Cannot start a thread for the new connection (%s); closing it", e.what());
    {
      std::lock_guard lock(lock_);
      conversation->fd = -1;
    }
    ::close(fd);
    conversationEnded(conversation);
  }
}

bool NFListener::shutdown(std::chrono::milliseconds wait) {
  {
    std::lock_guard lock(lock_);
    if (stopping_) return conversations_.empty();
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
  for (const Conversation& conversation : conversations_) {
    if (conversation.fd >= 0) ::shutdown(conversation.fd, SHUT_RDWR);
  }
  const bool done =
      connectionsChanged_.wait_for(lock, wait, [this] { return conversations_.empty(); });
  lock.unlock();
  registry_.clear();
  registry_.reportHeldBack();
  logLimits_.reportHeldBack();
  return done;
}

}  // namespace relayd
