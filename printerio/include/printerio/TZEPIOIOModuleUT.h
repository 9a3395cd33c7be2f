// TZEPIOIOModuleUT: reaches a printer through an I/O-module plug-in
// ("Tessera" / "Utility"). The plug-in is chosen by the scheme of the
// printer's device URI and loaded through the platform's plug-in loader, or
// its function table comes from the creator; every transport operation goes
// to that table.
//
// Every call through the table first checks that the table is ready: after
// a failed Initialize (no plug-in, a missing factory or interface) and after
// Terminate, operations answer -108 instead of calling an empty table.
#pragma once

#include <platform/core/plugin.h>
#include <printerio/IOMProcs.h>
#include <printerio/TZEPIOGenericIO.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace printerio {

// One plug-in that may serve a scheme: its bundle path (as the suite names
// it; resolved through the path table) and its plug-in type UUID.
struct ZEPIOIOModuleCandidate {
  const char* path;
  const char* typeUUID;
};

// The candidates of a scheme, in the order they are tried (none for a
// scheme without plug-in).
std::vector<ZEPIOIOModuleCandidate> ZEPIOIOModuleCandidates(const std::string& scheme);

// The device URI of a "Tessera" printer address: a Data holding a serialised
// property list whose dictionary has "Printer URI", or a String printer ID
// looked up (ignoring case) in the local print server's printers. deviceURI
// is left empty when none is found; the status is the print system's status
// of the printer-list lookup (0 when no lookup was needed or it worked).
ZEPIOStatus ZEPIOResolvePrinterAddress(const platform::Value& address, std::string* deviceURI);

// The scheme a device URI is handled by: its own, the scheme of a Bonjour
// URI's service type ("mdns", "dnssd"; empty when the type is not known), and
// "ipp" for "ipps".
std::string ZEPIOSchemeForChoice(const std::string& deviceURI);

class TZEPIOIOModuleUT : public TZEPIOGenericIO {
 public:
  // Loads its plug-in itself when procs is null; otherwise uses a copy of
  // the creator's table.
  TZEPIOIOModuleUT(platform::Value address, const IOMProcs* procs);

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
  std::int64_t GetPreferredReadInterval() override;
  std::int64_t GetPreferredDeviceIDTicks() override;
  std::int64_t GetPreferredWriteSize() override;
  std::int64_t GetPreferredReadSize() override { return 4096; }
  std::int64_t GetPreferredGetDeviceIDSize() override { return 1024; }
  ZEPIOStatus WriteDataFlushed(std::uint8_t* flushed) override;
  ZEPIOStatus GetCommunicationInfo(std::int16_t* kind, std::string* schemeName) override;

  // Loads the plug-in of the address's scheme (see the candidates) and asks
  // its factories for the I/O-module interface. -108 when no candidate
  // loads or none of its factories gives the interface; otherwise the status
  // of the address lookup. deviceURI and scheme may be null.
  static ZEPIOStatus LoadIOMPlugIn(const platform::Value& address,
                                   std::shared_ptr<platform::Plugin>* plugIn,
                                   std::shared_ptr<IOMInterface>* interface, std::string* deviceURI,
                                   std::string* scheme);
  // Lets go of a plug-in that LoadIOMPlugIn gave: the interface first, then
  // the plug-in; 0. Terminate does the same for the transport's own.
  static ZEPIOStatus ReleaseIOMPlugIn(std::shared_ptr<platform::Plugin>* plugIn,
                                      std::shared_ptr<IOMInterface>* interface);
  // The printer ID (queue name) of the local print server's first printer
  // whose device URI equals deviceURI, or nothing; the print system's status
  // of the printer list.
  static ZEPIOStatus CopyPrintQueueNameOfDeviceURI(const std::string& deviceURI,
                                                   std::optional<std::string>* queueName);

  // The creator's table, when one was given (tests and the factory's record).
  const IOMProcs* CreatorProcs() const { return creatorProcs_; }
  const platform::Value& Address() const { return address_; }

 protected:
  ~TZEPIOIOModuleUT() override = default;

 private:
  // The table when it is ready, else null (the caller answers -108).
  const IOMProcs* ReadyTable() const { return tableReady_.load() ? &procs_ : nullptr; }
  std::string ConnectionType();

  const IOMProcs* creatorProcs_;
  void* reference_ = nullptr;  // the plug-in's module reference
  IOMProcs procs_{};
  std::atomic<bool> tableReady_{false};
  std::shared_ptr<platform::Plugin> plugIn_;
  std::shared_ptr<IOMInterface> interface_;
  platform::Value address_;
  std::mutex attributeMutex_;  // attribute reads through the plug-in
};

}  // namespace printerio
