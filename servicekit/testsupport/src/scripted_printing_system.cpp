/*
 * Plays the print system from memory. connect() hands out sessions that record submissions,
 * cancellations and purges in the shared system and take their polling answers from the script. A
 * polling cycle is a job request followed by a queue request on the same session: the first runs
 * the script and keeps its answer, the second reports the printer's half of it. Everything shared
 * is guarded by the system's one lock, and waitUntil() is woken as requests are recorded.
 */
#include "servicekit_test/scripted_printing_system.h"

#include <chrono>

namespace servicekit::test {

class ScriptedPrintingSystem::Session final : public SchedulerSession {
 public:
  explicit Session(ScriptedPrintingSystem& system) : system_(system) {}

  CommandSubmission printCommandJob(std::string_view queue, const std::string& document,
                                    std::string_view title, int clearInkMode) override {
    std::lock_guard lock(system_.lock_);
    CommandSubmission answer;
    answer.answered = true;
    answer.ippStatus = system_.submissionStatus_;
    answer.jobID = system_.nextJobID_;
    // A positive ID counts up, so the default gives 100, 101 and so on; 0 stays 0, and every
    // submission then goes without a job ID.
    if (system_.nextJobID_ > 0) ++system_.nextJobID_;
    system_.jobs_.push_back(
        {answer.jobID, std::string(queue), document, std::string(title), clearInkMode});
    system_.changed_.notify_all();
    return answer;
  }

  void cancelJob(std::string_view, int jobID) override {
    std::lock_guard lock(system_.lock_);
    system_.cancelled_.push_back(jobID);
    system_.changed_.notify_all();
  }

  void purgeJob(std::string_view, int jobID) override {
    std::lock_guard lock(system_.lock_);
    system_.purged_.push_back(jobID);
    system_.changed_.notify_all();
  }

  std::optional<CommandJobAttributes> jobAttributes(std::string_view, int jobID) override {
    std::lock_guard lock(system_.lock_);
    // Each job ID has its own counter starting at 0, so a script of "cycle < 2 ? 3 : 9" answers 3,
    // 3, 9 for one job whatever other jobs do. An ID handed out again continues its old count. The
    // script runs with the lock held and must not call the system's methods. With no script set,
    // the defaults of ScriptedCycle apply.
    current_ = system_.script_ ? system_.script_(system_.cyclesOfJob_[jobID]++) : ScriptedCycle{};
    CommandJobAttributes attributes;
    attributes.jobState = current_.jobState;
    attributes.printerMessage = current_.jobMessage;
    return attributes;
  }

  std::optional<QueueAttributes> queueAttributes(std::string_view) override {
    std::lock_guard lock(system_.lock_);
    // The cycle is counted here, at its second half, and also when the printer is scripted not to
    // answer. A job request alone leaves the count as it was.
    ++system_.cyclesRead_;
    system_.changed_.notify_all();
    if (!current_.printerAnswers) return std::nullopt;
    QueueAttributes attributes;
    attributes.printerState = current_.printerState;
    attributes.reasons = current_.reasons;
    attributes.stateMessage = current_.printerMessage;
    attributes.markerNames = current_.markerNames;
    attributes.recoverableMessages = current_.recoverableMessages;
    return attributes;
  }

  std::optional<int> activeJobCount() override {
    std::lock_guard lock(system_.lock_);
    return system_.activeJobCount_;
  }

  std::optional<bool> hasMarkerAttributes(std::string_view) override {
    std::lock_guard lock(system_.lock_);
    // Judged from the session's latest job request; before the first one the list is empty and the
    // answer is false.
    return !current_.markerNames.empty();
  }

 private:
  ScriptedPrintingSystem& system_;
  ScriptedCycle current_;  // this cycle's answer, from the job request to the queue request
};

ScriptedPrintingSystem::ScriptedPrintingSystem()
    : clock_(std::make_shared<platform::ManualClock>()) {
  clock_->setAutoAdvance(true);
}

void ScriptedPrintingSystem::addQueue(const std::string& name, std::optional<std::string> deviceURI,
                                      bool driverPPD, std::string ppdPath) {
  std::lock_guard lock(lock_);
  // Adding a name that exists replaces the whole queue, PPD path included.
  queues_[name] = Queue{std::move(deviceURI), driverPPD, std::move(ppdPath)};
}

void ScriptedPrintingSystem::removeQueue(const std::string& name) {
  std::lock_guard lock(lock_);
  queues_.erase(name);
}

void ScriptedPrintingSystem::setDeviceURI(const std::string& name,
                                          std::optional<std::string> deviceURI) {
  std::lock_guard lock(lock_);
  // An unknown name is created here, as a driver queue without a PPD.
  queues_[name].deviceURI = std::move(deviceURI);
}

void ScriptedPrintingSystem::setReachable(bool reachable) {
  std::lock_guard lock(lock_);
  // Checked in connect() alone, so sessions that are already open go on answering.
  reachable_ = reachable;
}

void ScriptedPrintingSystem::setSubmissionAnswer(int firstJobID, int ippStatus) {
  std::lock_guard lock(lock_);
  nextJobID_ = firstJobID;
  submissionStatus_ = ippStatus;
}

void ScriptedPrintingSystem::setScript(std::function<ScriptedCycle(int)> script) {
  std::lock_guard lock(lock_);
  script_ = std::move(script);
}

void ScriptedPrintingSystem::setActiveJobCount(std::optional<int> count) {
  std::lock_guard lock(lock_);
  activeJobCount_ = count;
}

ScriptedPrintingSystem::Seen ScriptedPrintingSystem::seen() const {
  std::lock_guard lock(lock_);
  return Seen{jobs_, cancelled_, purged_, cyclesRead_};
}

bool ScriptedPrintingSystem::waitUntil(const std::function<bool(const Seen&)>& holds) {
  std::unique_lock lock(lock_);
  // The predicate gets a snapshot of its own but runs under the lock, so it must use its argument
  // and not call seen().
  return changed_.wait_for(lock, std::chrono::seconds(60), [&] {
    return holds(Seen{jobs_, cancelled_, purged_, cyclesRead_});
  });
}

std::optional<std::string> ScriptedPrintingSystem::deviceURI(std::string_view queue) {
  std::lock_guard lock(lock_);
  const auto it = queues_.find(queue);
  // An unknown queue and a queue without a device URI give the same answer.
  if (it == queues_.end()) return std::nullopt;
  return it->second.deviceURI;
}

bool ScriptedPrintingSystem::isDriverQueue(std::string_view queue) {
  std::lock_guard lock(lock_);
  const auto it = queues_.find(queue);
  return it != queues_.end() && it->second.driverPPD;
}

platform::ppd::File ScriptedPrintingSystem::queuePPD(std::string_view queue) {
  std::string path;
  {
    std::lock_guard lock(lock_);
    const auto it = queues_.find(queue);
    // A missing queue or an empty path yields a null file without trying to open anything.
    if (it == queues_.end() || it->second.ppdPath.empty()) return nullptr;
    // Copied out so that the PPD is opened without the lock, and removing the queue meanwhile does
    // no harm.
    path = it->second.ppdPath;
  }
  return platform::ppd::open(path.c_str());
}

std::unique_ptr<SchedulerSession> ScriptedPrintingSystem::connect() {
  std::lock_guard lock(lock_);
  if (!reachable_) return nullptr;
  // The session refers back to this system, which therefore has to outlive it.
  return std::make_unique<Session>(*this);
}

}  // namespace servicekit::test
