// The hybrid transports: they pick the transport for a printer by the scheme
// of its device URI and forward every operation to it.
//
//   scheme                    TZEPIOIOHybrid (queue setup)   TZEPIOIOHybridUT (utility)
//   usb                       I/O-module transport           I/O-module transport
//   ipp, lpd, socket          management protocol            management protocol
//   riousbprint, any other    CUPS backend child process     none (-9000)
//
// When the inner transport cannot be initialised, InitializeWithParams
// answers its status and lets it go: a half-made inner transport never
// receives writes.
#pragma once

#include <printerio/TZEPIOGenericIO.h>

#include <optional>
#include <string>

namespace printerio {

class TZEPIOIOHybrid : public TZEPIOGenericIO {
 public:
  explicit TZEPIOIOHybrid(platform::Value address);

  ZEPIOStatus Initialize() override { return kZEPIONoErr; }
  ZEPIOStatus InitializeWithParams(const std::string* computerName, const std::string* userName,
                                   const std::string* documentName, std::int16_t mode) override;
  ZEPIOStatus Terminate() override;
  ZEPIOStatus Open() override;
  ZEPIOStatus Close(std::uint8_t closeMode) override;
  ZEPIOStatus Read(char* buffer, std::uint64_t* length, std::uint8_t* endFlag) override;
  ZEPIOStatus Write(const char* buffer, std::uint64_t* length, std::uint8_t endFlag) override;
  ZEPIOStatus Status(std::optional<std::string>* statusText) override;
  ZEPIOStatus GetAttribute(const std::string& key, platform::Value* value) override;
  ZEPIOStatus GetAttribute(const std::string& key, const platform::Value& input,
                           platform::Value* value) override;
  ZEPIOStatus SetAttribute(const std::string& key, const platform::Value& value) override;
  ZEPIOStatus GetConnInfo(std::string* connectionType, std::string* second) override;
  ZEPIOStatus GetSchemeOfDeviceURI(std::string* scheme) override;
  std::int64_t GetPreferredWriteInterval() override;
  std::int64_t GetPreferredReadInterval() override;
  std::int64_t GetPreferredDeviceIDTicks() override;
  std::int64_t GetPreferredWriteSize() override;
  std::int64_t GetPreferredReadSize() override;
  std::int64_t GetPreferredGetDeviceIDSize() override;
  ZEPIOStatus WriteDataFlushed(std::uint8_t* flushed) override;
  ZEPIOStatus GetCommunicationInfo(std::int16_t* kind, std::string* schemeName) override;

  // The inner transport (null until chosen, or when none serves the scheme).
  TZEPIOGenericIO* Inner() const { return inner_.get(); }
  const platform::Value& Address() const { return address_; }

 protected:
  ~TZEPIOIOHybrid() override = default;
  // The inner transport for a scheme (as ZEPIOSchemeForChoice gives it), or null.
  virtual ZEPIORef<TZEPIOGenericIO> CreateInner(const std::string& scheme,
                                                const std::string& deviceURI);

 private:
  ZEPIORef<TZEPIOGenericIO> inner_;
  platform::Value address_;
  std::optional<std::string> deviceURI_;
};

class TZEPIOIOHybridUT : public TZEPIOIOHybrid {
 public:
  explicit TZEPIOIOHybridUT(platform::Value address) : TZEPIOIOHybrid(std::move(address)) {}

 protected:
  ~TZEPIOIOHybridUT() override = default;
  ZEPIORef<TZEPIOGenericIO> CreateInner(const std::string& scheme,
                                        const std::string& deviceURI) override;
};

}  // namespace printerio
