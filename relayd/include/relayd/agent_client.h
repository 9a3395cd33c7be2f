// The agents' side of relayd's local agent service: connect, register under
// a user name, and answer the daemon's requests for that user.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/result.h"
#include "platform/core/value.h"
#include "platform/ipc/connection.h"
#include "platform/ipc/distributed_notifications.h"
#include "relayd/agent_protocol.h"

namespace relayd {

struct AgentHandlers {
  // Shows a message; the daemon does not wait for the user.
  std::function<void(const platform::Dictionary& request)> showNotification;
  // Asks the user and answers the reply dictionary: the request with "Did
  // Timeout", "Dialog Result" and, when there is an answer text, "Response
  // Value" added ("Response Wanted" stays true).
  std::function<platform::Result<platform::Dictionary>(const platform::Dictionary& request)>
      responseForNotification;
};

class AgentClient {
 public:
  // Connects to the service (it does not register yet).
  static platform::Result<std::unique_ptr<AgentClient>> connect(
      std::string userName, AgentHandlers handlers,
      std::filesystem::path socketPath = agentServiceSocketPath());
  ~AgentClient();

  // Registers under the client's user name; remembers and answers the session id.
  platform::Result<std::int64_t> registerAgent();
  platform::Status unregisterAgent();
  platform::Result<std::int64_t> sessionIdForUsername(const std::string& user);
  platform::Status setActiveUser(const std::string& user);
  // Any call by name, for callers that need the raw protocol.
  platform::Result<platform::Value> call(std::string_view method, platform::Array arguments);

  // From now on, a daemon start announced by the distributed notification
  // makes the client connect again and register again.
  platform::Status reregisterOnDaemonStart();

  const std::string& userName() const { return userName_; }
  std::int64_t sessionId() const;
  bool connected() const;

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  AgentClient(PrivateTag, std::string userName, AgentHandlers handlers,
              std::filesystem::path socketPath);

 private:
  platform::Status reconnect();
  platform::CallHandler callHandler();

  std::string userName_;
  std::shared_ptr<AgentHandlers> handlers_;
  std::filesystem::path socketPath_;
  mutable std::mutex lock_;
  std::shared_ptr<platform::Connection> connection_;
  std::int64_t sessionId_ = 0;
  std::unique_ptr<platform::DistributedNotificationObserver> startObserver_;
};

// How long an agent waits for the daemon to answer one of its calls.
inline constexpr std::chrono::seconds kAgentCallTimeout{10};

}  // namespace relayd
