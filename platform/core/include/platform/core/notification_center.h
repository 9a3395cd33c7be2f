// In-process notifications: one part of a program posts a named notice, the
// parts that observe that name (and sender) are called.
//
//   auto token = NotificationCenter::defaultCenter().addObserver(
//       "PrinterStatusChanged", nullptr, [](const Notification& n) { ... }, this);
//   NotificationCenter::defaultCenter().post("PrinterStatusChanged", printer, {{"status", 3}});
//   NotificationCenter::defaultCenter().removeObservers(this);   // e.g. in the destructor
//
// Delivery is synchronous, on the posting thread, in the order observers were
// added. Posting from several threads at once is safe.
//
// During a delivery:
//  - an observer removed (itself or another) is not called after the removal,
//    even later in the same round;
//  - an observer added is not called in that round, only from the next post.
// Outside of a delivery on its own thread, a removal also waits until
// deliveries of that observer on other threads have returned, and destroys
// the callback with what it captured before it returns, so an owner can
// remove its observers in its destructor and then be destroyed (or its code
// unloaded) safely. (A
// removal made from inside a callback does not wait: two callbacks on two
// threads removing each other would otherwise wait forever.)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace platform {

struct Notification {
  std::string name;
  const void* sender = nullptr;  // an identity only, never dereferenced by the centre
  Dictionary userInfo;
};

class NotificationCenter {
 public:
  using Callback = std::function<void(const Notification&)>;
  // Identifies one observation; 0 is never a valid token.
  using ObserverToken = std::uint64_t;

  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // The process-wide centre.
  static NotificationCenter& defaultCenter();

  // Observes notifications named name (every name when name is empty) from
  // sender (any sender when null). owner, when given, groups observations for
  // removeObservers(owner). Returns 0 and adds nothing when callback is empty.
  ObserverToken addObserver(std::string_view name, const void* sender, Callback callback,
                            const void* owner = nullptr);

  // Removes one observation; false when the token is unknown (already
  // removed).
  bool removeObserver(ObserverToken token);
  // Removes every observation of owner; how many there were.
  std::size_t removeObservers(const void* owner);
  // Removes owner's observations of name (all names when empty) and sender
  // (all senders when null), as the platform's removeObserver:name:object:.
  std::size_t removeObservers(const void* owner, std::string_view name, const void* sender);

  void post(const Notification& notification);
  void post(std::string name, const void* sender = nullptr, Dictionary userInfo = {});

  std::size_t observerCount() const;

 private:
  struct Observer;
  std::size_t removeMatching(const std::function<bool(const Observer&)>& matches);
  static void waitForDeliveries(const std::vector<std::shared_ptr<Observer>>& removed);
  static void releaseCallbacks(const std::vector<std::shared_ptr<Observer>>& removed);

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Observer>> observers_;
  ObserverToken nextToken_ = 1;
};

// Removes its observation when destroyed; for members of an observing object.
class ScopedObserver {
 public:
  ScopedObserver() = default;
  ScopedObserver(NotificationCenter& center, NotificationCenter::ObserverToken token)
      : center_(&center), token_(token) {}
  ScopedObserver(ScopedObserver&& other) noexcept;
  ScopedObserver& operator=(ScopedObserver&& other) noexcept;
  ~ScopedObserver() { reset(); }
  void reset();
  NotificationCenter::ObserverToken token() const { return token_; }

 private:
  NotificationCenter* center_ = nullptr;
  NotificationCenter::ObserverToken token_ = 0;
};

}  // namespace platform
