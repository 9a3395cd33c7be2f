// The I/O-module transport: loading the plug-in of a scheme and forwarding
// every operation to its function table.
#include <platform/core/bundle.h>
#include <platform/core/paths.h>
#include <printerio/TZEPIOIOModuleUT.h>

#include <algorithm>
#include <limits>

namespace printerio {
namespace {

constexpr const char* kUSBPlugIn =
    "/Library/Printers/Kelvo/QKPrinter/Plugins/QKUSB/QKUSBIOM.plugin";
constexpr const char* kNetworkPlugIn =
    "/Library/Printers/Kelvo/QKPrinter/Plugins/QKNP/ZEPNetworkIOM.plugin";
constexpr const char* kOldNetworkPlugIn =
    "/Library/Printers/Kelvo/QKPrinter/Plugins/QKNP/QKNetworkIOM.plugin";
constexpr const char* kFireWirePlugIn =
    "/Library/Printers/Kelvo/QKPrinter/Plugins/QKFireWire/QKFireWireIOM.plugin";
constexpr const char* kNewFireWirePlugIn =
    "/Library/Printers/Kelvo/QKPrinter/Plugins/VQFireWire/ZEPFireWireIOM.plugin";
constexpr const char* kBluetoothPlugIn =
    "/Library/Printers/Kelvo/QKPrinter/Plugins/VQBluetooth/VQBluetoothIOM.plugin";

constexpr const char* kUSBType = "B6B15059-B740-4DA8-B0DE-1B275C53B75B";
constexpr const char* kNetworkType = "0A97356F-E73B-4980-B49F-9CBD96F585A6";
// The older network plug-in and the older FireWire plug-in share this type.
constexpr const char* kOldNetworkFireWireType = "2554DD5B-68AC-47F8-8D98-E94602CAA87A";
constexpr const char* kNewFireWireType = "D64DBDA2-29ED-4B4A-A058-DCA2666A54DA";
constexpr const char* kBluetoothType = "FDA0765C-4195-48AF-8616-AB948B8D1A8A";

// Used by GetPreferredWriteSize wherever the plug-in gives no usable figure of its own.
constexpr std::int64_t kDefaultWriteSize = 4096;

// The plug-in statuses travel in 32 bits; a longer request is cut to that.
std::uint32_t ToPlugInLength(std::uint64_t length) {
  // A length of 5,000,000,000 becomes 4,294,967,295; a plain cast would wrap it to 705,032,704.
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(length, std::numeric_limits<std::uint32_t>::max()));
}

// No value means that the attribute was not an integer, which keeps that case apart from a real 0.
std::optional<std::int64_t> NumberOf(const platform::Value& value) {
  if (const platform::Integer* number = value.asInteger()) return number->asSigned();
  return std::nullopt;
}

}  // namespace

// The order is the order of preference, because LoadIOMPlugIn keeps the first candidate that
// loads. For "qknp" the older network plug-in is thus a fallback. An unlisted scheme gives an
// empty list, and the load then fails.
std::vector<ZEPIOIOModuleCandidate> ZEPIOIOModuleCandidates(const std::string& scheme) {
  if (scheme == "usb") return {{kUSBPlugIn, kUSBType}};
  if (scheme == "qknp")
    return {{kNetworkPlugIn, kNetworkType}, {kOldNetworkPlugIn, kOldNetworkFireWireType}};
  if (scheme == "kelvovqnetwork") return {{kNetworkPlugIn, kNetworkType}};
  if (scheme == "ieee1394") return {{kFireWirePlugIn, kOldNetworkFireWireType}};
  if (scheme == "kelvovqfirewire") return {{kNewFireWirePlugIn, kNewFireWireType}};
  if (scheme == "bluetooth") return {{kBluetoothPlugIn, kBluetoothType}};
  return {};
}

// Resolves the address, loads a plug-in for its scheme and takes an interface object from it. The
// outputs are cleared first, so a failure leaves plugIn and interface null. The URI and scheme are
// already filled in when the failure comes after the lookup, which tells the caller what was being
// looked for.
ZEPIOStatus TZEPIOIOModuleUT::LoadIOMPlugIn(const platform::Value& address,
                                            std::shared_ptr<platform::Plugin>* plugIn,
                                            std::shared_ptr<IOMInterface>* interface,
                                            std::string* deviceURI, std::string* scheme) {
  if (plugIn) plugIn->reset();
  if (interface) interface->reset();
  if (deviceURI) deviceURI->clear();
  if (scheme) scheme->clear();
  if (!plugIn || !interface) return kZEPIOParamErr;

  std::string uri;
  // A lookup status other than kZEPIONoErr does not end the load as long as a URI with a scheme
  // was found.
  const ZEPIOStatus lookupStatus = ZEPIOResolvePrinterAddress(address, &uri);
  const std::string uriScheme = uri.empty() ? std::string() : ZEPIOSchemeForChoice(uri);
  if (uri.empty() || uriScheme.empty()) return kZEPIOMemFullErr;
  if (deviceURI) *deviceURI = uri;
  if (scheme) *scheme = uriScheme;

  // The first candidate that loads is kept; the rest are not tried.
  std::shared_ptr<platform::Plugin> loaded;
  const char* typeUUID = nullptr;
  for (const ZEPIOIOModuleCandidate& candidate : ZEPIOIOModuleCandidates(uriScheme)) {
    const auto path = platform::resolvePath(candidate.path);
    if (path.empty()) continue;
    auto bundle = platform::Bundle::open(path);
    if (!bundle) continue;
    auto plugin = platform::Plugin::load(**bundle);
    if (!plugin) continue;
    loaded = *plugin;
    // The type must come from the candidate that loaded, since the paths have different types. The
    // pointer is to a constant string, so it stays valid after the candidate list is gone.
    typeUUID = candidate.typeUUID;
    break;
  }
  if (!loaded) return kZEPIOMemFullErr;

  // Each factory of the type makes the principal class; the first object
  // that offers the interface (at its version) is kept.
  const std::vector<std::string> factories = loaded->factoriesForType(typeUUID);
  // A plug-in with no factory for the type skips the loop, and the load fails although the bundle
  // itself was loaded.
  for (std::size_t i = 0; i < factories.size(); ++i) {
    auto object = loaded->create<IOMInterface>();
    if (object && *object && (*object)->functionTable()) {
      *plugIn = loaded;
      *interface = std::move(*object);
      // The two pointers, not this status, say that the load worked: the lookup status may be an
      // error even here.
      return lookupStatus;
    }
  }
  return kZEPIOMemFullErr;
}

// Given a table, the transport copies it and is ready without a plug-in, and plugIn_ stays null.
// Without one, Initialize loads a plug-in. Terminate uses plugIn_ to tell the two cases apart.
TZEPIOIOModuleUT::TZEPIOIOModuleUT(platform::Value address, const IOMProcs* procs)
    : creatorProcs_(procs), address_(std::move(address)) {
  if (procs) {
    procs_ = *procs;
    tableReady_ = true;
  }
}

// Makes sure that a function table is ready, then has the plug-in set up its reference for this
// address. The load is skipped when a table was supplied or an earlier load is still in place.
ZEPIOStatus TZEPIOIOModuleUT::Initialize() {
  if (!tableReady_) {
    std::string deviceURI, scheme;
    LoadIOMPlugIn(address_, &plugIn_, &interface_, &deviceURI, &scheme);
    // The status of LoadIOMPlugIn is ignored on purpose of its meaning: it can carry a lookup
    // error beside a good plug-in, so the pointers decide.
    if (!plugIn_ || !interface_) {
      plugIn_.reset();
      interface_.reset();
      return kZEPIOMemFullErr;
    }
    // The table is copied, but its functions still live in the plug-in, so plugIn_ and interface_
    // must stay held for as long as the copy is used.
    procs_ = *interface_->functionTable();
    tableReady_ = true;
  }
  // tableReady_ is true on both paths to this line, which is why the table is used without the
  // null check made in the other methods.
  const IOMProcs* table = ReadyTable();
  if (!table->initialize) return kZEPIOMemFullErr;
  // The plug-in stores its handle in reference_, which later calls pass back. If it fails, the
  // plug-in stays loaded and the table ready until Terminate is called.
  return table->initialize(&address_, &reference_);
}

// The names and the mode have no place in the plug-in's initialize call and are ignored.
ZEPIOStatus TZEPIOIOModuleUT::InitializeWithParams(const std::string*, const std::string*,
                                                   const std::string*, std::int16_t) {
  return Initialize();
}

ZEPIOStatus TZEPIOIOModuleUT::ReleaseIOMPlugIn(std::shared_ptr<platform::Plugin>* plugIn,
                                               std::shared_ptr<IOMInterface>* interface) {
  // Dropping the interface object is the plug-in's release; its code lives
  // in the plug-in, which goes after it.
  if (interface) interface->reset();
  if (plugIn) plugIn->reset();
  return kZEPIONoErr;
}

// Ends the plug-in's reference first and unloads afterwards, because the terminate function is
// code inside the plug-in.
ZEPIOStatus TZEPIOIOModuleUT::Terminate() {
  const IOMProcs* table = ReadyTable();
  if (!table || !table->terminate) return kZEPIOMemFullErr;
  const ZEPIOStatus status = table->terminate(&reference_);
  reference_ = nullptr;
  // A plug-in loaded here is released and the table marked not ready, so the next Initialize loads
  // afresh. A table supplied by the caller stays ready and can be initialized again.
  if (plugIn_) {
    tableReady_ = false;
    ReleaseIOMPlugIn(&plugIn_, &interface_);
  }
  return status;
}

ZEPIOStatus TZEPIOIOModuleUT::Open() {
  const IOMProcs* table = ReadyTable();
  if (!table || !table->open) return kZEPIOMemFullErr;
  // The plug-in gets a place to write to, but the value is not passed on.
  std::uint32_t notRead = 0;
  return table->open(reference_, nullptr, &notRead);
}

ZEPIOStatus TZEPIOIOModuleUT::Close(std::uint8_t closeMode) {
  const IOMProcs* table = ReadyTable();
  if (!table || !table->close) return kZEPIOMemFullErr;
  return table->close(reference_, closeMode);
}

// On entry *length is the room in the buffer, on return the number of bytes read. It is updated
// for a failing status as well.
ZEPIOStatus TZEPIOIOModuleUT::Read(char* buffer, std::uint64_t* length, std::uint8_t* endFlag) {
  if (!length) return kZEPIOParamErr;
  const IOMProcs* table = ReadyTable();
  if (!table || !table->read) {
    *length = 0;
    return kZEPIOMemFullErr;
  }
  const std::uint32_t capacity = ToPlugInLength(*length);
  // Starts at the capacity because the plug-in takes the room from this same variable. If it is
  // offered 100 and answers 120, the caller sees 100.
  std::uint32_t got = capacity;
  const ZEPIOStatus status = table->read(reference_, buffer, &got, endFlag);
  // A plug-in never fills more than it was offered; a count beyond that
  // would send the caller past its buffer.
  *length = std::min(got, capacity);
  return status;
}

// On return *length is the number of bytes taken, which may be less than offered, either by the
// plug-in's choice or because a length beyond 32 bits was cut. The caller has to send the rest
// itself.
ZEPIOStatus TZEPIOIOModuleUT::Write(const char* buffer, std::uint64_t* length,
                                    std::uint8_t endFlag) {
  if (!length) return kZEPIOParamErr;
  const IOMProcs* table = ReadyTable();
  if (!table || !table->write) {
    *length = 0;
    return kZEPIOMemFullErr;
  }
  const std::uint32_t offered = ToPlugInLength(*length);
  std::uint32_t taken = offered;
  const ZEPIOStatus status = table->write(reference_, buffer, &taken, endFlag);
  *length = std::min(taken, offered);
  return status;
}

ZEPIOStatus TZEPIOIOModuleUT::Status(std::optional<std::string>* statusText) {
  if (statusText) statusText->reset();
  const IOMProcs* table = ReadyTable();
  if (!table || !table->status) return kZEPIOMemFullErr;
  platform::Value text;
  const ZEPIOStatus status = table->status(reference_, &text);
  // An answer that is not a string leaves statusText without a value, while the plug-in's status
  // is still returned.
  if (statusText && text.asString()) *statusText = *text.asString();
  return status;
}

ZEPIOStatus TZEPIOIOModuleUT::GetAttribute(const std::string& key, platform::Value* value) {
  if (!value) return kZEPIOParamErr;
  *value = nullptr;
  // These two keys have a fixed answer, so they work even before Initialize and without taking the
  // lock.
  if (key == kZEPIOAttrTolmGetStatusCommType || key == kZEPIOAttrTolmGetCapabilityCommType) {
    *value = platform::Value(kZEPIOAttrTolmCommTypeValue_WR_RD);
    return kZEPIONoErr;
  }
  const IOMProcs* table = ReadyTable();
  if (!table || !table->getAttribute) return kZEPIOMemFullErr;
  // Lets one attribute query at a time into the plug-in. It is held for a single query, so
  // GetPreferredWriteSize can make two in a row.
  std::lock_guard lock(attributeMutex_);
  return table->getAttribute(reference_, key.c_str(), value);
}

// The form with an input value is refused for every key; the plug-in is not asked.
ZEPIOStatus TZEPIOIOModuleUT::GetAttribute(const std::string&, const platform::Value&,
                                           platform::Value* value) {
  if (value) *value = nullptr;
  return kZEPIONotSupported;
}

ZEPIOStatus TZEPIOIOModuleUT::SetAttribute(const std::string& key, const platform::Value& value) {
  // These keys are refused here and do not reach the plug-in, so a caller cannot use the quit flag
  // to interrupt this transport.
  if (key == kUSBBackendDrainOutput || key == kZEPIOAttrClosePipe ||
      key == kZEPIOAttrSetQuitFlag || key == kZEPIOAttrClearQuitFlag)
    return kZEPIONotSupported;
  const IOMProcs* table = ReadyTable();
  if (!table || !table->setAttribute) return kZEPIOMemFullErr;
  return table->setAttribute(reference_, key.c_str(), &value);
}

// Needs a ready table but no reference. The plug-in's strings are copied, and a null one becomes
// empty, so the caller holds no pointer into the plug-in.
ZEPIOStatus TZEPIOIOModuleUT::GetConnInfo(std::string* connectionType, std::string* second) {
  const IOMProcs* table = ReadyTable();
  if (!table || !table->getConnInfo) return kZEPIOMemFullErr;
  const char* type = nullptr;
  const char* text = nullptr;
  const ZEPIOStatus status = table->getConnInfo(&type, &text);
  if (connectionType) *connectionType = type ? type : "";
  if (second) *second = text ? text : "";
  return status;
}

// The status is dropped. If no table is ready, the string stays empty.
std::string TZEPIOIOModuleUT::ConnectionType() {
  std::string type;
  GetConnInfo(&type, nullptr);
  return type;
}

ZEPIOStatus TZEPIOIOModuleUT::GetSchemeOfDeviceURI(std::string* scheme) {
  // This is the four-letter word "null", not an empty string or a null pointer;
  // GetCommunicationInfo gives the same word.
  if (scheme) *scheme = "null";
  return kZEPIONoErr;
}

// The connection type is asked for again on each call, so the answer follows the table that is
// ready at that moment.
std::int64_t TZEPIOIOModuleUT::GetPreferredReadInterval() {
  return ConnectionType() == kZEPIOConnNetwork ? 1000000 : 500000;
}

std::int64_t TZEPIOIOModuleUT::GetPreferredDeviceIDTicks() {
  return ConnectionType() == kZEPIOConnNetwork ? 3 : 6;
}

// FireWire has a fixed size, a network plug-in may name its own, and the rest use the default.
// With version 256 and a maximum of 65536 the answer is 65536; with version 255, or a maximum of
// 0, it is 4096.
std::int64_t TZEPIOIOModuleUT::GetPreferredWriteSize() {
  const std::string type = ConnectionType();
  if (type == kZEPIOConnFireWire) return 32768;
  if (type != kZEPIOConnNetwork) return kDefaultWriteSize;
  platform::Value version, maxWrite;
  if (GetAttribute(kQKNPIOMExtGetVersionInfo, &version) != kZEPIONoErr) return kDefaultWriteSize;
  if (GetAttribute(kQKNPIOMExtGetMaxDataWriteSize, &maxWrite) != kZEPIONoErr)
    return kDefaultWriteSize;
  const auto versionNumber = NumberOf(version);
  const auto maxWriteNumber = NumberOf(maxWrite);
  // Both attributes can succeed and still hold something other than an integer, which counts as no
  // answer.
  if (!versionNumber || !maxWriteNumber) return kDefaultWriteSize;
  // A size of zero or less would stall every write.
  return *versionNumber >= 256 && *maxWriteNumber > 0 ? *maxWriteNumber : kDefaultWriteSize;
}

// The transport keeps no data of its own between calls, so it has nothing left to flush.
ZEPIOStatus TZEPIOIOModuleUT::WriteDataFlushed(std::uint8_t* flushed) {
  if (flushed) *flushed = 1;
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOIOModuleUT::GetCommunicationInfo(std::int16_t* kind, std::string* schemeName) {
  if (kind) *kind = kZEPIOCommBidirectional;
  if (schemeName) *schemeName = "null";
  return kZEPIONoErr;
}

}  // namespace printerio
