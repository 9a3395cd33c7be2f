// The dialog's printer: a queue read from the scheduler, or a bare PPD file.
#include "platform/printing/dialog_printer.h"

#include "platform/printing/local_printers.h"
#include "platform/printing/printers.h"

namespace platform {

// Sets the ID and leaves the PPD path empty, the combination by which copyDeviceURI and isRemote
// know a queue. The ID is not checked until a lookup.
std::shared_ptr<DialogPrinter> DialogPrinter::forQueue(std::string printerID) {
  std::shared_ptr<DialogPrinter> printer(new DialogPrinter());
  printer->printerID_ = std::move(printerID);
  return printer;
}

std::shared_ptr<DialogPrinter> DialogPrinter::forLocalPPDFile(std::filesystem::path ppdPath) {
  std::shared_ptr<DialogPrinter> printer(new DialogPrinter());
  // Registration must come before the move below, which would leave no dependable path to
  // register.
  printer->printerID_ = registerLocalPrinter(ppdPath);
  printer->ppdPath_ = std::move(ppdPath);
  return printer;
}

std::shared_ptr<DialogPrinter> DialogPrinter::forPPDFile(std::filesystem::path ppdPath) {
  std::shared_ptr<DialogPrinter> printer(new DialogPrinter());
  printer->ppdPath_ = std::move(ppdPath);
  return printer;
}

Result<std::string> DialogPrinter::copyDeviceURI() const {
  // Testing the ID alone is not enough: a local PPD printer has one too, but it starts with "#"
  // and names no queue of the scheduler.
  if (!printerID_ || !ppdPath_.empty())
    return Result<std::string>::failure("a bare PPD file has no device URI");
  auto description = lookupPrinter(*printerID_);
  if (!description.ok()) return Result<std::string>(description.status());
  // An empty URI is turned into a failure, so a successful result always holds some text.
  if (description->deviceURI.empty()) {
    return Result<std::string>::failure("the scheduler gives no device URI for \"" + *printerID_ +
                                        "\"");
  }
  return std::move(description->deviceURI);
}

Result<bool> DialogPrinter::isRemote() const {
  // Answers a failure instead of false, so "not remote" stays distinct from "no queue".
  if (!printerID_ || !ppdPath_.empty()) return Result<bool>::failure("a bare PPD file is no queue");
  auto description = lookupPrinter(*printerID_);
  if (!description.ok()) return Result<bool>(description.status());
  return description->remote;
}

}  // namespace platform
