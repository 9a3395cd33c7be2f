// The write buffer's send thread: it drains the ring into the transport in
// chunks of the transport's preferred size.
#include <printerio/TZEPIOWriteBuffer.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace printerio {

ZEPIOStatus TZEPIOWriteBuffer::CreateSendDataThread() {
  ring_ = ZEPIOMake<TZEPIORingBuffer>();
  ZEPIOStatus status = ring_->Initialize(static_cast<std::int64_t>(kRingSize));
  if (status == kZEPIONoErr) {
    const std::int64_t preferred = transport_->GetPreferredWriteSize();
    if (preferred <= 0) {
      status = kZEPIOParamErr;  // a chunk of no bytes would never move data
    } else {
      chunk_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(preferred)]);
      chunkSize_ = static_cast<std::uint64_t>(preferred);
      if (!chunk_) status = kZEPIOMemFullErr;
    }
  }
  if (status == kZEPIONoErr) locksReady_ = true;
  {
    std::lock_guard lock(commandMutex_);
    command_ = kCommandSend;
  }
  if (logFlag_) {
    logFile_ = std::make_unique<TLogFile>();
    if (logFile_->Open("LogUSBWrite") != 0) logFile_.reset();
  }
  if (status != kZEPIONoErr) return status;

  sendTransport_ = transport_;
  sendLogFlag_ = logFlag_;
  sendThread_ = std::thread([this] { SendDataThreadMain(); });
  return kZEPIONoErr;
}

void TZEPIOWriteBuffer::TerminateSendDataThread() {
  if (sendThread_.joinable()) {
    SetCommand(kCommandEnd);
    sendThread_.join();
  }
  chunk_.reset();
  chunkSize_ = 0;
  locksReady_ = false;
  ring_.Reset();
  if (logFile_) {
    logFile_->Close();
    logFile_.reset();
  }
}

ZEPIOStatus TZEPIOWriteBuffer::CallSendDataProc(TZEPIOGenericIO* transport,
                                                const std::uint8_t* data, std::uint64_t* length,
                                                std::int16_t logFlag, TLogFile* logFile) {
  if (*length == 0) return kZEPIONoErr;
  const ZEPIOStatus status = transport->Write(reinterpret_cast<const char*>(data), length, 0);
  if (logFlag && logFile) logFile->Write(data, *length);
  return status;
}

void TZEPIOWriteBuffer::WaitForWork(bool wholeChunk, std::int64_t maxMicroseconds) {
  std::unique_lock lock(commandMutex_);
  auto ready = [&] {
    if (command_ != kCommandNone) return true;
    if (!wholeChunk) return false;
    std::lock_guard ringLock(ringMutex_);
    return ring_->GetDataSize() >= chunkSize_;
  };
  if (maxMicroseconds < 0) {
    commandCondition_.wait(lock, ready);
  } else {
    commandCondition_.wait_for(lock, std::chrono::microseconds(maxMicroseconds), ready);
  }
}

void TZEPIOWriteBuffer::SendDataThreadMain() {
  std::int32_t current = kCommandSend;
  std::uint64_t pending = 0;  // bytes of the chunk not yet written
  std::uint64_t offset = 0;   // where they start in the chunk

  // Writes the pending bytes once; false on a write error (stored for the caller).
  auto writePending = [&](bool* progressed) {
    std::uint64_t length = pending;
    const ZEPIOStatus status = CallSendDataProc(sendTransport_, chunk_.get() + offset, &length,
                                                sendLogFlag_, logFile_.get());
    length = std::min(length, pending);
    pending -= length;
    offset += length;
    *progressed = length > 0;
    if (status != kZEPIONoErr) {
      RecordThreadError(errorMutex_, error_, status);
      return false;
    }
    return true;
  };
  // Takes up to max bytes from the ring into the chunk (whole: only a full chunk).
  auto take = [&](bool wholeChunkOnly) {
    std::lock_guard lock(ringMutex_);
    if (wholeChunkOnly && ring_->GetDataSize() < chunkSize_) return;
    std::uint64_t length = chunkSize_;
    ring_->GetData(chunk_.get(), &length);
    pending = length;
    offset = 0;
  };
  // A link that takes nothing is asked again after a short rest, not in a spin.
  const std::int64_t restMicroseconds =
      std::clamp<std::int64_t>(sendTransport_->GetPreferredWriteInterval(), 100, 100000);

  for (;;) {
    {
      std::lock_guard lock(commandMutex_);
      if (command_ != kCommandNone) current = std::exchange(command_, kCommandNone);
    }
    switch (current) {
      case kCommandSend: {
        if (pending == 0) take(true);
        bool progressed = true;
        if (pending > 0 && !writePending(&progressed)) {
          WaitForWork(false);
          current = kCommandPause;
          break;
        }
        if (pending > 0) {
          // Rest of a partly taken chunk goes first, before any new ring data.
          if (!progressed) WaitForWork(false, restMicroseconds);
          break;
        }
        WaitForWork(true);
        break;
      }
      case kCommandFlush: {
        bool tookNothing = false;
        if (pending == 0) {
          take(false);
          tookNothing = pending == 0;
        }
        if (tookNothing) {
          MutexSInt32Set(flushMutex_, flushDone_, 1);
          flushCondition_.notify_all();
          WaitForWork(true);
          current = kCommandSend;
          break;
        }
        bool progressed = true;
        if (!writePending(&progressed)) {
          WaitForWork(false);
          current = kCommandPause;
          break;
        }
        if (!progressed) WaitForWork(false, restMicroseconds);
        break;
      }
      case kCommandEnd:
        return;
      default:  // pause, or nothing to do: wait for the next command
        WaitForWork(false);
        break;
    }
  }
}

}  // namespace printerio
