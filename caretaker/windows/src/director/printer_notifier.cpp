// The status sheet's driver: statuses in, the sheet's message, progress and
// end out; the minimum display time by a timer of the main loop.
#include <chrono>
#include <string>

#include "text_compare.h"
#include "caretaker/VQPrinterNotifier.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/servicekit_keys.h"

namespace caretaker {

namespace {

using namespace std::chrono_literals;

// Compared as "<=" in setStatus and as ">" in stopPass, so a sheet shown exactly 500 ms ago still
// counts as too fresh in both places.
constexpr platform::Clock::Duration kMinimumDisplayTime = 500ms;
// The pause between two stop passes, shared by the sleeping stopNotification and the timer of
// stopNotificationThen; with the limit below that makes about 20 passes at the longest.
constexpr platform::Clock::Duration kStopStep = 100ms;
// The stop loop never holds the posting thread longer than this.
constexpr platform::Clock::Duration kStopLimit = 2s;

// The sheet type of a status's event code; none for codes without a sheet.
std::optional<long> sheetTypeOf(const platform::Dictionary& status) {
  // The type chosen here also takes part in zepPrinterNotifierIsChanged, so two codes that share a
  // type count as the same kind of sheet there.
  switch (status.get(servicekit::ZEPUtilityEventCode).intValue()) {
    case servicekit::kEventInformation:
      return 1;
    case servicekit::kEventError:
      return NotificationSheetController::kTypeError;
    case servicekit::kEventReasonsSet:
      return 2;
    default:
      return std::nullopt;
  }
}

// The text is not copied: the pointer is good while the status it was taken from is left
// unchanged. It is null when the status has no message entry.
const std::string* messageOf(const platform::Dictionary& status) {
  const platform::Value* message = status.find(servicekit::ZEPUtilityStatusMessage);
  return message != nullptr ? message->asString() : nullptr;
}

}  // namespace

// The cancel job keeps its own reference to the service, so the service lives at least as long as
// the notifier. Without a service the job stays empty, which endNotificationSheet tests before
// calling it.
std::shared_ptr<VQPrinterNotifier> VQPrinterNotifier::make(
    std::shared_ptr<servicekit::Servicekit2> maintenance, bool timerSetting,
    platform::ui::Window* targetWindow, platform::MainLoop& loop) {
  CancelJob cancel;
  if (maintenance) cancel = [maintenance] { maintenance->cancelJob(); };
  return make(std::move(cancel), timerSetting, targetWindow, loop);
}

std::shared_ptr<VQPrinterNotifier> VQPrinterNotifier::make(CancelJob cancelJob, bool timerSetting,
                                                           platform::ui::Window* targetWindow,
                                                           platform::MainLoop& loop) {
  // Shared ownership from the start is required: setStatus and stopNotificationThen give
  // weak_from_this() to their timers, and without a shared owner that pointer would be empty and
  // the callbacks would do nothing.
  return std::shared_ptr<VQPrinterNotifier>(
      new VQPrinterNotifier(std::move(cancelJob), timerSetting, targetWindow, loop));
}

VQPrinterNotifier::VQPrinterNotifier(CancelJob cancelJob, bool timerSetting,
                                     platform::ui::Window* targetWindow, platform::MainLoop& loop)
    : cancelJob_(std::move(cancelJob)),
      timerSetting_(timerSetting),
      loop_(loop),
      sheet_(targetWindow != nullptr ? std::make_unique<NotificationSheetController>(targetWindow)
                                     : std::make_unique<NotificationSheetController>()) {
  // The sheet is ours and goes before us: its end handler may keep `this`.
  sheet_->setEndNotification([this](NotificationSheetController& sheet, platform::Dictionary*) {
    endNotificationSheet(sheet);
  });
}

VQPrinterNotifier::~VQPrinterNotifier() {
  std::lock_guard lock(timeMutex_);
  invalidateDisplayTimer();
}

// Takes no lock itself: the caller must hold timeMutex_. The pending flag falls together with the
// timer, otherwise stopPass would go on waiting for a display that no longer comes.
void VQPrinterNotifier::invalidateDisplayTimer() {
  if (displayTimer_) displayTimer_->invalidate();
  displayTimer_.reset();
  timerPending_ = false;
}

// ---- Statuses.

void VQPrinterNotifier::updateSheetWithNotificationInfo(const platform::Dictionary* info) {
  if (info == nullptr) return;
  const platform::Value* code = info->find(servicekit::ZEPPMStatusCodeKey);
  if (code == nullptr) return;
  // The status code is a set of bits, of which the low 16 count. The started bit is tested first,
  // so a code carrying both started and ended bits still starts a notification.
  const auto bits = static_cast<std::uint16_t>(code->intValue());
  if ((bits & servicekit::kZEPPMStatusStarted) != 0) {
    startNotification(*info);
    return;
  }
  constexpr std::uint16_t kJobOver = servicekit::kZEPPMStatusEnded |
                                     servicekit::kZEPPMStatusCancelled |
                                     servicekit::kZEPPMStatusQueueGoneBit;
  // Ends are not shown as statuses; the sheet goes by endNotification or stopAndCancel. After a
  // cancel, late progress statuses are dropped here too, so they cannot bring the sheet back.
  if ((bits & kJobOver) != 0 || zep_isCancelled()) return;
  setStatus(*info);
}

void VQPrinterNotifier::startNotification(const platform::Dictionary& info) {
  if (timerSetting_) {
    std::lock_guard lock(timeMutex_);
    // With no time of a last display, setStatus has nothing to wait for and shows the first status
    // of a new job at once.
    notifiedTime_.reset();
    timerPending_ = false;
  }
  defaultStatus_ = info;
  setStatus(info);
}

// Takes a status and shows it now or by a timer. The condition stands at kPosting meanwhile,
// though the lock itself is released, so markStopped on another thread can see that a posting is
// under way. A stopped notifier drops the status.
void VQPrinterNotifier::setStatus(const platform::Dictionary& info) {
  state_.lock();
  if (state_.condition() == kStopped) {
    state_.unlock();
    return;
  }
  state_.unlockWithCondition(kPosting);

  // Stored even when the display is put off: the timer shows whatever is latest when it fires, so
  // statuses arriving in between are skipped, not queued.
  latestStatus_ = info;
  bool displayNow = true;
  if (timerSetting_) {
    std::lock_guard lock(timeMutex_);
    if (timerPending_ && displayTimer_ && displayTimer_->isValid()) invalidateDisplayTimer();
    const TimePoint now = loop_.clock().now();
    // Shown at 1000 ms, a status at 1200 ms is 200 ms old, so the timer is set for 300 ms. Another
    // at 1400 ms replaces that timer with one of 100 ms; both fall due at 1500 ms, so frequent
    // statuses cannot push the display back.
    if (notifiedTime_ && now - *notifiedTime_ <= kMinimumDisplayTime) {
      displayNow = false;
      std::weak_ptr<VQPrinterNotifier> weak = weak_from_this();
      displayTimer_ = loop_.scheduleTimer(kMinimumDisplayTime - (now - *notifiedTime_), false,
                                          platform::RunLoopMode::Default, [weak](platform::Timer&) {
                                            if (auto self = weak.lock())
                                              self->zepPrinterNotifierNotifyStatus();
                                          });
      timerPending_ = true;
    }
  }
  if (displayNow) zepPrinterNotifierNotifyStatus();

  // Idle is what lockWhenCondition in markStopped waits for. It is reached as well when the
  // display was merely scheduled, which is why stopPass looks at timerPending_ separately.
  state_.lock();
  state_.unlockWithCondition(kIdle);
}

void VQPrinterNotifier::zepPrinterNotifierNotifyStatus() {
  if (latestStatus_ && zepPrinterNotifierIsChanged(*latestStatus_)) {
    // A copy, because the message pointer and the custom info reference below point into it and
    // must stay good if latestStatus_ is replaced or reset while the sheet is being shown.
    const platform::Dictionary status = *latestStatus_;
    if (auto type = sheetTypeOf(status)) {
      const platform::Value& customInfo = status.get(servicekit::ZEPPMStatusCustomInfo);
      zepCustomNotifierFunctionWithCustomInfo(customInfo.asDictionary());
      if (const std::string* message = messageOf(status)) {
        sheet_->showSheet(*message, *type, customInfo);
        // Recorded after the sheet really took the message. A status without a sheet type or a
        // message leaves the former one as the measure for the next comparison.
        currentStatus_ = status;
        if (timerSetting_) {
          std::lock_guard lock(timeMutex_);
          notifiedTime_ = loop_.clock().now();
        }
      }
    }
  }
  // Done for an unchanged status too: the timer has served its purpose, and a flag left set would
  // hold up stopPass.
  if (timerSetting_) {
    std::lock_guard lock(timeMutex_);
    timerPending_ = false;
    displayTimer_.reset();
  }
}

bool VQPrinterNotifier::zepPrinterNotifierIsChanged(const platform::Dictionary& status) const {
  if (!currentStatus_) return true;
  // A failure told in the words a status already showed (a job's message
  // read before the failure was known) must still become the error sheet,
  // with its OK.
  if (sheetTypeOf(*currentStatus_) != sheetTypeOf(status)) return true;
  const std::string* shown = messageOf(*currentStatus_);
  const std::string* next = messageOf(status);
  // Two missing messages are equal; one missing against one present is a change.
  if (shown == nullptr || next == nullptr) return shown != next;
  return !equalIgnoringCase(*shown, *next);
}

// Sets the bar before the sheet is shown. It is created at the first status with custom info, and
// afterwards hidden and shown again rather than rebuilt. A progress of exactly 0 gives the
// indeterminate bar, 0.4 a measured one.
void VQPrinterNotifier::zepCustomNotifierFunctionWithCustomInfo(
    const platform::Dictionary* customInfo) {
  platform::ui::ProgressIndicator* bar = sheet_->zep_progressIndicator();
  if (customInfo == nullptr) {
    if (bar != nullptr) bar->setHidden(true);
    return;
  }
  const double progress = customInfo->get(servicekit::ZEPPMStatusCustomInfo_Progress).doubleValue();
  if (bar == nullptr) {
    bar = sheet_->addProgressIndicator();
  } else if (bar->isHidden()) {
    bar->setHidden(false);
  }
  bar->setDoubleValue(progress);
  bar->setIndeterminate(progress == 0);
}

// ---- Ends.

void VQPrinterNotifier::endNotification() {
  {
    std::lock_guard lock(timeMutex_);
    notifiedTime_.reset();
  }
  // With no current status the next job's first message counts as changed, even if it has the same
  // words as the last one shown.
  currentStatus_.reset();
  defaultStatus_.reset();
  latestStatus_.reset();
  sheet_->hideSheet();
  state_.lock();
  state_.unlockWithCondition(kIdle);
}

// Result code 1 cancels the job; a sheet ended with another code leaves the statuses and the job
// alone. The flag is set and the timer dropped before cancelJob_ runs, so that neither a progress
// status caused by the cancelling nor a delayed one opens the sheet again.
void VQPrinterNotifier::endNotificationSheet(NotificationSheetController& sheet) {
  if (sheet.zep_resultCode() != 1) return;
  setZep_isCancelled(true);
  currentStatus_.reset();
  defaultStatus_.reset();
  latestStatus_.reset();
  if (timerSetting_) {
    std::lock_guard lock(timeMutex_);
    invalidateDisplayTimer();
    notifiedTime_.reset();
  }
  if (cancelJob_) cancelJob_();
  state_.lock();
  state_.unlockWithCondition(kIdle);
}

void VQPrinterNotifier::markStopped() {
  // Waits out a status being posted. stopAndCancel may mark the notifier
  // stopped meanwhile, so the wait for idle is re-tested in short steps
  // rather than left waiting for an idle that would never come.
  constexpr auto kRecheck = 10ms;
  for (;;) {
    state_.lock();
    if (state_.condition() != kPosting) {
      state_.unlockWithCondition(kStopped);
      return;
    }
    // Given back before the wait, since the posting thread needs this lock to set idle. A
    // successful lockWhenCondition returns with the lock held again.
    state_.unlock();
    if (state_.lockWhenCondition(kIdle, state_.clock().deadlineAfter(kRecheck))) {
      state_.unlockWithCondition(kStopped);
      return;
    }
  }
}

// One test of whether the stop may finish; the two stop methods repeat it. The result says that
// waiting is over, timeWasUp that the minimum display time was really met. Sheet shown at 0 ms,
// passes from 200 ms every 100 ms: at 500 ms the age is not yet above the minimum, at 600 ms it
// is.
bool VQPrinterNotifier::stopPass(TimePoint began, bool& timeWasUp) {
  const bool cancelled = zep_isCancelled();
  if (!timerSetting_) {
    markStopped();
    timeWasUp = true;
    return true;
  }
  std::optional<TimePoint> notified;
  {
    std::lock_guard lock(timeMutex_);
    notified = notifiedTime_;
  }
  // From the first display on, new statuses are refused while the wait goes on. A display already
  // scheduled may still come, and timerPending_ makes the wait include it.
  if (notified) markStopped();
  const TimePoint now = loop_.clock().now();
  {
    std::lock_guard lock(timeMutex_);
    timeWasUp = notified && now - *notified > kMinimumDisplayTime && !timerPending_;
  }
  // A job that ended before anything was shown has nothing to wait for.
  return timeWasUp || cancelled || !notified || now - began >= kStopLimit;
}

// Blocks the calling thread until a pass says the wait is over. False means it ended early: by a
// cancel, by the limit, or because nothing had been shown.
bool VQPrinterNotifier::stopNotification() {
  // The loop outlives its notifiers: the clock is borrowed, not owned.
  auto sleeper = std::make_shared<platform::Sleeper>(std::shared_ptr<const platform::Clock>(
      std::shared_ptr<const platform::Clock>{}, &loop_.clock()));
  {
    std::lock_guard lock(timeMutex_);
    // Put where stopAndCancel finds it, so a cancel from another thread can cut the sleep short.
    // The mutex is not held while sleeping.
    stopSleeper_ = sleeper;
  }
  const TimePoint began = loop_.clock().now();
  bool timeWasUp = false;
  while (!stopPass(began, timeWasUp)) sleeper->sleepFor(kStopStep);
  std::lock_guard lock(timeMutex_);
  // Another stop may have stored its own sleeper meanwhile; that one must stay reachable for
  // stopAndCancel.
  if (stopSleeper_ == sleeper) stopSleeper_.reset();
  return timeWasUp;
}

void VQPrinterNotifier::stopAndCancel() {
  // Set before the sleeper is cancelled, so the pass that follows the broken sleep already sees
  // the flag and ends the loop.
  setZep_isCancelled(true);
  {
    std::lock_guard lock(timeMutex_);
    if (stopSleeper_) stopSleeper_->cancel();
    invalidateDisplayTimer();
  }
  state_.lock();
  state_.unlockWithCondition(kStopped);
  sheet_->hideSheet();
}

// The same wait without blocking: a repeating timer of the loop makes the passes. If the notifier
// goes away first, the timer ends and "then" is not called.
void VQPrinterNotifier::stopNotificationThen(std::function<void()> then) {
  struct Test {
    std::weak_ptr<VQPrinterNotifier> notifier;
    TimePoint began;
    std::function<void()> then;
  };
  auto test = std::make_shared<Test>(Test{weak_from_this(), loop_.clock().now(), std::move(then)});
  auto pass = [test](platform::Timer& timer) {
    auto self = test->notifier.lock();
    if (!self) {
      timer.invalidate();
      return;
    }
    bool timeWasUp = false;
    if (self->stopPass(test->began, timeWasUp)) {
      // Stopped before the call, so that "then" cannot be called a second time if it runs the loop
      // itself. The reference in self keeps the notifier alive until "then" returns.
      timer.invalidate();
      test->then();
    }
  };
  // The first pass on the loop's next turn (after the statuses posted
  // before), later ones every step.
  loop_.scheduleTimer(platform::Clock::TimePoint{loop_.clock().now()}, kStopStep, pass);
}

}  // namespace caretaker
