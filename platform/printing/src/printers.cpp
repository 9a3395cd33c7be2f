// Printers as CUPS destinations.
#include "platform/printing/printers.h"

#include <cups/cups.h>

#include <cstring>
#include <memory>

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
  // A state the scheduler does not report, or one out of range, is idle.
  const std::string state = destOption(dest, "printer-state");
  if (state == "4") printer.state = PrinterState::Processing;
  if (state == "5") printer.state = PrinterState::Stopped;
  printer.acceptingJobs = destOption(dest, "printer-is-accepting-jobs") != "false";
  return printer;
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
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
      cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
    return Result<std::vector<PrinterDescription>>::failure(std::string("cannot list printers: ") +
                                                            cupsLastErrorString());
  }
  std::vector<PrinterDescription> printers;
  for (int i = 0; i < count; ++i) {
    if (raw[i].instance != nullptr) continue;
    printers.push_back(describe(raw[i]));
  }
  return printers;
}

Result<PrinterDescription> lookupPrinter(std::string_view printerID) {
  if (!isValidPrinterID(printerID)) {
    return Result<PrinterDescription>::failure("not a valid printer ID");
  }
  const std::string name(printerID);
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
  if (dest == nullptr) {
    return Result<PrinterDescription>::failure("no printer \"" + name +
                                               "\": " + cupsLastErrorString());
  }
  std::unique_ptr<cups_dest_t, DestsDeleter> owned(dest, DestsDeleter{1});
  // cupsGetNamedDest falls back to the default destination for a null name
  // only; still make sure the answer is the queue that was asked for.
  if (dest->name == nullptr || name != dest->name) {
    return Result<PrinterDescription>::failure("no printer \"" + name + "\"");
  }
  return describe(*dest);
}

}  // namespace platform
