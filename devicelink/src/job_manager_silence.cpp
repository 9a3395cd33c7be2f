// The plug-in's watch for a printer that goes silent while a job runs.
//
// The printer answers through its status: the link gives a status read
// every second or so for as long as the printer runs, in a job or not. A
// printer that stops (switched off mid-request, its cable pulled, hung)
// gives none, and the waits of a job would go on for ever: for a write it
// does not take, for an answer, for the end of a cleaning. Every wait asks
// stopRequested at each pass, so the watch is checked there and ends them
// all at once. The command filter is left alone: its printer contact watch
// gives such a job up and tells the scheduler.
#include <devicelink/UtilityNames.h>
#include <devicelink/VQUtilityJobManager.h>

namespace devicelink {

void VQUtilityJobManager::watchForSilence(std::optional<platform::Clock::TimePoint> givenUpAt) {
  silenceWatch_.reset();
  if (jobType_ == kJobTypeCommandFilter || !startedUpdate_) return;
  silenceWatch_ = SilenceWatch{status_->StatusReadCount(), clock_->now(), givenUpAt};
}

bool VQUtilityJobManager::printerGaveUp() {
  if (!silenceWatch_) return false;
  const platform::Clock::TimePoint now = clock_->now();
  const std::uint64_t reads = status_->StatusReadCount();
  if (reads != silenceWatch_->statusReads) {
    silenceWatch_->statusReads = reads;
    silenceWatch_->lastAnswer = now;
  }
  const bool silent = now - silenceWatch_->lastAnswer >= kPluginStatusReadLimit;
  const bool pastBound = silenceWatch_->givenUpAt && now >= *silenceWatch_->givenUpAt;
  if (!silent && !pastBound) return false;
  reportPrinterNotResponding();
  return true;
}

void VQUtilityJobManager::reportPrinterNotResponding() {
  // Reported once: the report's own waits must not report again.
  silenceWatch_.reset();
  printerGivenUp_ = true;
  jobAborted_ = true;
  // What was written may still wait in the link for the printer; were the
  // link kept, a printer that came back would run it, while the user reads
  // the sheet or even before. The link is dropped first (its queued data
  // discarded), so a printer that comes back finds its job's link gone and
  // cancels the job. The update thread reads through that link, so it ends
  // before; the check thread, which tells the user, goes on.
  if (startedUpdate_) status_->EndUpdate();
  startedUpdate_ = false;
  connection_->StopConnection(1);
  status_->NotifyPrinterModuleStatus(kModuleStatusNotResponding);
  waitUntilModuleStatusReported();
}

}  // namespace devicelink
