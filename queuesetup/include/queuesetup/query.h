// The printer query of queue mode.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/value.h"
#include "printerio/TZEPIOGenericIO.h"
#include "queuesetup/context.h"

namespace printerio {
class TQKPrinterIO;
class TQKStatusHandler;
}  // namespace printerio

namespace queuesetup {

// What the query does that a test replaces: making the transport for a
// printer address, waiting between polls (the polls of the session's open
// apart, so a test can wait for that open itself), and resolving an mdns or
// dnssd URI.
struct AutoSetupQuerySeams {
  std::function<printerio::ZEPIORef<printerio::TZEPIOGenericIO>(const platform::Data& address)>
      makeTransport;
  std::function<void(std::chrono::milliseconds)> pause;
  std::function<void(printerio::TQKPrinterIO& session, std::chrono::milliseconds)> pauseForOpen;
  std::function<int(const char* uri, char* buffer, std::size_t size)> resolveDeviceURI;

  // The real ones: the "Tessera"/"AutoSetup" transport, real time, libcups.
  static AutoSetupQuerySeams real();
};

// Asks the printer at the device URI for its identity and capabilities and
// fills what it can; the caller ignores the status.
int AutoSetupQueryDevice(const char* deviceURI, AutoSetupDeviceQueryResult* result,
                         std::int16_t modelID, AutoSetupDeviceInfo* deviceInfo,
                         std::optional<platform::Data>* mediaCapability, bool requestMedia,
                         bool checkOptionBin, bool identityOnly);
int AutoSetupQueryDeviceWith(const AutoSetupQuerySeams& seams, const char* deviceURI,
                             AutoSetupDeviceQueryResult* result, std::int16_t modelID,
                             AutoSetupDeviceInfo* deviceInfo,
                             std::optional<platform::Data>* mediaCapability, bool requestMedia,
                             bool checkOptionBin, bool identityOnly);

// The capability requests: "media" in the pop-header format and "device".
// The media response (when one came) goes to *response; 0 or a write status.
int AutoSetupGetMediaCapability(const AutoSetupQuerySeams& seams, printerio::TQKPrinterIO* session,
                                printerio::TQKStatusHandler* handler,
                                std::optional<platform::Data>* response);
int AutoSetupGetDeviceCapability(const AutoSetupQuerySeams& seams, printerio::TQKPrinterIO* session,
                                 printerio::TQKStatusHandler* handler,
                                 std::optional<platform::Data>* response);

// Resolves an mdns or dnssd device URI through libcups: 0 with the resolved
// URI in buffer (cut to its size), or -1. The resolution runs in a child
// process that has no DEVICE_URI and no standard error, so nothing it prints
// reaches the tool's standard error; a child still busy after the limit is
// killed and reaped, so a time-out neither blocks the tool nor leaves
// anything behind.
int AutoSetupResolveDeviceURI(const char* uri, char* buffer, std::size_t size);
// The same with the resolution itself and the limit given (for tests): the
// resolver runs in the child and returns the URI, or nothing.
using AutoSetupURIResolver = std::function<std::optional<std::string>(const char* uri)>;
int AutoSetupResolveDeviceURIWith(const char* uri, char* buffer, std::size_t size,
                                  const AutoSetupURIResolver& resolver,
                                  std::chrono::milliseconds limit);

// The service scheme an mdns or dnssd URI stands for ("ipp", "lpd",
// "riousbprint", "socket"), or empty.
std::string AutoSetupServiceScheme(std::string_view uri);

}  // namespace queuesetup
