// The caller's side of the read buffer: open and close, status and
// device-ID requests, and the error hand-over. The status thread is in
// read_buffer_thread.cpp.
#include <printerio/TZEPIOReadBuffer.h>
#include <printerio/ZEPIODeviceID.h>

#include <algorithm>
#include <cstring>

namespace printerio {

// The status thread runs on this object's members, so it has to be joined before they are
// destroyed.
TZEPIOReadBuffer::~TZEPIOReadBuffer() {
  if (mode_ == 1) TerminateGetStatusThread();
  if (dataLog_) dataLog_->Close();
}

ZEPIOStatus TZEPIOReadBuffer::Open(std::int16_t mode, TZEPIOGenericIO* transport,
                                   std::int16_t modelID, std::int16_t logFlag) {
  transport_ = transport;
  connectionType_.clear();
  if (transport_) transport_->GetConnInfo(&connectionType_, nullptr);
  mode_ = mode;
  logFlag_ = logFlag;
  modelID_ = modelID;

  ZEPIOStatus status = kZEPIONoErr;
  // Only mode 1 starts the status thread; in mode 0 GetData reads the transport directly in the
  // caller's thread. A failed start goes through Close, which releases whatever
  // CreateGetStatusThread had already allocated.
  if (mode == 1 && transport_) {
    status = CreateGetStatusThread();
    if (status == kZEPIONoErr) {
      reportedError_ = 0;
    } else {
      Close();
    }
  } else if (mode != 0) {
    // Reached by modes other than 0 and 1, and also by mode 1 without a transport. Mode 0 without
    // a transport opens with no error, and GetData then answers kZEPIONoSession.
    Close();
    status = kZEPIOParamErr;
  }
  if (logFlag_) {
    dataLog_ = std::make_unique<TLogFile>();
    if (dataLog_->Open("LogGetData") != 0) dataLog_.reset();
  }
  return status;
}

ZEPIOStatus TZEPIOReadBuffer::Close() {
  if (mode_ == 1) TerminateGetStatusThread();
  if (logFlag_ && dataLog_) {
    dataLog_->Close();
    dataLog_.reset();
  }
  return kZEPIONoErr;
}

void TZEPIOReadBuffer::SetCommand(std::int32_t command) {
  MutexSInt32Set(commandMutex_, command_, command);
}

ZEPIOStatus TZEPIOReadBuffer::Stop() {
  if (mode_ == 1) SetCommand(kCommandIdle);
  return kZEPIONoErr;
}

// Hands a thread error to the caller and restarts the thread one call later. After an error the
// thread idles; the first call with resume set returns the error, clears error_ and notes it in
// reportedError_. The next such call finds reportedError_ set and sends kCommandRead, so reading
// does not go on before the caller has been told.
ZEPIOStatus TZEPIOReadBuffer::CheckGetStatusThread(std::uint8_t resume) {
  if (resume && reportedError_ != 0) {
    SetCommand(kCommandRead);
    reportedError_ = 0;
  }
  std::int32_t error = 0;
  MutexSInt32Get(errorMutex_, error_, &error, resume);
  if (error != 0) reportedError_ = error;
  return error;
}

ZEPIOStatus TZEPIOReadBuffer::GetData(std::uint8_t* data, std::uint64_t* length) {
  ZEPIOStatus status = kZEPIONoErr;
  if (mode_ == 1) {
    // Status and data are independent here: bytes buffered before a failure still come out in the
    // call that returns the error.
    status = CheckGetStatusThread(1);
    statusBuffer_->GetData(data, length);
  } else if (transport_) {
    std::uint8_t endFlag = 0;
    status = transport_->Read(reinterpret_cast<char*>(data), length, &endFlag);
  } else {
    *length = 0;
    return kZEPIONoSession;
  }
  if (logFlag_ && dataLog_ && *length > 0) dataLog_->Write(data, *length);
  return status;
}

ZEPIOStatus TZEPIOReadBuffer::RequestDeviceID(std::uint8_t* data, std::uint64_t* length) {
  platform::Value value;
  const ZEPIOStatus status = transport_->GetAttribute(kUSBIOMGetDeviceID, &value);
  if (status != kZEPIONoErr) {
    *length = 0;
    return status;
  }
  // An answer that is not a string counts as success with no data, so callers must look at the
  // length too.
  if (!value.isString()) {
    *length = 0;
    return kZEPIONoErr;
  }
  return ZEPIOStoreDeviceID(*value.asString(), data, length);
}

ZEPIOStatus TZEPIOReadBuffer::GetDeviceID(std::uint8_t* data, std::uint64_t* length,
                                          std::uint8_t fresh) {
  if (!length) return kZEPIOParamErr;
  if (!data || *length < 2) {
    *length = 0;
    return kZEPIOParamErr;
  }
  if (!transport_) {
    *length = 0;
    return kZEPIONoSession;
  }
  if (mode_ == 1) {
    const ZEPIOStatus status = CheckGetStatusThread(1);
    // Without fresh, the copy kept by RefreshDeviceID is enough and the transport is left alone.
    // With 120 bytes held and room for 64, 64 are copied and the length becomes 64. An empty cache
    // falls through to a real request.
    if (!fresh) {
      std::lock_guard lock(deviceIDMutex_);
      const std::uint64_t copied = std::min(deviceIDHeld_, *length);
      if (copied > 0) {
        std::memcpy(data, deviceIDCache_.get(), copied);
        *length = copied;
        return status;
      }
    }
    // RefreshDeviceID takes the same lock, so the two threads do not ask the transport for the ID
    // at once. The cache lock is already released here.
    std::lock_guard attributeLock(attributeMutex_);
    return RequestDeviceID(data, length);
  }
  return RequestDeviceID(data, length);
}

ZEPIOStatus TZEPIOReadBuffer::GetDataSize(std::uint64_t* size) {
  *size = 0;
  if (mode_ != 1) return kZEPIONoErr;
  const ZEPIOStatus status = CheckError();
  *size = statusBuffer_->GetDataSize();
  return status;
}

ZEPIOStatus TZEPIOReadBuffer::GetFreeSize(std::uint64_t* size) {
  *size = mode_ == 1 ? statusBuffer_->GetFreeSize() : 0;
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOReadBuffer::GetBufferSize(std::uint64_t* size) {
  *size = 0;
  // A negative preferred size is reported as 0.
  if (mode_ == 1 && transport_) {
    *size =
        static_cast<std::uint64_t>(std::max<std::int64_t>(transport_->GetPreferredReadSize(), 0));
  }
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOReadBuffer::ClearBuffer() {
  if (mode_ == 1) statusBuffer_->ClearBuffer();
  return kZEPIONoErr;
}

// Looks at the thread's error without clearing it, so the next GetData still returns it. Because
// reportedError_ is set here, that GetData also sends the thread back to reading.
ZEPIOStatus TZEPIOReadBuffer::CheckError() {
  if (mode_ != 1) return kZEPIONoErr;
  std::int32_t error = 0;
  MutexSInt32Get(errorMutex_, error_, &error, 0);
  if (error != 0) reportedError_ = error;
  return error;
}

// Holds off the status thread's device ID refresh until UnlockPMIOAttribute; a thread waiting
// there reads no status either. Without mode 1 there is no such thread, and both calls do nothing.
// The mode must not change between the two.
void TZEPIOReadBuffer::LockPMIOAttribute() {
  if (mode_ == 1) attributeMutex_.lock();
}

void TZEPIOReadBuffer::UnlockPMIOAttribute() {
  if (mode_ == 1) attributeMutex_.unlock();
}

}  // namespace printerio
