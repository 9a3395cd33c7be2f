// TZEPIOReadBuffer: stands between a printer session and the status side of
// its transport.
//
// Mode 0 (direct) sends every status read to the transport. Mode 1
// (threaded) runs a status thread that reads the printer's status at the
// transport's preferred interval into a status packet buffer, which always
// holds the latest merged status, and refreshes a cached device ID every few
// reads, so callers get both from memory without touching the link.
//
// The attribute lock keeps the session's attribute requests from overlapping
// the thread's own device-ID query. A failure pauses the thread (idle) until
// a caller collects it with a clearing check (GetData, GetDeviceID); the next
// such call resumes reading.
//
// The thread is ended cooperatively: an end command and a wake-up of its
// sleep. A thread inside a transport read finishes that read first, so
// Close may wait up to one read time-out of the transport.
#pragma once

#include <printerio/TLogFile.h>
#include <printerio/TZEPIORWBase.h>
#include <printerio/TZEPIOStatusBuffer.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace printerio {

class TZEPIOReadBuffer : public TZEPIORWBase {
 public:
  // Commands of the status thread.
  enum : std::int32_t {
    kCommandNone = 0,
    kCommandRead = 1,
    kCommandIdle = 2,
    kCommandEnd = 3,
  };

  TZEPIOReadBuffer() = default;

  ZEPIOStatus Open(std::int16_t mode, TZEPIOGenericIO* transport, std::int16_t modelID,
                   std::int16_t logFlag) override;
  ZEPIOStatus Close() override;
  // Mode 1: the thread goes idle; the last merged status stays readable.
  ZEPIOStatus Stop();
  // Mode 1: the latest merged status, and the thread's error once. Mode 0:
  // one transport read.
  ZEPIOStatus GetData(std::uint8_t* data, std::uint64_t* length);
  // The device ID in the device-ID form (ZEPIODeviceID.h). Mode 1 without
  // fresh serves the cached one when there is one.
  ZEPIOStatus GetDeviceID(std::uint8_t* data, std::uint64_t* length, std::uint8_t fresh);
  // Hands the thread's error over; with resume, clears it and resumes reading.
  ZEPIOStatus CheckGetStatusThread(std::uint8_t resume);
  ZEPIOStatus GetDataSize(std::uint64_t* size) override;
  ZEPIOStatus GetFreeSize(std::uint64_t* size) override;
  ZEPIOStatus GetBufferSize(std::uint64_t* size) override;
  ZEPIOStatus ClearBuffer() override;
  ZEPIOStatus CheckError() override;

  // Taken around attribute requests to the transport in mode 1; nothing in
  // other modes.
  void LockPMIOAttribute();
  void UnlockPMIOAttribute();

  std::int32_t ReportedError() const { return reportedError_; }

 protected:
  ~TZEPIOReadBuffer() override;

 private:
  ZEPIOStatus CreateGetStatusThread();
  void TerminateGetStatusThread();
  void GetStatusThreadMain();
  // Reads the device ID into the cache; "not supported" counts as success.
  ZEPIOStatus RefreshDeviceID();
  bool EndRequested();
  // Sleeps for the time, or until the thread is asked to end.
  void SleepUnlessEnded(std::int64_t microseconds);
  static ZEPIOStatus CallGetStatusProc(TZEPIOGenericIO* transport, std::uint8_t* data,
                                       std::uint64_t* length, std::int16_t logActive,
                                       TLogFile* logFile);
  // Asks the transport for the device ID and stores it in the caller's buffer.
  ZEPIOStatus RequestDeviceID(std::uint8_t* data, std::uint64_t* length);
  void SetCommand(std::int32_t command);
  std::int32_t TakeCommand();
  bool DropsFirstPacket() const;

  TZEPIOGenericIO* transport_ = nullptr;
  std::int32_t reportedError_ = 0;
  std::int16_t mode_ = 0;
  std::int16_t logFlag_ = 0;
  std::thread statusThread_;
  bool locksReady_ = false;

  std::mutex commandMutex_;
  std::int32_t command_ = kCommandNone;
  std::mutex errorMutex_;
  std::int32_t error_ = 0;

  ZEPIORef<TZEPIOStatusBuffer> statusBuffer_;
  std::unique_ptr<std::uint8_t[]> readChunk_;
  std::uint64_t readChunkSize_ = 0;
  std::uint64_t readChunkHeld_ = 0;

  std::mutex sleepMutex_;
  std::condition_variable sleepCondition_;
  bool endRequested_ = false;  // guarded by sleepMutex_
  std::mutex attributeMutex_;

  TZEPIOGenericIO* threadTransport_ = nullptr;
  std::int16_t readLogActive_ = 0;
  std::unique_ptr<std::uint8_t[]> deviceIDCache_;
  std::uint64_t deviceIDCacheSize_ = 0;
  std::uint64_t deviceIDHeld_ = 0;
  std::mutex deviceIDMutex_;
  std::int64_t readInterval_ = 0;
  std::int64_t idleInterval_ = 0;
  std::int64_t deviceIDTicks_ = 0;
  std::string threadConnectionType_ = kZEPIOConnUSB;
  std::int16_t threadModelID_ = 0;
  std::unique_ptr<TLogFile> readLog_;

  std::string connectionType_;
  std::int16_t modelID_ = 0;
  std::unique_ptr<TLogFile> dataLog_;
};

}  // namespace printerio
