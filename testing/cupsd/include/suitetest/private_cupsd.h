// A private CUPS scheduler for one test.
//
// Each instance runs its own cupsd (as root, the system binary) in a fresh
// folder under /tmp with its own configuration, spool, logs, a Unix socket
// and, when asked, a loopback TCP port. Nothing of the system's CUPS setup is
// read or written. Filters and backends of the test are copied into a private
// ServerBin next to links to the system's own.
//
//   auto cupsd = suitetest::PrivateCupsd::start();
//   ASSERT_TRUE(cupsd.ok()) << cupsd.message();
//   (*cupsd)->installFilter(filterPath);
//   (*cupsd)->addQueue("q", ppdPath, "file:///dev/null");
//   auto job = (*cupsd)->submitCommandJob("q", "Clean\n");
//
// The scheduler is stopped by process ID when the object goes away (SIGTERM,
// then SIGKILL for its process group after a bounded wait); cupsd stops its
// jobs' filters itself. A watchdog process does the same, and removes the
// folder, if the test process dies without running destructors, so a crashed
// test leaves nothing running.
//
// Waits for a job's state or a queue's attributes look again whenever the
// scheduler delivers one of its events, through an IPP subscription whose
// notifier the private ServerBin holds (see src/scheduler_events.h), and
// start and stop wait for cupsd's listeners and its end, never for a pause.
//
// cupsd runs helpers as user lp: everything they need lives in the private
// folder (mode 0755), and programs must not load libraries from a build tree
// that lp cannot enter (see testing/filters/cmake/CupsPrograms.cmake).
#pragma once

#include <cups/ipp.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "suitetest/process.h"

namespace suitetest {

struct PrivateCupsdOptions {
  // Also listen on 127.0.0.1 at a free port outside the kernel's ephemeral
  // range (for tests of network URIs); by default only the Unix socket is
  // used. The scheduler counts as started only once the port answers and is
  // its own; a port taken meanwhile by another program means another try.
  bool loopbackPort = false;
  // Ports tried before randomly chosen ones (tests of the retry).
  std::vector<int> portsToTryFirst;
  // Point this process's CUPS clients at the scheduler: cupsSetServer() for
  // the calling thread and CUPS_SERVER for other threads and child processes;
  // XDG_CACHE_HOME as well, so the copies of its queues' PPDs are its own.
  bool pointClientsHere = true;
  // Keeps the PIN of PIN printing (the job option KLVQPINPrintingValue)
  // among the job's private values, beside cupsd's four default ones, and
  // job values private to their owner: another user's Get-Job-Attributes
  // does not see it. By default every job value is public to tests.
  bool keepPINPrivate = false;
  // cupsd.conf ErrorPolicy for queues whose backend fails.
  std::string errorPolicy = "abort-job";
  // Variables the scheduler hands to every filter and backend ("SetEnv" in
  // cups-files.conf), e.g. KELVO_SIM_BUS so they find a simulated printer.
  std::map<std::string, std::string> environment;
};

// Attribute name -> values, each value as text (enums by keyword, e.g.
// job-state "completed"; booleans "true"/"false").
using IppAttributes = std::map<std::string, std::vector<std::string>, std::less<>>;

class PrivateCupsd {
 public:
  static platform::Result<std::unique_ptr<PrivateCupsd>> start(
      const PrivateCupsdOptions& options = {});

  // Stops the scheduler and removes its folder (kept when SUITETEST_KEEP=1).
  ~PrivateCupsd();
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  // Stops the scheduler now; later calls do nothing.
  platform::Status stop();
  // Stops the scheduler and starts it again in the same folder, on the same
  // listeners: it loads the queues it saved when it stopped, so a test may
  // change the saved queues (conf/printers.conf) in between.
  platform::Status restart();
  // Makes a queue a shared queue of another computer as the scheduler and
  // its clients see it (the remote bit of its printer-type): a private
  // scheduler cannot browse another computer's queues, so it is stopped,
  // the bit is set in the queue's saved printer type (conf/printers.conf)
  // and the scheduler is started again, loading the queue so.
  platform::Status markQueueRemote(std::string_view queue);
  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // --- where things are -------------------------------------------------
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path socketPath() const { return root_ / "cups.sock"; }
  int port() const { return port_; }  // 0 without a loopback port
  std::filesystem::path serverBin() const { return root_ / "root/usr/lib/cups"; }
  // A root for `cupstestppd -R`, which looks for filters in <root>/usr/lib/cups/filter.
  std::filesystem::path serverBinRoot() const { return root_ / "root"; }
  std::filesystem::path filterDirectory() const { return serverBin() / "filter"; }
  std::filesystem::path backendDirectory() const { return serverBin() / "backend"; }
  // Driver programs ("list" and "cat"), which cups-driverd runs as lp.
  std::filesystem::path driverDirectory() const { return serverBin() / "driver"; }
  // A folder that filters and backends (user lp) may write to.
  std::filesystem::path outputDirectory() const { return root_ / "output"; }
  std::filesystem::path errorLogPath() const { return root_ / "log/error_log"; }
  // The queue's PPD as the scheduler stores it (updated by "PPD:" lines).
  std::filesystem::path storedPpdPath(std::string_view queue) const;
  // What a child process needs to talk to this scheduler (CUPS_SERVER) and
  // keep its copies of the queues' PPDs apart from other schedulers' clients
  // (XDG_CACHE_HOME).
  std::map<std::string, std::string> clientEnvironment() const;
  // Does what PrivateCupsdOptions::pointClientsHere does at start, and points
  // this process's user cache (XDG_CACHE_HOME) into the scheduler's folder.
  void pointClientsHere();
  std::string errorLogText() const;
  // cupstestppd -v on a PPD with this scheduler's programs folder
  // (CUPS_SERVERBIN), where the filters the PPD names are.
  ProcessResult checkPPD(const std::filesystem::path& ppd) const;

  // --- setting up ----------------------------------------------------------
  // Copies a program into the private ServerBin as root-owned, mode 0755,
  // under `name` (default: the file's own name). cupsd runs it as user lp.
  platform::Status installFilter(const std::filesystem::path& program, std::string_view name = {});
  platform::Status installBackend(const std::filesystem::path& program,
                                  std::string_view scheme = {});
  // Names a filter installed elsewhere by a link in the private ServerBin, as
  // a system install links a filter that stays inside its bundle. cupsd
  // checks the file linked to: root-owned, not writable by group or others.
  platform::Status linkFilter(const std::filesystem::path& installed, std::string_view name);
  platform::Status installDriver(const std::filesystem::path& program, std::string_view name = {});
  // Adds (or changes) an enabled, accepting queue with this PPD and device.
  platform::Status addQueue(std::string_view queue, const std::filesystem::path& ppd,
                            std::string_view deviceUri);
  // Sends an operation on the queue alone, as cupsdisable, cupsenable,
  // cupsreject and cupsaccept do (IPP_OP_PAUSE_PRINTER,
  // IPP_OP_RESUME_PRINTER, IPP_OP_CUPS_REJECT_JOBS, IPP_OP_CUPS_ACCEPT_JOBS).
  platform::Status queueOperation(ipp_op_t operation, std::string_view queue);

  // --- jobs and state ---------------------------------------------------------
  // Submits `commands` (lines without the "#CUPS-COMMAND" header, which is
  // added) as an application/vnd.cups-command job; returns the job ID.
  platform::Result<int> submitCommandJob(std::string_view queue, std::string_view commands,
                                         std::string_view title = "command");
  // Waits until the job is in one of `states`, looking again whenever the
  // scheduler reports a job's state change (an IPP subscription). Fails when
  // the time limit passes or the job settles (completed, canceled, aborted,
  // stopped) in another state; the message names the state and the job's
  // reasons.
  platform::Result<ipp_jstate_t> waitForJobState(
      int jobId, std::initializer_list<ipp_jstate_t> states,
      std::chrono::milliseconds timeLimit = std::chrono::seconds(30));
  platform::Result<IppAttributes> jobAttributes(int jobId);
  platform::Result<IppAttributes> printerAttributes(std::string_view queue);
  platform::Result<std::vector<std::string>> printerStateReasons(std::string_view queue);
  // Reads the queue's attributes again after each of the queue's events
  // until `holds` accepts them, and returns them; fails when the time limit
  // passes, naming the queue's reasons.
  platform::Result<IppAttributes> waitForPrinterAttributes(
      std::string_view queue, const std::function<bool(const IppAttributes&)>& holds,
      std::chrono::milliseconds timeLimit = std::chrono::seconds(30));

 private:
  PrivateCupsd() = default;
  platform::Status prepareFolders();
  platform::Status writeConfiguration(const PrivateCupsdOptions& options);
  platform::Status launch();
  platform::Status waitUntilReady();
  platform::Status installProgram(const std::filesystem::path& program,
                                  const std::filesystem::path& target);
  // The user cache of clients pointed at this scheduler.
  std::filesystem::path clientCachePath() const;

  std::filesystem::path root_;
  int port_ = 0;
  pid_t pid_ = -1;
  pid_t watchdogPid_ = -1;
  int watchdogPipe_ = -1;  // write end; closing it without a word wakes the watchdog
  bool pointedClients_ = false;
  std::optional<std::string> previousClientCache_;  // XDG_CACHE_HOME before pointClientsHere
};

// True when `name` is usable as a queue name, a file name and a command-line
// argument: 1-127 of A-Z a-z 0-9 _ -, not starting with "-" (CUPS allows
// more, tests need no more).
bool isSafeQueueName(std::string_view name);

}  // namespace suitetest
