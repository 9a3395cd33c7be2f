// The command-job receiver: the object, submission of a command job, the
// mutual exclusion of jobs, cancelling, and the receiver's direct queries.
#include <cups/language.h>

#include <cctype>
#include <string_view>

#include "platform/core/bundle.h"
#include "printercore/command_job_queue.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/servicekit_keys.h"
#include "statuskit/Statuskit.h"

namespace servicekit {

// The handler goes in twice: as the const dispatcher of the constructor, and through the setter as
// the handler object. The setter runs after construction, so nothing in a constructor can count on
// the handler object being set.
std::shared_ptr<VQPrinterRequestReceiverCF2> VQPrinterRequestReceiverCF2::initWithModelID(
    std::int16_t modelID, const Text& printerID, std::int32_t debugMode,
    VQPrinterReceiverHandler* handler, std::shared_ptr<PrintingSystem> system) {
  std::shared_ptr<VQPrinterRequestReceiverCF2> receiver(
      new VQPrinterRequestReceiverCF2(modelID, printerID, debugMode, std::move(system), handler));
  receiver->setZep_handlerObject(handler);
  return receiver;
}

// The system must not be null, since its clock is taken here. The base class gets a copy of the
// pointer, not a moved one, because the clock initializer still needs it after the base is built.
VQPrinterRequestReceiverCF2::VQPrinterRequestReceiverCF2(std::int16_t modelID,
                                                         const Text& printerID,
                                                         std::int32_t debugMode,
                                                         std::shared_ptr<PrintingSystem> system,
                                                         const VQPrinterReceiverHandler* dispatcher)
    : VQPrinterRequestReceiver2(modelID, printerID, system, dispatcher),
      debugMode_(debugMode),
      clock_(system->clock()) {}

// Status threads hold a bare pointer to this object, so they have to be ended while its members
// still exist.
VQPrinterRequestReceiverCF2::~VQPrinterRequestReceiverCF2() { shutDown(); }

// The order matters: the flag is set before the pause is cancelled, so a status thread woken from
// its pause already finds it set. The lock is released before the join, because
// joinEndedStatusThreads takes it itself.
void VQPrinterRequestReceiverCF2::shutDown() {
  VQPrinterRequestReceiver2::shutDown();
  shuttingDown_.store(true);
  {
    std::lock_guard lock(threadsLock_);
    if (pollPause_) pollPause_->cancel();
  }
  joinEndedStatusThreads(true);
}

// --- status threads ----------------------------------------------------------------------

void VQPrinterRequestReceiverCF2::joinEndedStatusThreads(bool all) {
  // Entries are moved to a local list under the lock and joined after it is released, since a join
  // may last as long as the thread runs and would keep out everyone else who needs threadsLock_.
  // With all set this waits for running threads too; otherwise it takes threads whose flag says
  // they are done, so the join is short.
  std::vector<StatusThread> ending;
  {
    std::lock_guard lock(threadsLock_);
    for (auto it = statusThreads_.begin(); it != statusThreads_.end();) {
      if (all || it->finished->load()) {
        ending.push_back(std::move(*it));
        it = statusThreads_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (StatusThread& ended : ending) {
    // A thread cannot join itself: the status thread may end this receiver
    // from an observer of its own notification.
    if (ended.thread.get_id() == std::this_thread::get_id())
      ended.thread.detach();
    else if (ended.thread.joinable())
      ended.thread.join();
  }
}

// Threads that ended earlier are collected here, so the list does not grow with every request. The
// finished flag is shared by the thread and its list entry, so it outlives whichever goes first,
// and it is set as the last step, after zepPrinterUpdateStatus has returned.
void VQPrinterRequestReceiverCF2::startStatusThread(platform::Dictionary input) {
  joinEndedStatusThreads(false);
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard lock(threadsLock_);
  statusThreads_.push_back({std::thread([this, input = std::move(input), finished] {
                              zepPrinterUpdateStatus(input);
                              finished->store(true);
                            }),
                            finished});
}

// --- requests ------------------------------------------------------------------------------

bool VQPrinterRequestReceiverCF2::runRequest(const CommandLine& line, const RequestPlan& plan,
                                             const std::function<void()>& recordHistory) {
  // A line the command filter would read otherwise than it was meant is
  // never submitted.
  if (!line.valid(debugMode_.load() == kDebugField)) return false;
  // The lock is held from this check until the state becomes kJobRunning, so two requests at once
  // cannot both find the receiver idle. A refused or failed request unlocks without changing the
  // state.
  jobCondition_.lock();
  if (jobCondition_.condition() == kJobRunning) {
    jobCondition_.unlock();
    return false;
  }
  const Text title = plan.useTitle ? jobTitle() : Text();
  const int jobID = zepPrinterSendCommand(line, title, plan.deleteJobKey);
  // Stored before the result is checked: a failed submission leaves 0 here, and cancelJob then
  // returns at once.
  utilityJobID_.store(jobID);
  if (jobID <= 0) {
    jobCondition_.unlock();
    return false;
  }
  // Sent before the status thread exists, so the start precedes whatever that thread reports.
  // History is recorded at this point too, so a request that was not accepted leaves no entry.
  sendStartNotification(plan.jobType);
  if (recordHistory) recordHistory();
  platform::Dictionary input{{"UtilityJobID", jobID}};
  if (plan.statusJob) input.set("UtilityJobType", ZEPUtilityUpdatePrinterStatus);
  if (plan.requestBits != 0) input.set("UtilityRequestStatus", plan.requestBits);
  if (removesCompletedJobs()) input.set("UtilityRemoveWhenCompleted", true);
  startStatusThread(std::move(input));
  // From here runRequest turns further requests away, and cancelJob waits, until the state is
  // kJobIdle again.
  jobCondition_.unlockWithCondition(kJobRunning);
  return true;
}

// Returns the job ID, or 0 when nothing was submitted. The caller holds jobCondition_ throughout,
// so submissions do not overlap.
int VQPrinterRequestReceiverCF2::zepPrinterSendCommand(const CommandLine& line, const Text& title,
                                                       int deleteJobKey) {
  if (!isPrinterIDValid()) {
    sendNotifyWithMessageKey(title, kEventError, 0, kZEPPMStatusQueueInvalid);
    return 0;
  }
  // Clears the mark of an earlier cancellation. Were it left at kCancelByCaller, cancelJob would
  // take the new job for one already cancelled and send no cancel request.
  cancelCondition_.lock();
  cancelCondition_.unlockWithCondition(kCancelNone);

  const std::int32_t mode = debugMode_.load();
  // Checked again because the debug mode is read afresh and may have changed since runRequest
  // looked; the debug field counts towards the line's length.
  if (!line.valid(mode == kDebugField)) return 0;
  const std::string text = line.submittedText(mode == kDebugField);
  auto session = printingSystem()->connect();
  if (!session) return 0;  // the scheduler cannot be reached: NO, silently
  // Must come before commandFilterLacked, which looks at the PPD kept here and reports nothing
  // lacking when there is none.
  openPPDOnce();
  if (mode != kDebugDryRun) {
    if (Text lacked = commandFilterLacked()) {
      sendNotifyWithMessageKey(lacked, kEventError, 0, kZEPPMStatusError);
      return 0;
    }
  }

  int jobID = 0;
  int status = 0;
  if (mode == kDebugDryRun) {
    // A dry run passes for an accepted job with ID 1, though nothing is submitted. It still needs
    // a valid printer ID and a reachable scheduler.
    jobID = 1;
  } else {
    const CommandSubmission submitted = session->printCommandJob(
        *printerID(), "#CUPS-COMMAND\n" + text + "\n", title.value_or(""), deleteJobKey);
    jobID = submitted.jobID;
    status = submitted.ippStatus;
    if (mode == kDebugRememberLine) {
      std::lock_guard lock(valuesLock_);
      lastCommand_ = line.text();
    }
  }
  // An error status is notified but does not fail the request by itself, as runRequest goes by the
  // ID: job 57 with a non-zero status is still followed by a status thread.
  if (jobID > 0 && status == 0) return jobID;
  sendNotifyWithMessageKey(std::nullopt, kEventError, status, kZEPPMStatusError);
  return jobID;
}

// --- cancelling ---------------------------------------------------------------------------

void VQPrinterRequestReceiverCF2::cancelJob() {
  if (utilityJobID_.load() < 1 || isPrinterDone()) return;
  cancelCondition_.lock();
  // The first caller sends the cancel request and leaves the mark; a second one arriving meanwhile
  // skips that step but waits for the same end.
  if (cancelCondition_.condition() == kCancelNone) {
    zepPrinterCancelJob(utilityJobID_.load());
    cancelCondition_.unlockWithCondition(kCancelByCaller);
  } else {
    cancelCondition_.unlock();
  }
  // The status thread sees the cancellation when its pause ends; end the
  // pause now rather than after the rest of the half second.
  {
    std::lock_guard lock(threadsLock_);
    if (pollPause_) pollPause_->cancel();
  }
  // Blocks until the job has ended, so the cancelled notification comes last. It takes the place
  // of the ended one, which zepPrinterEndNotification holds back for a caller's cancellation.
  jobCondition_.lockWhenCondition(kJobIdle);
  jobCondition_.unlock();
  sendNotifyWithMessageKey(std::nullopt, kEventInformation, 0, kZEPPMStatusCancelled);
}

void VQPrinterRequestReceiverCF2::zepPrinterCancelJob(int jobID) {
  if (!printerID()) return;
  if (auto session = printingSystem()->connect()) session->cancelJob(*printerID(), jobID);
}

bool VQPrinterRequestReceiverCF2::zepPrinterJobCanceled() const { return cancelledByCaller(); }

void VQPrinterRequestReceiverCF2::zepPrinterEndNotification(bool cancelledByCaller) {
  if (!cancelledByCaller)
    sendNotifyWithMessageKey(std::nullopt, kEventInformation, 0, kZEPPMStatusEnded);
}

int VQPrinterRequestReceiverCF2::jobState() const {
  std::lock_guard lock(jobStateLock_);
  return jobState_;
}

void VQPrinterRequestReceiverCF2::setJobState(int state) {
  std::lock_guard lock(jobStateLock_);
  jobState_ = state;
}

// --- direct queries -------------------------------------------------------------------------

std::int32_t VQPrinterRequestReceiverCF2::jobCount() {
  // -1 means the count could not be had, which keeps it apart from a queue with 0 active jobs.
  if (!isPrinterIDValid()) return -1;
  auto session = printingSystem()->connect();
  if (!session) return -1;
  return session->activeJobCount().value_or(-1);
}

// 0 means unknown; the printer states of IPP start at 3.
std::int32_t VQPrinterRequestReceiverCF2::printerState() {
  if (!isPrinterIDValid()) return 0;
  auto session = printingSystem()->connect();
  if (!session) return 0;
  const auto attributes = session->queueAttributes(*printerID());
  return attributes ? attributes->printerState.value_or(0) : 0;
}

// False also when the scheduler cannot be asked, so it does not prove that the markers are absent.
bool VQPrinterRequestReceiverCF2::isMarkerAttributeExists() {
  if (!isPrinterIDValid()) return false;
  auto session = printingSystem()->connect();
  if (!session) return false;
  return session->hasMarkerAttributes(*printerID()).value_or(false);
}

Text VQPrinterRequestReceiverCF2::lastCommand() const {
  // A line kept earlier is withheld once the debug mode has changed.
  if (debugMode_.load() != kDebugRememberLine) return std::nullopt;
  std::lock_guard lock(valuesLock_);
  return lastCommand_;
}

// --- the queue's PPD, for the texts of reasons ---------------------------------------------------

void VQPrinterRequestReceiverCF2::openPPDOnce() {
  std::lock_guard lock(ppdLock_);
  if (ppdFetched_ || !printerID()) return;
  ppd_ = printingSystem()->queuePPD(*printerID());
  // Set on success alone, so a failed fetch is tried again with the next command, while a PPD once
  // read is kept.
  ppdFetched_ = ppd_ != nullptr;
}

Text VQPrinterRequestReceiverCF2::commandFilterLacked() {
  std::lock_guard lock(ppdLock_);
  if (!ppd_ || printercore::ppdNamesCommandFilter(ppd_.get())) return std::nullopt;
  return std::string("The queue's PPD names no filter for maintenance commands (*cupsFilter for ") +
         printercore::kCommandJobFormat + "), so the request was not sent to the printer.";
}

namespace {

// The text a reason's PPD entry gives, as libcups reads it: the text: URIs
// of its value decoded ("%xx" escapes, "+" for a blank), else its
// translation string; at most the 1,023 bytes of the reason look-up.
Text reasonText(const ppd_attr_t& attribute) {
  // The texts of several URIs are joined as they stand: "text:Ink%20 text:low" gives "Ink " and
  // "low", so "Ink low". URIs of other schemes are skipped.
  std::string text;
  const std::string_view value = attribute.value != nullptr ? attribute.value : "";
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t at = 0; at < value.size();) {
    while (at < value.size() && std::isspace(static_cast<unsigned char>(value[at]))) ++at;
    std::size_t end = at;
    while (end < value.size() && !std::isspace(static_cast<unsigned char>(value[end]))) ++end;
    const std::string_view uri = value.substr(at, end - at);
    if (uri.starts_with("text:")) {
      for (std::size_t i = 5; i < uri.size(); ++i) {
        // Both digits must lie inside the URI. An incomplete or non-hexadecimal escape is kept
        // literally, so "50%" stays "50%".
        if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
          text += static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
          i += 2;
        } else {
          text += uri[i] == '+' ? ' ' : uri[i];
        }
      }
    }
    at = end;
  }
  if (text.empty()) text = attribute.text;
  if (text.size() > 1023) text.resize(1023);
  // None rather than an empty text, which lets localizedReason go on to its next keyword.
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

Text VQPrinterRequestReceiverCF2::statusTextOfReason(const std::string& reason) {
  std::lock_guard lock(ppdLock_);
  // Loaded at the first call and then kept, so a later change of language has no effect on these
  // texts. ppdLock_ guards them along with the PPD.
  if (!statusTexts_) {
    statusTexts_ = statuskit::Statuskit::initWithModelID(static_cast<std::uint16_t>(zep_modelID()));
    // The texts file's languages go by their old English names ("German");
    // one it lacks gives the English texts.
    const cups_lang_t* language = cupsLangDefault();
    const auto names = platform::localizationNamesFor(language != nullptr ? language->language : "en");
    statusTexts_->loadLocalizableStrings(names.empty() ? "English" : names.back());
  }
  const platform::Value reasonTexts = statusTexts_->printerStateReasonSet();
  if (const platform::Array* texts = reasonTexts.asArray()) {
    for (const platform::Value& entry : *texts) {
      if (entry[statuskit::kKelvoVQStateReason].stringValue() == reason)
        return entry[statuskit::kKelvoVQReasonText].stringValue();
    }
  }
  return std::nullopt;
}

// Gives none until openPPDOnce has fetched the PPD. For "de_DE" the keywords tried are
// "de_DE.cupsIPPReason", "de.cupsIPPReason" and "cupsIPPReason"; for "C" or "POSIX" just the last.
Text VQPrinterRequestReceiverCF2::localizedReason(const std::string& reason) {
  std::lock_guard lock(ppdLock_);
  if (!ppd_) return std::nullopt;
  // As libcups localizes a reason: the entry of the user's language and
  // country, then of the language, then the untranslated one.
  std::vector<std::string> keywords;
  if (cups_lang_t* language = cupsLangDefault()) {
    const std::string locale = language->language;  // "de_DE" or "de"
    if (!locale.empty() && locale != "C" && locale != "POSIX") {
      keywords.push_back(locale + ".cupsIPPReason");
      if (const std::size_t underscore = locale.find('_'); underscore != std::string::npos)
        keywords.push_back(locale.substr(0, underscore) + ".cupsIPPReason");
    }
  }
  keywords.push_back("cupsIPPReason");
  for (const std::string& keyword : keywords) {
    const ppd_attr_t* attribute =
        platform::ppd::findAttr(ppd_.get(), keyword.c_str(), reason.c_str());
    if (attribute == nullptr) continue;
    // An entry without a usable text does not end the search; the next, more general keyword gets
    // its turn.
    if (Text text = reasonText(*attribute)) return text;
  }
  return std::nullopt;
}

}  // namespace servicekit
