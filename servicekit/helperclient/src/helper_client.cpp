// The privileged helper client: requests as calls on a worker thread,
// replies on the main loop, and the authorization keep-alive.
#include <suite/vendor.h>

#include <cstdlib>

#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "platform/ipc/connection.h"
#include "servicekit/helperclient/ZEPXPCServiceHandler.h"

namespace servicekit {
namespace {

// A function-local static is built at its first use, in a thread-safe way, so the defaults also
// work when another file's static initialization asks for them.
std::mutex& defaultsLock() {
  static std::mutex lock;
  return lock;
}

// Call this only with defaultsLock() held, because the reference gives direct access to the shared
// object.
HelperClientSettings& storedDefaults() {
  static HelperClientSettings settings;
  return settings;
}

}  // namespace

HelperClientSettings HelperClientSettings::defaults() {
  // The return value is copied before the guard is released, so a concurrent setDefaults() cannot
  // change it halfway.
  std::lock_guard lock(defaultsLock());
  return storedDefaults();
}

// Affects only handlers created afterwards, since each one keeps its own const copy of the
// settings.
void HelperClientSettings::setDefaults(const HelperClientSettings& settings) {
  std::lock_guard lock(defaultsLock());
  storedDefaults() = settings;
}

const std::string& helperToolIdentifier() {
  static const std::string identifier =
      std::string(SUITE_VENDOR_PREFIX) + ".vq.print.utility.helper";
  return identifier;
}

std::filesystem::path helperSocketPath() {
  return platform::resolvePath("/var/tmp/" + helperToolIdentifier() + ".socket");
}

std::string schedulerStoredPPDPath(const std::string& queue) {
  const char* root = std::getenv("CUPS_SERVERROOT");
  // An empty variable counts as unset: with CUPS_SERVERROOT empty or missing, queue "q611" gives
  // "/etc/cups/ppd/q611.ppd".
  const std::string serverRoot = root != nullptr && *root != '\0' ? root : "/etc/cups";
  return serverRoot + "/ppd/" + queue + ".ppd";
}

std::shared_ptr<ZEPXPCServiceHandler> ZEPXPCServiceHandler::initWithQueueName(
    const Text& queueName, HelperClientSettings settings) {
  // Uses new because the constructor is private, which std::make_shared could not reach. The
  // shared_ptr must own the handler before the worker starts, as the worker relies on
  // weak_from_this().
  std::shared_ptr<ZEPXPCServiceHandler> handler(
      new ZEPXPCServiceHandler(queueName, std::move(settings)));
  handler->connection();  // opened at once; a missing service is tried again later
  // The thread gets a raw pointer on purpose: a shared one would keep the handler alive for as
  // long as the thread runs, so the destructor that ends the thread would never be reached. The
  // pointer stays valid because the destructor joins.
  handler->worker_ = std::thread([raw = handler.get()] { raw->workerLoop(); });
  return handler;
}

ZEPXPCServiceHandler::ZEPXPCServiceHandler(const Text& queueName, HelperClientSettings settings)
    : queueName_(queueName), settings_(std::move(settings)) {}

ZEPXPCServiceHandler::~ZEPXPCServiceHandler() {
  stopAuthorizationTimer();
  std::shared_ptr<platform::Connection> connection;
  {
    std::lock_guard lock(lock_);
    // Set under the lock so that the worker cannot check its wait condition, miss the change and
    // then sleep through the notification.
    stopping_ = true;
    calls_.clear();
    connection = std::move(connection_);
  }
  wake_.notify_all();
  // Closing has to come before the join. The worker holds its own reference during a call, so
  // dropping this one would not end the call, and the join could last up to callTimeout.
  if (connection) connection->close();  // a call in progress fails at once
  if (worker_.joinable()) worker_.join();
}

platform::MainLoop& ZEPXPCServiceHandler::loop() const {
  return settings_.mainLoop != nullptr ? *settings_.mainLoop : platform::MainLoop::main();
}

void ZEPXPCServiceHandler::setZep_delegate(std::weak_ptr<ZEPXPCServiceHandlerDelegate> delegate) {
  std::lock_guard lock(lock_);
  delegate_ = std::move(delegate);
}

namespace {
// A connection still worth a call. The socket is asked as well as the
// connection's state: when the service ended, that state follows only once
// the connection's reader thread has run, which on a loaded machine can be
// after the next request was taken up, and a call sent on the dead stream
// would fail and its reply be lost.
bool usable(const std::shared_ptr<platform::Connection>& connection) {
  return connection && connection->isOpen() && !connection->peerHasEnded();
}
}  // namespace

bool ZEPXPCServiceHandler::isConnected() const {
  std::lock_guard lock(lock_);
  return usable(connection_);
}

// Once the worker runs, it is the only caller, so two connects never overlap. The lock is released
// while connecting, which lets requests be queued and the state be read in the meantime.
std::shared_ptr<platform::Connection> ZEPXPCServiceHandler::connection() {
  std::shared_ptr<platform::Connection> ended;
  {
    std::lock_guard lock(lock_);
    if (usable(connection_)) return connection_;
    ended = std::move(connection_);  // given up; closed outside the lock
  }
  ended.reset();
  const std::filesystem::path socket =
      settings_.socketPath.empty() ? helperSocketPath() : settings_.socketPath;
  // The service never calls the client.
  auto opened = platform::Connection::connect(
      socket, [](platform::Connection&, const std::string&, const platform::Array&) {
        return platform::Result<platform::Value>::failure("The client takes no calls.");
      });
  if (!opened) return nullptr;
  std::lock_guard lock(lock_);
  // The destructor may have run its locked section during the connect. A connection stored now
  // would miss its close(), so the new one is dropped and the worker's call fails.
  if (stopping_) return nullptr;
  connection_ = std::move(opened).value();
  return connection_;
}

// --- requests -----------------------------------------------------------------------------------

bool ZEPXPCServiceHandler::send(std::string function, platform::Dictionary request) {
  // The key is present in every request; a handler without a queue name sends an empty string.
  request.set("queueName", queueName_.value_or(""));
  // Must precede the push below, which moves the function name away.
  request.set("function", function);
  {
    std::lock_guard lock(lock_);
    if (stopping_) return false;
    calls_.push_back({std::move(function), std::move(request)});
  }
  wake_.notify_all();
  return false;  // the outcome is the reply
}

bool ZEPXPCServiceHandler::preAuthorization() { return send(kHelperAuthorization, {}); }

bool ZEPXPCServiceHandler::correctMediaAuthorization() {
  return send(kHelperAuthorizationCorrectMedia, {});
}

bool ZEPXPCServiceHandler::terminateHelperTool() { return send(kHelperTerminate, {}); }

bool ZEPXPCServiceHandler::zepExtendAuthorization() { return send(kHelperPassAuthorization, {}); }

bool ZEPXPCServiceHandler::updateMediaPPDWithSaveDic(const platform::Value& saveDictionary) {
  if (saveDictionary.isNull()) return false;
  platform::Dictionary request;
  // Without a queue name the path is left out rather than built from an empty name.
  if (queueName_) request.set("ppdFilePath", schedulerStoredPPDPath(*queueName_));
  // Sent without archivedData when the dictionary cannot be written.
  if (auto archived =
          platform::serializePropertyList(saveDictionary, platform::PlistFormat::Binary))
    request.set("archivedData", std::move(archived).value());
  return send(kHelperUpdateMedia, std::move(request));
}

bool ZEPXPCServiceHandler::correctMediaWithPPDData(const platform::Value& ppdData) {
  // Stricter than a null check: a value of any other type, such as a string, is refused too.
  if (!ppdData.isData()) return false;
  platform::Dictionary request;
  if (queueName_) request.set("ppdFilePath", schedulerStoredPPDPath(*queueName_));
  request.set("data", ppdData);
  return send(kHelperRemoteICC, std::move(request));
}

// Takes one call at a time and posts its reply before taking the next, so replies are posted in
// the order of the requests.
void ZEPXPCServiceHandler::workerLoop() {
  for (;;) {
    Call call;
    {
      std::unique_lock lock(lock_);
      // The condition is checked before sleeping, so a request queued before this thread got here
      // is found without a notification.
      wake_.wait(lock, [&] { return stopping_ || !calls_.empty(); });
      // Tested before the queue, so stopping wins over requests still waiting.
      if (stopping_) return;
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    // This failure remains the reply when no connection can be opened, so the delegate still gets
    // an answer for the request.
    HelperReply reply = HelperReply::failure("The helper service cannot be reached.");
    if (auto connection = this->connection())
      reply = connection->call(call.function, platform::Array{call.request}, settings_.callTimeout);
    // The reply is handed over on the main loop; a handler gone by then
    // drops it.
    loop().post(
        [weak = weak_from_this(), function = std::move(call.function), reply = std::move(reply)] {
          // The locked pointer keeps the handler alive until deliver() has returned, even if the
          // delegate releases the last other reference.
          if (auto self = weak.lock()) self->deliver(function, reply);
        });
  }
}

std::size_t ZEPXPCServiceHandler::repliesDelivered() const {
  std::lock_guard lock(lock_);
  return repliesDelivered_;
}

void ZEPXPCServiceHandler::deliver(const std::string& function, const HelperReply& reply) {
  std::shared_ptr<ZEPXPCServiceHandlerDelegate> delegate;
  {
    std::lock_guard lock(lock_);
    // Only the lookup is done under the lock. The delegate is called without it, since it may send
    // a new request, which takes the same non-recursive mutex.
    delegate = delegate_.lock();
  }
  // Counts in its destructor, so the number rises after the delegate method has returned, and also
  // when there is no delegate. Whoever waits for the count therefore finds the reply already
  // handled.
  struct Counted {
    ZEPXPCServiceHandler& handler;
    ~Counted() {
      std::lock_guard lock(handler.lock_);
      ++handler.repliesDelivered_;
    }
  } counted{*this};
  if (!delegate) return;
  if (function == kHelperAuthorization)
    delegate->preAuthorizationXPCResponse(reply);
  else if (function == kHelperUpdateMedia)
    delegate->updateMediaXPCResponse(reply);
  else if (function == kHelperTerminate)
    delegate->terminateHelperXPCResponse(reply);
  else if (function == kHelperRemoteICC)
    delegate->correctMediaXPCResponse(reply);
  else if (function == kHelperAuthorizationCorrectMedia)
    delegate->correctMediaAuthorizationXPCResponse(reply);
  // The keep-alive's replies are not looked at.
}

// --- the keep-alive
// -------------------------------------------------------------------------------

void ZEPXPCServiceHandler::startAuthorizationTimer() {
  // Ends the previous timer first, so that just one is running. With the 10-second period, a start
  // at 0 s and a restart at 15 s send at 0, 10, 15 and 25 s.
  stopAuthorizationTimer();
  auto timer = loop().scheduleTimer(settings_.keepAlivePeriod, true,
                                    [weak = weak_from_this()](platform::Timer& fired) {
                                      // The callback holds a weak pointer because the handler owns
                                      // the timer; a strong one would form a cycle.
                                      if (auto self = weak.lock())
                                        self->zepExtendAuthorization();
                                      else
                                        fired.invalidate();
                                    });
  {
    std::lock_guard lock(lock_);
    authorizationTimer_ = std::move(timer);
  }
  zepExtendAuthorization();  // fired once at once
}

void ZEPXPCServiceHandler::stopAuthorizationTimer() {
  std::shared_ptr<platform::Timer> timer;
  {
    std::lock_guard lock(lock_);
    // Moving the pointer out leaves the member null, so a second stop does nothing. Passes already
    // queued are still sent.
    timer = std::move(authorizationTimer_);
  }
  if (timer) timer->invalidate();
}

bool ZEPXPCServiceHandler::hasAuthorizationTimer() const {
  std::lock_guard lock(lock_);
  return authorizationTimer_ && authorizationTimer_->isValid();
}

}  // namespace servicekit
