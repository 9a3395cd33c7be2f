// A service on a Unix-domain socket: accepts connections and serves each with
// a Connection (connection.h) whose incoming calls go to one handler. The
// handler sees the caller's credentials through connection.peer() and
// decides itself what each caller may do.
//
// Every local user may be able to reach the socket, so no one user may take
// all of it: connections are capped per peer user (from the socket's
// credentials) as well as in all, and the connections share one bound on
// the memory of the messages they have received and not yet answered. Refused connections are
// closed at once and reported through the connection options'
// reportProblem.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/ipc/connection.h"

namespace platform {

struct ServiceOptions {
  mode_t socketMode = 0600;
  std::size_t maxConnections = 256;
  // Connections of one user at once; root's are not counted (root can stop
  // the service anyway).
  std::size_t maxConnectionsPerUser = 16;
  // The memory of received messages at once over all connections
  // (parse_budget.h): each message's bytes while it is parsed and what it
  // builds until its call has been answered. A message of text or data
  // builds about its size, so the largest such message needs twice
  // connection.maxMessageBytes; a message of many small values builds more
  // (up to kMostBuiltBytesPerMessageByte times its size) and fits only when
  // what it builds does.
  std::size_t maxBytesParsedAtOnce = 4 * kDefaultMaxMessageBytes;
  ConnectionOptions connection;
};

// For a program that serves peers it does not trust (relayd, the
// privileged helper): bounds what the allocator keeps after a burst. Each
// connection's thread would otherwise get an allocator arena of its own (up
// to eight per processor) and large messages would come from those arenas,
// which keep what they freed: after rounds of peers that send large calls
// and hold their replies, tens of megabytes stayed. Two arenas, and blocks
// of 128 KiB or more always mapped apart (and unmapped when freed). Call it
// first in main, before any thread starts.
void boundAllocatorOfUntrustedService();

class Service {
 public:
  // Binds the socket (listenOnUnixSocket) and starts accepting.
  static Result<std::unique_ptr<Service>> listen(const std::filesystem::path& socketPath,
                                                 CallHandler handler, ServiceOptions options = {});
  // Serves a socket that is listening already, handed over by whoever made
  // it (a service manager that starts the program on the first connection).
  // socketPath only names it: its file belongs to its maker and stays.
  static Result<std::unique_ptr<Service>> adopt(UniqueFd listener,
                                                const std::filesystem::path& socketPath,
                                                CallHandler handler, ServiceOptions options = {});
  // Stops: no new connections, every connection closed, the socket file removed.
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  const std::filesystem::path& socketPath() const { return socketPath_; }

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  Service(PrivateTag, std::filesystem::path socketPath, UniqueFd listener, UniqueFd wake,
          CallHandler handler, ServiceOptions options, bool ownsSocketFile = true);

 private:
  void acceptLoop();
  // Cleans up ended connections and accepts one waiting, if any; false when
  // the service is to stop.
  bool acceptOne();
  // Hands memory that ended connections freed back to the system (on the
  // accepting thread, at most once a second).
  void giveBackFreedMemory();
  // With lock_ held: why a new connection from uid may not be served, or
  // nothing when it may.
  std::optional<std::string> refusalLocked(uid_t uid) const;

  // Starts accepting on a listening socket.
  static Result<std::unique_ptr<Service>> serve(UniqueFd listener,
                                                const std::filesystem::path& socketPath,
                                                CallHandler handler, ServiceOptions options,
                                                bool ownsSocketFile);

  std::filesystem::path socketPath_;
  bool ownsSocketFile_ = true;  // made by listen(): removed at the end
  UniqueFd listener_;
  UniqueFd wake_;  // an eventfd that ends the accept loop
  CallHandler handler_;
  ServiceOptions options_;
  mutable std::mutex lock_;
  std::list<std::shared_ptr<Connection>> connections_;
  bool trimPending_ = false;  // connections ended since the last trim
  std::chrono::steady_clock::time_point lastTrim_{};
  std::thread acceptor_;
};

}  // namespace platform
