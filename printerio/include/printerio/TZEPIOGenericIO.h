// TZEPIOGenericIO: the one interface every transport to a printer implements
// (CUPS pipeline, CUPS backend child process, I/O-module plug-ins, hybrid and
// management-protocol links), so that the session and its buffers never know
// which one they drive.
//
// Texts that the original interface passed as string objects are std::string
// here; attribute values are platform::Value (null where no value is given).
#pragma once

#include <platform/core/value.h>
#include <printerio/TZEPIOBase.h>
#include <printerio/ZEPIOStatus.h>

#include <cstdint>
#include <optional>
#include <string>

namespace printerio {

class TZEPIOGenericIO : public TZEPIOBase {
 public:
  virtual ZEPIOStatus Initialize() = 0;
  // Each name may be absent (null pointer).
  virtual ZEPIOStatus InitializeWithParams(const std::string* computerName,
                                           const std::string* userName,
                                           const std::string* documentName, std::int16_t mode) = 0;
  virtual ZEPIOStatus Terminate() = 0;
  virtual ZEPIOStatus Open() = 0;
  // closeMode: 0 normal; non-zero abort (2: an abort preceded by soft resets).
  virtual ZEPIOStatus Close(std::uint8_t closeMode) = 0;
  // length: capacity in, bytes delivered out; endFlag: out.
  virtual ZEPIOStatus Read(char* buffer, std::uint64_t* length, std::uint8_t* endFlag) = 0;
  // length: bytes offered in, bytes taken out.
  virtual ZEPIOStatus Write(const char* buffer, std::uint64_t* length, std::uint8_t endFlag) = 0;
  // statusText receives a text, or is reset when the transport has none.
  virtual ZEPIOStatus Status(std::optional<std::string>* statusText) = 0;
  virtual ZEPIOStatus GetAttribute(const std::string& key, platform::Value* value) = 0;
  virtual ZEPIOStatus GetAttribute(const std::string& key, const platform::Value& input,
                                   platform::Value* value) = 0;
  virtual ZEPIOStatus SetAttribute(const std::string& key, const platform::Value& value) = 0;
  // connectionType receives one of the kZEPIOConn... names; second receives a
  // transport-specific text. Either pointer may be null.
  virtual ZEPIOStatus GetConnInfo(std::string* connectionType, std::string* second) = 0;
  virtual ZEPIOStatus GetSchemeOfDeviceURI(std::string* scheme) = 0;
  virtual std::int64_t GetPreferredWriteInterval() = 0;    // microseconds
  virtual std::int64_t GetPreferredReadInterval() = 0;     // microseconds between status reads
  virtual std::int64_t GetPreferredDeviceIDTicks() = 0;    // status reads per device-ID refresh
  virtual std::int64_t GetPreferredWriteSize() = 0;        // bytes per write
  virtual std::int64_t GetPreferredReadSize() = 0;         // bytes per status read
  virtual std::int64_t GetPreferredGetDeviceIDSize() = 0;  // bytes of the device-ID buffer
  // flushed receives 1 when everything written has left the host.
  virtual ZEPIOStatus WriteDataFlushed(std::uint8_t* flushed) = 0;
  // Either pointer may be null.
  virtual ZEPIOStatus GetCommunicationInfo(std::int16_t* kind, std::string* schemeName) = 0;

 protected:
  TZEPIOGenericIO() = default;
  ~TZEPIOGenericIO() override = default;
};

}  // namespace printerio
