#include "platform/ipc/parse_budget.h"

#include <algorithm>

namespace platform {

ParseBudget::Share& ParseBudget::Share::operator=(Share&& other) noexcept {
  if (this != &other) {
    giveBack();
    budget_ = std::exchange(other.budget_, nullptr);
    bytes_ = other.bytes_;
  }
  return *this;
}

void ParseBudget::Share::giveBack() {
  if (ParseBudget* budget = std::exchange(budget_, nullptr)) budget->giveBack(bytes_);
}

void ParseBudget::Share::keepOnly(std::size_t bytes) {
  if (budget_ == nullptr || bytes >= bytes_) return;
  budget_->giveBack(bytes_ - bytes);
  bytes_ = bytes;
}

std::optional<ParseBudget::Share> ParseBudget::take(std::size_t bytes,
                                                    const std::function<bool()>& abandon) {
  if (bytes > capacity_) return std::nullopt;
  std::unique_lock lock(lock_);
  // What trusted callers took at once may exceed the capacity for a while.
  const auto fits = [&] { return inUse_ <= capacity_ && bytes <= capacity_ - inUse_; };
  changed_.wait(lock, [&] { return fits() || (abandon && abandon()); });
  if (!fits()) return std::nullopt;  // abandoned
  inUse_ += bytes;
  peakInUse_ = std::max(peakInUse_, inUse_);
  return Share(this, bytes);
}

ParseBudget::Share ParseBudget::takeAtOnce(std::size_t bytes) {
  std::lock_guard lock(lock_);
  inUse_ += bytes;
  peakInUse_ = std::max(peakInUse_, inUse_);
  return Share(this, bytes);
}

void ParseBudget::interrupt() {
  // Taking the lock orders this after a waiter's last look at its abandon
  // condition, so the wake-up cannot fall between that look and its wait.
  { std::lock_guard lock(lock_); }
  changed_.notify_all();
}

std::size_t ParseBudget::inUse() const {
  std::lock_guard lock(lock_);
  return inUse_;
}

std::size_t ParseBudget::peakInUse() const {
  std::lock_guard lock(lock_);
  return peakInUse_;
}

bool ParseBudget::waitUntilInUseAtMost(std::size_t bytes,
                                       std::chrono::milliseconds timeout) const {
  std::unique_lock lock(lock_);
  return changed_.wait_for(lock, timeout, [&] { return inUse_ <= bytes; });
}

void ParseBudget::giveBack(std::size_t bytes) {
  {
    std::lock_guard lock(lock_);
    inUse_ -= bytes;
  }
  changed_.notify_all();
}

}  // namespace platform
