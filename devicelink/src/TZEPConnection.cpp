/*
 * Opens a printer session on a background thread, keeps it open until told to stop, and passes
 * commands and queries on to it. Initialize() must succeed first; StartConnection() then begins an
 * open and starts the thread, which polls the open to its end, tries again after a failure, and
 * closes or cancels once StopConnection() asks. stopMutex_ guards the stop flag and the pauses,
 * stateMutex_ the results that the status getters read. The session belongs to the caller and must
 * outlive this object.
 */
#include <devicelink/TZEPConnection.h>
#include <platform/core/system.h>
#include <printerio/TZEPIOFactory.h>

namespace devicelink {

using printerio::kZEPIONoErr;
using printerio::kZEPIONoSession;

namespace {
// The status text of a transport whose printer gave no answer.
constexpr const char* kNotRespondingText = "The printer is not responding.";
}  // namespace

TZEPConnection::TZEPConnection(std::shared_ptr<const platform::Clock> clock)
    : clock_(std::move(clock)) {
  // A manual clock's jump wakes the connection thread's pauses.
  clockSubscription_ = clock_->subscribe([this] {
    // The lock closes the gap between a waiter's look at the clock and its sleep; without it, a
    // jump in that gap would wake nobody.
    std::lock_guard lock(stopMutex_);
    stopSignal_.notify_all();
  });
}

TZEPConnection::~TZEPConnection() {
  // The order matters: the thread uses the session, and the session holds a bare pointer to the
  // transport, so the thread is joined first, the session ended next and the transport let go
  // after that. The clock callback must be gone before the mutex and condition it uses.
  if (thread_.joinable()) StopConnection(1);
  if (initResult_ == kZEPIONoErr && session_) session_->Terminate();
  transport_.Reset();
  clockSubscription_.reset();
}

ZEPIOStatus TZEPConnection::Initialize(std::int16_t modelID, const std::string& printingSystem,
                                       const std::string& client,
                                       const platform::Data& printerAddress,
                                       printerio::TQKPrinterIO* session, std::uint8_t debug) {
  printerio::ZEPIOFactoryParams params;
  params.address = printerAddress;
  auto transport = printerio::TZEPIOFactory().Create(&printingSystem, &client, &params);
  return InitializeWithTransport(modelID, printingSystem, std::move(transport), session, debug);
}

ZEPIOStatus TZEPConnection::Initialize(std::int16_t modelID, const std::string& printingSystem,
                                       const std::string& client, const std::string& deviceURI,
                                       printerio::TQKPrinterIO* session, std::uint8_t debug) {
  printerio::ZEPIOFactoryParams params;
  params.address = deviceURI;
  auto transport = printerio::TZEPIOFactory().Create(&printingSystem, &client, &params);
  return InitializeWithTransport(modelID, printingSystem, std::move(transport), session, debug);
}

ZEPIOStatus TZEPConnection::InitializeWithTransport(
    std::int16_t modelID, const std::string& printingSystem,
    printerio::ZEPIORef<printerio::TZEPIOGenericIO> transport, printerio::TQKPrinterIO* session,
    std::uint8_t debug) {
  modelID_ = modelID;
  printingSystem_ = printingSystem;
  session_ = session;
  debug_ = debug;
  transport_ = std::move(transport);
  // A factory that made no transport shows up here. The failure stays in initResult_, so
  // StartConnection() refuses later and the destructor does not terminate a session that was never
  // initialized.
  if (!transport_ || !session_) {
    initResult_ = kZEPIONoSession;
    return initResult_;
  }
  const std::string computer = platform::computerName();
  const auto console = platform::consoleUser();
  const std::string user = console ? console->name : std::string();
  initResult_ =
      session_->InitWithParams(modelID_, transport_.get(), &computer, &user, nullptr,
                               /*queuingMode=*/0, /*writeMode=*/1, /*readMode=*/0, debug_);
  return initResult_;
}

// Returns once the open has begun, not once it is done; the status getters tell the outcome. If
// OpenBegin2() fails, no thread starts.
ZEPIOStatus TZEPConnection::StartConnection() {
  if (!session_ || initResult_ != kZEPIONoErr) return kZEPIONoSession;
  if (thread_.joinable()) StopConnection(0);  // one thread at a time
  const ZEPIOStatus begun = session_->OpenBegin2();
  if (begun != kZEPIONoErr) return begun;
  {
    std::lock_guard lock(stateMutex_);
    openResult_ = 0;
    connected_ = false;
    abortOnClose_ = false;
    attempts_ = 0;
  }
  {
    // Cleared before the thread exists: a stop_ left true by an earlier StopConnection() would
    // cancel the new open at its first poll.
    std::lock_guard lock(stopMutex_);
    stop_ = false;
  }
  try {
    thread_ = std::thread([this] { ConnectionThread(); });
  } catch (const std::system_error& error) {
    return error.code().value();
  }
  return kZEPIONoErr;
}

bool TZEPConnection::StopRequested() {
  std::lock_guard lock(stopMutex_);
  return stop_;
}

void TZEPConnection::PauseUntil(platform::Clock::TimePoint deadline) {
  std::unique_lock lock(stopMutex_);
  while (!stop_ && clock_->now() < deadline) clock_->waitUntil(stopSignal_, lock, deadline);
}

// Attempts to open until one gives kZEPIONoErr or a stop comes, waits for the stop, then cleans
// up. A cancelled open may also return kZEPIONoErr with connected at 0, and that flag, not the
// result, chooses between IOClose() and OpenCancel().
void TZEPConnection::ConnectionThread() {
  bool first = true;
  std::optional<platform::Clock::TimePoint> lastAttempt;
  ZEPIOStatus result = 0;
  for (;;) {
    if (!lastAttempt || clock_->now() - *lastAttempt >= kAttemptInterval) {
      // StartConnection began the first open; later attempts begin their own.
      std::uint8_t connected = 0;
      result = IOOpen(kMaxRetries, /*reopen=*/!first, &connected);
      first = false;
      // Taken after IOOpen() returns, so the interval runs from the end of an attempt: were it 10
      // s, an attempt lasting from 0 to 4 s would be followed by the next at about 14 s.
      lastAttempt = clock_->now();
      std::lock_guard lock(stateMutex_);
      openResult_ = result;
      connected_ = connected != 0;
      ++attempts_;
      stateChanged_.notify_all();
    } else {
      PauseUntil(std::min(*lastAttempt + kAttemptInterval,
                          clock_->now() + std::chrono::duration_cast<platform::Clock::Duration>(
                                              kOpenPollInterval)));
    }
    if (result == kZEPIONoErr || StopRequested()) break;
  }
  {
    std::unique_lock lock(stopMutex_);
    stopSignal_.wait(lock, [&] { return stop_; });
  }
  bool connected;
  {
    std::lock_guard lock(stateMutex_);
    connected = connected_;
  }
  if (connected) {
    IOClose();
    std::lock_guard lock(stateMutex_);
    connected_ = false;
  } else {
    session_->OpenCancel();
  }
}

// Polls OpenEnd2() until it reports done or an error, and restarts the open up to maxRetries times
// while CheckClassicProcess() accounts for the exclusive access. With maxRetries at 2 that makes
// at most three opens, and the third result is returned as it is. When reopen is false, the caller
// has already called OpenBegin2().
ZEPIOStatus TZEPConnection::IOOpen(int maxRetries, bool reopen, std::uint8_t* connected) {
  *connected = 0;
  int retries = 0;
  ZEPIOStatus previous = kZEPIONoErr;
  bool begin = reopen;
  for (;;) {
    if (begin) {
      const ZEPIOStatus begun = session_->OpenBegin2();
      if (begun != kZEPIONoErr) return retries == 0 ? begun : previous;
    }
    bool cancelled = false;
    bool retryWorthy = false;
    ZEPIOStatus result = kZEPIONoErr;
    for (bool firstPoll = true;; firstPoll = false) {
      if (!firstPoll) {
        // Polls go on through a stop (a cancelled open still has to end).
        std::unique_lock lock(stopMutex_);
        const auto deadline = clock_->deadlineAfter(kOpenPollInterval);
        while (clock_->now() < deadline) clock_->waitUntil(stopSignal_, lock, deadline);
      }
      std::uint8_t done = 0;
      result = session_->OpenEnd2(&done);
      if (result == kZEPIOExclusiveAccess) {
        std::uint8_t found = 0;
        const ZEPIOStatus checked = CheckClassicProcess(&found);
        retryWorthy = checked != kZEPIONoErr || found != 0;
      }
      if (!cancelled && StopRequested()) {
        session_->OpenCancel();
        cancelled = true;
      }
      if (done || result != kZEPIONoErr) break;
    }
    // The open may have succeeded before the cancel took hold; it is then reported as connected so
    // that ConnectionThread() closes it. An error after a cancel is dropped.
    if (cancelled) {
      if (result == kZEPIONoErr) *connected = 1;
      return kZEPIONoErr;
    }
    if (retryWorthy && retries < maxRetries) {
      PauseUntil(clock_->deadlineAfter(kClassicRetryPause));
      ++retries;
      previous = result;
      begin = true;
      continue;
    }
    if (result != kZEPIONoErr) return result;
    *connected = 1;
    return kZEPIONoErr;
  }
}

void TZEPConnection::IOClose() {
  // Runs only when connected_ was set, which goes with kZEPIONoErr, so abortOnClose_ decides the
  // argument. Status getters wait until Close2() returns.
  std::lock_guard lock(stateMutex_);
  session_->Close2(openResult_ != kZEPIONoErr || abortOnClose_ ? 1 : 0);
}

ZEPIOStatus TZEPConnection::CheckClassicProcess(std::uint8_t* found) {
  if (found) *found = 0;
  for (const char* name : {"Classic Startup", "TruBlueEnvironment"}) {
    pid_t pid = 0;
    std::size_t count = 0;
    std::int32_t error = 0;
    // There is room for one process ID, as only presence counts. Both 0 and -5 are taken as a
    // find, -3 ends the search with an error, and any other status moves on to the next name.
    const ZEPIOStatus status =
        printerio::TQKPrinterIO::GetAllPIDsForProcessName(name, &pid, 1, &count, &error);
    if (status == 0 || status == -5) {
      if (found) *found = 1;
      return kZEPIONoErr;
    }
    if (status == -3) return error != 0 ? error : kZEPConnectionNoMemory;
  }
  return kZEPIONoErr;
}

// Blocks until the thread has closed or cancelled the session, so it must not be called from that
// thread. The abort flag is stored before the stop is signalled, or the thread could close with
// the old value.
void TZEPConnection::StopConnection(std::uint8_t abort) {
  {
    std::lock_guard lock(stateMutex_);
    abortOnClose_ = abort != 0;
  }
  {
    std::lock_guard lock(stopMutex_);
    stop_ = true;
    stopSignal_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

// StartConnection() resets this to 0, so 0 may also mean that no attempt has ended yet;
// IsConnected() tells the two apart.
ZEPIOStatus TZEPConnection::ConnectionStatus() const {
  std::lock_guard lock(stateMutex_);
  return openResult_;
}

bool TZEPConnection::IsConnected() const {
  std::lock_guard lock(stateMutex_);
  return connected_;
}

bool TZEPConnection::IsExclusiveAccess() const {
  std::lock_guard lock(stateMutex_);
  return openResult_ == kZEPIOExclusiveAccess;
}

bool TZEPConnection::IsNotResponding() const {
  if (ConnectionStatus() == 0 || !session_) return false;
  std::optional<std::string> text;
  return session_->Status(&text) == 0 && text == kNotRespondingText;
}

int TZEPConnection::AttemptCount() const {
  std::lock_guard lock(stateMutex_);
  return attempts_;
}

// Counts IOOpen() calls since the last StartConnection(), not the retries inside one. The timeout
// runs in real time, not on clock_, so a manual clock cannot stall it.
bool TZEPConnection::WaitForAttempts(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(stateMutex_);
  return stateChanged_.wait_for(lock, timeout, [&] { return attempts_ >= count; });
}

std::int16_t TZEPConnection::CommunicationCapability() {
  std::int16_t kind = 2;
  std::string info;
  if (!session_ || session_->GetCommunicationInfo(&kind, &info) != kZEPIONoErr) return 2;
  return kind;
}

std::string TZEPConnection::ConnectionType() {
  if (!session_) return {};
  std::int16_t kind = 0;
  std::string type;
  session_->GetCommunicationInfo(&kind, &type);
  if (type == "null") {
    std::string info;
    type.clear();
    session_->GetConnectionInfo(&type, &info);
  }
  return type;
}

ZEPIOStatus TZEPConnection::EndWrite() { return session_ ? session_->EndWrite() : kZEPIONoSession; }

// Gives false not only for a different value but also without a session, after a failed query or
// for an answer that is not a string.
bool TZEPConnection::AttributeEquals(const char* key, const char* value) {
  if (!session_) return false;
  platform::Value answer;
  if (session_->GetAttribute(key, &answer) != kZEPIONoErr) return false;
  return answer.isString() && *answer.asString() == value;
}

bool TZEPConnection::IsGetCapabilityWithGetAttr() {
  return AttributeEquals(printerio::kZEPIOAttrTolmGetCapabilityCommType,
                         printerio::kZEPIOAttrTolmCommTypeValue_GetAttr);
}

bool TZEPConnection::IsGetStatusWithGetAttr() {
  return AttributeEquals(printerio::kZEPIOAttrTolmGetStatusCommType,
                         printerio::kZEPIOAttrTolmCommTypeValue_GetAttr);
}

ZEPIOStatus TZEPCommandSender::SendCommand(const std::uint8_t* bytes, std::uint64_t* length) {
  if (!session_) return kZEPIONoSession;
  return session_->Write(reinterpret_cast<const char*>(bytes), length, 0);
}

ZEPIOStatus TZEPCommandSender::FlushCommand() {
  return session_ ? session_->WRFlushBufferAsync() : kZEPIONoSession;
}

ZEPIOStatus TZEPCommandSender::FlushCommandDone(std::uint8_t* done) {
  // Cleared first, so that without a session a caller polling done reads 0 and not its old value.
  if (done) *done = 0;
  return session_ ? session_->WRFlushBufferDone(done) : kZEPIONoSession;
}

}  // namespace devicelink
