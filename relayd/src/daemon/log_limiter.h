// A limit on how often one kind of log line is written.
//
// Some lines are written once per connection (its acceptance, its refusal,
// its failure), so a peer that connects in a loop could fill the disk with
// them. Such lines pass through a limiter: up to `burst` at once, then
// `perSecond` on average (a token bucket). The lines held back are counted;
// the count is written with a line of the kind that gets through, at most
// once every `reportEvery` (so that under a steady flood the counts do not
// double the lines), and when the daemon stops, so the log still says how
// many there were.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace relayd {

class NFLogLimiter {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // kind names the lines in the count of those held back.
  NFLogLimiter(
      std::string kind, double perSecond, double burst,
      std::chrono::milliseconds reportEvery = std::chrono::seconds(10),
      Clock clock = [] { return std::chrono::steady_clock::now(); });

  // For a line about to be written: nothing when it is held back (and
  // counted); otherwise the count held back that is to be reported before
  // it (0 when none is, or the last report was too recent).
  std::optional<std::uint64_t> admit();
  // The count held back and not yet reported, then 0.
  std::uint64_t takeHeldBack();

  const std::string& kind() const { return kind_; }

 private:
  const std::string kind_;
  const double perSecond_;
  const double burst_;
  const std::chrono::milliseconds reportEvery_;
  const Clock clock_;
  std::mutex lock_;
  double tokens_;
  std::chrono::steady_clock::time_point refilled_;
  std::uint64_t heldBack_ = 0;
  std::optional<std::chrono::steady_clock::time_point> reported_;
};

}  // namespace relayd
