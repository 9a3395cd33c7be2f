// What the maintenance framework asks of the print system, as one interface
// that tests replace: the printing manager's view of a queue (its device URI,
// whether its PPD is the driver's own, its PPD), conversations with the local
// CUPS scheduler (command jobs, job and printer attributes), and the clock of
// the framework's polls.
//
// The default implementation (cups_printing_system.cpp) asks the scheduler
// libcups talks to (CUPS_SERVER, cupsSetServer or the default socket), on
// every call; nothing is cached, so a queue deleted or changed with lpadmin
// is seen at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/printing/cups_ppd.h"

namespace servicekit {

// The answer to a command job's submission.
struct CommandSubmission {
  bool answered = false;  // the scheduler answered the request
  int jobID = 0;          // 0 when it gave none
  int ippStatus = 0;      // the request's IPP status (0 successful-ok)
};

// A job's attributes as one polling cycle reads them.
struct CommandJobAttributes {
  std::optional<int> jobState;                // IPP job-state
  std::optional<std::string> printerMessage;  // job-printer-state-message
};

// The queue's attributes as one polling cycle reads them.
struct QueueAttributes {
  std::optional<int> printerState;  // IPP printer-state
  std::vector<std::string> reasons;
  std::optional<std::string> stateMessage;  // printer-state-message
  std::vector<std::string> markerNames;
  // com.apple.print.recoverable-message: the text of a recoverable error
  // (systems older than 10.6 show it for the reason
  // com.apple.print.recoverable-warning).
  std::vector<std::string> recoverableMessages;
};

// One connection to the scheduler. A session belongs to one thread.
class SchedulerSession {
 public:
  virtual ~SchedulerSession() = default;

  // IPP Print-Job of an "application/vnd.cups-command" document for the
  // queue, with the job name (empty: none) and, when not 0, the integer
  // operation attribute KLVQClearInkMode.
  virtual CommandSubmission printCommandJob(std::string_view queue, const std::string& document,
                                            std::string_view title, int clearInkMode) = 0;
  // IPP Cancel-Job; the answer is not looked at.
  virtual void cancelJob(std::string_view queue, int jobID) = 0;
  // IPP Cancel-Job with purge-job: a finished job of this user leaves the
  // queue's job history (the scheduler lets a job's owner do so); the answer
  // is not looked at.
  virtual void purgeJob(std::string_view queue, int jobID) = 0;
  // Get-Job-Attributes; none without an answer.
  virtual std::optional<CommandJobAttributes> jobAttributes(std::string_view queue, int jobID) = 0;
  // Get-Printer-Attributes; none without an answer.
  virtual std::optional<QueueAttributes> queueAttributes(std::string_view queue) = 0;
  // The active jobs of every queue and user; none when the list cannot be read.
  virtual std::optional<int> activeJobCount() = 0;
  // Whether the queue has any marker attribute (names, levels, colours,
  // types); none without an answer.
  virtual std::optional<bool> hasMarkerAttributes(std::string_view queue) = 0;
};

class PrintingSystem {
 public:
  virtual ~PrintingSystem() = default;
  // The queue's device URI as the printing manager reports it now; none for
  // an unknown queue or one without a URI.
  virtual std::optional<std::string> deviceURI(std::string_view queue) = 0;
  // Whether the queue's PPD opens and is the driver's own (the receiver
  // rule); false for a queue without PPD.
  virtual bool isDriverQueue(std::string_view queue) = 0;
  // The queue's PPD as the scheduler serves it, opened; null when it cannot
  // be fetched or opened.
  virtual platform::ppd::File queuePPD(std::string_view queue) = 0;
  // A new connection to the scheduler; null when it cannot be reached.
  virtual std::unique_ptr<SchedulerSession> connect() = 0;
  // The clock of the command jobs' polls.
  virtual std::shared_ptr<const platform::Clock> clock() = 0;
};

// The print system of the process: the CUPS one unless replaced. A receiver
// keeps the one it was made with; tests restore the previous one.
std::shared_ptr<PrintingSystem> printingSystem();
void setPrintingSystem(std::shared_ptr<PrintingSystem> system);
// The CUPS implementation.
std::shared_ptr<PrintingSystem> cupsPrintingSystem();

}  // namespace servicekit
