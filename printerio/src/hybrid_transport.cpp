// The hybrid transports: the inner transport chosen by scheme, and every
// operation forwarded to it.
#include <printerio/TZEPIOBackendUT.h>
#include <printerio/TZEPIOIOHybrid.h>
#include <printerio/TZEPIOIOModuleUT.h>
#include <printerio/ZEPIOTransports.h>

namespace printerio {

// The address is just stored here. It is resolved, and the inner transport chosen, in
// InitializeWithParams.
TZEPIOIOHybrid::TZEPIOIOHybrid(platform::Value address) : address_(std::move(address)) {}

// Makes the inner transport but does not start it; InitializeWithParams does that and lets it go
// again if the start fails.
ZEPIORef<TZEPIOGenericIO> TZEPIOIOHybrid::CreateInner(const std::string& scheme,
                                                      const std::string& deviceURI) {
  // The module transport resolves the printer address itself, so it gets the original address and
  // not the URI found here. The null table makes it load its plug-in.
  if (scheme == "usb") return ZEPIOMake<TZEPIOIOModuleUT>(address_, nullptr);
  if (scheme == "ipp" || scheme == "lpd" || scheme == "socket")
    return ZEPIOMake<TZEPIOKLMPU>(platform::Value(deviceURI));
  // Any other scheme, also a Bonjour service type that is not known, goes
  // through the queue's CUPS backend.
  return ZEPIOMake<TZEPIOBackendUT>(platform::Value(deviceURI));
}

// Differs from the base choice in its last step: a scheme outside this list gives null instead of
// a CUPS backend, and InitializeWithParams then answers kZEPIONoInnerTransport.
ZEPIORef<TZEPIOGenericIO> TZEPIOIOHybridUT::CreateInner(const std::string& scheme,
                                                        const std::string& deviceURI) {
  if (scheme == "usb") return ZEPIOMake<TZEPIOIOModuleUT>(Address(), nullptr);
  if (scheme == "ipp" || scheme == "lpd" || scheme == "socket")
    return ZEPIOMake<TZEPIOKLMPU>(platform::Value(deviceURI));
  return nullptr;
}

// Resolves the address to a device URI, picks an inner transport by the URI's scheme and starts
// it. Until this has succeeded, the forwarding methods have nothing to forward to and give their
// fallback answers.
ZEPIOStatus TZEPIOIOHybrid::InitializeWithParams(const std::string* computerName,
                                                 const std::string* userName,
                                                 const std::string* documentName,
                                                 std::int16_t mode) {
  std::string uri;
  // The lookup status does not stop the start by itself. What counts here is whether a URI came
  // back; the status is kept for the end.
  const ZEPIOStatus lookupStatus = ZEPIOResolvePrinterAddress(address_, &uri);
  // An empty lookup result does not overwrite a URI stored by an earlier call.
  if (!uri.empty()) deviceURI_ = uri;
  if (deviceURI_) {
    const std::string scheme = ZEPIOSchemeForChoice(*deviceURI_);
    // The scheme used for the choice and the scheme written in the URI are two separate lookups. A
    // URI with no scheme of its own gets no inner transport, whatever the choice lookup answered.
    if (!ZEPIOSchemeOfDeviceURI(*deviceURI_).empty()) inner_ = CreateInner(scheme, *deviceURI_);
  }
  if (!inner_) return kZEPIONoInnerTransport;
  // An inner transport that cannot start is let go at once: its status is
  // the answer, and later operations answer -9000 instead of reaching it.
  const ZEPIOStatus innerStatus =
      inner_->InitializeWithParams(computerName, userName, documentName, mode);
  if (innerStatus != kZEPIONoErr) {
    // Terminate gives back what a half-started transport may still hold, such as a loaded plug-in.
    // Its status is dropped so that the caller gets the reason for the failed start.
    inner_->Terminate();
    inner_.Reset();
    return innerStatus;
  }
  // The inner transport is running at this point, so a status other than kZEPIONoErr here reports
  // the address lookup and does not mean that the start failed.
  return lookupStatus;
}

// The inner transport is dropped whatever its Terminate answers, so a second call returns
// kZEPIONoInnerTransport.
ZEPIOStatus TZEPIOIOHybrid::Terminate() {
  if (!inner_) return kZEPIONoInnerTransport;
  const ZEPIOStatus status = inner_->Terminate();
  inner_.Reset();
  return status;
}

ZEPIOStatus TZEPIOIOHybrid::Open() { return inner_ ? inner_->Open() : kZEPIONoInnerTransport; }

ZEPIOStatus TZEPIOIOHybrid::Close(std::uint8_t closeMode) {
  return inner_ ? inner_->Close(closeMode) : kZEPIONoInnerTransport;
}

// Without an inner transport the count is set to 0, so that a caller which looks at the length
// does not take its old buffer contents for data.
ZEPIOStatus TZEPIOIOHybrid::Read(char* buffer, std::uint64_t* length, std::uint8_t* endFlag) {
  if (inner_) return inner_->Read(buffer, length, endFlag);
  if (length) *length = 0;
  return kZEPIONoInnerTransport;
}

ZEPIOStatus TZEPIOIOHybrid::Write(const char* buffer, std::uint64_t* length, std::uint8_t endFlag) {
  if (inner_) return inner_->Write(buffer, length, endFlag);
  if (length) *length = 0;
  return kZEPIONoInnerTransport;
}

// The text is cleared in the fallback, so an answer from an earlier call cannot be mistaken for a
// new one.
ZEPIOStatus TZEPIOIOHybrid::Status(std::optional<std::string>* statusText) {
  if (inner_) return inner_->Status(statusText);
  if (statusText) statusText->reset();
  return kZEPIONoInnerTransport;
}

ZEPIOStatus TZEPIOIOHybrid::GetAttribute(const std::string& key, platform::Value* value) {
  if (inner_) return inner_->GetAttribute(key, value);
  if (value) *value = nullptr;
  return kZEPIONoInnerTransport;
}

ZEPIOStatus TZEPIOIOHybrid::GetAttribute(const std::string& key, const platform::Value& input,
                                         platform::Value* value) {
  if (inner_) return inner_->GetAttribute(key, input, value);
  if (value) *value = nullptr;
  return kZEPIONoInnerTransport;
}

ZEPIOStatus TZEPIOIOHybrid::SetAttribute(const std::string& key, const platform::Value& value) {
  return inner_ ? inner_->SetAttribute(key, value) : kZEPIONoInnerTransport;
}

// Without an inner transport the two strings are left as they were, unlike the outputs of Read,
// Status and GetAttribute, so the status must be checked first.
ZEPIOStatus TZEPIOIOHybrid::GetConnInfo(std::string* connectionType, std::string* second) {
  return inner_ ? inner_->GetConnInfo(connectionType, second) : kZEPIONoInnerTransport;
}

ZEPIOStatus TZEPIOIOHybrid::GetSchemeOfDeviceURI(std::string* scheme) {
  return inner_ ? inner_->GetSchemeOfDeviceURI(scheme) : kZEPIONoInnerTransport;
}

// For this and the other preferred values, 0 is the answer when there is no inner transport. There
// is no status to tell it apart, so a caller must not use it blindly as an interval or a size.
std::int64_t TZEPIOIOHybrid::GetPreferredWriteInterval() {
  return inner_ ? inner_->GetPreferredWriteInterval() : 0;
}
std::int64_t TZEPIOIOHybrid::GetPreferredReadInterval() {
  return inner_ ? inner_->GetPreferredReadInterval() : 0;
}
std::int64_t TZEPIOIOHybrid::GetPreferredDeviceIDTicks() {
  return inner_ ? inner_->GetPreferredDeviceIDTicks() : 0;
}
std::int64_t TZEPIOIOHybrid::GetPreferredWriteSize() {
  return inner_ ? inner_->GetPreferredWriteSize() : 0;
}
std::int64_t TZEPIOIOHybrid::GetPreferredReadSize() {
  return inner_ ? inner_->GetPreferredReadSize() : 0;
}
std::int64_t TZEPIOIOHybrid::GetPreferredGetDeviceIDSize() {
  return inner_ ? inner_->GetPreferredGetDeviceIDSize() : 0;
}

// The fallback reports not flushed, so a caller waiting for the flag has to look at the status
// too.
ZEPIOStatus TZEPIOIOHybrid::WriteDataFlushed(std::uint8_t* flushed) {
  if (inner_) return inner_->WriteDataFlushed(flushed);
  if (flushed) *flushed = 0;
  return kZEPIONoInnerTransport;
}

ZEPIOStatus TZEPIOIOHybrid::GetCommunicationInfo(std::int16_t* kind, std::string* schemeName) {
  return inner_ ? inner_->GetCommunicationInfo(kind, schemeName) : kZEPIONoInnerTransport;
}

}  // namespace printerio
