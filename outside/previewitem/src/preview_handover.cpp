// Handing a kept job over to the print preview (preview_handover.h).
#include "preview_handover.h"

#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/core/paths.h"
#include "platform/core/system.h"
#include "platform/core/value.h"
#include "platform/ipc/application_events.h"
#include "platform/ipc/application_launch.h"
#include "platform/ipc/arguments_on_stdin.h"
#include "platform/ipc/distributed_notifications.h"

namespace previewitem {

namespace {

constexpr platform::FourCharCode kGetURL = platform::fourCharCode("GURL");

bool notificationGeneration() { return platform::osVersionIsAtLeast(11, 0, 0); }

// Starts Proofsheet, detached; handedOver, when given, are the job's
// values, which go on its standard input, off its command line (which any
// local user may read for as long as it runs). Answers its process ID.
platform::Result<pid_t> startPreview(const std::vector<std::string>& handedOver = {}) {
  std::vector<std::string> arguments{platform::resolvePath(kPreviewProgram).string()};
  platform::UniqueFd input;
  if (!handedOver.empty()) {
    auto file = platform::fileHoldingArguments(handedOver);
    if (!file.ok()) return platform::Result<pid_t>::failure(file.message());
    input = std::move(file).value();
    arguments.emplace_back(platform::kArgumentsOnStandardInput);
  }
  return platform::startDetached(arguments, input ? input.get() : -1);
}

// Why the started preview failed, once it has ended with a status other
// than 0 (3: it has no display to show a job on); nothing while it runs or
// after it quit.
std::optional<std::string> failedEnd(pid_t preview) {
  int status = 0;
  if (::waitpid(preview, &status, WNOHANG) != preview) return std::nullopt;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  if (!WIFEXITED(status)) return std::string("the print preview ended at once, by a signal");
  std::string why = "the print preview ended at once with status " + std::to_string(WEXITSTATUS(status));
  if (WEXITSTATUS(status) == 3) why += " (no display to show the job on)";
  return why;
}

// Whether a Proofsheet serves its event socket: it takes a probe ('aevt'
// 'oapp', which it ignores).
bool previewAnswers() {
  if (!platform::ApplicationEvents::isRunning(kPreviewBundleID)) return false;
  const platform::AppEvent probe{platform::fourCharCode("aevt"), platform::fourCharCode("oapp"), {}};
  return platform::ApplicationEvents::send(kPreviewBundleID, probe, std::chrono::seconds(1)).ok();
}

// The per-user lock that lets one item at a time start Proofsheet.
platform::Result<platform::FileLock> launchLock(std::chrono::milliseconds wait) {
  return platform::acquireLaunchLock(kPreviewBundleID, wait);
}

platform::Status notify(const HandOver& job, const HandOverSettings& settings) {
  if (!previewAnswers()) {
    auto lock = launchLock(settings.answerTimeout);
    if (!lock.ok()) return platform::Status::failure(lock.message());
    if (!previewAnswers()) {
      auto started = startPreview();
      if (!started.ok()) return platform::Status::failure(started.message());
      platform::Sleeper sleeper(settings.clock);
      const auto deadline = settings.clock->deadlineAfter(settings.answerTimeout);
      while (!previewAnswers()) {
        if (auto failed = failedEnd(*started)) return platform::Status::failure(*failed);
        if (settings.clock->now() >= deadline)
          return platform::Status::failure("the print preview did not answer in time");
        sleeper.sleepFor(settings.pollInterval);
      }
    }
  }
  auto reached = platform::postDistributedNotification(
      kNewJobNotification, {{"object", platform::Value(notificationObject(job))}});
  if (!reached.ok()) return platform::Status::failure(reached.message());
  if (*reached == 0) return platform::Status::failure("no print preview observed the job");
  return platform::Status::success();
}

platform::Status sendOrStart(const HandOver& job, const HandOverSettings& settings) {
  using platform::EventDescriptor;
  const platform::AppEvent event{kGetURL,
                                 kGetURL,
                                 {{platform::fourCharCode("cldn"), EventDescriptor::text(job.name)},
                                  {platform::fourCharCode("clop"), EventDescriptor::text(job.options)},
                                  {platform::fourCharCode("clpt"), EventDescriptor::text(job.pdf.string())}}};
  auto lock = launchLock(settings.answerTimeout);
  if (!lock.ok()) return platform::Status::failure(lock.message());
  if (platform::ApplicationEvents::isRunning(kPreviewBundleID))
    return platform::ApplicationEvents::send(kPreviewBundleID, event, settings.answerTimeout);
  auto started = startPreview({job.jobFolder.string(), job.name, job.options, job.pdf.string()});
  if (!started.ok()) return platform::Status::failure(started.message());
  // The job went on the preview's standard input; a preview that cannot
  // show it ends at once, before it serves its event socket.
  platform::Sleeper sleeper(settings.clock);
  const auto deadline = settings.clock->deadlineAfter(settings.answerTimeout);
  while (!platform::ApplicationEvents::isRunning(kPreviewBundleID) &&
         settings.clock->now() < deadline) {
    if (auto failed = failedEnd(*started)) return platform::Status::failure(*failed);
    sleeper.sleepFor(settings.pollInterval);
  }
  return platform::Status::success();
}

}  // namespace

std::string handedOverOptions(const std::string& options, const std::string& printerID) {
  return options + (options.empty() ? "" : " ") + "DestinationPrinterID=" + printerID;
}

std::string oneLineName(const std::string& name) {
  std::string line = name;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

std::string notificationObject(const HandOver& job) {
  return job.jobFolder.string() + "\n" + job.name + "\n" + job.options + "\n" + job.pdf.string();
}

void useItemDefaultOSVersion() {
  const char* named = std::getenv(platform::kOSVersionEnvironmentVariable);
  if (named == nullptr || !platform::OSVersion::parse(named)) platform::setOSVersion({11, 0, 0});
}

platform::Status handOver(const HandOver& job, const HandOverSettings& settings) {
  return notificationGeneration() ? notify(job, settings) : sendOrStart(job, settings);
}

}  // namespace previewitem
