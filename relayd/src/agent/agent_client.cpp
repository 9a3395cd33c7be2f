/*
 * Keeps one connection to the daemon that carries traffic both ways: outgoing calls go through
 * call(), incoming requests through the function made by callHandler(). connect() opens the
 * connection, and registerAgent() must follow before the daemon can pick this agent for requests.
 * When a daemon start is announced, reconnect() swaps in a new connection and the client registers
 * again. connection_ and sessionId_ are guarded by lock_, which is not held during a remote call
 * or a close.
 */
#include "relayd/agent_client.h"

#include <unistd.h>

namespace relayd {

using platform::Result;
using platform::Status;
using platform::Value;

platform::Result<std::unique_ptr<AgentClient>> AgentClient::connect(
    std::string userName, AgentHandlers handlers, std::filesystem::path socketPath) {
  auto client = std::make_unique<AgentClient>(PrivateTag{}, std::move(userName),
                                              std::move(handlers), std::move(socketPath));
  // A failed first connection destroys the client and hands its status to the caller, so a client
  // that is returned has been connected once.
  if (Status connected = client->reconnect(); !connected) return connected;
  return client;
}

AgentClient::AgentClient(PrivateTag, std::string userName, AgentHandlers handlers,
                         std::filesystem::path socketPath)
    : userName_(std::move(userName)),
      handlers_(std::make_shared<AgentHandlers>(std::move(handlers))),
      socketPath_(std::move(socketPath)) {}

AgentClient::~AgentClient() {
  startObserver_.reset();  // no re-registration while going away
  std::shared_ptr<platform::Connection> connection;
  {
    std::lock_guard lock(lock_);
    connection.swap(connection_);
  }
  if (connection) connection->close();
}

platform::CallHandler AgentClient::callHandler() {
  // The handler holds the handlers, not the client, so a late call after the
  // client has gone finds what it needs.
  return [handlers = handlers_](platform::Connection&, const std::string& name,
                                const platform::Array& arguments) -> Result<Value> {
    // The argument is checked before the name, so a call without a dictionary gets this failure
    // even when its method is unknown too.
    const platform::Dictionary* request = arguments.empty() ? nullptr : arguments[0].asDictionary();
    if (request == nullptr) return Result<Value>::failure("A request dictionary is expected");
    if (name == method::kShowNotification) {
      if (!handlers->showNotification)
        return Result<Value>::failure("This agent shows no messages");
      handlers->showNotification(*request);
      return Value();
    }
    if (name == method::kResponseForNotification) {
      if (!handlers->responseForNotification)
        return Result<Value>::failure("This agent asks no questions");
      auto reply = handlers->responseForNotification(*request);
      if (!reply) return reply.status();
      return Value(std::move(reply).value());
    }
    return Result<Value>::failure("No such method: " + name);
  };
}

Status AgentClient::reconnect() {
  // The new connection is made first; if that fails, the old one stays in connection_ untouched.
  auto connection = platform::Connection::connect(socketPath_, callHandler());
  if (!connection) return connection.status();
  std::shared_ptr<platform::Connection> old;
  {
    std::lock_guard lock(lock_);
    // Calls already under way hold their own pointer to the old connection, so the object outlives
    // the close below until they return.
    old = std::exchange(connection_, std::move(connection).value());
  }
  if (old) old->close();
  return {};
}

Result<Value> AgentClient::call(std::string_view name, platform::Array arguments) {
  std::shared_ptr<platform::Connection> connection;
  {
    std::lock_guard lock(lock_);
    // Copying the pointer lets the wait of up to ten seconds happen without the lock, so
    // sessionId(), connected() and other calls are not held up.
    connection = connection_;
  }
  if (!connection) return Result<Value>::failure("Not connected");
  return connection->call(name, std::move(arguments), kAgentCallTimeout);
}

Result<std::int64_t> AgentClient::registerAgent() {
  auto answer = call(method::kRegisterAgent, {Value(userName_)});
  if (!answer) return answer.status();
  // Locked only once the answer is in: call() takes the same non-recursive mutex, so locking
  // earlier would deadlock.
  std::lock_guard lock(lock_);
  sessionId_ = answer->intValue();
  return sessionId_;
}

Status AgentClient::unregisterAgent() {
  // sessionId_ keeps the last id; only a successful registration writes it.
  return call(method::kUnregisterAgent, {Value(userName_)}).status();
}

Result<std::int64_t> AgentClient::sessionIdForUsername(const std::string& user) {
  auto answer = call(method::kSessionId, {Value(user)});
  if (!answer) return answer.status();
  return answer->intValue();
}

Status AgentClient::setActiveUser(const std::string& user) {
  return call(method::kSetActiveUser, {Value(user)}).status();
}

Status AgentClient::reregisterOnDaemonStart() {
  auto observer = platform::DistributedNotificationObserver::observe(
      startedNotificationName(),
      [this](const std::string&, const platform::Dictionary&, const platform::NotificationSender&) {
        // Registers only over a fresh connection. If reconnecting fails, the next start
        // notification brings the next attempt.
        if (reconnect()) registerAgent();
      },
      [](const platform::NotificationSender& sender) {
        // Accepts root and this agent's own effective uid: for an agent of uid 501, a sender of
        // uid 502 gets false.
        return sender.uid == 0 || sender.uid == geteuid();
      },
      platform::NotificationAudience::AllUsers);  // relayd runs as root
  if (!observer) return observer.status();
  startObserver_ = std::move(observer).value();
  return {};
}

std::int64_t AgentClient::sessionId() const {
  std::lock_guard lock(lock_);
  return sessionId_;
}

bool AgentClient::connected() const {
  std::lock_guard lock(lock_);
  return connection_ && connection_->isOpen();
}

}  // namespace relayd
