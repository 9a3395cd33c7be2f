// VQPrinterNotifier: drives a main window's status sheet from the status
// notifications of the queue's maintenance requests. It opens the sheet when
// a job starts, replaces the message when it changes, keeps each message on
// screen at least 0.5 s when the queue is driven through the command filter
// (the timer setting), closes the sheet when the job ends and turns a press
// of the sheet's button into a cancel request.
//
//   auto notifier = VQPrinterNotifier::make(kit, true, mainWindow);
//   notifier->updateSheetWithNotificationInfo(&status);   // main loop
//   notifier->stopNotification();                          // the posting thread, at the job's end
//   notifier->endNotification();                           // main loop
//
// Threads: everything runs on the main loop except stopNotification, which
// runs on the thread that posted the job's end and waits there in 0.1 s
// steps of the loop's clock (at most 2 s), and the cancelled flag, which
// any thread reads and writes. On the main loop itself, stopNotificationThen
// makes the same test from timers of the loop instead of waiting, since
// only that loop fires the display timer the wait would be waiting for.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "caretaker/NotificationSheetController.h"
#include "platform/core/clock.h"
#include "platform/core/condition_lock.h"
#include "platform/core/main_loop.h"
#include "platform/core/value.h"
#include "platform/ui/window.h"

namespace servicekit {
class Servicekit2;
}

namespace caretaker {

class VQPrinterNotifier : public std::enable_shared_from_this<VQPrinterNotifier> {
 public:
  // What a press of the sheet's button asks of the running job.
  using CancelJob = std::function<void()>;

  // The sheet on targetWindow; the button cancels through maintenance's
  // cancelJob. Times and the display timer come from loop.
  static std::shared_ptr<VQPrinterNotifier> make(
      std::shared_ptr<servicekit::Servicekit2> maintenance, bool timerSetting,
      platform::ui::Window* targetWindow, platform::MainLoop& loop = platform::MainLoop::main());
  // The same with any cancel action (none: the button only closes the sheet).
  static std::shared_ptr<VQPrinterNotifier> make(CancelJob cancelJob, bool timerSetting,
                                                 platform::ui::Window* targetWindow,
                                                 platform::MainLoop& loop);
  ~VQPrinterNotifier();
  VQPrinterNotifier(const VQPrinterNotifier&) = delete;
  VQPrinterNotifier& operator=(const VQPrinterNotifier&) = delete;

  // ---- Main loop.
  // Every status: a job start opens the sheet, other statuses replace its
  // message unless the job ended, was cancelled or its queue is gone.
  void updateSheetWithNotificationInfo(const platform::Dictionary* info);
  void startNotification(const platform::Dictionary& info);
  // Shows info now, or when the current message has been up 0.5 s.
  void setStatus(const platform::Dictionary& info);
  // Closes the sheet and makes the notifier ready for the next job.
  void endNotification();
  // The sheet's end: its button (result 1) cancels the job.
  void endNotificationSheet(NotificationSheetController& sheet);

  // ---- The job's end.
  // On the posting thread: waits until the last message has been shown
  // long enough (or the job was cancelled, nothing was shown, or 2 s
  // passed) and drops later statuses of the job. True when the message's
  // time was up.
  bool stopNotification();
  // The same test on the main loop without waiting: then runs once it holds
  // (re-tested every 0.1 s by a timer of the loop). Nothing runs when the
  // notifier goes away first.
  void stopNotificationThen(std::function<void()> then);
  // The window is closing: sets the cancelled flag, ends a stop loop's
  // wait at once, drops the pending message and later statuses and hides
  // the sheet. Main loop.
  void stopAndCancel();

  // ---- Fields.
  bool zep_isCancelled() const { return cancelled_.load(); }
  void setZep_isCancelled(bool cancelled) { cancelled_.store(cancelled); }
  NotificationSheetController& zep_sheetController() { return *sheet_; }
  bool timerSetting() const { return timerSetting_; }
  // The state below (a snapshot), for diagnostics and tests.
  int notifierState() const { return state_.condition(); }

  // States of the notifier's condition lock.
  static constexpr int kIdle = 0;
  static constexpr int kPosting = 1;
  static constexpr int kStopped = 2;

 private:
  VQPrinterNotifier(CancelJob cancelJob, bool timerSetting, platform::ui::Window* targetWindow,
                    platform::MainLoop& loop);
  using TimePoint = platform::Clock::TimePoint;

  void zepPrinterNotifierNotifyStatus();
  bool zepPrinterNotifierIsChanged(const platform::Dictionary& status) const;
  void zepCustomNotifierFunctionWithCustomInfo(const platform::Dictionary* customInfo);
  void invalidateDisplayTimer();  // caller holds timeMutex_
  // One pass of the stop loop: true when the loop ends.
  bool stopPass(TimePoint began, bool& timeWasUp);
  // Marks the notifier stopped once no status is being posted.
  void markStopped();

  CancelJob cancelJob_;
  const bool timerSetting_;
  platform::MainLoop& loop_;
  std::unique_ptr<NotificationSheetController> sheet_;

  // The notified time (none: nothing shown since the job started) and the
  // display timer, read by the stop loop on the posting thread.
  mutable std::mutex timeMutex_;
  std::optional<TimePoint> notifiedTime_;
  std::shared_ptr<platform::Timer> displayTimer_;
  bool timerPending_ = false;
  // The wait of a running stop loop, so that stopAndCancel can end it.
  std::shared_ptr<platform::Sleeper> stopSleeper_;

  std::optional<platform::Dictionary> defaultStatus_;
  std::optional<platform::Dictionary> currentStatus_;
  std::optional<platform::Dictionary> latestStatus_;
  std::atomic<bool> cancelled_{false};
  platform::ConditionLock state_{kIdle};
};

}  // namespace caretaker
