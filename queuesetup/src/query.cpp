// The printer query: one open of the printer, a status handler over it, and
// a bounded number of rounds that collect what the PPD takes from the printer
// itself. Everything collected is optional; the writers fall back to the
// installed data for what is missing.
#include "queuesetup/query.h"

#include <thread>

#include "printercore/model.h"
#include "printercore/utils.h"
#include "printerio/TQKPrinterIO.h"
#include "printerio/TQKStatusHandler.h"
#include "printerio/TZEPIOFactory.h"
#include "statuskit/Statuskit.h"
#include "statuskit/StatuskitKeys.h"

namespace queuesetup {

namespace {

using namespace std::chrono_literals;
using printerio::TQKPrinterIO;
using printerio::TQKStatusHandler;

// Opens a session to the printer at a URI, reads its state through a status handler, and fills the
// caller's result and device information. AutoSetupQueryDevice supplies the real seams, and
// AutoSetupQueryDeviceWith runs the steps: address, transport, session open, handler, media
// capability, collection rounds, device capability, hard disk. The seams carry transport creation,
// waiting and URI resolving, so those can be replaced without touching the sequence. The handler
// borrows the session and the interpreter, which must outlive it, and reads happen between
// StartUpdate and EndUpdate. A return of 0 does not mean that anything was collected.
constexpr int kOpenPolls = 50;
// The counted loops pause before every try except the first, so the pauses add up to one interval
// less than the count suggests: 50 open polls wait 49 x 100 ms = 4.9 s, and 10 tries at 500 ms
// wait 4.5 s, plus the time of the calls themselves.
constexpr auto kOpenPollInterval = 100ms;
constexpr int kCollectionRounds = 10;
constexpr auto kRoundInterval = 500ms;
constexpr int kResponsePolls = 10;
constexpr auto kResponsePollInterval = 500ms;
constexpr auto kWriteInterval = 10ms;
constexpr int kHDDTries = 10;
constexpr auto kHDDInterval = 500ms;
constexpr std::size_t kResolvedURIBytes = 1024;
constexpr const char* kCapabilityCommand = "GetCapability";

bool isSystemAtLeast107() {
  // Results other than 0 and 1 count as an older system, for which printerAddressFor uses the URI
  // without looking at its service scheme.
  const int compared = ZEPUtilsCompareVersionWithGestaltVersion(10, 7, 0);
  return compared == 0 || compared == 1;
}

// Accepts a response held as data or as a string, whose bytes are copied without a terminator. Any
// other value gives none, which getCapability takes as "not there yet".
std::optional<platform::Data> dataOf(const platform::Value& value) {
  if (const platform::Data* data = value.asData()) return *data;
  if (const std::string* text = value.asString()) return platform::Data(text->begin(), text->end());
  return std::nullopt;
}

// The printer address the transport is made for, or none when the URI does
// not call for a transport.
std::optional<platform::Data> printerAddressFor(const AutoSetupQuerySeams& seams,
                                                const char* deviceURI,
                                                const AutoSetupDeviceInfo& deviceInfo) {
  const std::string_view uri(deviceURI);
  // Only Bonjour URIs on 10.7 or later need the service scheme examined; the rest are turned into
  // an address as they stand.
  if (!isSystemAtLeast107() || (!uri.starts_with("mdns://") && !uri.starts_with("dnssd://")))
    return VQUtilsCreatePrinterAddressWithURI(deviceURI);
  const std::string scheme = AutoSetupServiceScheme(uri);
  if (scheme == "riousbprint") {
    char resolved[kResolvedURIBytes];
    // The buffer is not initialised, so it may be read only after the resolver has returned 0; the
    // order of the two conditions matters. A URI that resolves to another scheme gives no address.
    if (seams.resolveDeviceURI(deviceURI, resolved, sizeof resolved) == 0 &&
        std::string_view(resolved).starts_with("riousbprint://"))
      return VQUtilsCreatePrinterAddressWithURI(resolved);
    return std::nullopt;
  }
  // An ipp service gets a transport only if the device information names an SNMP type or has
  // status type 2. Otherwise the query ends with 0 and the result untouched.
  if (scheme == "ipp" && (deviceInfo.snmpType != 0 || deviceInfo.statusType == 2))
    return VQUtilsCreatePrinterAddressWithURI(deviceURI);
  return std::nullopt;
}

// Writes the whole request to the printer and waits until it is flushed.
int writeRequest(const AutoSetupQuerySeams& seams, TQKPrinterIO* session,
                 const std::string& request) {
  // Write may take only part of the data and reports the amount in length. With 300 bytes and 200
  // taken, sent becomes 200 and the next pass offers the last 100. An empty request goes straight
  // to the flush.
  for (std::size_t sent = 0, attempt = 0; sent < request.size(); ++attempt) {
    if (attempt > 0) seams.pause(kWriteInterval);
    std::uint64_t length = request.size() - sent;
    if (const int status = session->Write(request.data() + sent, &length, 0); status != 0)
      return status;
    sent += static_cast<std::size_t>(length);
  }
  if (const int status = session->WRFlushBufferAsync(); status != 0) return status;
  std::uint8_t done = 0;
  // The flush only starts above; it is complete when done becomes nonzero, so the request must not
  // be treated as sent before then.
  for (int poll = 0; done == 0; ++poll) {
    if (poll > 0) seams.pause(kWriteInterval);
    if (const int status = session->WRFlushBufferDone(&done); status != 0) return status;
  }
  return 0;
}

int getCapability(const AutoSetupQuerySeams& seams, TQKPrinterIO* session,
                  TQKStatusHandler* handler, const char* serviceType,
                  std::optional<platform::Data>* response) {
  platform::Value commType;
  // A session without this attribute has no way to ask for capabilities. That counts as success,
  // and response stays as the caller set it.
  if (session->GetAttribute(printerio::kZEPIOAttrTolmGetCapabilityCommType, &commType) != 0 ||
      commType.isNull())
    return 0;
  // The attribute picks who asks: the handler itself, or a request written to the session here.
  // Either way the answer is picked up from the handler below.
  if (commType.stringValue() == printerio::kZEPIOAttrTolmCommTypeValue_GetAttr) {
    handler->SetUpdateCapability(serviceType);
  } else if (const int status =
                 writeRequest(seams, session, printerio::QKStatusGetCapabilityRequest(serviceType));
             status != 0) {
    return status;
  }
  // Running out of polls is not an error: the function still returns 0 and leaves response
  // unchanged, so callers must check whether it holds data.
  for (int poll = 0; poll < kResponsePolls; ++poll) {
    if (poll > 0) seams.pause(kResponsePollInterval);
    if (auto raw = dataOf(handler->CopyResponseRawData(kCapabilityCommand))) {
      if (response != nullptr) *response = std::move(raw);
      break;
    }
  }
  // Media and device answers are fetched under the same command name, so a packet left behind
  // could be taken for the answer to the next request.
  handler->RemovePacket(kCapabilityCommand);
  return 0;
}

// The value must be an array, as it is dereferenced unchecked; collect tests this first. Entries
// that are not dictionaries, or whose flag is not the integer 1, are passed over.
bool anyOptionBin(const platform::Value& mediaInfo) {
  for (const platform::Value& entry : *mediaInfo.asArray()) {
    const platform::Dictionary* feeder = entry.asDictionary();
    const platform::Value* flag =
        feeder != nullptr ? feeder->find(statuskit::kZEPStatusMediaInfoIsOptionBin) : nullptr;
    if (flag != nullptr && flag->asInteger() != nullptr && flag->intValue() == 1) return true;
  }
  return false;
}

// The collection rounds of step 6 and 7.
void collect(const AutoSetupQuerySeams& seams, TQKStatusHandler& handler,
             AutoSetupDeviceQueryResult* result, bool checkOptionBin, bool identityOnly) {
  bool mediaInfoHeld = false;
  for (int round = 0; round < kCollectionRounds; ++round) {
    if (round > 0) seams.pause(kRoundInterval);
    // A serial number already in the result, from an earlier round or from the caller, is kept and
    // not asked for again.
    if (!result->serialNumber) {
      const platform::Value serial = handler.CreateSerialNumber();
      if (const std::string* text = serial.asString()) result->serialNumber = *text;
    }
    // With identityOnly the rounds serve the serial number alone: they stop once it is there, and
    // the other fields and the protocol flag are left alone.
    if (identityOnly) {
      if (result->serialNumber) break;
      continue;
    }
    std::int32_t destination = 0;
    // Destination and head region are read again in each round, so the last successful read wins;
    // a failed read keeps the earlier value and its known flag.
    if (handler.GetPrinterDestination(&destination) == 0) {
      result->destination = destination;
      result->destinationKnown = true;
    }
    std::uint32_t headRegion = 0;
    if (handler.GetPrintHeadRegionInfomation(&headRegion) == 0) {
      result->headRegion = static_cast<std::int32_t>(headRegion);
      result->headRegionKnown = true;
    }
    if (checkOptionBin && !mediaInfoHeld) {
      const platform::Value mediaInfo = handler.CreateMediaInfo();
      if (mediaInfo.isArray()) {
        // Any array settles the question, even an empty one, which gives hasOptionBin false. Until
        // one arrives, hasOptionBin is not written.
        mediaInfoHeld = true;
        result->hasOptionBin = anyOptionBin(mediaInfo);
      }
    }
    // mediaInfoHeld can become true only with checkOptionBin, so without that flag the loop runs
    // through all its rounds.
    if (result->serialNumber && result->destinationKnown && checkOptionBin &&
        result->headRegionKnown && mediaInfoHeld)
      break;
  }
  if (!identityOnly) result->managementProtocolSupported = handler.NMMPIsSupported();
}

// Asks for the hard-disk information until the interpreter has it; the
// device information keeps its table value when it never comes.
int readHardDisk(const AutoSetupQuerySeams& seams, TQKStatusHandler& handler,
                 AutoSetupDeviceInfo* deviceInfo) {
  int status = 0;
  for (int attempt = 0; attempt < kHDDTries; ++attempt) {
    if (attempt > 0) seams.pause(kHDDInterval);
    bool hasDisk = false;
    // The first success ends the loop. If all tries fail, the last status is returned and becomes
    // the status of the whole query.
    status = handler.GetHDDInfo(&hasDisk);
    if (status == 0) {
      if (deviceInfo != nullptr) deviceInfo->hddSupported = hasDisk ? 1 : 0;
      return 0;
    }
  }
  return status;
}

// The session's open: 0 to go on (also when it never finished), else the
// query ends with status 0 and the session is given up.
bool openSession(const AutoSetupQuerySeams& seams, TQKPrinterIO* session) {
  std::uint8_t done = 0;
  int status = 0;
  for (int poll = 0; poll < kOpenPolls; ++poll) {
    // The session is handed to the wait so that a replacement seam can act on it between polls;
    // the real one just sleeps.
    if (poll > 0) seams.pauseForOpen(*session, kOpenPollInterval);
    status = session->OpenEnd(&done);
    if (done != 0 || status != 0) break;
  }
  if (done != 0 && status == 0) return true;
  // Reached on an error or when the polls run out, and the open is cancelled in both cases. An
  // error, such as status -1, returns false; an open still pending with status 0 returns true, and
  // the query goes on.
  session->OpenCancel();
  return status == 0;
}

}  // namespace

AutoSetupQuerySeams AutoSetupQuerySeams::real() {
  AutoSetupQuerySeams seams;
  seams.makeTransport = [](const platform::Data& address) {
    printerio::ZEPIOFactoryParams params{platform::Value(address), nullptr};
    const std::string system = "Tessera", client = "AutoSetup";
    return printerio::TZEPIOFactory().Create(&system, &client, &params);
  };
  seams.pause = [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); };
  // Captures its own copy of pause, so replacing seams.pause later does not change the wait used
  // during the open.
  seams.pauseForOpen = [pause = seams.pause](printerio::TQKPrinterIO&,
                                             std::chrono::milliseconds duration) {
    pause(duration);
  };
  seams.resolveDeviceURI = AutoSetupResolveDeviceURI;
  return seams;
}

int AutoSetupGetMediaCapability(const AutoSetupQuerySeams& seams, TQKPrinterIO* session,
                                TQKStatusHandler* handler,
                                std::optional<platform::Data>* response) {
  return getCapability(seams, session, handler, printerio::kQKCapabilityServiceMedia, response);
}

int AutoSetupGetDeviceCapability(const AutoSetupQuerySeams& seams, TQKPrinterIO* session,
                                 TQKStatusHandler* handler,
                                 std::optional<platform::Data>* response) {
  return getCapability(seams, session, handler, printerio::kQKCapabilityServiceDevice, response);
}

int AutoSetupQueryDeviceWith(const AutoSetupQuerySeams& seams, const char* deviceURI,
                             AutoSetupDeviceQueryResult* result, std::int16_t modelID,
                             AutoSetupDeviceInfo* deviceInfo,
                             std::optional<platform::Data>* mediaCapability, bool requestMedia,
                             bool checkOptionBin, bool identityOnly) {
  // mediaCapability is not checked here because it may be null; the media answer is then received
  // and dropped.
  if (deviceURI == nullptr || result == nullptr || deviceInfo == nullptr) return 0;

  // 1-2. The transport for the printer's address.
  const std::optional<platform::Data> address = printerAddressFor(seams, deviceURI, *deviceInfo);
  if (!address) return 0;
  printerio::ZEPIORef<printerio::TZEPIOGenericIO> transport = seams.makeTransport(*address);
  if (!transport) return 0;

  // 3. The open. Closing also ends the transport, whatever state the open
  // left the session in.
  auto session = printerio::ZEPIOMake<TQKPrinterIO>();
  // Covers every return below. Locals are destroyed in reverse order, so the handler goes first,
  // then the interpreter, then Close runs while the session and the transport still exist.
  struct SessionCloser {
    TQKPrinterIO* session;
    ~SessionCloser() { session->Close(0); }
  } closer{session.get()};
  if (const int status =
          session->SetOpenParams(modelID, transport.get(), nullptr, nullptr, nullptr, 0);
      status != 0)
    return status;
  if (const int status = session->OpenBegin(); status != 0) return status;
  // A failed open is reported as 0, unlike errors from SetOpenParams and OpenBegin, which are
  // passed on.
  if (!openSession(seams, session.get())) return 0;

  // 4. The status handler with its interpreter. Declared after the session,
  // so its update thread ends before the session closes.
  const std::shared_ptr<statuskit::Statuskit> interpreter =
      statuskit::Statuskit::initWithModelID(static_cast<std::uint16_t>(modelID));
  if (!interpreter) return 0;
  TQKStatusHandler handler;
  if (const int status = handler.Initialize(deviceURI, modelID, session.get(), interpreter.get(),
                                            nullptr, nullptr);
      status != 0)
    return status;
  if (const int status = handler.StartUpdate(); status != 0) return status;

  // 5. The printer's media data.
  if (requestMedia) {
    if (const int status =
            AutoSetupGetMediaCapability(seams, session.get(), &handler, mediaCapability);
        status != 0) {
      // A failure here ends the query before the collection rounds, so the result gets nothing
      // from them.
      handler.EndUpdate();
      return status;
    }
  }

  // 6-7. Identity, destination, head region, option bin, protocol.
  collect(seams, handler, result, checkOptionBin, identityOnly);

  // 8. A fresh update for the device capabilities.
  handler.EndUpdate();
  // If the restart fails, its status is returned although the result already holds what the rounds
  // collected.
  if (const int status = handler.StartUpdate(); status != 0) return status;

  // 9. The device capabilities are for the interpreter alone.
  if (requestMedia) {
    std::optional<platform::Data> deviceCapability;
    if (const int status =
            AutoSetupGetDeviceCapability(seams, session.get(), &handler, &deviceCapability);
        status != 0) {
      handler.EndUpdate();
      return status;
    }
  }

  // 10-11. The hard disk, then everything goes.
  const int status = readHardDisk(seams, handler, deviceInfo);
  // The returned status is that of the hard-disk read alone, so a nonzero value can come with a
  // filled result.
  handler.EndUpdate();
  return status;
}

int AutoSetupQueryDevice(const char* deviceURI, AutoSetupDeviceQueryResult* result,
                         std::int16_t modelID, AutoSetupDeviceInfo* deviceInfo,
                         std::optional<platform::Data>* mediaCapability, bool requestMedia,
                         bool checkOptionBin, bool identityOnly) {
  return AutoSetupQueryDeviceWith(AutoSetupQuerySeams::real(), deviceURI, result, modelID,
                                  deviceInfo, mediaCapability, requestMedia, checkOptionBin,
                                  identityOnly);
}

}  // namespace queuesetup
