// ZEPXPCServiceHandler: the maintenance framework's client of the
// privileged helper service, which saves a queue's PPD and the shared ICC
// profiles with administrator rights.
//
// One object per direct-control receiver and queue. Each request is one
// call of the service over platform/ipc: the method is the request's
// "function", the argument the request dictionary
//   {queueName, function, ppdFilePath (updateMedia, remoteICC),
//    archivedData (updateMedia: the save dictionary as a binary property
//    list), data (remoteICC: the PPD's bytes)},
// and the answer the reply dictionary {function, result, errorInfo}. A call
// that fails (no service, a closed connection, a time-out) stands for the
// service's error object: the delegate gets a failed Reply.
//
// Calls are made in order on a worker thread of this object, so a request
// never blocks its caller; every reply is handed to the delegate on the main
// loop (platform::MainLoop::main(), or the loop the settings name). While a
// media update runs, a granted authorization is kept alive by a repeating
// 10-second timer on that loop, which sends "passAuthorization" (once at
// once, then every period).
//
// The connection is opened at creation; one that ended is replaced by a new
// one at the next request.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/main_loop.h"
#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {
class Connection;
}

namespace servicekit {

using Text = std::optional<std::string>;

// The functions of the helper service.
inline constexpr const char* kHelperAuthorization = "authorization";
inline constexpr const char* kHelperPassAuthorization = "passAuthorization";
inline constexpr const char* kHelperUpdateMedia = "updateMedia";
inline constexpr const char* kHelperAuthorizationCorrectMedia = "authorizationCorrectMedia";
inline constexpr const char* kHelperRemoteICC = "remoteICC";
inline constexpr const char* kHelperTerminate = "terminateHelper";
// Their failures ("errorInfo").
inline constexpr const char* kHelperErrorAuthorization = "authorization";
inline constexpr const char* kHelperErrorAuthorizationCancel = "authorizationCancel";
inline constexpr const char* kHelperErrorPPDSave = "ppdSave";
inline constexpr const char* kHelperErrorICCRegistration = "iccRegistration";

// A reply as received: the reply value, or the failed call.
using HelperReply = platform::Result<platform::Value>;

// The receiver of the replies. Every method is optional.
class ZEPXPCServiceHandlerDelegate {
 public:
  virtual ~ZEPXPCServiceHandlerDelegate() = default;
  virtual void preAuthorizationXPCResponse(const HelperReply&) {}
  virtual void updateMediaXPCResponse(const HelperReply&) {}
  virtual void terminateHelperXPCResponse(const HelperReply&) {}
  virtual void correctMediaXPCResponse(const HelperReply&) {}
  virtual void correctMediaAuthorizationXPCResponse(const HelperReply&) {}
};

// Where the helper is and how the client talks to it.
struct HelperClientSettings {
  // The loop that gets the replies and runs the keep-alive timer; null:
  // platform::MainLoop::main().
  platform::MainLoop* mainLoop = nullptr;
  // The service's socket; empty: the installed one (helperSocketPath()).
  std::filesystem::path socketPath;
  // How long one call may take (an update installs a PPD through the scheduler).
  std::chrono::milliseconds callTimeout{std::chrono::minutes(2)};
  std::chrono::milliseconds keepAlivePeriod{std::chrono::seconds(10)};

  // The settings new clients get (tests point them at their own loop and
  // service); restored with the previous value.
  static HelperClientSettings defaults();
  static void setDefaults(const HelperClientSettings& settings);
};

// The helper tool's identifier: also its program's name and its service's.
const std::string& helperToolIdentifier();
// The service's socket: "/var/tmp/<identifier>.socket" through the path
// table (the runtime folder).
std::filesystem::path helperSocketPath();
// The queue's PPD as the scheduler stores it: <ServerRoot>/ppd/<queue>.ppd,
// with ServerRoot taken as libcups takes it (CUPS_SERVERROOT, else /etc/cups).
std::string schedulerStoredPPDPath(const std::string& queue);

class ZEPXPCServiceHandler : public std::enable_shared_from_this<ZEPXPCServiceHandler> {
 public:
  static std::shared_ptr<ZEPXPCServiceHandler> initWithQueueName(
      const Text& queueName, HelperClientSettings settings = HelperClientSettings::defaults());
  // Stops the timer, closes the connection (a call in progress fails at
  // once) and ends the worker; replies not yet handed over are dropped.
  ~ZEPXPCServiceHandler();
  ZEPXPCServiceHandler(const ZEPXPCServiceHandler&) = delete;
  ZEPXPCServiceHandler& operator=(const ZEPXPCServiceHandler&) = delete;

  void setZep_delegate(std::weak_ptr<ZEPXPCServiceHandlerDelegate> delegate);
  const Text& zep_queueName() const { return queueName_; }

  // Requests: each sends one call and answers NO; the outcome is the reply.
  bool preAuthorization();
  bool correctMediaAuthorization();
  bool terminateHelperTool();
  // Nothing is sent for a missing argument.
  bool updateMediaPPDWithSaveDic(const platform::Value& saveDictionary);
  bool correctMediaWithPPDData(const platform::Value& ppdData);
  bool zepExtendAuthorization();

  // The keep-alive: restarts the period, sends one "passAuthorization" at once.
  void startAuthorizationTimer();
  void stopAuthorizationTimer();
  bool hasAuthorizationTimer() const;

  // Whether a connection is open now, and how many replies were handed
  // over on the main loop so far (ignored ones too); for tests.
  bool isConnected() const;
  std::size_t repliesDelivered() const;

  // Whether the helper process runs: a process whose command name is the
  // identifier's first 15 characters (what the kernel keeps) and whose
  // argument 0 holds the whole identifier. Without arguments, the helper
  // tool's identifier among the machine's processes (/proc); a test names a
  // process folder laid out as /proc and an identifier of its own, so that
  // helpers of other tests do not count.
  static bool isRunningHelperTool();
  static bool isRunningHelperTool(const std::filesystem::path& processFolder,
                                  const std::string& identifier);

 private:
  ZEPXPCServiceHandler(const Text& queueName, HelperClientSettings settings);

  struct Call {
    std::string function;
    platform::Dictionary request;
  };
  bool send(std::string function, platform::Dictionary request);
  void workerLoop();
  // The open connection, opened anew when there is none or it ended.
  std::shared_ptr<platform::Connection> connection();
  void deliver(const std::string& function, const HelperReply& reply);
  platform::MainLoop& loop() const;

  const Text queueName_;
  const HelperClientSettings settings_;

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Call> calls_;
  bool stopping_ = false;
  std::thread worker_;
  std::shared_ptr<platform::Connection> connection_;
  std::weak_ptr<ZEPXPCServiceHandlerDelegate> delegate_;
  std::shared_ptr<platform::Timer> authorizationTimer_;
  std::size_t repliesDelivered_ = 0;
};

}  // namespace servicekit
