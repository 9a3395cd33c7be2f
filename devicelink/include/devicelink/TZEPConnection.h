// TZEPConnection: makes the transport for a printer, initialises the
// printer session with it and opens the session on a connection thread: the
// first attempt at once, further attempts every 5 seconds until one succeeds
// or StopConnection is called. While it runs it publishes the last attempt's
// result and whether the session is open.
//
// TZEPCommandSender writes command bytes into the open session and flushes
// them.
//
// The printer manager owns the session; both classes only use it. Waits run
// on a platform::Clock, so tests drive the 5 s, 100 ms and 200 ms pauses on
// virtual time; a stop wakes the connection thread at once.
#pragma once

#include <platform/core/clock.h>
#include <platform/core/value.h>
#include <printerio/TQKPrinterIO.h>
#include <printerio/TZEPIOBase.h>
#include <printerio/TZEPIOGenericIO.h>
#include <printerio/ZEPIOStatus.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace devicelink {

using printerio::ZEPIOStatus;

// The device is held exclusively by another client.
inline constexpr ZEPIOStatus kZEPIOExclusiveAccess = static_cast<ZEPIOStatus>(0xE00002C5);
// No memory for the process list.
inline constexpr ZEPIOStatus kZEPConnectionNoMemory = -70000;

class TZEPConnection {
 public:
  static constexpr auto kAttemptInterval = std::chrono::seconds(5);
  static constexpr auto kOpenPollInterval = std::chrono::milliseconds(100);
  static constexpr auto kClassicRetryPause = std::chrono::milliseconds(200);
  static constexpr int kMaxRetries = 50;

  explicit TZEPConnection(std::shared_ptr<const platform::Clock> clock = platform::steadyClock());
  // Stops a running connection thread, terminates the session when it was
  // initialised and drops the transport.
  ~TZEPConnection();
  TZEPConnection(const TZEPConnection&) = delete;
  TZEPConnection& operator=(const TZEPConnection&) = delete;

  // "Tessera"/"Utility2": the printer address (property-list data).
  ZEPIOStatus Initialize(std::int16_t modelID, const std::string& printingSystem,
                         const std::string& client, const platform::Data& printerAddress,
                         printerio::TQKPrinterIO* session, std::uint8_t debug);
  // "CUPS"/"PrinterDriver": the device URI.
  ZEPIOStatus Initialize(std::int16_t modelID, const std::string& printingSystem,
                         const std::string& client, const std::string& deviceURI,
                         printerio::TQKPrinterIO* session, std::uint8_t debug);
  // Both forms end here once the factory made the transport (tests hand in
  // their own); the session is initialised with it. An empty transport
  // gives kZEPIONoSession.
  ZEPIOStatus InitializeWithTransport(std::int16_t modelID, const std::string& printingSystem,
                                      printerio::ZEPIORef<printerio::TZEPIOGenericIO> transport,
                                      printerio::TQKPrinterIO* session, std::uint8_t debug);

  // 0 when the connection thread runs; else OpenBegin2's error (no thread).
  ZEPIOStatus StartConnection();
  // Stops and joins the connection thread: the session is closed (discarding
  // queued data when abort is set or the open had failed), or a pending open
  // is cancelled.
  void StopConnection(std::uint8_t abort);

  ZEPIOStatus ConnectionStatus() const;
  bool IsConnected() const;
  bool IsExclusiveAccess() const;
  // Whether the last open failed because the printer gave no answer (the
  // session's status text says it is not responding).
  bool IsNotResponding() const;
  // Open attempts finished since StartConnection, and a wait for them (real
  // time bounds the wait; the attempts themselves run on the clock).
  int AttemptCount() const;
  bool WaitForAttempts(int count, std::chrono::milliseconds timeout) const;

  // The session's communication kind (2, bidirectional, when it gives none).
  std::int16_t CommunicationCapability();
  // The session's communication type, or its connection type when that is "null".
  std::string ConnectionType();
  ZEPIOStatus EndWrite();
  bool IsGetCapabilityWithGetAttr();
  bool IsGetStatusWithGetAttr();

  // Whether a process of the old compatibility environment runs (none on
  // this system). 0, the process table's error, or kZEPConnectionNoMemory.
  static ZEPIOStatus CheckClassicProcess(std::uint8_t* found);

  ZEPIOStatus InitResult() const { return initResult_; }

 private:
  void ConnectionThread();
  ZEPIOStatus IOOpen(int maxRetries, bool reopen, std::uint8_t* connected);
  void IOClose();
  bool StopRequested();
  // Waits for the clock to pass deadline or for a stop, whichever is first.
  void PauseUntil(platform::Clock::TimePoint deadline);
  bool AttributeEquals(const char* key, const char* value);

  std::shared_ptr<const platform::Clock> clock_;
  std::int16_t modelID_ = 0;
  std::string printingSystem_;
  printerio::TQKPrinterIO* session_ = nullptr;
  std::uint8_t debug_ = 0;
  printerio::ZEPIORef<printerio::TZEPIOGenericIO> transport_;
  ZEPIOStatus initResult_ = -1;

  // Shared with the connection thread.
  std::thread thread_;
  mutable std::mutex stateMutex_;
  mutable std::condition_variable stateChanged_;
  ZEPIOStatus openResult_ = 0;
  bool connected_ = false;
  bool abortOnClose_ = false;
  int attempts_ = 0;
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stop_ = false;
  platform::Clock::Subscription clockSubscription_;
};

class TZEPCommandSender {
 public:
  void Initialize(std::int16_t modelID, printerio::TQKPrinterIO* session) {
    modelID_ = modelID;
    session_ = session;
  }
  // Writes through the session (flag 0); *length in and out as Write has it.
  ZEPIOStatus SendCommand(const std::uint8_t* bytes, std::uint64_t* length);
  ZEPIOStatus FlushCommand();
  ZEPIOStatus FlushCommandDone(std::uint8_t* done);

 private:
  std::int16_t modelID_ = 0;
  printerio::TQKPrinterIO* session_ = nullptr;
};

}  // namespace devicelink
