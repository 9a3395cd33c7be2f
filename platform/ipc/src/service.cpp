#include "platform/ipc/service.h"

#include <malloc.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace platform {

namespace {
// How long a stopping service waits for the answers of calls under way.
constexpr auto kAnswersAtStop = std::chrono::seconds(2);
}  // namespace

void boundAllocatorOfUntrustedService() {
  ::mallopt(M_ARENA_MAX, 2);
  // A fixed threshold: glibc would otherwise raise it to the size of the
  // largest mapped block freed, and the next large messages would stay.
  ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

Result<std::unique_ptr<Service>> Service::listen(const std::filesystem::path& socketPath,
                                                 CallHandler handler, ServiceOptions options) {
  auto listener = listenOnUnixSocket(socketPath, options.socketMode);
  if (!listener) return listener.status();
  auto service = serve(std::move(listener).value(), socketPath, std::move(handler), options, true);
  if (!service) removeOwnSocket(socketPath);
  return service;
}

Result<std::unique_ptr<Service>> Service::adopt(UniqueFd listener,
                                                const std::filesystem::path& socketPath,
                                                CallHandler handler, ServiceOptions options) {
  return serve(std::move(listener), socketPath, std::move(handler), options, false);
}

Result<std::unique_ptr<Service>> Service::serve(UniqueFd listener,
                                                const std::filesystem::path& socketPath,
                                                CallHandler handler, ServiceOptions options,
                                                bool ownsSocketFile) {
  UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wake) {
    return Result<std::unique_ptr<Service>>::failure(std::string("Cannot make an eventfd: ") +
                                                     std::strerror(errno));
  }
  if (!options.connection.parseBudget)
    options.connection.parseBudget = std::make_shared<ParseBudget>(options.maxBytesParsedAtOnce);
  auto service =
      std::make_unique<Service>(PrivateTag{}, socketPath, std::move(listener), std::move(wake),
                                std::move(handler), options, ownsSocketFile);
  try {
    service->acceptor_ = std::thread([raw = service.get()] { raw->acceptLoop(); });
  } catch (const std::system_error& e) {
    return Result<std::unique_ptr<Service>>::failure(
        std::string("Cannot start the service's thread: ") + e.what());
  }
  return service;
}

Service::Service(PrivateTag, std::filesystem::path socketPath, UniqueFd listener, UniqueFd wake,
                 CallHandler handler, ServiceOptions options, bool ownsSocketFile)
    : socketPath_(std::move(socketPath)),
      ownsSocketFile_(ownsSocketFile),
      listener_(std::move(listener)),
      wake_(std::move(wake)),
      handler_(std::move(handler)),
      options_(options) {}

Service::~Service() {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(wake_.get(), &one, sizeof one);
  if (acceptor_.joinable()) acceptor_.join();
  std::list<std::shared_ptr<Connection>> connections;
  {
    std::lock_guard lock(lock_);
    connections.swap(connections_);
  }
  // A call whose handler has run is answered before its connection closes:
  // the caller would otherwise be told of a failure for a call that took
  // effect (an application handed a document that then quits at once).
  // Bounded, since a handler may wait for the very thread stopping us.
  const auto answersDeadline = std::chrono::steady_clock::now() + kAnswersAtStop;
  for (auto& connection : connections) connection->waitForCallsUnderWay(answersDeadline);
  for (auto& connection : connections) connection->close();
  connections.clear();
  if (ownsSocketFile_) removeOwnSocket(socketPath_);
}

void Service::acceptLoop() {
  for (;;) {
    try {
      if (!acceptOne()) return;
    } catch (const std::bad_alloc&) {
      // The connection being accepted is lost (closed with its socket);
      // the service goes on.
    }
  }
}

bool Service::acceptOne() {
  pollfd fds[2] = {{listener_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
  // The time-out only paces the clean-up of ended connections.
  const int ready = ::poll(fds, 2, 1000);
  if (ready < 0 && errno != EINTR) return false;
  if (fds[1].revents != 0) return false;

  std::list<std::shared_ptr<Connection>> ended;
  {
    std::lock_guard lock(lock_);
    for (auto it = connections_.begin(); it != connections_.end();) {
      if ((*it)->isOpen()) {
        ++it;
      } else {
        ended.push_back(std::move(*it));
        it = connections_.erase(it);
      }
    }
  }
  if (!ended.empty()) {
    ended.clear();  // outside the lock: their destructors join their threads
    trimPending_ = true;
  }
  giveBackFreedMemory();

  if (ready <= 0 || (fds[0].revents & POLLIN) == 0) return true;
  UniqueFd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
  if (!client) return true;
  auto peer = peerCredentials(client.get());
  std::lock_guard lock(lock_);
  if (std::optional<std::string> refused =
          refusalLocked(peer ? peer->uid : static_cast<uid_t>(-1))) {
    if (options_.connection.reportProblem) options_.connection.reportProblem(*refused);
    return true;  // closed by UniqueFd
  }
  auto connection = Connection::start(std::move(client), handler_, options_.connection);
  if (!connection) {
    if (options_.connection.reportProblem)
      options_.connection.reportProblem(connection.message());
    return true;
  }
  connections_.push_back(std::move(connection).value());
  return true;
}

// What ended connections freed stays with the allocator, spread over the
// arenas of their threads, unless it is handed back: after a burst of
// large messages a service would keep tens of megabytes it no longer uses.
// Trimming walks every arena, so it runs at most once a second (the accept
// loop comes by at least that often).
void Service::giveBackFreedMemory() {
  const auto now = std::chrono::steady_clock::now();
  if (!trimPending_ || now - lastTrim_ < std::chrono::seconds(1)) return;
  trimPending_ = false;
  lastTrim_ = now;
  ::malloc_trim(0);
}

std::optional<std::string> Service::refusalLocked(uid_t uid) const {
  if (connections_.size() >= options_.maxConnections) {
    return "Refusing a connection of uid " + std::to_string(uid) + ": " +
           std::to_string(connections_.size()) + " connections are open";
  }
  if (uid == 0) return std::nullopt;
  std::size_t ofUser = 0;
  for (const auto& connection : connections_) {
    // Ended connections not yet cleaned up no longer count.
    if (connection->peer().uid == uid && connection->isOpen()) ++ofUser;
  }
  if (ofUser >= options_.maxConnectionsPerUser) {
    return "Refusing a connection of uid " + std::to_string(uid) + ": it has " +
           std::to_string(ofUser) + " open already";
  }
  return std::nullopt;
}

}  // namespace platform
