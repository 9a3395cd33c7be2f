// A privileged helper service for tests: it listens where the test says,
// records each call (function, request, caller) and answers as scripted,
// including the replies the real helper never gives (a cancelled
// authorization, a failed call) and answers held back until the test lets
// them go.
//
//   auto service = ScriptedHelperService::start(root / "helper.socket");
//   service->script("authorization", {{"result", false}, {"errorInfo", "authorizationCancel"}});
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/ipc/service.h"

namespace servicekit::test {

class ScriptedHelperService {
 public:
  static std::unique_ptr<ScriptedHelperService> start(const std::filesystem::path& socket);
  ~ScriptedHelperService();

  struct Call {
    std::string function;
    platform::Dictionary request;
    uid_t uid = 0;
  };

  // The reply to a function ("function" is added): by default
  // {function, result: true}.
  void script(const std::string& function, platform::Dictionary reply);
  // The function's calls fail (the client sees a failed call).
  void failCalls(const std::string& function);
  // The function's calls are answered only once released.
  void hold(const std::string& function);
  void release(const std::string& function);

  std::vector<Call> calls() const;
  std::vector<std::string> functions() const;
  bool waitForCalls(const std::string& function, std::size_t count);

 private:
  ScriptedHelperService() = default;
  platform::Result<platform::Value> answer(platform::Connection& connection,
                                           const std::string& function,
                                           const platform::Array& arguments);

  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::map<std::string, platform::Dictionary> replies_;
  std::map<std::string, bool> failing_, held_;
  std::vector<Call> calls_;
  std::unique_ptr<platform::Service> service_;
};

}  // namespace servicekit::test
