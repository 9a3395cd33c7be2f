// The registry of popup agents: user name -> (agent connection, session id),
// the next session id and the active user, behind one lock.
//
// Agents reach it through the local agent service (agent_protocol.h); each
// call is checked against the caller's credentials first. Connection threads
// look agents up by session id and call them after the lock is released, so
// a slow agent blocks nobody else.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "daemon/log_limiter.h"
#include "platform/core/result.h"
#include "platform/core/value.h"
#include "platform/ipc/connection.h"

namespace relayd {

using AgentProxy = std::shared_ptr<platform::Connection>;

class AgentRegistry {
 public:
  // Answers one call of an agent (the service's call handler).
  platform::Result<platform::Value> HandleCall(platform::Connection& caller,
                                               const std::string& method,
                                               const platform::Array& arguments);

  // Whether a caller running as callerUid may act for userName.
  static bool MayActFor(std::uint32_t callerUid, const std::string& userName);

  std::int64_t registerAgentForUsername(const std::string& user, AgentProxy proxy);
  void unregisterAgentForUsername(const std::string& user);
  std::int64_t sessionIdForUsername(const std::string& user);
  void setActiveUser(const std::string& user);
  // The agent for a session id above 1. For 0, 1 and below: the agent of
  // the user at the console where the platform knows that user (so a
  // registration by someone else does not take requests meant for the
  // person at the machine), else the active user's agent.
  AgentProxy agentProxyForSessionId(std::int64_t sessionId);

  void clear();
  // Writes the count of call lines held back (when the daemon stops).
  void reportHeldBack();

 private:
  struct Record {
    AgentProxy proxy;
    std::uint64_t session = 0;
  };
  void setActiveUserLocked(const std::string& user);
  // A connection no longer registered under a name: unless it still is
  // under another, it may be closed when idle.
  void letGoLocked(const AgentProxy& proxy);

  std::mutex lock_;
  std::map<std::string, Record> registeredAgents_;
  std::uint64_t counter_ = 2;
  std::optional<std::string> activeUser_;
  // The lines that agents' calls make the daemon write: any local user may
  // call in a loop (for another user's name, a refusal each time), so they
  // pass one limiter. A burst of 100 covers every agent of a busy machine
  // registering at once.
  NFLogLimiter callLines_{"Agent calls", 5, 100};
};

}  // namespace relayd
