/*
 * Tokens are topped up lazily from elapsed time, with no timer. One mutex covers both methods, so
 * a held-back count is handed out once.
 */
#include "daemon/log_limiter.h"

#include <algorithm>
#include <utility>

namespace relayd {

NFLogLimiter::NFLogLimiter(std::string kind, double perSecond, double burst,
                           std::chrono::milliseconds reportEvery, Clock clock)
    : kind_(std::move(kind)),
      perSecond_(perSecond),
      burst_(burst),
      reportEvery_(reportEvery),
      clock_(std::move(clock)),
      tokens_(burst),
      refilled_(clock_()) {}

std::optional<std::uint64_t> NFLogLimiter::admit() {
  std::lock_guard lock(lock_);
  const auto now = clock_();
  const double seconds = std::chrono::duration<double>(now - refilled_).count();
  if (seconds > 0) {
    // At 2 per second, 0.8 tokens become 1.3 after 0.25 s: one line passes, leaving 0.3.
    tokens_ = std::min(burst_, tokens_ + seconds * perSecond_);
    refilled_ = now;
  }
  if (tokens_ < 1) {
    ++heldBack_;
    return std::nullopt;
  }
  tokens_ -= 1;
  // A count withheld here stays in heldBack_ for a later line.
  if (heldBack_ == 0 || (reported_ && now - *reported_ < reportEvery_)) return 0;
  reported_ = now;
  return std::exchange(heldBack_, 0);
}

std::uint64_t NFLogLimiter::takeHeldBack() {
  std::lock_guard lock(lock_);
  return std::exchange(heldBack_, 0);
}

}  // namespace relayd
