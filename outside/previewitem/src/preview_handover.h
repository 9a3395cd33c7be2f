// Handing a kept job over to the print preview application (Proofsheet),
// as the system version asks:
//
//   11.0 and later  Proofsheet observes the notification
//                   "tQXPreviewNewJobNotification" and then opens its event
//                   socket. When no instance answers there, the item starts
//                   Proofsheet (detached, in a session of its own) under a
//                   per-user launch lock and waits, bounded, until it
//                   answers; then it posts the notification once, with
//                   userInfo "object" = "<job folder>\n<name>\n<options>\n<PDF>".
//                   The job is handed over only when the post reached an
//                   observer (a record over the notification limit cannot go).
//   before 11.0     a running instance gets the event 'GURL' (text
//                   parameters 'cldn' name, 'clop' options, 'clpt' PDF);
//                   else Proofsheet starts with the job folder, the name,
//                   the options and the PDF on its standard input
//                   ("--arguments-on-stdin", platform/ipc/arguments_on_stdin.h),
//                   never on its command line, which any local user reads,
//                   and the item waits, as bounded, until it serves its
//                   event socket.
//
// A Proofsheet the item started that ends with a status other than 0 before
// it answers (3: no display to show the job on) has not taken the job: the
// hand-over fails at once, saying so.
//
// The options handed over end with "DestinationPrinterID=<printer ID>";
// line ends in the name become blanks. The system version is 11.0.0 unless
// KELVO_OS_VERSION names another.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <suite/vendor.h>

#include "platform/core/clock.h"
#include "platform/core/result.h"

namespace previewitem {

inline constexpr const char* kPreviewBundleID = SUITE_VENDOR_PREFIX ".Proofsheet";
inline constexpr const char* kPreviewProgram =
    "/Library/Printers/Kelvo/QKPrinter/Utilities/Proofsheet.app/Contents/Linux/Proofsheet";
inline constexpr const char* kNewJobNotification = "tQXPreviewNewJobNotification";

struct HandOver {
  std::filesystem::path jobFolder;
  std::string name;
  std::string options;  // as handed over, DestinationPrinterID included
  std::filesystem::path pdf;
};

// The job's options with DestinationPrinterID appended.
std::string handedOverOptions(const std::string& options, const std::string& printerID);
// The name with each line end (CR, LF) made a blank.
std::string oneLineName(const std::string& name);
// The notification's object: "<job folder>\n<name>\n<options>\n<PDF>".
std::string notificationObject(const HandOver& job);

struct HandOverSettings {
  // The clock of the wait for a started Proofsheet (tests move it by hand).
  std::shared_ptr<const platform::Clock> clock = platform::steadyClock();
  std::chrono::milliseconds answerTimeout = std::chrono::seconds(10);
  // How often the wait asks whether Proofsheet answers.
  std::chrono::milliseconds pollInterval = std::chrono::milliseconds(50);
};

// Sets the system version to 11.0.0 unless KELVO_OS_VERSION names one.
void useItemDefaultOSVersion();

// Hands the job over; a failure says why (the job then stays in the spool).
platform::Status handOver(const HandOver& job, const HandOverSettings& settings = {});

}  // namespace previewitem
