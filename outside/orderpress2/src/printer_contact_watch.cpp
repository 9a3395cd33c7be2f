#include "printer_contact_watch.h"

#include <charconv>
#include <cstring>
#include <string>

namespace orderpress2 {

std::optional<std::chrono::seconds> parseGiveUpTime(const char* text) {
  if (text == nullptr) return std::nullopt;
  const char* end = text + std::strlen(text);
  int seconds = 0;
  const auto [stop, error] = std::from_chars(text, end, seconds);
  if (error != std::errc() || stop != end || seconds < 1 || seconds > 3600) return std::nullopt;
  return std::chrono::seconds(seconds);
}

std::string giveUpMessage(std::chrono::seconds giveUpTime) {
  return "The printer did not answer for " + std::to_string(giveUpTime.count()) +
         " seconds; the request was given up.";
}

PrinterContactWatch::PrinterContactWatch(std::shared_ptr<const platform::Clock> clock,
                                         std::chrono::seconds giveUpTime,
                                         std::function<void()> giveUp)
    : clock_(std::move(clock)), giveUpTime_(giveUpTime), giveUpAction_(std::move(giveUp)) {
  // Nothing has answered yet: the time runs from the start.
  deadline_ = clock_->deadlineAfter(giveUpTime_);
  wake_ = clock_->subscribe([this] {
    std::lock_guard lock(lock_);
    changed_.notify_all();
  });
  thread_ = std::thread([this] { watch(); });
}

PrinterContactWatch::~PrinterContactWatch() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
    changed_.notify_all();
  }
  thread_.join();
  wake_.reset();
}

void PrinterContactWatch::update(bool printerAnswered, bool connectionLost) {
  std::lock_guard lock(lock_);
  const bool wasRunning = !answered_ || lost_;
  answered_ = answered_ || printerAnswered;
  lost_ = connectionLost;
  const bool running = !answered_ || lost_;
  if (running && !wasRunning) deadline_ = clock_->deadlineAfter(giveUpTime_);
  if (!running) deadline_ = platform::Clock::kNever;
  changed_.notify_all();
}

bool PrinterContactWatch::gaveUp() const {
  std::lock_guard lock(lock_);
  return gaveUp_;
}

platform::Clock::TimePoint PrinterContactWatch::deadline() const {
  std::lock_guard lock(lock_);
  return deadline_;
}

void PrinterContactWatch::watch() {
  std::unique_lock lock(lock_);
  while (!stopping_ && !gaveUp_) {
    if (clock_->now() >= deadline_) {
      gaveUp_ = true;
      lock.unlock();
      giveUpAction_();
      return;
    }
    clock_->waitUntil(changed_, lock, deadline_);
  }
}

}  // namespace orderpress2
