/*
 * Serves the agents' calls: HandleCall() checks the argument, the method name and, for calls that
 * change something, the caller's uid, then runs the matching method. Registration stores the
 * caller's connection under the user name with a fresh session id and makes that user active;
 * agentProxyForSessionId() later finds the connection by id, console user or active user. The map,
 * the counter and the active user are shared under lock_, and the methods ending in Locked expect
 * it to be held already.
 */
#include "daemon/agent_registry.h"

#include <utility>

#include "daemon/console_user.h"
#include "daemon/daemon_log.h"
#include "platform/ipc/unix_socket.h"
#include "relayd/agent_protocol.h"

namespace relayd {

using platform::Result;
using platform::Value;

bool AgentRegistry::MayActFor(std::uint32_t callerUid, const std::string& userName) {
  if (callerUid == 0) return true;
  const std::string callerName = platform::userNameForUid(callerUid);
  // A uid without a name is refused; otherwise its empty name would match an empty userName.
  return !callerName.empty() && callerName == userName;
}

Result<Value> AgentRegistry::HandleCall(platform::Connection& caller, const std::string& name,
                                        const platform::Array& arguments) {
  const std::string* user = arguments.empty() ? nullptr : arguments[0].asString();
  if (user == nullptr) return Result<Value>::failure("A user name is expected");
  // Answered before the permission check, since asking for an id changes no registration.
  if (name == method::kSessionId) return Value(sessionIdForUsername(*user));

  const bool known = name == method::kRegisterAgent || name == method::kUnregisterAgent ||
                     name == method::kSetActiveUser;
  if (!known) return Result<Value>::failure("No such method: " + name);
  if (!MayActFor(caller.peer().uid, *user)) {
    NFLogLimited(callLines_, "Refused %s for user %s from uid %u", name.c_str(), user->c_str(),
          static_cast<unsigned>(caller.peer().uid));
    return Result<Value>::failure(std::string(kNotPermitted));
  }
  // shared_from_this() gives the registry its own share in the connection, so the proxy stays
  // valid after this call returns.
  if (name == method::kRegisterAgent)
    return Value(registerAgentForUsername(*user, caller.shared_from_this()));
  if (name == method::kUnregisterAgent) {
    unregisterAgentForUsername(*user);
  } else {
    setActiveUser(*user);
  }
  return Value();
}

std::int64_t AgentRegistry::registerAgentForUsername(const std::string& user, AgentProxy proxy) {
  AgentProxy replaced;  // let go of the connection outside the lock
  std::lock_guard lock(lock_);
  NFLogLimited(callLines_, "Registering proxy for user %s", user.c_str());
  // Each registration takes a new id, even for the same user: the first gets 2, the next 3. Ids
  // start at 2 because lookups treat 1 and below as no session.
  const std::uint64_t session = counter_++;
  if (proxy) proxy->keepOpen(true);  // the daemon will call it: not idle
  Record& record = registeredAgents_[user];
  replaced = std::exchange(record.proxy, std::move(proxy));
  record.session = session;
  // Runs after the new proxy is stored: when the same connection registers again for the same
  // user, the search finds it and it stays marked open.
  letGoLocked(replaced);
  setActiveUserLocked(user);
  return static_cast<std::int64_t>(session);
}

void AgentRegistry::unregisterAgentForUsername(const std::string& user) {
  AgentProxy released;  // let go of the connection outside the lock
  std::lock_guard lock(lock_);
  NFLogLimited(callLines_, "Removing proxy for user %s", user.c_str());
  // An unknown user changes nothing. activeUser_ is left alone, so while it names a removed user,
  // lookups that fall back to it answer null.
  if (auto it = registeredAgents_.find(user); it != registeredAgents_.end()) {
    released = std::move(it->second.proxy);
    registeredAgents_.erase(it);
    letGoLocked(released);
  }
}

void AgentRegistry::letGoLocked(const AgentProxy& proxy) {
  if (!proxy) return;
  for (const auto& [user, record] : registeredAgents_) {
    // With one connection registered under two names, removing the first returns here; removing
    // the second reaches the line that ends keepOpen.
    if (record.proxy == proxy) return;  // still the agent of another user (root registers any)
  }
  proxy->keepOpen(false);  // the idle time-out applies to it again
}

std::int64_t AgentRegistry::sessionIdForUsername(const std::string& user) {
  std::lock_guard lock(lock_);
  NFLogLimited(callLines_, "Getting session ID for user: %s", user.c_str());
  auto it = registeredAgents_.find(user);
  if (it == registeredAgents_.end()) {
    NFLogLimited(callLines_, "Returning session id: (null)");
    return 0;
  }
  NFLogLimited(callLines_, "Returning session id: %llu",
               static_cast<unsigned long long>(it->second.session));
  return static_cast<std::int64_t>(it->second.session);
}

void AgentRegistry::setActiveUser(const std::string& user) {
  std::lock_guard lock(lock_);
  setActiveUserLocked(user);
}

void AgentRegistry::setActiveUserLocked(const std::string& user) {
  NFLogLimited(callLines_, "Changing active user to %s", user.c_str());
  activeUser_ = user;
}

AgentProxy AgentRegistry::agentProxyForSessionId(std::int64_t sessionId) {
  // Done before locking, because it reads a file and other registry calls should not wait for
  // that. Ids above 1 do not need it.
  const std::optional<std::string> consoleUser = sessionId > 1 ? std::nullopt : ConsoleUserName();
  std::lock_guard lock(lock_);
  NFLog("Get proxy matching session ID: %lld", static_cast<long long>(sessionId));
  if (sessionId > 1) {
    for (const auto& [user, record] : registeredAgents_) {
      if (record.session == static_cast<std::uint64_t>(sessionId)) return record.proxy;
    }
    // The id of a replaced or removed registration matches no record, and it does not fall back to
    // another agent.
    return nullptr;
  }
  if (consoleUser)
    NFLog("Requests without a session go to the console user %s", consoleUser->c_str());
  // The active user counts only when no console user is known. A known console user without an
  // agent gives null, not the active user's agent.
  const std::optional<std::string>& recipient = consoleUser ? consoleUser : activeUser_;
  if (!recipient) return nullptr;
  auto it = registeredAgents_.find(*recipient);
  return it == registeredAgents_.end() ? nullptr : it->second.proxy;
}

void AgentRegistry::reportHeldBack() { NFLogHeldBack(callLines_); }

void AgentRegistry::clear() {
  // Declared before the guard, so it is destroyed after the lock is released and the connections
  // are let go outside it.
  std::map<std::string, Record> records;
  std::lock_guard lock(lock_);
  records.swap(registeredAgents_);
}

}  // namespace relayd
