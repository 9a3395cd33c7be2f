// Gives up on a printer that does not answer, or that another client keeps.
//
// A printer that loses power in the middle of a job closes the connection
// for good (its backend ends), and one that is off when the job starts is
// never reached; the printer manager then waits for a cancel that nobody
// sends, and the job would stay processing for ever. Likewise a printer
// that another client holds answers every StartJob with "Busy" for as long
// as that client keeps it. The watch lets the job run while the printer
// serves it, and gives up after the give-up time in two cases:
//
// - Silent: the printer has not answered since the requests began, or the
//   printer manager reports the connection lost (its communication-error
//   reason stands). The time counts from the printer's last answer (a
//   status read it answered), not from the moment the loss is noticed, so
//   the wait is the one the give-up message names.
// - Busy: the printer manager reports the printer in use by another client
//   (its printer-busy reason stands while it asks again); the time counts
//   from the first such report.
//
// Once the time is up the watch calls its give-up action, which cancels
// the job the way SIGTERM does. A printer that answers again, or becomes
// free, within the time stops the clock, and the job finishes as it would
// have.
#pragma once

#include <platform/core/clock.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace orderpress2 {

// The give-up time when KELVO_PRINTER_GIVE_UP_SECONDS does not name one.
inline constexpr std::chrono::seconds kDefaultGiveUpTime{60};
// The give-up time a setting names: whole seconds from 1 to 3600; nothing
// for a missing or other value.
std::optional<std::chrono::seconds> parseGiveUpTime(const char* text);

// Why the watch gave up.
enum class GiveUpCause { Silent, Busy };

// The "ERROR:" text of a job given up.
std::string giveUpMessage(std::chrono::seconds giveUpTime, GiveUpCause cause = GiveUpCause::Silent);

class PrinterContactWatch {
 public:
  // How often the watch asks whether the printer answered (setAnswerCount).
  static constexpr std::chrono::seconds kAnswerPoll{1};

  PrinterContactWatch(std::shared_ptr<const platform::Clock> clock, std::chrono::seconds giveUpTime,
                      std::function<void()> giveUp);
  // Stops the watch's thread.
  ~PrinterContactWatch();
  PrinterContactWatch(const PrinterContactWatch&) = delete;
  PrinterContactWatch& operator=(const PrinterContactWatch&) = delete;

  // What the queue's reasons show now: whether the connection counts as
  // lost, and whether the printer is in use by another client.
  void update(bool connectionLost, bool printerBusy);
  // The printer answered (a status read it answered).
  void printerAnswered();
  // A count of the printer's answers that grows with each one, asked every
  // kAnswerPoll: a growth counts as printerAnswered.
  void setAnswerCount(std::function<std::uint64_t()> answers);

  // Whether the give-up action ran, and why.
  bool gaveUp() const;
  GiveUpCause cause() const;
  // When the watch gives up; kNever while the printer serves the job.
  platform::Clock::TimePoint deadline() const;

 private:
  void watch();
  // Caller holds lock_.
  void recompute();
  void pollAnswers(std::unique_lock<std::mutex>& lock);

  std::shared_ptr<const platform::Clock> clock_;
  const std::chrono::seconds giveUpTime_;
  std::function<void()> giveUpAction_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  bool answered_ = false;
  bool lost_ = false;
  bool busy_ = false;
  bool gaveUp_ = false;
  bool stopping_ = false;
  GiveUpCause cause_ = GiveUpCause::Silent;
  // The printer's last answer (the watch's start until the first one).
  platform::Clock::TimePoint lastAnswer_;
  platform::Clock::TimePoint busySince_;
  platform::Clock::TimePoint deadline_;
  GiveUpCause deadlineCause_ = GiveUpCause::Silent;
  std::function<std::uint64_t()> answers_;
  std::uint64_t answersSeen_ = 0;
  platform::Clock::TimePoint nextPoll_;
  platform::Clock::Subscription wake_;
  std::thread thread_;
};

}  // namespace orderpress2
