// The command filter's run: its command line, the command file, the cancel
// flag set by SIGTERM, and the requests handed to the printer manager.
//
// The print system runs the filter as
//   Orderpress2 job-id user title copies options [file]
// with the command file on standard input when no file is named. Whatever
// happens the filter exits 0 once its job has ended or been cancelled: the
// scheduler's error policy governs backends only, so a failing filter would
// not stop the queue, but its job would stay in the queue as stopped
// (processing-stopped, job-completed-with-errors) until someone cancelled
// it. A request that was refused or not completed is told instead by an
// "ERROR:" line on standard error, which the scheduler shows as the job's
// message, and by the printer-state reason a printer's cancel of the job
// sets (job_outcome.h), which the utility reads as the job having failed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "manager_requests.h"

namespace orderpress2 {

struct FilterArguments {
  std::string jobID;
  std::string user;
  std::string title;
  std::string options;
  std::optional<std::string> file;
};

// The arguments as the print system gives them; nothing when their number
// is wrong.
std::optional<FilterArguments> parseArguments(int argc, const char* const* argv);
inline constexpr const char* kUsage =
    "usage: Orderpress2 job-id user title copies options [file]\n"
    "Runs the maintenance commands of a print system command file (\"#CUPS-COMMAND\")\n"
    "on the queue's printer; the queue's PPD and device URI come from the\n"
    "environment (PPD, DEVICE_URI).\n";

// Reads at most limit + 1 bytes (so a larger file is seen as too large).
std::optional<std::string> readCommandFile(const std::optional<std::string>& file,
                                           std::size_t limit);

// The cancel flag: set (1) when SIGTERM arrives. Lock-free, so the signal
// handler may store it and the job's threads read it.
std::atomic<std::int32_t>& cancelFlag();
static_assert(std::atomic<std::int32_t>::is_always_lock_free);
// Installs the SIGTERM handler that sets the flag.
void installCancelHandler();

// Runs the requests on a printer. The printer manager of the command-filter
// job type stands behind it.
class RequestTarget {
 public:
  virtual ~RequestTarget() = default;
  // Why the printer would not be asked at all (a value outside what its
  // setting takes on this model), in the filter's words; nothing when the
  // request is acceptable.
  virtual std::optional<std::string> refusal(const ManagerRequest&) { return std::nullopt; }
  // false when the request failed (the manager has reported why).
  virtual bool run(const ManagerRequest& request) = 0;
};

// Marks the job as failed for whoever follows it at the scheduler.
using FailureMark = std::function<void()>;

// Checks every command of the file first; a file, a line or a request that
// is refused gives one "ERROR:" line, marks the job failed and sends no
// request at all. Otherwise runs the requests in order and stops at a
// cancel; a request that fails without a cancel adds an "ERROR:" line and
// marks the job failed at once. Returns the filter's exit status.
int runCommandFilter(const FilterArguments& arguments, std::string_view commandFile,
                     RequestTarget& target, std::ostream& errors, const FailureMark& markFailed);

}  // namespace orderpress2
