// A print system for the maintenance framework's tests: queues with device
// URIs and PPDs the test sets, and a scheduler that answers a command job's
// polling cycles from a script (a function of the cycle number), on a
// manual clock that jumps to every deadline, so a command job of many half
// seconds runs in an instant and always the same way.
//
//   auto system = std::make_shared<ScriptedPrintingSystem>();
//   system->addQueue("q", "usb://Kelvo/611?serial=1", /*driver=*/true, ppdPath);
//   system->setScript([](int cycle) {
//     ScriptedCycle answer;
//     answer.jobState = cycle < 2 ? 3 : 9;   // pending twice, then completed
//     return answer;
//   });
//   ScopedPrintingSystem installed(system);
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "servicekit/framework/printing_system.h"

namespace servicekit::test {

// What the scheduler answers in one polling cycle.
struct ScriptedCycle {
  std::optional<int> jobState;  // none: the job answer has no job-state
  std::optional<std::string> jobMessage;
  bool printerAnswers = true;
  std::optional<int> printerState = 4;
  std::vector<std::string> reasons;
  std::optional<std::string> printerMessage;
  std::vector<std::string> markerNames;
  std::vector<std::string> recoverableMessages;
};

// A command job as the scheduler received it.
struct ReceivedJob {
  int jobID = 0;
  std::string queue;
  std::string document;
  std::string title;
  int clearInkMode = 0;
};

class ScriptedPrintingSystem : public PrintingSystem {
 public:
  ScriptedPrintingSystem();

  // --- queues ---------------------------------------------------------------------
  void addQueue(const std::string& name, std::optional<std::string> deviceURI, bool driverPPD,
                std::string ppdPath = {});
  void removeQueue(const std::string& name);
  void setDeviceURI(const std::string& name, std::optional<std::string> deviceURI);

  // --- the scheduler ----------------------------------------------------------------
  void setReachable(bool reachable);
  // The answer to the next submissions: the job ID given (0: none) and the
  // IPP status.
  void setSubmissionAnswer(int firstJobID, int ippStatus);
  // The polling cycles of every job: cycle 0 is the first.
  void setScript(std::function<ScriptedCycle(int cycle)> script);
  void setActiveJobCount(std::optional<int> count);

  // What the scheduler has seen so far.
  struct Seen {
    std::vector<ReceivedJob> jobs;
    std::vector<int> cancelled;
    std::vector<int> purged;  // removed from the job history
    int cycles = 0;  // polling cycles answered (all jobs)
  };
  Seen seen() const;
  std::vector<ReceivedJob> receivedJobs() const { return seen().jobs; }
  std::vector<int> cancelledJobs() const { return seen().cancelled; }
  std::vector<int> purgedJobs() const { return seen().purged; }
  // Waits until `holds` is true of what the scheduler has seen, looking
  // again at each request it answers; false after 60 s of real time (a
  // safety net: the manual clock itself needs no waiting).
  bool waitUntil(const std::function<bool(const Seen&)>& holds);

  const std::shared_ptr<platform::ManualClock>& manualClock() const { return clock_; }

  // --- PrintingSystem -----------------------------------------------------------------
  std::optional<std::string> deviceURI(std::string_view queue) override;
  bool isDriverQueue(std::string_view queue) override;
  platform::ppd::File queuePPD(std::string_view queue) override;
  std::unique_ptr<SchedulerSession> connect() override;
  std::shared_ptr<const platform::Clock> clock() override { return clock_; }

 private:
  class Session;
  struct Queue {
    std::optional<std::string> deviceURI;
    bool driverPPD = true;
    std::string ppdPath;
  };

  std::shared_ptr<platform::ManualClock> clock_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::map<std::string, Queue, std::less<>> queues_;
  bool reachable_ = true;
  int nextJobID_ = 100;
  int submissionStatus_ = 0;
  std::function<ScriptedCycle(int)> script_;
  std::map<int, int> cyclesOfJob_;
  int cyclesRead_ = 0;
  std::optional<int> activeJobCount_ = 0;
  std::vector<ReceivedJob> jobs_;
  std::vector<int> cancelled_;
  std::vector<int> purged_;
};

// Installs a print system for the life of the object.
class ScopedPrintingSystem {
 public:
  explicit ScopedPrintingSystem(std::shared_ptr<PrintingSystem> system)
      : previous_(printingSystem()) {
    setPrintingSystem(std::move(system));
  }
  ~ScopedPrintingSystem() { setPrintingSystem(previous_); }
  ScopedPrintingSystem(const ScopedPrintingSystem&) = delete;
  ScopedPrintingSystem& operator=(const ScopedPrintingSystem&) = delete;

 private:
  std::shared_ptr<PrintingSystem> previous_;
};

}  // namespace servicekit::test
