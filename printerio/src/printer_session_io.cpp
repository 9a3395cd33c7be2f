// The printer session's data, status and attribute calls.
#include <printerio/TQKPrinterIO.h>
#include <printerio/ZEPIODeviceID.h>

#include <algorithm>
#include <cstring>

namespace printerio {

ZEPIOStatus TQKPrinterIO::Write(const char* buffer, std::uint64_t* length, std::uint8_t) {
  if (!writeBuffer_) {
    if (length) *length = 0;
    return kZEPIONoSession;
  }
  return writeBuffer_->PutData(reinterpret_cast<const std::uint8_t*>(buffer), length);
}

ZEPIOStatus TQKPrinterIO::WRFlushBufferSync() {
  // The flush waits without the session lock, so that an abort can end it;
  // its own reference keeps the buffer alive when the abort releases the
  // session's.
  ZEPIORef<TZEPIOWriteBuffer> buffer;
  {
    std::lock_guard lock(sessionMutex_);
    buffer = writeBuffer_;
  }
  return buffer ? buffer->FlushBufferSync() : kZEPIONoSession;
}
ZEPIOStatus TQKPrinterIO::WRFlushBufferAsync() {
  return writeBuffer_ ? writeBuffer_->FlushBufferAsync() : kZEPIONoSession;
}
ZEPIOStatus TQKPrinterIO::WRFlushBufferDone(std::uint8_t* done) {
  return writeBuffer_ ? writeBuffer_->FlushBufferDone(done) : kZEPIONoSession;
}
ZEPIOStatus TQKPrinterIO::WRClearBuffer() {
  return writeBuffer_ ? writeBuffer_->ClearBuffer() : kZEPIONoSession;
}
ZEPIOStatus TQKPrinterIO::WRGetDataSize(std::uint64_t* size) {
  return writeBuffer_ ? writeBuffer_->GetDataSize(size) : kZEPIONoSession;
}
ZEPIOStatus TQKPrinterIO::WRGetFreeSize(std::uint64_t* size) {
  return writeBuffer_ ? writeBuffer_->GetFreeSize(size) : kZEPIONoSession;
}
ZEPIOStatus TQKPrinterIO::WRGetBufferSize(std::uint64_t* size) {
  return writeBuffer_ ? writeBuffer_->GetBufferSize(size) : kZEPIONoSession;
}
ZEPIOStatus TQKPrinterIO::WRCheckError() {
  return writeBuffer_ ? writeBuffer_->CheckError() : kZEPIONoSession;
}

ZEPIOStatus TQKPrinterIO::Read(char* buffer, std::uint64_t* length, std::uint8_t* endFlag) {
  if (!length) return kZEPIOParamErr;
  std::lock_guard lock(sessionMutex_);
  if (endFlag) *endFlag = 0;
  if (openFlag_) return readBuffer_->GetData(reinterpret_cast<std::uint8_t*>(buffer), length);
  if (transport_ && connectionType_ == kZEPIOConnNetwork) {
    // While the printer serves another host, the network link still tells
    // its status.
    platform::Value value;
    const platform::Data* bytes = nullptr;
    if (transport_->GetAttribute(kQKNPIOMGetStatusCFData, &value) == kZEPIONoErr) {
      bytes = value.asData();
    }
    const std::uint64_t copied =
        bytes && buffer ? std::min<std::uint64_t>(bytes->size(), *length) : 0;
    if (copied > 0) std::memcpy(buffer, bytes->data(), copied);
    *length = copied;
    return kZEPIONoErr;
  }
  *length = 0;
  return kZEPIOCannotRead;
}

ZEPIOStatus TQKPrinterIO::RDCheckError() {
  std::lock_guard lock(sessionMutex_);
  return openFlag_ ? readBuffer_->CheckError() : kZEPIOCannotRead;
}

// The quit flag is set, and cleared, on the links whose reads wait on the
// printer: the SNMP exchanges of an IPP printer (kind 3) and the exchanges,
// with their retries, of the bidirectional links (kind 2, where the
// management-protocol transport has them). A kind-2 link without the flag
// answers "not supported", which changes nothing.
ZEPIOStatus TQKPrinterIO::SetReadQuitFlag(const char* key) {
  if (!transport_) return kZEPIONoErr;
  std::int16_t kind = kZEPIOCommUnknown;
  transport_->GetCommunicationInfo(&kind, nullptr);
  if (kind == kZEPIOCommIPPSNMP) return transport_->SetAttribute(key, nullptr);
  if (kind == kZEPIOCommBidirectional) transport_->SetAttribute(key, nullptr);
  return kZEPIONoErr;
}

ZEPIOStatus TQKPrinterIO::ReadCancel() { return SetReadQuitFlag(kZEPIOAttrSetQuitFlag); }

ZEPIOStatus TQKPrinterIO::ReadResume() { return SetReadQuitFlag(kZEPIOAttrClearQuitFlag); }

ZEPIOStatus TQKPrinterIO::EndWrite() {
  if (!transport_) return kZEPIONoSession;
  return transport_->SetAttribute(kZEPIOAttrClosePipe, nullptr);
}

ZEPIOStatus TQKPrinterIO::Status(std::optional<std::string>* statusText) {
  return transport_ ? transport_->Status(statusText) : kZEPIONoSession;
}

ZEPIOStatus TQKPrinterIO::GetConnectionInfo(std::string* type, std::string* info) {
  return transport_ ? transport_->GetConnInfo(type, info) : kZEPIONoSession;
}

ZEPIOStatus TQKPrinterIO::GetCommunicationInfo(std::int16_t* kind, std::string* info) {
  return transport_ ? transport_->GetCommunicationInfo(kind, info) : kZEPIONoSession;
}

// Runs an attribute call under the session mutex and, while open, under the
// read buffer's attribute lock, so it never overlaps the status thread's own
// device-ID request.
template <class Call>
ZEPIOStatus TQKPrinterIO::AttributeCall(Call call) {
  std::lock_guard lock(sessionMutex_);
  if (!transport_) return kZEPIONoSession;
  if (!openFlag_) return call(*transport_);
  readBuffer_->LockPMIOAttribute();
  const ZEPIOStatus status = call(*transport_);
  readBuffer_->UnlockPMIOAttribute();
  return status;
}

ZEPIOStatus TQKPrinterIO::GetAttribute(const std::string& key, platform::Value* value) {
  return AttributeCall([&](TZEPIOGenericIO& t) { return t.GetAttribute(key, value); });
}

ZEPIOStatus TQKPrinterIO::GetAttribute(const std::string& key, const platform::Value& input,
                                       platform::Value* value) {
  return AttributeCall([&](TZEPIOGenericIO& t) { return t.GetAttribute(key, input, value); });
}

ZEPIOStatus TQKPrinterIO::SetAttribute(const std::string& key, const platform::Value& value) {
  return AttributeCall([&](TZEPIOGenericIO& t) { return t.SetAttribute(key, value); });
}

ZEPIOStatus TQKPrinterIO::GetDeviceID(std::uint8_t* buffer, std::uint64_t* length) {
  return GetDeviceID(buffer, length, 0);
}

ZEPIOStatus TQKPrinterIO::GetDeviceID(std::uint8_t* buffer, std::uint64_t* length,
                                      std::uint8_t fresh) {
  if (!length) return kZEPIOParamErr;
  std::lock_guard lock(sessionMutex_);
  if (openFlag_) return readBuffer_->GetDeviceID(buffer, length, fresh);
  if (transport_ && connectionType_ == kZEPIOConnNetwork) {
    return TransportGetDeviceID(buffer, length);
  }
  *length = 0;
  return kZEPIONotSupported;
}

ZEPIOStatus TQKPrinterIO::TransportGetDeviceID(std::uint8_t* buffer, std::uint64_t* length) {
  if (!buffer || *length < 2) {
    *length = 0;
    return kZEPIOParamErr;
  }
  platform::Value value;
  const ZEPIOStatus status = transport_->GetAttribute(kUSBIOMGetDeviceID, &value);
  if (status != kZEPIONoErr || !value.isString()) {
    *length = 0;
    return status;
  }
  return ZEPIOStoreDeviceID(*value.asString(), buffer, length);
}

}  // namespace printerio
