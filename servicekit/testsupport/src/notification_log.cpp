/*
 * Collects what a maintenance object posts to this log's own centre and lets a test wait for it.
 * The observer added in the constructor appends each post to the record under the lock and wakes
 * the waiting threads. The waits search the whole record afresh on each wake-up, so a post that
 * came before the call counts until clear() drops it.
 */
#include "servicekit_test/notification_log.h"

#include <algorithm>

#include "servicekit/Servicekit2.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit::test {

int statusCodeOf(const platform::Dictionary& status) {
  return status.get(ZEPPMStatusCodeKey).int32Value();
}

NotificationLog::NotificationLog(std::string name) : name_(std::move(name)) {
  token_ = center_.addObserver(name_, nullptr, [this](const platform::Notification& posted) {
    std::function<void()> onReceive;
    {
      std::lock_guard lock(lock_);
      received_.push_back(posted.userInfo);
      senders_.push_back(posted.sender);
      changed_.notify_all();
      // Copied under the lock but run after it is released, so the callback may call codes() or
      // received() without deadlocking on the mutex this thread would still hold.
      onReceive = onReceive_;
    }
    if (onReceive) onReceive();
  });
}

// The observer captures this, so it is removed before the record and the lock it writes to are
// destroyed.
NotificationLog::~NotificationLog() { center_.removeObserver(token_); }

// A post that has already copied the previous callback may still run it after this returns.
void NotificationLog::setOnReceive(std::function<void()> onReceive) {
  std::lock_guard lock(lock_);
  onReceive_ = std::move(onReceive);
}

void NotificationLog::attach(Servicekit2& kit) {
  // The kit is handed the address of a member, so the log has to outlive the kit's use of it.
  kit.setNotificationCenter(&center_);
  kit.setNotificationName(name_);
}

std::vector<platform::Dictionary> NotificationLog::received() const {
  std::lock_guard lock(lock_);
  return received_;
}

std::vector<int> NotificationLog::codes() const {
  std::lock_guard lock(lock_);
  std::vector<int> codes;
  for (const auto& status : received_) codes.push_back(statusCodeOf(status));
  return codes;
}

std::vector<const void*> NotificationLog::senders() const {
  std::lock_guard lock(lock_);
  return senders_;
}

void NotificationLog::clear() {
  std::lock_guard lock(lock_);
  // Both lists are emptied together, because entry i of one belongs to entry i of the other.
  received_.clear();
  senders_.clear();
}

bool NotificationLog::waitFor(const std::function<bool(const platform::Dictionary&)>& wanted,
                              std::chrono::seconds limit) {
  std::unique_lock lock(lock_);
  // The predicate runs with the lock held, so it must not call this log's own methods.
  return changed_.wait_for(lock, limit,
                           [&] { return std::any_of(received_.begin(), received_.end(), wanted); });
}

bool NotificationLog::waitForCode(int pmStatusCode, std::chrono::seconds limit) {
  return waitFor(
      [&](const platform::Dictionary& status) { return statusCodeOf(status) == pmStatusCode; },
      limit);
}

}  // namespace servicekit::test

namespace servicekit::test {

bool NotificationLog::waitForCount(int pmStatusCode, std::size_t count,
                                   std::chrono::seconds limit) {
  std::unique_lock lock(lock_);
  return changed_.wait_for(lock, limit, [&] {
    // Counts over the whole record: with codes 1, 2, 4, 4, waiting for two of code 4 returns at
    // once, and a count of 0 is met immediately.
    return static_cast<std::size_t>(std::count_if(received_.begin(), received_.end(),
                                                  [&](const platform::Dictionary& status) {
                                                    return statusCodeOf(status) == pmStatusCode;
                                                  })) >= count;
  });
}

}  // namespace servicekit::test
