// The caller's side of the write buffer: open and close, puts, flushes and
// the error hand-over. The send thread is in write_buffer_thread.cpp.
#include <printerio/TZEPIOWriteBuffer.h>

#include <cerrno>

namespace printerio {

TZEPIOWriteBuffer::~TZEPIOWriteBuffer() {
  if (mode_ == kModeSendThread) TerminateSendDataThread();
  if (logFile_) logFile_->Close();
}

namespace {

// The answer of a call on a buffer that is not open; the count it reports
// becomes 0.
ZEPIOStatus notOpen(std::uint64_t* count = nullptr) {
  if (count) *count = 0;
  return kZEPIONoSession;
}

}  // namespace

ZEPIOStatus TZEPIOWriteBuffer::Open(std::int16_t mode, TZEPIOGenericIO* transport,
                                    std::int16_t modelID, std::int16_t logFlag) {
  mode_ = mode;
  transport_ = transport;
  modelID_ = modelID;
  logFlag_ = logFlag;
  cancelled_ = false;
  if (transport_) transport_->GetConnInfo(&connectionType_, nullptr);

  ZEPIOStatus status = kZEPIONoErr;
  if (mode == 0) {
    open_ = true;
    return kZEPIONoErr;
  }
  if (mode == 1 && transport_) {
    status = CreateSendDataThread();
    if (status == kZEPIONoErr) {
      reportedError_ = 0;
      open_ = true;
      return kZEPIONoErr;
    }
  } else {
    status = kZEPIOParamErr;
  }
  Close();
  return status;
}

ZEPIOStatus TZEPIOWriteBuffer::Close() {
  if (mode_ == kModeSendThread) TerminateSendDataThread();
  open_ = false;
  return kZEPIONoErr;
}

void TZEPIOWriteBuffer::SetCommand(std::int32_t command) {
  {
    std::lock_guard lock(commandMutex_);
    command_ = command;
  }
  commandCondition_.notify_all();
}

std::int32_t TZEPIOWriteBuffer::ReadError(bool clear) {
  std::int32_t error = 0;
  MutexSInt32Get(errorMutex_, error_, &error, clear ? 1 : 0);
  if (error != 0) reportedError_ = error;
  return error;
}

ZEPIOStatus TZEPIOWriteBuffer::CheckSendDataThread(std::uint8_t resume) {
  if (!open_) return notOpen();
  if (resume && reportedError_ != 0) {
    SetCommand(kCommandSend);
    reportedError_ = 0;
  }
  return ReadError(resume != 0);
}

void TZEPIOWriteBuffer::StopSendDataThread() {
  std::lock_guard lock(commandMutex_);
  command_ = kCommandPause;
}

ZEPIOStatus TZEPIOWriteBuffer::PutData(const std::uint8_t* data, std::uint64_t* length) {
  if (!open_) return notOpen(length);
  if (mode_ != kModeSendThread) {
    if (!transport_) return notOpen(length);
    return transport_->Write(reinterpret_cast<const char*>(data), length, 0);
  }
  const ZEPIOStatus status = CheckSendDataThread(1);
  {
    std::lock_guard lock(ringMutex_);
    ring_->PutData(data, length);
  }
  // Taking the command mutex orders this wake-up after the send thread's
  // check of the ring, so the signal cannot fall between check and wait.
  { std::lock_guard lock(commandMutex_); }
  commandCondition_.notify_all();
  return status;
}

ZEPIOStatus TZEPIOWriteBuffer::GetData(std::uint8_t* data, std::uint64_t* length) {
  if (!open_) return notOpen(length);
  if (mode_ != kModeSendThread) {
    *length = 0;
    return kZEPIONoErr;
  }
  const ZEPIOStatus status = CheckSendDataThread(1);
  std::lock_guard lock(ringMutex_);
  ring_->GetData(data, length);
  return status;
}

ZEPIOStatus TZEPIOWriteBuffer::FlushBufferAsync() {
  if (!open_) return notOpen();
  if (mode_ != kModeSendThread) return kZEPIONoErr;
  const ZEPIOStatus status = CheckSendDataThread(1);
  if (status != kZEPIONoErr) return status;
  MutexSInt32Set(flushMutex_, flushDone_, 0);
  SetCommand(kCommandFlush);
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOWriteBuffer::FlushBufferDone(std::uint8_t* done) {
  if (!open_) {
    *done = 1;  // nothing is left to wait for
    return notOpen();
  }
  ZEPIOStatus status = kZEPIONoErr;
  if (mode_ == kModeSendThread) {
    std::int32_t flushed = 0;
    MutexSInt32Get(flushMutex_, flushDone_, &flushed, 0);
    *done = flushed ? 1 : 0;
    status = ReadError(false);
  } else {
    *done = 1;
  }
  if (transport_) {
    std::uint8_t leftHost = 1;
    if (transport_->WriteDataFlushed(&leftHost) == kZEPIONoErr && leftHost == 0) *done = 0;
  }
  return status;
}

ZEPIOStatus TZEPIOWriteBuffer::FlushBufferSync() {
  if (!open_) return notOpen();
  if (mode_ != kModeSendThread) return kZEPIONoErr;
  ZEPIOStatus status = FlushBufferAsync();
  if (status != kZEPIONoErr) return status;

  // Asks again and again until done, an error, a cancel or the time-out; in
  // between it sleeps until the send thread finishes the flush or a short
  // while passes (the transport may still hold bytes after the ring is empty).
  const auto deadline = std::chrono::steady_clock::now() + flushTimeout_;
  for (;;) {
    std::uint8_t done = 0;
    status = FlushBufferDone(&done);
    // An abort cancels and then closes the buffer; a flush that wakes only
    // after the close still reports the cancel, not a closed buffer.
    if (cancelled_) return ECANCELED;
    if (status != kZEPIONoErr || done) return status;
    if (std::chrono::steady_clock::now() >= deadline) return ETIMEDOUT;
    std::unique_lock lock(flushMutex_);
    flushCondition_.wait_for(lock, std::chrono::milliseconds(1));
  }
}

void TZEPIOWriteBuffer::Cancel() {
  cancelled_ = true;
  flushCondition_.notify_all();
}

ZEPIOStatus TZEPIOWriteBuffer::ClearBuffer() {
  if (!open_) return notOpen();
  if (mode_ != kModeSendThread) return kZEPIONoErr;
  const ZEPIOStatus status = ReadError(false);
  std::lock_guard lock(ringMutex_);
  ring_->ClearBuffer();
  return status;
}

ZEPIOStatus TZEPIOWriteBuffer::GetDataSize(std::uint64_t* size) {
  if (!open_) return notOpen(size);
  if (mode_ != kModeSendThread) {
    *size = 0;
    return kZEPIONoErr;
  }
  const ZEPIOStatus status = ReadError(false);
  std::lock_guard lock(ringMutex_);
  *size = ring_->GetDataSize();
  return status;
}

ZEPIOStatus TZEPIOWriteBuffer::GetFreeSize(std::uint64_t* size) {
  if (!open_) return notOpen(size);
  if (mode_ != kModeSendThread) {
    *size = 0;
    return kZEPIONoErr;
  }
  const ZEPIOStatus status = ReadError(false);
  std::lock_guard lock(ringMutex_);
  *size = ring_->GetFreeSize();
  return status;
}

ZEPIOStatus TZEPIOWriteBuffer::GetBufferSize(std::uint64_t* size) {
  if (!open_) return notOpen(size);
  if (mode_ != kModeSendThread) {
    *size = 0;
    return kZEPIONoErr;
  }
  const ZEPIOStatus status = ReadError(false);
  *size = kRingSize;
  return status;
}

ZEPIOStatus TZEPIOWriteBuffer::CheckError() {
  if (!open_) return notOpen();
  if (mode_ != kModeSendThread) return kZEPIONoErr;
  return ReadError(false);
}

}  // namespace printerio
