// The printing manager's printers, over libcups.
//
// A printer is a CUPS destination of the scheduler that libcups talks to
// (CUPS_SERVER, cupsSetServer or the default socket); its ID is the queue
// name. What the suite asks of a printer (device URI, make and model, remote
// flag, PPD) comes from the scheduler on every call: nothing is cached, so a
// queue changed by lpadmin is seen at once.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace platform {

// printer-state: what the printer is doing.
enum class PrinterState { Idle = 3, Processing = 4, Stopped = 5 };

struct PrinterDescription {
  std::string id;            // the queue name
  std::string info;          // printer-info, the name shown to users
  std::string location;      // printer-location
  std::string deviceURI;     // device-uri; empty when the scheduler withholds it
  std::string makeAndModel;  // printer-make-and-model
  bool remote = false;       // a queue of another scheduler (printer-type remote bit)
  PrinterState state = PrinterState::Idle;  // printer-state
  bool acceptingJobs = true;                 // printer-is-accepting-jobs
  bool isDefault = false;  // the scheduler's (or the user's lpoptions) default printer; copyPrinterList only
};

// True when id can name a CUPS queue: 1 to 127 bytes, none of them a control
// character, a space, "/", "\\", "#", "'" or "\"", and not starting with ".".
// IDs that fail are refused before they reach the scheduler or a file name.
bool isValidPrinterID(std::string_view id);

// The scheduler's printers (not instances), in the scheduler's order.
Result<std::vector<PrinterDescription>> copyPrinterList();

// One printer by ID; a failure when the ID is not valid or not known.
Result<PrinterDescription> lookupPrinter(std::string_view printerID);

// (A process-local printer's ID, local_printers.h, answers its own PPD file.)
// The queue's PPD as a local file: fetched from the scheduler into the user's
// cache folder (<userCacheDir>/ppd/<printerID>.ppd, replaced atomically),
// unless the copy already there is current (the scheduler reports no change
// since its fetch began, as PrinterPPDCopy asks). A failure when the ID is
// not valid, the queue is unknown or has no PPD, or the file cannot be
// written.
Result<std::filesystem::path> copyPrinterPPDPath(std::string_view printerID);

}  // namespace platform
