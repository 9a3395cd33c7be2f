// The read buffer's status thread: it reads the printer's status at the
// transport's preferred interval into the status packet buffer and keeps the
// cached device ID fresh.
#include <printerio/TZEPIOReadBuffer.h>
#include <printerio/ZEPIODeviceID.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace printerio {

// Prepares everything the thread uses before starting it, since the thread does not check its
// buffers. On failure it returns without a thread and leaves the partial allocations for
// TerminateGetStatusThread to release.
ZEPIOStatus TZEPIOReadBuffer::CreateGetStatusThread() {
  const std::int64_t readSize = std::max<std::int64_t>(transport_->GetPreferredReadSize(), 0);
  statusBuffer_ = ZEPIOMake<TZEPIOStatusBuffer>();
  ZEPIOStatus status = statusBuffer_->Initialize(readSize);

  readChunk_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(readSize)]());
  readChunkSize_ = static_cast<std::uint64_t>(readSize);
  readChunkHeld_ = 0;
  if (!readChunk_) status = kZEPIOMemFullErr;

  const std::int64_t idSize = std::max<std::int64_t>(transport_->GetPreferredGetDeviceIDSize(), 0);
  deviceIDCache_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(idSize)]());
  deviceIDCacheSize_ = static_cast<std::uint64_t>(idSize);
  deviceIDHeld_ = 0;
  if (!deviceIDCache_) status = kZEPIOMemFullErr;

  readInterval_ = transport_->GetPreferredReadInterval();
  idleInterval_ = readInterval_;
  deviceIDTicks_ = transport_->GetPreferredDeviceIDTicks();
  if (status == kZEPIONoErr) locksReady_ = true;

  // DropsFirstPacket and GetStatusThreadMain work from these copies, not from the members that
  // Open sets.
  threadConnectionType_ = connectionType_;
  threadModelID_ = modelID_;
  if (logFlag_) {
    readLog_ = std::make_unique<TLogFile>();
    if (readLog_->Open("LogUSBRead") == 0) {
      readLogActive_ = 1;
    } else {
      readLog_.reset();
    }
  }
  if (status != kZEPIONoErr) return status;

  threadTransport_ = transport_;
  {
    std::lock_guard lock(sleepMutex_);
    // An earlier TerminateGetStatusThread leaves this flag true; without the reset a new thread
    // would leave its loop at once.
    endRequested_ = false;
  }
  // Also overwrites a kCommandEnd that the previous thread may never have taken because it saw the
  // flag first.
  SetCommand(kCommandRead);
  statusThread_ = std::thread([this] { GetStatusThreadMain(); });
  return kZEPIONoErr;
}

void TZEPIOReadBuffer::TerminateGetStatusThread() {
  // After a failed creation, or on a second call, there is no thread to join and only the clean-up
  // below runs.
  if (statusThread_.joinable()) {
    // A cooperative end: the thread sees the command or the flag at its next
    // check and wakes from its sleep at once. Cancelling the thread instead
    // could leave the attribute lock held.
    SetCommand(kCommandEnd);
    {
      // Setting the flag under the sleep lock keeps the wake-up from falling between the thread's
      // check of the flag and its wait.
      std::lock_guard lock(sleepMutex_);
      endRequested_ = true;
    }
    sleepCondition_.notify_all();
    statusThread_.join();
  }
  // The thread uses these buffers without checking them, so they go only after the join.
  statusBuffer_.Reset();
  readChunk_.reset();
  readChunkSize_ = readChunkHeld_ = 0;
  {
    std::lock_guard lock(deviceIDMutex_);
    deviceIDCache_.reset();
    deviceIDCacheSize_ = deviceIDHeld_ = 0;
  }
  locksReady_ = false;
  if (logFlag_ && readLog_) {
    readLog_->Close();
    readLog_.reset();
  }
  readLogActive_ = 0;
}

// Taking a command resets it to 0, so each one is acted on once. There is a single slot: a command
// set before the previous one was taken replaces it.
std::int32_t TZEPIOReadBuffer::TakeCommand() {
  std::int32_t command = kCommandNone;
  MutexSInt32Get(commandMutex_, command_, &command, 1);
  return command;
}

bool TZEPIOReadBuffer::EndRequested() {
  std::lock_guard lock(sleepMutex_);
  return endRequested_;
}

// The wait checks endRequested_ before sleeping and after each wake-up, so an end already
// requested returns at once and a spurious wake-up does not shorten the interval.
void TZEPIOReadBuffer::SleepUnlessEnded(std::int64_t microseconds) {
  if (microseconds <= 0) return;
  std::unique_lock lock(sleepMutex_);
  sleepCondition_.wait_for(lock, std::chrono::microseconds(microseconds),
                           [this] { return endRequested_; });
}

bool TZEPIOReadBuffer::DropsFirstPacket() const {
  // These models send one packet of start-up noise after a link opens.
  return threadModelID_ == 231 || (threadModelID_ >= 244 && threadModelID_ <= 247);
}

ZEPIOStatus TZEPIOReadBuffer::CallGetStatusProc(TZEPIOGenericIO* transport, std::uint8_t* data,
                                                std::uint64_t* length, std::int16_t logActive,
                                                TLogFile* logFile) {
  // A full chunk of which the status buffer took nothing leaves no room to read into. The read is
  // then skipped, and the caller offers the kept bytes to the buffer again.
  if (*length == 0) return kZEPIONoErr;
  std::uint8_t endFlag = 0;
  const ZEPIOStatus status = transport->Read(reinterpret_cast<char*>(data), length, &endFlag);
  if (logActive && logFile && *length > 0) logFile->Write(data, *length);
  return status;
}

// Holds the attribute lock only for the transport call and the cache lock only for the store, so a
// caller wanting the cached ID does not wait for the printer. A transport that does not support
// the request counts as success; otherwise the thread would go idle and never read status from it.
ZEPIOStatus TZEPIOReadBuffer::RefreshDeviceID() {
  platform::Value value;
  ZEPIOStatus status;
  {
    std::lock_guard attributeLock(attributeMutex_);
    status = threadTransport_->GetAttribute(kUSBIOMGetDeviceID, &value);
  }
  if (status == kZEPIONoErr && value.isString()) {
    std::lock_guard lock(deviceIDMutex_);
    // Goes in as the cache's capacity and comes back as the stored length; deviceIDHeld_ changes
    // only when the store succeeded.
    std::uint64_t length = deviceIDCacheSize_;
    if (ZEPIOStoreDeviceID(*value.asString(), deviceIDCache_.get(), &length) == kZEPIONoErr) {
      deviceIDHeld_ = length;
    }
  }
  return status == kZEPIONotSupported ? kZEPIONoErr : status;
}

// Each pass takes a new command if there is one, refreshes the device ID or advances the tick,
// reads if due, and sleeps. The last command stays in force until another arrives or an error
// turns it to idle. An idle thread keeps polling at idleInterval_ and reads again only after
// kCommandRead.
void TZEPIOReadBuffer::GetStatusThreadMain() {
  std::int32_t current = kCommandRead;
  std::int64_t tick = 0;
  bool firstPacket = true;
  std::int64_t sleepTime = 0;
  const bool byteLink = threadConnectionType_ == kZEPIOConnUSB ||
                        threadConnectionType_ == kZEPIOConnFireWire ||
                        threadConnectionType_ == kZEPIOConnNetwork;

  while (!EndRequested()) {
    if (const std::int32_t command = TakeCommand(); command != kCommandNone) current = command;
    if (current == kCommandEnd) break;

    bool readNow = false;
    if (tick != 0 || current != kCommandRead) {
      // With deviceIDTicks_ at 5, the pass at tick 0 refreshes the ID and sets 1; the next four go
      // to 2, 3, 4 and 0, so every fifth pass refreshes. Below 2 the tick stays 0 and each reading
      // pass refreshes. Idle passes advance the tick too.
      tick = tick + 1 >= deviceIDTicks_ ? 0 : tick + 1;
      if (current == kCommandIdle) {
        sleepTime = idleInterval_;
      } else if (current == kCommandRead) {
        readNow = true;
      }
    } else {
      // The device ID is read at the first read and then every ticks-th.
      const ZEPIOStatus status = RefreshDeviceID();
      tick = deviceIDTicks_ >= 2 ? 1 : 0;
      if (status != kZEPIONoErr) {
        // The error waits in error_ for CheckGetStatusThread to collect, and going idle keeps the
        // thread from repeating a failing request at every interval.
        RecordThreadError(errorMutex_, error_, status);
        current = kCommandIdle;
        sleepTime = idleInterval_;
      } else {
        readNow = true;
      }
    }

    if (readNow) {
      // Only the room behind the bytes kept from the last read is offered to the transport.
      std::uint64_t length = readChunkSize_ - readChunkHeld_;
      const ZEPIOStatus status =
          CallGetStatusProc(threadTransport_, readChunk_.get() + readChunkHeld_, &length,
                            readLogActive_, readLog_.get());
      if (status != kZEPIONoErr) {
        readChunkHeld_ = 0;
        RecordThreadError(errorMutex_, error_, status);
        current = kCommandIdle;
        sleepTime = idleInterval_;
      } else {
        readChunkHeld_ += length;
        if (byteLink) {
          // These links deliver whole packets per read.
          if (readChunkHeld_ > 0) {
            if (!(firstPacket && DropsFirstPacket())) {
              std::uint64_t consumed = readChunkHeld_;
              statusBuffer_->PutData(readChunk_.get(), &consumed);
            }
            firstPacket = false;
          }
          readChunkHeld_ = 0;
        } else if (readChunkHeld_ > 0) {
          // A pipe may cut a packet anywhere: a full chunk keeps what the
          // buffer could not take for the next read.
          std::uint64_t consumed = readChunkHeld_;
          statusBuffer_->PutData(readChunk_.get(), &consumed);
          // If a full chunk of 512 bytes has 500 consumed, the last 12 move to the front and the
          // next read asks for 500. The areas can overlap, hence memmove.
          if (readChunkHeld_ == readChunkSize_ && consumed < readChunkHeld_) {
            std::memmove(readChunk_.get(), readChunk_.get() + consumed, readChunkHeld_ - consumed);
            readChunkHeld_ -= consumed;
          } else {
            readChunkHeld_ = 0;
          }
        }
        current = kCommandRead;
        sleepTime = readInterval_;
      }
    }
    SleepUnlessEnded(sleepTime);
  }
}

}  // namespace printerio
