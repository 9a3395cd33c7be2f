// Placeholders for the links that later releases build: every operation
// answers kZEPIONotBuiltYet and hands nothing out.
#include <printerio/ZEPIOTransports.h>

namespace printerio {

ZEPIOStatus TZEPIOPlaceholderIO::Initialize() { return kZEPIONotBuiltYet; }
ZEPIOStatus TZEPIOPlaceholderIO::InitializeWithParams(const std::string*, const std::string*,
                                                      const std::string*, std::int16_t) {
  // None of the three names nor the queuing mode is looked at, so the answer is the same for null
  // pointers.
  return kZEPIONotBuiltYet;
}
ZEPIOStatus TZEPIOPlaceholderIO::Terminate() { return kZEPIONotBuiltYet; }
ZEPIOStatus TZEPIOPlaceholderIO::Open() { return kZEPIONotBuiltYet; }
ZEPIOStatus TZEPIOPlaceholderIO::Close(std::uint8_t) { return kZEPIONotBuiltYet; }
ZEPIOStatus TZEPIOPlaceholderIO::Read(char*, std::uint64_t* length, std::uint8_t*) {
  // A count of zero keeps a caller from using bytes that were never read. The buffer and the end
  // flag keep what they held.
  if (length) *length = 0;
  return kZEPIONotBuiltYet;
}
ZEPIOStatus TZEPIOPlaceholderIO::Write(const char*, std::uint64_t* length, std::uint8_t) {
  // Zero says that none of the data was taken: a caller that passed 512 gets 0 back.
  if (length) *length = 0;
  return kZEPIONotBuiltYet;
}
ZEPIOStatus TZEPIOPlaceholderIO::Status(std::optional<std::string>* statusText) {
  // An old text left by an earlier call must not pass for this call's answer.
  if (statusText) statusText->reset();
  return kZEPIONotBuiltYet;
}
ZEPIOStatus TZEPIOPlaceholderIO::GetAttribute(const std::string&, platform::Value* value) {
  if (value) *value = nullptr;
  return kZEPIONotBuiltYet;
}
ZEPIOStatus TZEPIOPlaceholderIO::GetAttribute(const std::string&, const platform::Value&,
                                              platform::Value* value) {
  if (value) *value = nullptr;
  return kZEPIONotBuiltYet;
}
ZEPIOStatus TZEPIOPlaceholderIO::SetAttribute(const std::string&, const platform::Value&) {
  return kZEPIONotBuiltYet;
}
// Both strings stay as they were, so a caller must go by the status or clear them itself.
ZEPIOStatus TZEPIOPlaceholderIO::GetConnInfo(std::string*, std::string*) {
  return kZEPIONotBuiltYet;
}
ZEPIOStatus TZEPIOPlaceholderIO::GetSchemeOfDeviceURI(std::string*) { return kZEPIONotBuiltYet; }
ZEPIOStatus TZEPIOPlaceholderIO::WriteDataFlushed(std::uint8_t* flushed) {
  if (flushed) *flushed = 0;
  return kZEPIONotBuiltYet;
}
// The kind is not written either; a caller needs a preset value, as the session does with
// kZEPIOCommUnknown.
ZEPIOStatus TZEPIOPlaceholderIO::GetCommunicationInfo(std::int16_t*, std::string*) {
  return kZEPIONotBuiltYet;
}

}  // namespace printerio
