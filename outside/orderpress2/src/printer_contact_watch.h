// Gives up on a printer that does not answer.
//
// A printer that loses power in the middle of a job closes the connection
// for good (its backend ends), and one that is off when the job starts is
// never reached; the printer manager then waits for a cancel that nobody
// sends, and the job would stay processing for ever. The watch lets the job
// run while the printer answers. The give-up time runs while the printer
// has not answered since the requests began (no status report of it yet)
// and while the printer manager reports the connection lost (its
// communication-error reason stands); once the time is up the watch calls
// its give-up action, which cancels the job the way SIGTERM does. A printer
// that answers again within the time stops the clock, and the job finishes
// as it would have.
#pragma once

#include <platform/core/clock.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace orderpress2 {

// The give-up time when KELVO_PRINTER_GIVE_UP_SECONDS does not name one.
inline constexpr std::chrono::seconds kDefaultGiveUpTime{60};
// The give-up time a setting names: whole seconds from 1 to 3600; nothing
// for a missing or other value.
std::optional<std::chrono::seconds> parseGiveUpTime(const char* text);

// The "ERROR:" text of a job given up.
std::string giveUpMessage(std::chrono::seconds giveUpTime);

class PrinterContactWatch {
 public:
  PrinterContactWatch(std::shared_ptr<const platform::Clock> clock, std::chrono::seconds giveUpTime,
                      std::function<void()> giveUp);
  // Stops the watch's thread.
  ~PrinterContactWatch();
  PrinterContactWatch(const PrinterContactWatch&) = delete;
  PrinterContactWatch& operator=(const PrinterContactWatch&) = delete;

  // What the last status line showed: whether it was a status report of
  // the printer, and whether the connection counts as lost now.
  void update(bool printerAnswered, bool connectionLost);
  // Whether the give-up action ran.
  bool gaveUp() const;
  // When the watch gives up; kNever while the printer answers.
  platform::Clock::TimePoint deadline() const;

 private:
  void watch();

  std::shared_ptr<const platform::Clock> clock_;
  const std::chrono::seconds giveUpTime_;
  std::function<void()> giveUpAction_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  bool answered_ = false;
  bool lost_ = false;
  bool gaveUp_ = false;
  bool stopping_ = false;
  platform::Clock::TimePoint deadline_;
  platform::Clock::Subscription wake_;
  std::thread thread_;
};

}  // namespace orderpress2
