#include "platform/ipc/parse_budget.h"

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

std::optional<ParseBudget::Share> ParseBudget::take(std::size_t bytes,
                                                    const std::function<bool()>& abandon) {
  if (bytes > capacity_) return std::nullopt;
  std::unique_lock lock(lock_);
  changed_.wait(lock, [&] { return bytes <= capacity_ - inUse_ || (abandon && abandon()); });
  if (bytes > capacity_ - inUse_) return std::nullopt;  // abandoned
  inUse_ += bytes;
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

void ParseBudget::giveBack(std::size_t bytes) {
  {
    std::lock_guard lock(lock_);
    inUse_ -= bytes;
  }
  changed_.notify_all();
}

}  // namespace platform
