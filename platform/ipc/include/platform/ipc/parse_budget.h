// The bytes of received messages being turned into values at once, shared
// by every connection of a service.
//
// A message may build no more than its own size allows (message_stream.h),
// so what its parse holds is bounded by a multiple of its size; bounding
// the bytes being parsed across connections bounds the memory of all parses
// together, however many peers send at once. A reader takes a share of the
// budget before it parses and gives it back when it is done with the value;
// when the budget is spent it waits for the parses in progress, which are
// short, instead of failing.
#pragma once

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
  // Wakes the waiting readers so that they ask their abandon condition again.
  void interrupt();

  std::size_t capacity() const { return capacity_; }
  std::size_t inUse() const;

 private:
  void giveBack(std::size_t bytes);

  const std::size_t capacity_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::size_t inUse_ = 0;
};

}  // namespace platform
