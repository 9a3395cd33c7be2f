/*
 * Runs a real service on a socket whose handler, answer(), records a call, waits while its
 * function is held, and then fails it or replies from the script. Tests change the script from
 * their own threads while calls are being handled, so the maps and the call list share one lock.
 * One condition variable serves both directions: it tells a test that a call arrived and a held
 * call that it may go on.
 */
#include "servicekit_test/scripted_helper_service.h"

#include <algorithm>
#include <chrono>

namespace servicekit::test {

std::unique_ptr<ScriptedHelperService> ScriptedHelperService::start(
    const std::filesystem::path& socket) {
  // Created before the service because the handler keeps a raw pointer to it; the object stays at
  // the same heap address when the unique_ptr is returned.
  std::unique_ptr<ScriptedHelperService> scripted(new ScriptedHelperService());
  platform::ServiceOptions options;
  // Read and write for owner, group and others, so a client running under another uid can connect
  // too.
  options.socketMode = 0666;
  auto service = platform::Service::listen(
      socket,
      [raw = scripted.get()](platform::Connection& connection, const std::string& function,
                             const platform::Array& arguments) {
        return raw->answer(connection, function, arguments);
      },
      options);
  if (!service) return nullptr;
  scripted->service_ = std::move(service).value();
  return scripted;
}

ScriptedHelperService::~ScriptedHelperService() {
  {
    std::lock_guard lock(lock_);
    held_.clear();  // held calls are answered, so the service can end
  }
  changed_.notify_all();
  // Ended without holding the lock, since a held call that was just woken needs it to finish its
  // answer.
  service_.reset();
}

void ScriptedHelperService::script(const std::string& function, platform::Dictionary reply) {
  std::lock_guard lock(lock_);
  replies_[function] = std::move(reply);
}

void ScriptedHelperService::failCalls(const std::string& function) {
  std::lock_guard lock(lock_);
  // Stays set for the life of the service and wins over a scripted reply.
  failing_[function] = true;
}

void ScriptedHelperService::hold(const std::string& function) {
  std::lock_guard lock(lock_);
  held_[function] = true;
}

void ScriptedHelperService::release(const std::string& function) {
  {
    std::lock_guard lock(lock_);
    held_.erase(function);
  }
  changed_.notify_all();
}

std::vector<ScriptedHelperService::Call> ScriptedHelperService::calls() const {
  std::lock_guard lock(lock_);
  return calls_;
}

std::vector<std::string> ScriptedHelperService::functions() const {
  std::lock_guard lock(lock_);
  std::vector<std::string> names;
  for (const Call& call : calls_) names.push_back(call.function);
  return names;
}

bool ScriptedHelperService::waitForCalls(const std::string& function, std::size_t count) {
  std::unique_lock lock(lock_);
  // Counts calls since the start, held ones included, and gives up with false after 60 seconds.
  return changed_.wait_for(lock, std::chrono::seconds(60), [&] {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
             return c.function == function;
           })) >= count;
  });
}

platform::Result<platform::Value> ScriptedHelperService::answer(platform::Connection& connection,
                                                                const std::string& function,
                                                                const platform::Array& arguments) {
  std::unique_lock lock(lock_);
  // The request is the first argument; if that is absent or not a dictionary, the call is recorded
  // with an empty one.
  const platform::Dictionary* request =
      arguments.empty() ? nullptr : arguments.front().asDictionary();
  calls_.push_back({function, request ? *request : platform::Dictionary{}, connection.peer().uid});
  changed_.notify_all();
  // Waiting gives up the lock, so other functions are still answered. The failure and reply maps
  // are read afterwards, which lets a test script the answer while the call is held.
  changed_.wait(lock, [&] { return !held_.count(function); });
  if (failing_.count(function))
    return platform::Result<platform::Value>::failure("scripted failure of " + function);
  platform::Dictionary reply{{"function", function}, {"result", true}};
  if (const auto it = replies_.find(function); it != replies_.end()) {
    // Scripted keys are laid over the default: {result: false, errorInfo: "x"} gives {function,
    // result: false, errorInfo: "x"}, while a script without "result" keeps true.
    for (const auto& [key, value] : it->second) reply.set(key, value);
  }
  return platform::Value(std::move(reply));
}

}  // namespace servicekit::test
