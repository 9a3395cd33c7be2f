// NFListener: the daemon's spine. It owns the TCP listening socket and its
// thread, the connection threads (one per accepted connection, detached but
// counted so that shutdown can wait for them), the agent registry and the
// local agent service.
#pragma once

#include <netinet/in.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "daemon/agent_registry.h"
#include "daemon/settings.h"
#include "platform/core/result.h"
#include "platform/ipc/service.h"
#include "platform/ipc/unix_socket.h"
#include "st/Keys.h"

namespace relayd {

class NFListener {
 public:
  NFListener(DaemonSettings settings, ProtocolSecrets secrets);
  ~NFListener();
  NFListener(const NFListener&) = delete;
  NFListener& operator=(const NFListener&) = delete;

  // Start-up: binds and listens on the TCP port, starts the listening
  // thread, opens the local agent service and announces the start to running
  // agents. Fails (with nothing left running) when the port cannot be bound
  // or listened on, or the service socket cannot be made.
  platform::Status init();

  // The TCP port actually bound (the configured one, or the system's choice for 0).
  std::uint16_t boundPort() const { return boundPort_; }

  // Stops accepting, closes the agent service and every connection, and
  // waits (bounded) for the connection threads. False when some were still
  // running at the end of the wait.
  bool shutdown(std::chrono::milliseconds wait);

  AgentRegistry& registry() { return registry_; }

  // Socket options of the listening socket and of every accepted one.
  static void configureSocket(int fd, const DaemonSettings& settings);

 private:
  void listenOnPort();
  void handleRequestForSocket(int fd, in_addr_t peerAddress);
  // With lock_ held: one connection from the address has authenticated or ended.
  void releaseUnauthenticatedLocked(in_addr_t peerAddress);

  const DaemonSettings settings_;
  const ProtocolSecrets secrets_;
  AgentRegistry registry_;

  platform::UniqueFd listenSocket_;
  platform::UniqueFd wake_;
  std::uint16_t boundPort_ = 0;
  std::thread listeningThread_;
  std::unique_ptr<platform::Service> connection_;  // the local agent service

  std::mutex lock_;
  std::condition_variable connectionsChanged_;
  std::set<int> activeSockets_;
  std::size_t activeThreads_ = 0;
  // Connections not yet authenticated, by peer address (IPv4, network order).
  std::map<in_addr_t, std::uint32_t> unauthenticated_;
  bool stopping_ = false;
};

}  // namespace relayd
