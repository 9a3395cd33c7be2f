// The management-protocol transport: loading klmpu2, finding the printer's
// address, the print-data channel and the attributes. The two request
// exchanges are in klmpu_exchanges.cpp.
#include <arpa/inet.h>
#include <cups/backend.h>
#include <cups/cups.h>
#include <net/if.h>
#include <netdb.h>
#include <platform/core/bundle.h>
#include <platform/core/paths.h>
#include <printerio/TZEPIOBackend.h>
#include <printerio/TZEPIOKLMPU.h>
#include <sys/socket.h>

#include <cerrno>
#include <condition_variable>
#include <thread>

namespace printerio {

using namespace std::chrono_literals;

// What the caller and the resolver's worker share; the worker may outlive
// the transport when it was abandoned.
struct TZEPIOKLMPU::ResolverState {
  // Guards done and result. The waiter tests done under it, so the worker's notification cannot
  // slip in between that test and the wait.
  std::mutex mutex;
  std::condition_variable changed;
  // Kept apart from result because a finished worker may have found nothing: done with an empty
  // result is a failed lookup, not done is one still running.
  bool done = false;
  std::optional<std::string> result;
};

namespace {

bool IsBonjourURI(const std::string& uri) {
  const std::string scheme = ZEPIOSchemeOfDeviceURI(uri);
  return scheme == "dnssd" || scheme == "mdns";
}

std::optional<std::string> DefaultResolve(const std::string& uri) {
  // libcups takes an argv of writable strings, so the URI is copied into one.
  std::string argument = uri;
  char* argv[] = {argument.data(), nullptr};
  const char* resolved = cupsBackendDeviceURI(argv);
  if (!resolved || !*resolved) return std::nullopt;
  return std::string(resolved);
}

}  // namespace

// The quit sleeper is built from clock_, so clock_ has to be declared before quit_ in the class:
// members are initialized in the order of declaration, not in the order written here.
TZEPIOKLMPU::TZEPIOKLMPU(platform::Value deviceURI, std::shared_ptr<const platform::Clock> clock)
    : deviceURIValue_(std::move(deviceURI)),
      clock_(clock ? std::move(clock) : platform::steadyClock()),
      resolver_(&DefaultResolve),
      quit_(std::make_shared<platform::Sleeper>(clock_)) {
  // A value that is not a string leaves deviceURI_ empty, and GetIPAddress then answers
  // kZEPIOAddressUnresolved.
  if (const std::string* text = deviceURIValue_.asString()) deviceURI_ = *text;
}

// Hands out the plug-in and its interface together or neither: both are cleared first and set once
// an object with a function table has been made.
ZEPIOStatus TZEPIOKLMPU::LoadKLMPU2PlugIn(std::shared_ptr<platform::Plugin>* plugIn,
                                          std::shared_ptr<KLMPUInterface>* interface) {
  if (!plugIn || !interface) return kZEPIOParamErr;
  plugIn->reset();
  interface->reset();
  const auto path = platform::resolvePath(kPlugInPath);
  auto bundle = platform::Bundle::open(path);
  if (!bundle) return kZEPIOPlugInNotLoaded;
  auto loaded = platform::Plugin::load(**bundle);
  if (!loaded) return kZEPIOPlugInNotLoaded;
  for (std::size_t i = 0; i < (*loaded)->factoriesForType(kKLMPUPlugInTypeUUID).size(); ++i) {
    auto object = (*loaded)->create<KLMPUInterface>();
    if (object && *object && (*object)->functionTable()) {
      *plugIn = *loaded;
      *interface = std::move(*object);
      return kZEPIONoErr;
    }
  }
  return kZEPIOPlugInNotLoaded;
}

ZEPIOStatus TZEPIOKLMPU::Initialize() {
  // A second call without Terminate in between is refused and leaves the loaded plug-in as it is.
  if (loaded_) return -1;
  if (LoadKLMPU2PlugIn(&plugIn_, &interface_) != kZEPIONoErr) return -1;
  procs_ = *interface_->functionTable();
  // A table without the operations the transport calls is no table.
  if (!procs_.create || !procs_.dispose || !procs_.option || !procs_.setAddress ||
      !procs_.setPath || !procs_.beginReading || !procs_.write || !procs_.read) {
    interface_.reset();
    plugIn_.reset();
    return -1;
  }
  loaded_ = true;
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOKLMPU::InitializeWithParams(const std::string*, const std::string*,
                                              const std::string*, std::int16_t) {
  return Initialize();
}

ZEPIOStatus TZEPIOKLMPU::ReleaseKLMPU2PlugIn(std::shared_ptr<platform::Plugin>* plugIn,
                                             std::shared_ptr<KLMPUInterface>* interface) {
  // The interface object goes first: its code lives in the plug-in.
  if (interface) interface->reset();
  if (plugIn) plugIn->reset();
  return kZEPIONoErr;
}

// The data handle is disposed while the table is still ready, since dispose is a function of the
// plug-in that is released afterwards.
ZEPIOStatus TZEPIOKLMPU::Terminate() {
  DisposeDataHandle(nullptr);
  loaded_ = false;
  ReleaseKLMPU2PlugIn(&plugIn_, &interface_);
  return kZEPIONoErr;
}

// Returns a shared pointer, so a sleeper in use stays alive when ClearQuitFlag puts a new one in
// its place.
std::shared_ptr<platform::Sleeper> TZEPIOKLMPU::CurrentQuit() const {
  std::lock_guard lock(quitMutex_);
  return quit_;
}

bool TZEPIOKLMPU::QuitRequested() const { return CurrentQuit()->cancelled(); }

// True means the time has passed and the caller may go on; false means the quit flag ended the
// pause, which callers report as ECANCELED.
bool TZEPIOKLMPU::Pause(platform::Clock::Duration duration) {
  return !CurrentQuit()->sleepFor(duration);
}

// Returns a copy made under the lock, so a caller can use its characters while GetIPAddress stores
// another address.
std::string TZEPIOKLMPU::AddressText() const {
  std::lock_guard lock(addressMutex_);
  return address_;
}

void TZEPIOKLMPU::ResolveURIThread(std::shared_ptr<ResolverState> state, Resolver resolver,
                                   std::string uri) {
  // The resolver may take long, so it runs before the lock is taken. The function works on its
  // arguments alone, because the transport may be gone by the time it ends.
  std::optional<std::string> result = resolver(uri);
  std::lock_guard lock(state->mutex);
  state->result = std::move(result);
  state->done = true;
  state->changed.notify_all();
}

// Turns a device URI into a direct one. A Bonjour URI is resolved on a worker thread, and the wait
// for it ends with an answer, the quit flag or the timeout. In the last two cases, and for an
// empty answer, the result is kZEPIOAddressUnresolved and destination stays empty.
ZEPIOStatus TZEPIOKLMPU::ResolveDeviceURI(const std::string& source, std::string* destination) {
  if (source.empty() || !destination) return -1;
  destination->clear();
  // Only a Bonjour URI needs the print system's resolver; any other URI is
  // its own direct URI (what libcups answers for it), so no worker is needed.
  if (!IsBonjourURI(source)) {
    *destination = source.substr(0, 1023);
    return kZEPIONoErr;
  }
  auto state = std::make_shared<ResolverState>();
  {
    // The flag is tested and the state registered under one lock. A quit request therefore either
    // is seen here or finds activeResolve_ and wakes the wait.
    std::lock_guard lock(quitMutex_);
    if (quit_->cancelled()) return kZEPIOAddressUnresolved;
    activeResolve_ = state;
  }
  // The worker owns what it needs; when the wait below gives up, it ends on
  // its own and its answer is dropped.
  std::thread(&TZEPIOKLMPU::ResolveURIThread, state, resolver_, source.substr(0, 1023)).detach();

  // A manual clock's advance wakes the wait.
  auto subscription = clock_->subscribe([state] {
    std::lock_guard lock(state->mutex);
    state->changed.notify_all();
  });
  const auto deadline = clock_->now() + kResolverTimeout;
  std::optional<std::string> result;
  {
    std::unique_lock lock(state->mutex);
    // The conditions are tested again after each wake-up, since a clock change or a quit request
    // also signals the variable without an answer being there.
    while (!state->done && !QuitRequested() && clock_->now() < deadline)
      clock_->waitUntil(state->changed, lock, deadline);
    if (state->done) result = state->result;
  }
  {
    // Once this is cleared, a quit request no longer looks for a wait to wake. The worker keeps
    // its own share of the state.
    std::lock_guard lock(quitMutex_);
    activeResolve_.reset();
  }
  if (!result || result->empty()) return kZEPIOAddressUnresolved;
  *destination = *result;
  return kZEPIONoErr;
}

// Finds the numeric address of the printer's host and stores it in address_. The resolved URI is
// kept, so a later call after a failed host lookup does not run the Bonjour resolver again.
ZEPIOStatus TZEPIOKLMPU::GetIPAddress() {
  if (!resolvedURI_) {
    std::string resolved;
    if (ResolveDeviceURI(deviceURI_, &resolved) != kZEPIONoErr) return kZEPIOAddressUnresolved;
    resolvedURI_ = resolved;
  }
  char scheme[200], user[200], host[200], resource[1024];
  int port = 0;
  httpSeparateURI(HTTP_URI_CODING_ALL, resolvedURI_->c_str(), scheme, sizeof scheme, user,
                  sizeof user, host, sizeof host, &port, resource, sizeof resource);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // The port goes unused, as just the address bytes are read from the entries. A failure is
  // returned as getaddrinfo's own error number, not as one of the kZEPIO codes.
  if (const int error = getaddrinfo(host, "80", &hints, &found)) return error;
  for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
    // The first IPv4 or IPv6 entry is taken, in the order in which the system lists them.
    if (entry->ai_family != AF_INET6 && entry->ai_family != AF_INET) continue;
    char text[INET6_ADDRSTRLEN] = {};
    const void* bytes = entry->ai_family == AF_INET6
                            ? static_cast<const void*>(
                                  &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr)
                            : static_cast<const void*>(
                                  &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr);
    if (!inet_ntop(entry->ai_family, bytes, text, sizeof text)) break;
    std::string address = text;
    if (entry->ai_family == AF_INET6) {
      const auto scope = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_scope_id;
      // A link-local IPv6 address is ambiguous without its interface, so the scope is appended:
      // scope 4 adds "%4".
      if (scope != 0) address += "%" + std::to_string(scope);
    }
    std::lock_guard lock(addressMutex_);
    address_ = address;
    break;
  }
  freeaddrinfo(found);
  return kZEPIONoErr;
}

// A cancelled sleeper is replaced, not reset, so a pause that still holds the old one stays
// cancelled.
void TZEPIOKLMPU::ClearQuitFlag() {
  std::lock_guard lock(quitMutex_);
  if (quit_->cancelled()) quit_ = std::make_shared<platform::Sleeper>(clock_);
}

// Prepares a new data handle in fixed steps: address, option, path. The first step that fails ends
// the call with its status, and the handle stays in handle_ until Close, Terminate or the next
// Open.
ZEPIOStatus TZEPIOKLMPU::Open() {
  ClearQuitFlag();  // the quit flag of an earlier open does not end this one
  if (!TableReady()) return kZEPIOPlugInNotLoaded;
  // An address found by an earlier Open is used again without another lookup.
  if (AddressText().empty()) {
    if (const ZEPIOStatus status = GetIPAddress()) return status;
  }
  void* handle = procs_.create();
  // Stores the new handle and disposes the one of an earlier Open, waiting first for calls that
  // still use it.
  DisposeDataHandle(handle);
  if (handle) {
    if (const ZEPIOStatus status = procs_.setAddress(handle, AddressText().c_str())) return status;
  }
  if (const ZEPIOStatus status = procs_.option(handle, 1)) return status;
  return procs_.setPath(handle, kDataPath);
}

// The count goes up and the handle is read under one lock, so DisposeDataHandle cannot free a
// handle between the two. Each call needs its EndHandleUse, or the dispose would wait forever.
void* TZEPIOKLMPU::BeginHandleUse() {
  std::lock_guard lock(handleMutex_);
  ++handleUsers_;
  return handle_;
}

void TZEPIOKLMPU::EndHandleUse() {
  std::lock_guard lock(handleMutex_);
  if (--handleUsers_ == 0) handleIdle_.notify_all();
}

ZEPIOStatus TZEPIOKLMPU::DisposeDataHandle(void* replacement) {
  std::unique_lock lock(handleMutex_);
  // The swap comes first, so a call that begins during the wait below gets the replacement and not
  // the handle about to be freed.
  void* handle = std::exchange(handle_, replacement);
  // With no handle stored there is nothing to do, so Close can be called twice.
  if (!handle || !TableReady()) return kZEPIONoErr;
  // A write waiting on a busy printer ends at the quit flag (Open clears it).
  if (handleUsers_ > 0) {
    lock.unlock();
    // The lock is released around the cancel, and the wait below releases it too, because a woken
    // writer needs it in EndHandleUse.
    CurrentQuit()->cancel();
    lock.lock();
  }
  handleIdle_.wait(lock, [&] { return handleUsers_ == 0; });
  return procs_.dispose(handle);
}

// The close mode is ignored.
ZEPIOStatus TZEPIOKLMPU::Close(std::uint8_t) { return DisposeDataHandle(nullptr); }

ZEPIOStatus TZEPIOKLMPU::Read(char* buffer, std::uint64_t* length, std::uint8_t*) {
  if (!length) return kZEPIOParamErr;
  if (!TableReady()) {
    *length = 0;
    return kZEPIOPlugInNotLoaded;
  }
  std::int32_t more = 0;
  const ZEPIOStatus status = procs_.read(BeginHandleUse(), buffer, length, &more);
  EndHandleUse();
  if (status == kZEPIONoErr) return kZEPIONoErr;
  *length = 0;
  // Nothing yet, done and busy all become success with a length of 0, so a caller must not take an
  // empty read as the end of the data.
  if (status == kKLMPUNothingYet || status == kKLMPUDone || status == kKLMPUBusy)
    return kZEPIONoErr;
  return status;
}

// Sends the whole buffer again on each retry. The handle stays marked as in use through the
// pauses, so a concurrent Close must cancel them before it can dispose. *length is read but not
// changed.
ZEPIOStatus TZEPIOKLMPU::Write(const char* buffer, std::uint64_t* length, std::uint8_t) {
  if (!length) return kZEPIOParamErr;
  if (!TableReady()) return kZEPIOPlugInNotLoaded;
  void* handle = BeginHandleUse();
  ZEPIOStatus status = procs_.write(handle, buffer, *length, 0);
  // A busy printer gets the first write and up to kMaxBusyRetries more, with a pause before each
  // of these.
  for (int busy = 0; status == kKLMPUBusy; ++busy) {
    if (busy >= kMaxBusyRetries) break;
    if (!Pause(kBusyPause)) {
      status = ECANCELED;
      break;
    }
    status = procs_.write(handle, buffer, *length, 0);
  }
  // This failure is retried at once, at most three times. A quit request stops the retries and
  // leaves the failure as the result.
  for (int again = 0; status == kKLMPURetry7 && again < 3 && !QuitRequested(); ++again)
    status = procs_.write(handle, buffer, *length, 0);
  EndHandleUse();
  if (status == kZEPIONoErr || status == kKLMPUDone) return kZEPIONoErr;
  return status;
}

ZEPIOStatus TZEPIOKLMPU::Status(std::optional<std::string>* statusText) {
  if (statusText) statusText->reset();
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOKLMPU::GetAttribute(const std::string& key, platform::Value* value) {
  if (!value) return kZEPIOParamErr;
  *value = nullptr;
  if (key == kZEPIOAttrTolmGetStatusCommType || key == kZEPIOAttrTolmGetCapabilityCommType) {
    *value = platform::Value(kZEPIOAttrTolmCommTypeValue_GetAttr);
    return kZEPIONoErr;
  }
  // Runs a complete exchange on a handle of its own, so it does not need an open data channel but
  // may block through its retries.
  if (key == kUSBIOMGetDeviceID) return CreateDeviceIDCFString(value);
  return kZEPIONotSupported;
}

ZEPIOStatus TZEPIOKLMPU::GetAttribute(const std::string& key, const platform::Value& input,
                                      platform::Value* value) {
  if (!value) return kZEPIOParamErr;
  *value = nullptr;
  if (key != kZEPIOAttrTolmGetCapabilityDevice && key != kZEPIOAttrTolmGetCapabilityMedia &&
      key != kZEPIOAttrTolmGetStatusPrint && key != kZEPIOAttrTolmGetStatusMaintenance)
    return kZEPIONotSupported;
  // The address is found during Open, so these queries are not supported until an Open has got
  // that far.
  if (AddressText().empty()) return kZEPIONotSupported;
  const std::string* request = input.asString();
  // Allows one XML exchange at a time; the device ID exchange does not take this lock.
  std::lock_guard lock(transportMutex_);
  // An input that is not a string is sent as an empty request, for which the exchange skips its
  // write and goes straight to reading.
  return CreateTolmResponse(request ? *request : std::string(), value);
}

// Handles the two quit-flag keys. Setting the flag ends the pauses of writes and exchanges as well
// as a running address lookup, and it stays set until it is cleared by key or by the next Open.
ZEPIOStatus TZEPIOKLMPU::SetAttribute(const std::string& key, const platform::Value&) {
  if (key == kZEPIOAttrClearQuitFlag) {
    ClearQuitFlag();
    return kZEPIONoErr;
  }
  if (key != kZEPIOAttrSetQuitFlag) return kZEPIONotSupported;
  std::shared_ptr<ResolverState> resolving;
  {
    std::lock_guard lock(quitMutex_);
    quit_->cancel();
    resolving = activeResolve_;
  }
  // The lookup waits on its own condition variable, which cancelling the sleeper does not signal.
  // quitMutex_ must be released before this lock is taken: the waiter holds the state's mutex
  // while QuitRequested takes quitMutex_, so the opposite order here could deadlock.
  if (resolving) {
    std::lock_guard lock(resolving->mutex);
    resolving->changed.notify_all();
  }
  return kZEPIONoErr;
}

// The second string is left unchanged.
ZEPIOStatus TZEPIOKLMPU::GetConnInfo(std::string* connectionType, std::string*) {
  if (connectionType) *connectionType = kZEPIOConnNMMP;
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOKLMPU::GetSchemeOfDeviceURI(std::string* scheme) {
  if (scheme) *scheme = "null";
  return kZEPIONoErr;
}

// Write passes its data straight to the plug-in and keeps none, so nothing is pending here.
ZEPIOStatus TZEPIOKLMPU::WriteDataFlushed(std::uint8_t* flushed) {
  if (flushed) *flushed = 1;
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOKLMPU::GetCommunicationInfo(std::int16_t* kind, std::string* schemeName) {
  if (kind) *kind = kZEPIOCommBidirectional;
  if (schemeName) *schemeName = "null";
  return kZEPIONoErr;
}

}  // namespace printerio
