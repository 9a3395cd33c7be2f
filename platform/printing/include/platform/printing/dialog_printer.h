// The printer of a print dialog: a CUPS destination of the scheduler, or a
// bare PPD file (the dialog host's --ppd mode, where no queue exists).
//
// What the extension asks of the printer goes to the scheduler on every
// call, so a queue changed by lpadmin while the dialog is open is seen at
// once; a bare PPD file has no ID, no device URI and no remote flag, and
// those reads fail.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/result.h"

namespace platform {

class DialogPrinter {
 public:
  // A CUPS destination by queue name (not checked here: reads of an unknown
  // queue fail).
  static std::shared_ptr<DialogPrinter> forQueue(std::string printerID);
  // A printer that is nothing but a PPD file.
  static std::shared_ptr<DialogPrinter> forPPDFile(std::filesystem::path ppdPath);
  // A process-local printer of a PPD file (local_printers.h): it has an ID,
  // through which copyPrinterPPDPath finds the file, and no device URI or
  // remote flag. The print dialog host's printer for a bare PPD.
  static std::shared_ptr<DialogPrinter> forLocalPPDFile(std::filesystem::path ppdPath);

  // The printing manager's printer ID (the queue name); nullopt for a bare
  // PPD file.
  const std::optional<std::string>& printerID() const { return printerID_; }
  // The PPD file a bare or local printer was made from; empty for a queue.
  const std::filesystem::path& ppdPath() const { return ppdPath_; }

  // The queue's device URI from the scheduler; a failure for a bare PPD
  // file, an unknown queue or a scheduler that does not answer.
  Result<std::string> copyDeviceURI() const;
  // Whether the queue belongs to another scheduler (a shared printer of
  // another computer); the same failures as copyDeviceURI.
  Result<bool> isRemote() const;

 private:
  DialogPrinter() = default;
  std::optional<std::string> printerID_;
  std::filesystem::path ppdPath_;
};

}  // namespace platform
