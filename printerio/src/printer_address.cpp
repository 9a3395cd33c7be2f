// The printer address of the "Tessera" transports and the scheme that
// chooses their link.
#include <cups/cups.h>
#include <platform/core/plist.h>
#include <printerio/TZEPIOBackend.h>
#include <printerio/TZEPIOIOModuleUT.h>

#include <algorithm>
#include <cctype>
#include <span>

namespace printerio {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has. The
  // casts matter too: std::tolower is undefined for a negative char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Calls visit for each printer of the local print server until it answers
// true; the print system's status of the list (0 also for an empty list).
template <class Visit>
ZEPIOStatus ForEachLocalPrinter(Visit visit) {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  ZEPIOStatus status = kZEPIONoErr;
  // The last error counts only when no printer came back; a list with entries is reported as
  // kZEPIONoErr.
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
    status = static_cast<ZEPIOStatus>(cupsLastError());
  for (int i = 0; i < count; ++i) {
    const char* uri = cupsGetOption("device-uri", dests[i].num_options, dests[i].options);
    // A printer without a device-uri option is still visited, with an empty view. The views point
    // into the list freed below, so a visitor must copy what it keeps.
    if (visit(std::string_view(dests[i].name), uri ? std::string_view(uri) : std::string_view()))
      break;
  }
  cupsFreeDests(count, dests);
  return status;
}

}  // namespace

ZEPIOStatus TZEPIOIOModuleUT::CopyPrintQueueNameOfDeviceURI(
    const std::string& deviceURI, std::optional<std::string>* queueName) {
  if (!queueName) return kZEPIOParamErr;
  queueName->reset();
  return ForEachLocalPrinter([&](std::string_view name, std::string_view uri) {
    if (uri != deviceURI) return false;
    *queueName = std::string(name);
    return true;
  });
}

// An address is either property list data that carries the URI or the name of a local print queue.
// A success with an empty deviceURI means that no URI was found, so callers must check the string
// as well as the status.
ZEPIOStatus ZEPIOResolvePrinterAddress(const platform::Value& address, std::string* deviceURI) {
  if (!deviceURI) return kZEPIOParamErr;
  deviceURI->clear();
  if (const platform::Data* data = address.asData()) {
    auto list =
        platform::parsePropertyList(std::span(data->data(), data->size()), "printer address");
    const platform::Dictionary* root = list ? list->asDictionary() : nullptr;
    if (const std::string* uri = root ? root->get("Printer URI").asString() : nullptr)
      *deviceURI = *uri;
    return kZEPIONoErr;
  }
  const std::string* printerID = address.asString();
  if (!printerID) return kZEPIONoErr;
  return ForEachLocalPrinter([&](std::string_view name, std::string_view uri) {
    // Queue names match without regard to case, so "Office" finds "office"; the first match ends
    // the search.
    if (!EqualIgnoringCase(name, *printerID)) return false;
    *deviceURI = std::string(uri);
    return true;
  });
}

std::string ZEPIOSchemeForChoice(const std::string& deviceURI) {
  std::string scheme = ZEPIOSchemeOfDeviceURI(deviceURI);
  if (scheme == "mdns" || scheme == "dnssd") scheme = ZEPIOSchemeOfServiceType(deviceURI);
  // This comes after the service type lookup, so that a dnssd address whose service type gives
  // "ipps" also ends as "ipp".
  if (scheme == "ipps") scheme = "ipp";
  return scheme;
}

}  // namespace printerio
