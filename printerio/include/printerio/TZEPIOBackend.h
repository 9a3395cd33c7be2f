// TZEPIOBackend: the transport of a filter inside the CUPS pipeline of a
// print job ("CUPS" / "PrinterDriver").
//
// Print data goes to standard output, which CUPS connects to the backend.
// Status comes from the CUPS back channel (descriptor 3), or, for IPP
// printers, from the printer's SNMP tables read through the CUPS side
// channel (descriptor 4); resets, draining, the device ID and the network
// backend's extra data are asked over the side channel with libcups.
//
// A write waits for the pipe with poll() and gives up when the link is
// aborted (Close with a non-zero mode, or Terminate), so a stalled printer
// never holds a cancel. After "ZEPIOAttrClosePipe" standard output is
// /dev/null and every later write fails. A backend that has gone never ends
// the process: SIGPIPE is held off in the writing thread, so a write answers
// EPIPE and a side-channel request counts as timed out.
#pragma once

#include <printerio/TZEPIOGenericIO.h>
#include <printerio/ZEPIOSideChannelAnswers.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace printerio {

// The scheme of a device URI when it has the form [A-Za-z][A-Za-z0-9+.-]*
// followed by ':'; empty otherwise.
std::string ZEPIOSchemeOfDeviceURI(const std::string& deviceURI);
// The scheme that a Bonjour URI's service type stands for ("_ipp._tcp" ->
// "ipp", "_printer._tcp" -> "lpd", ...), or empty.
std::string ZEPIOSchemeOfServiceType(const std::string& uri);

class TZEPIOBackend : public TZEPIOGenericIO {
 public:
  // The three status and capability tables under the vendor's SNMP arc.
  static constexpr const char* kStatusTableA = ".1.5.1.6.2.2.1.2";
  static constexpr const char* kStatusTableB = ".1.5.1.6.2.3.1.2";
  static constexpr const char* kCapabilityTable = ".1.5.1.6.3.2.1.2";
  // The IEEE 1284 device ID of the printer-port-monitor MIB, first instance.
  static constexpr const char* kDeviceIDObject = ".1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1";
  // Bounds on what a printer's SNMP tables may make us hold.
  static constexpr std::size_t kMaxTableRows = 4096;
  static constexpr std::size_t kMaxStatusCache = 65536;
  static constexpr std::size_t kMaxCapabilityText = 65537;
  static constexpr std::size_t kSessionRecordSize = 388;
  static constexpr std::size_t kStatusAnswerSize = 65536;
  // Seconds a drain may take before it is given up.
  static constexpr double kDrainTimeout = 60.0;

  // deviceURI: the device URI as a string value.
  explicit TZEPIOBackend(platform::Value deviceURI);

  ZEPIOStatus Initialize() override;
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
  std::int64_t GetPreferredWriteInterval() override { return 0; }
  std::int64_t GetPreferredReadInterval() override { return 500000; }
  std::int64_t GetPreferredDeviceIDTicks() override { return 6; }
  std::int64_t GetPreferredWriteSize() override;
  std::int64_t GetPreferredReadSize() override { return 65536; }
  std::int64_t GetPreferredGetDeviceIDSize() override { return 1024; }
  ZEPIOStatus WriteDataFlushed(std::uint8_t* flushed) override;
  ZEPIOStatus GetCommunicationInfo(std::int16_t* kind, std::string* schemeName) override;

  // Side-channel operations.
  ZEPIOStatus SoftReset();
  ZEPIOStatus DrainOutput();
  // One SNMP value: kSNMPGotValue with the value (zero-terminated) and
  // *length its size; otherwise kSNMPCancelled, kSNMPNoExchange,
  // kSNMPBadMessage (a bad request or answer), kSNMPValueTooLong,
  // kSNMPStaleAnswer (an answer to another object), or another side-channel
  // status as it comes (ZEPIOSideChannelAnswers.h).
  ZEPIOStatus IOBackendSNMPGet(const char* identifier, char* buffer, std::uint64_t* length,
                               double timeout);
  // Reads a table row by row: kSNMPTableEnd at its end (an empty row),
  // kSNMPTableCancelled, kSNMPNoExchange after four failed retries, or the
  // failure of a row.
  ZEPIOStatus GetSNMPData(const std::string& identifier, std::vector<platform::Data>* rows);
  ZEPIOStatus GetCapability(const platform::Value& input, platform::Value* value);
  ZEPIOStatus CreateDeviceIDCFString(platform::Value* value);
  ZEPIOStatus CreateVSTCCFStringWhenUsedByAnotherHost(platform::Value* value);
  ZEPIOStatus CreateVSTCCFDataWhenUsedByAnotherHost(platform::Value* value);
  ZEPIOStatus CreateSessionInfoDictionary(platform::Value* value);
  void SetSessionInfo(const platform::Value& dictionary);

  ZEPIOStatus WriteError();
  void SetWriteError(ZEPIOStatus error);
  bool CheckCancelFlag() const { return cancelFlag_.load(); }
  std::int16_t QueuingMode() const { return queuingMode_; }
  const std::optional<std::string>& UserName() const { return userName_; }
  const std::optional<std::string>& DocumentName() const { return documentName_; }
  const std::string& DeviceURI() const { return deviceURI_; }

  // Counts bytes two at a time until a pair of zero bytes or maximum.
  static std::uint64_t GetLengthOfUTF16Bytes(const std::uint8_t* bytes, std::uint64_t maximum);
  // The full identifier of an object under the vendor's arc.
  static std::string VendorObject(const char* tail);

 protected:
  ~TZEPIOBackend() override;
  // Lets a blocked write go and makes later writes give up until Open.
  void AbortWrites();

 private:
  ZEPIOStatus WaitWritable();
  // A side-channel request for a value (command: a cups_sc_command_t) with
  // an answer area of capacity bytes: 0 with *answered and the answer, or
  // the failure; *answered false when there is no value.
  ZEPIOStatus RequestValue(int command, std::size_t capacity, platform::Data* answer,
                           bool* answered);
  // Repeats an SNMP request as GetSNMPData does; kSNMPGotValue with the value.
  ZEPIOStatus SNMPGetWithRetries(const std::string& identifier, std::vector<char>& buffer,
                                 std::uint64_t* length);
  std::int16_t CommunicationKind();

  std::mutex sideChannelMutex_;
  std::mutex writeErrorMutex_;
  ZEPIOStatus writeError_ = 0;
  std::string deviceURI_;
  std::string scheme_;  // empty: the URI has none
  std::int16_t queuingMode_ = 0;
  std::optional<std::string> computerName_, userName_, documentName_;
  std::atomic<bool> cancelFlag_{false};
  std::mutex cacheMutex_;
  bool hasStatusCache_ = false;
  std::vector<std::uint8_t> statusCache_;
  // Wakes a write that waits for the pipe (an eventfd).
  int abortEvent_ = -1;
  std::atomic<bool> writesAborted_{false};
  std::atomic<bool> pipeClosed_{false};
};

}  // namespace printerio
