// TZEPIOWriteBuffer: decouples the callers of a printer session from the
// link. Callers put bytes into an 8 MiB ring and return at once; a send
// thread feeds the transport in chunks of its preferred write size, keeps a
// partly written chunk for the next attempt, pauses on a write error until
// the caller has seen it, and flushes on request.
//
// Mode 0 writes straight to the transport; mode 1 runs the send thread.
#pragma once

#include <printerio/TLogFile.h>
#include <printerio/TZEPIOBuffer.h>
#include <printerio/TZEPIORWBase.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace printerio {

class TZEPIOWriteBuffer : public TZEPIORWBase {
 public:
  static constexpr std::uint64_t kRingSize = 8388608;

  // The modes of Open.
  static constexpr std::int16_t kModeDirect = 0;      // write straight to the transport
  static constexpr std::int16_t kModeSendThread = 1;  // the ring and its send thread

  // Commands of the send thread.
  enum : std::int32_t {
    kCommandNone = 0,
    kCommandSend = 2,   // write whole chunks only
    kCommandFlush = 3,  // write everything, then mark the flush done
    kCommandPause = 4,
    kCommandEnd = 5,
  };

  TZEPIOWriteBuffer() = default;

  // Every call on a buffer that is not open (never opened, a failed Open,
  // or after Close) answers kZEPIONoSession with lengths and sizes 0.

  ZEPIOStatus Open(std::int16_t mode, TZEPIOGenericIO* transport, std::int16_t modelID,
                   std::int16_t logFlag) override;
  ZEPIOStatus Close() override;
  ZEPIOStatus GetDataSize(std::uint64_t* size) override;
  ZEPIOStatus GetFreeSize(std::uint64_t* size) override;
  ZEPIOStatus GetBufferSize(std::uint64_t* size) override;
  ZEPIOStatus ClearBuffer() override;
  ZEPIOStatus CheckError() override;

  // length: bytes offered in, bytes taken out. A send-thread error reaches
  // the caller once through here (or GetData / FlushBufferAsync); the next
  // such call resumes sending.
  ZEPIOStatus PutData(const std::uint8_t* data, std::uint64_t* length);
  ZEPIOStatus GetData(std::uint8_t* data, std::uint64_t* length);
  ZEPIOStatus FlushBufferAsync();
  // Flushes and waits until the ring is empty and the transport reports
  // everything written. The wait is bounded by the flush time-out (ETIMEDOUT)
  // and ends early on Cancel (ECANCELED).
  ZEPIOStatus FlushBufferSync();
  ZEPIOStatus FlushBufferDone(std::uint8_t* done);
  ZEPIOStatus CheckSendDataThread(std::uint8_t resume);
  void StopSendDataThread();

  // Ends a FlushBufferSync that is waiting, and makes every later one end at
  // once, until the buffer is opened again (the session's quit).
  void Cancel();
  void SetFlushTimeout(std::chrono::milliseconds timeout) { flushTimeout_ = timeout; }

  std::int32_t ReportedError() const { return reportedError_; }

 protected:
  ~TZEPIOWriteBuffer() override;

 private:
  ZEPIOStatus CreateSendDataThread();
  void TerminateSendDataThread();
  void SendDataThreadMain();
  static ZEPIOStatus CallSendDataProc(TZEPIOGenericIO* transport, const std::uint8_t* data,
                                      std::uint64_t* length, std::int16_t logFlag,
                                      TLogFile* logFile);
  void SetCommand(std::int32_t command);
  // Reads the send thread's error and records it as reported when non-zero.
  std::int32_t ReadError(bool clear);
  // Waits until a command arrives or, when wholeChunk, the ring holds a chunk.
  void WaitForWork(bool wholeChunk, std::int64_t maxMicroseconds = -1);

  std::int32_t reportedError_ = 0;
  bool open_ = false;  // between a successful Open and Close; caller side only
  std::int16_t mode_ = 0;
  std::int16_t logFlag_ = 0;
  std::thread sendThread_;
  bool locksReady_ = false;

  std::mutex commandMutex_;
  std::condition_variable commandCondition_;
  std::int32_t command_ = kCommandNone;

  std::mutex errorMutex_;
  std::int32_t error_ = 0;

  std::mutex ringMutex_;
  ZEPIORef<TZEPIORingBuffer> ring_;

  std::unique_ptr<std::uint8_t[]> chunk_;
  std::uint64_t chunkSize_ = 0;

  std::mutex flushMutex_;
  std::condition_variable flushCondition_;
  std::int32_t flushDone_ = 0;
  std::atomic<bool> cancelled_{false};
  std::chrono::milliseconds flushTimeout_{std::chrono::minutes(2)};

  TZEPIOGenericIO* sendTransport_ = nullptr;
  std::int16_t sendLogFlag_ = 0;
  std::unique_ptr<TLogFile> logFile_;

  TZEPIOGenericIO* transport_ = nullptr;
  std::int16_t modelID_ = 0;
  std::string connectionType_;
};

}  // namespace printerio
