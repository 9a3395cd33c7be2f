/*
 * Gives a printer up once it has been silent, or in use by another computer, for a set time.
 * Reports of the connection, the busy state and the answers move one deadline under a shared lock,
 * and a thread of its own sleeps until that deadline or the next poll of the answer count. When
 * the deadline passes, the thread records the cause, runs the give-up action once and ends.
 */
#include "printer_contact_watch.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace orderpress2 {

std::optional<std::chrono::seconds> parseGiveUpTime(const char* text) {
  if (text == nullptr) return std::nullopt;
  const char* end = text + std::strlen(text);
  int seconds = 0;
  const auto [stop, error] = std::from_chars(text, end, seconds);
  // The whole text must be a number from 1 to 3600: "60" passes, while "60s" leaves stop short of
  // end and is refused, as is empty text.
  if (error != std::errc() || stop != end || seconds < 1 || seconds > 3600) return std::nullopt;
  return std::chrono::seconds(seconds);
}

std::string giveUpMessage(std::chrono::seconds giveUpTime, GiveUpCause cause) {
  const std::string seconds = std::to_string(giveUpTime.count());
  if (cause == GiveUpCause::Busy)
    return "The printer was in use by another computer for " + seconds +
           " seconds; the request was given up.";
  return "The printer did not answer for " + seconds + " seconds; the request was given up.";
}

PrinterContactWatch::PrinterContactWatch(std::shared_ptr<const platform::Clock> clock,
                                         std::chrono::seconds giveUpTime,
                                         std::function<void()> giveUp)
    : clock_(std::move(clock)), giveUpTime_(giveUpTime), giveUpAction_(std::move(giveUp)) {
  // Nothing has answered yet: the time runs from the start.
  lastAnswer_ = clock_->now();
  nextPoll_ = platform::Clock::kNever;
  recompute();
  wake_ = clock_->subscribe([this] {
    std::lock_guard lock(lock_);
    changed_.notify_all();
  });
  // The thread starts last, when the fields it reads are set.
  thread_ = std::thread([this] { watch(); });
}

PrinterContactWatch::~PrinterContactWatch() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
    changed_.notify_all();
  }
  // Joined outside the lock, which the thread needs in order to see stopping_ and leave.
  thread_.join();
  wake_.reset();
}

// Once the watch thread runs, the caller must hold the lock. With a time of 60, a last answer at
// 100 and a lost connection, the deadline is 160 for Silent; if the printer has also been busy
// since 90, 150 is earlier and the cause is Busy. An answered, connected, free printer has no
// deadline.
void PrinterContactWatch::recompute() {
  deadline_ = platform::Clock::kNever;
  if (!answered_ || lost_) {
    deadline_ = lastAnswer_ + giveUpTime_;
    deadlineCause_ = GiveUpCause::Silent;
  }
  if (busy_ && busySince_ + giveUpTime_ < deadline_) {
    deadline_ = busySince_ + giveUpTime_;
    deadlineCause_ = GiveUpCause::Busy;
  }
}

void PrinterContactWatch::update(bool connectionLost, bool printerBusy) {
  std::lock_guard lock(lock_);
  lost_ = connectionLost;
  // Only the change from free to busy starts the time; repeated busy reports do not extend it.
  if (printerBusy && !busy_) busySince_ = clock_->now();
  busy_ = printerBusy;
  recompute();
  changed_.notify_all();
}

void PrinterContactWatch::printerAnswered() {
  std::lock_guard lock(lock_);
  answered_ = true;
  lastAnswer_ = clock_->now();
  recompute();
  changed_.notify_all();
}

void PrinterContactWatch::setAnswerCount(std::function<std::uint64_t()> answers) {
  std::lock_guard lock(lock_);
  // The present count is the baseline, so only a later change is an answer. answers runs under the
  // lock here and must not call back into the watch.
  answersSeen_ = answers ? answers() : 0;
  answers_ = std::move(answers);
  nextPoll_ = answers_ ? clock_->deadlineAfter(kAnswerPoll) : platform::Clock::kNever;
  changed_.notify_all();
}

bool PrinterContactWatch::gaveUp() const {
  std::lock_guard lock(lock_);
  return gaveUp_;
}

GiveUpCause PrinterContactWatch::cause() const {
  std::lock_guard lock(lock_);
  return cause_;
}

platform::Clock::TimePoint PrinterContactWatch::deadline() const {
  std::lock_guard lock(lock_);
  return deadline_;
}

void PrinterContactWatch::pollAnswers(std::unique_lock<std::mutex>& lock) {
  // Copied because setAnswerCount may replace answers_ while the lock is released for the call.
  const std::function<std::uint64_t()> answers = answers_;
  lock.unlock();
  const std::uint64_t count = answers();
  lock.lock();
  nextPoll_ = clock_->deadlineAfter(kAnswerPoll);
  if (count == answersSeen_) return;
  answersSeen_ = count;
  answered_ = true;
  lastAnswer_ = clock_->now();
  recompute();
}

void PrinterContactWatch::watch() {
  std::unique_lock lock(lock_);
  while (!stopping_ && !gaveUp_) {
    // A printer that answered at the last moment is not given up.
    if (answers_ && clock_->now() >= std::min(nextPoll_, deadline_)) pollAnswers(lock);
    // The poll released the lock, so a stop may have come in meanwhile.
    if (stopping_) break;
    if (clock_->now() >= deadline_) {
      gaveUp_ = true;
      // Kept apart from deadlineCause_, which later reports can still change.
      cause_ = deadlineCause_;
      // Released first, so that the action can call gaveUp or cause without a deadlock.
      lock.unlock();
      giveUpAction_();
      return;
    }
    clock_->waitUntil(changed_, lock, std::min(nextPoll_, deadline_));
  }
}

}  // namespace orderpress2
