// Printers as CUPS destinations.
#include "platform/printing/printers.h"

#include <cups/cups.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace platform {

namespace {

struct DestsDeleter {
  int count = 0;
  void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};

std::string destOption(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value != nullptr ? std::string(value) : std::string();
}

// A state the scheduler does not report, or one out of range, is idle.
PrinterState stateOf(long state) {
  if (state == 4) return PrinterState::Processing;
  if (state == 5) return PrinterState::Stopped;
  return PrinterState::Idle;
}

PrinterDescription describe(const cups_dest_t& dest) {
  PrinterDescription printer;
  printer.id = dest.name != nullptr ? dest.name : "";
  printer.info = destOption(dest, "printer-info");
  printer.location = destOption(dest, "printer-location");
  printer.deviceURI = destOption(dest, "device-uri");
  printer.makeAndModel = destOption(dest, "printer-make-and-model");
  const std::string type = destOption(dest, "printer-type");
  // printer-type is a decimal bit set; a missing or malformed one is local.
  char* end = nullptr;
  const unsigned long bits = type.empty() ? 0 : std::strtoul(type.c_str(), &end, 10);
  printer.remote = (bits & CUPS_PRINTER_REMOTE) != 0;
  printer.state = stateOf(std::strtol(destOption(dest, "printer-state").c_str(), &end, 10));
  printer.acceptingJobs = destOption(dest, "printer-is-accepting-jobs") != "false";
  return printer;
}

// The attributes describe() reads from a Get-Printer-Attributes answer.
constexpr const char* kDescribedAttributes[] = {
    "printer-name",           "printer-info",  "printer-location", "device-uri",
    "printer-make-and-model", "printer-type",  "printer-state",    "printer-is-accepting-jobs"};

struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

std::string textAttribute(ipp_t* ipp, const char* name) {
  const char* value = ippGetString(ippFindAttribute(ipp, name, IPP_TAG_ZERO), 0, nullptr);
  return value != nullptr ? std::string(value) : std::string();
}

// The same description from a Get-Printer-Attributes answer: the values
// cupsGetNamedDest would have turned into the destination's options.
PrinterDescription describe(ipp_t* answer) {
  PrinterDescription printer;
  printer.id = textAttribute(answer, "printer-name");
  printer.info = textAttribute(answer, "printer-info");
  printer.location = textAttribute(answer, "printer-location");
  printer.deviceURI = textAttribute(answer, "device-uri");
  printer.makeAndModel = textAttribute(answer, "printer-make-and-model");
  const int bits = ippGetInteger(ippFindAttribute(answer, "printer-type", IPP_TAG_ENUM), 0);
  printer.remote = (bits & CUPS_PRINTER_REMOTE) != 0;
  printer.state = stateOf(ippGetInteger(ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM), 0));
  if (ipp_attribute_t* accepting =
          ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
    printer.acceptingJobs = ippGetBoolean(accepting, 0) != 0;
  return printer;
}

// The scheduler libcups talks to (CUPS_SERVER, client.conf or the default):
// a local socket's path, or host:port.
std::string schedulerAddress() {
  const std::string server = cupsServer();
  if (server.starts_with("/")) return server;
  return server + ":" + std::to_string(ippPort());
}

}  // namespace

bool isValidPrinterID(std::string_view id) {
  if (id.empty() || id.size() > 127 || id.front() == '.') return false;
  for (const char c : id) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == ' ' || c == '/' || c == '\\' || c == '#' || c == '\'' ||
        c == '"') {
      return false;
    }
  }
  return true;
}

Result<std::vector<PrinterDescription>> copyPrinterList() {
  cups_dest_t* raw = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &raw);
  std::unique_ptr<cups_dest_t, DestsDeleter> dests(raw, DestsDeleter{count});
  if (count == 0 && cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
    // No connection: libcups's text is then the last system error, which
    // may not be the connection's ("Bad file descriptor"); the address is
    // what a person can check.
    return Result<std::vector<PrinterDescription>>::failure(
        "cannot list printers: the print scheduler at " + schedulerAddress() +
        " cannot be reached (libcups: " + cupsLastErrorString() + ")");
  }
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
      cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
    return Result<std::vector<PrinterDescription>>::failure(std::string("cannot list printers: ") +
                                                            cupsLastErrorString());
  }
  std::vector<PrinterDescription> printers;
  for (int i = 0; i < count; ++i) {
    if (raw[i].instance != nullptr) continue;
    printers.push_back(describe(raw[i]));
    printers.back().isDefault = raw[i].is_default != 0;
  }
  return printers;
}

Result<PrinterDescription> lookupPrinter(std::string_view printerID) {
  using R = Result<PrinterDescription>;
  if (!isValidPrinterID(printerID)) return R::failure("not a valid printer ID");
  const std::string name(printerID);
  // One Get-Printer-Attributes for just the attributes a description reads:
  // cupsGetNamedDest would ask for every attribute of a destination and read
  // the lpoptions files, and libcups reads an IPP answer a field at a time,
  // so the smaller answer is the quicker one (a job's intake asks this first).
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", name.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kDescribedAttributes)), nullptr,
                kDescribedAttributes);
  std::unique_ptr<ipp_t, IppDeleter> response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
  if (response == nullptr || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
    return R::failure("no printer \"" + name + "\": " + cupsLastErrorString());
  // The scheduler answers for the queue it was asked about; still make sure.
  if (textAttribute(response.get(), "printer-name") != name)
    return R::failure("no printer \"" + name + "\"");
  return describe(response.get());
}

}  // namespace platform
