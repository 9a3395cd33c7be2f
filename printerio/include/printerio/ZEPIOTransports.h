// The transports the factory makes: the CUPS pipeline and backend
// transports, the I/O-module transport and the hybrids. The management-
// protocol link is not built into this release: it is a placeholder whose
// every operation answers kZEPIONotBuiltYet (preferred sizes and intervals
// answer 0).
#pragma once

#include <printerio/TZEPIOBackend.h>
#include <printerio/TZEPIOBackendUT.h>
#include <printerio/TZEPIOFactory.h>
#include <printerio/TZEPIOGenericIO.h>
#include <printerio/TZEPIOIOHybrid.h>
#include <printerio/TZEPIOIOModuleUT.h>

namespace printerio {

// Shared body of the placeholders; the class name says which link it stands for.
class TZEPIOPlaceholderIO : public TZEPIOGenericIO {
 public:
  ZEPIOStatus Initialize() override;
  ZEPIOStatus InitializeWithParams(const std::string*, const std::string*, const std::string*,
                                   std::int16_t) override;
  ZEPIOStatus Terminate() override;
  ZEPIOStatus Open() override;
  ZEPIOStatus Close(std::uint8_t) override;
  ZEPIOStatus Read(char*, std::uint64_t* length, std::uint8_t*) override;
  ZEPIOStatus Write(const char*, std::uint64_t* length, std::uint8_t) override;
  ZEPIOStatus Status(std::optional<std::string>* statusText) override;
  ZEPIOStatus GetAttribute(const std::string&, platform::Value*) override;
  ZEPIOStatus GetAttribute(const std::string&, const platform::Value&, platform::Value*) override;
  ZEPIOStatus SetAttribute(const std::string&, const platform::Value&) override;
  ZEPIOStatus GetConnInfo(std::string*, std::string*) override;
  ZEPIOStatus GetSchemeOfDeviceURI(std::string*) override;
  std::int64_t GetPreferredWriteInterval() override { return 0; }
  std::int64_t GetPreferredReadInterval() override { return 0; }
  std::int64_t GetPreferredDeviceIDTicks() override { return 0; }
  std::int64_t GetPreferredWriteSize() override { return 0; }
  std::int64_t GetPreferredReadSize() override { return 0; }
  std::int64_t GetPreferredGetDeviceIDSize() override { return 0; }
  ZEPIOStatus WriteDataFlushed(std::uint8_t* flushed) override;
  ZEPIOStatus GetCommunicationInfo(std::int16_t*, std::string*) override;

  // What the factory handed over, kept for the real link.
  const platform::Value& Address() const { return address_; }

 protected:
  explicit TZEPIOPlaceholderIO(platform::Value address) : address_(std::move(address)) {}
  ~TZEPIOPlaceholderIO() override = default;

 private:
  platform::Value address_;
};

// Management-protocol link (inside the hybrid transports for ipp, lpd and socket).
class TZEPIOKLMPU : public TZEPIOPlaceholderIO {
 public:
  explicit TZEPIOKLMPU(platform::Value deviceURI) : TZEPIOPlaceholderIO(std::move(deviceURI)) {}

 protected:
  ~TZEPIOKLMPU() override = default;
};

}  // namespace printerio
