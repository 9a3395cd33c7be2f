// The memory of received messages, shared by every connection of a
// service: a message's bytes while it is parsed, and the values built from
// them while they live (a call's arguments until its reply has been sent).
//
// A message may build no more than its own size allows (message_stream.h),
// and what it builds is measured before it is built; bounding that memory
// across connections bounds it however many peers send at once, and
// whatever they send. A reader takes a share of the budget before it
// parses and the share goes with the value; when the budget is spent it
// waits for shares to come back instead of failing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

class ParseBudget {
 public:
  explicit ParseBudget(std::size_t capacityBytes) : capacity_(capacityBytes) {}
  ParseBudget(const ParseBudget&) = delete;
  ParseBudget& operator=(const ParseBudget&) = delete;

  // A share of the budget, given back when it goes.
  class Share {
   public:
    Share() = default;
    Share(Share&& other) noexcept
        : budget_(std::exchange(other.budget_, nullptr)), bytes_(other.bytes_) {}
    Share& operator=(Share&& other) noexcept;
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    ~Share() { giveBack(); }
    void giveBack();
    // Gives back all but bytes of the share (no more than it holds).
    void keepOnly(std::size_t bytes);
    std::size_t bytes() const { return budget_ ? bytes_ : 0; }

   private:
    friend class ParseBudget;
    Share(ParseBudget* budget, std::size_t bytes) : budget_(budget), bytes_(bytes) {}
    ParseBudget* budget_ = nullptr;
    std::size_t bytes_ = 0;
  };

  // Waits until bytes fit in what is left. Answers nothing when they never
  // can (more than the whole budget) or when abandon, asked while waiting
  // and again after every interrupt(), says to give up.
  std::optional<Share> take(std::size_t bytes, const std::function<bool()>& abandon);
  // Takes bytes at once, even beyond the capacity: for callers that are
  // trusted (root, who can stop the service anyway), so that no other
  // peer's shares can keep them waiting. They still count against what
  // others may take.
  Share takeAtOnce(std::size_t bytes);
  // Wakes the waiting readers so that they ask their abandon condition again.
  void interrupt();

  std::size_t capacity() const { return capacity_; }
  std::size_t inUse() const;
  // The most that was in use at once since the budget was made.
  std::size_t peakInUse() const;
  // Waits until no more than bytes are in use; false on time-out.
  bool waitUntilInUseAtMost(std::size_t bytes, std::chrono::milliseconds timeout) const;

 private:
  void giveBack(std::size_t bytes);

  const std::size_t capacity_;
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::size_t inUse_ = 0;
  std::size_t peakInUse_ = 0;
};

}  // namespace platform
