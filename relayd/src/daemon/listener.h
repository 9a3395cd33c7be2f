// NFListener: the daemon's spine. It owns the TCP listening socket and its
// thread, the connection threads (one per accepted connection, detached but
// counted so that shutdown can wait for them), the agent registry and the
// local agent service.
//
// Slots: at most maxConnections conversations are served at once. Peers
// that have not answered the challenge must never hold every slot against
// the print-release server: when all are taken, a new connection displaces
// the oldest conversation that has not authenticated (its socket is shut
// down and its thread ends), and the handshake has its own short deadline.
// Authenticated conversations are never displaced.
#pragma once

#include <netinet/in.h>

#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "daemon/agent_registry.h"
#include "daemon/daemon_log.h"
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
  // running at the end of the wait. Writes the counts of log lines held
  // back.
  bool shutdown(std::chrono::milliseconds wait);

  AgentRegistry& registry() { return registry_; }

  // Socket options of the listening socket and of every accepted one.
  static void configureSocket(int fd, const DaemonSettings& settings);

 private:
  // One accepted connection, from its acceptance to the end of its thread.
  struct Conversation {
    int fd = -1;  // -1 once its thread is about to close it
    in_addr_t peerAddress = 0;
    bool authenticated = false;
    bool displaced = false;  // shut down to make room; its thread is ending
  };
  using Conversations = std::list<Conversation>;

  void listenOnPort();
  void handleRequestForSocket(int fd, in_addr_t peerAddress);
  // With lock_ held: answers whether a new connection from peerAddress may
  // be served, making room for it when every slot is taken; logs why not.
  bool admitLocked(in_addr_t peerAddress);
  // With lock_ held: shuts down the oldest conversation that has not
  // authenticated; false when there is none.
  bool displaceOldestUnauthenticatedLocked();
  // With lock_ held: the conversation no longer counts as unauthenticated
  // against its address (it authenticated, was displaced or ended).
  void releaseUnauthenticatedLocked(Conversation& conversation);
  // The conversation's thread has ended.
  void conversationEnded(Conversations::iterator conversation);

  const DaemonSettings settings_;
  const ProtocolSecrets secrets_;
  AgentRegistry registry_;

  platform::UniqueFd listenSocket_;
  platform::UniqueFd wake_;
  std::uint16_t boundPort_ = 0;
  std::thread listeningThread_;
  std::unique_ptr<platform::Service> connection_;  // the local agent service

  ConnectionLogLimits logLimits_;

  std::mutex lock_;
  std::condition_variable connectionsChanged_;
  // Every conversation whose thread runs, oldest first.
  Conversations conversations_;
  // Conversations that hold a slot: those not displaced.
  std::size_t slotsInUse_ = 0;
  // Conversations not yet authenticated (nor displaced), by peer address
  // (IPv4, network order).
  std::map<in_addr_t, std::uint32_t> unauthenticated_;
  bool stopping_ = false;
};

}  // namespace relayd
