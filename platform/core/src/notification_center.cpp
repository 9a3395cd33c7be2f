#include "platform/core/notification_center.h"

#include <condition_variable>

namespace platform {

struct NotificationCenter::Observer {
  ObserverToken token = 0;
  std::string name;  // empty: every name
  const void* sender = nullptr;
  const void* owner = nullptr;
  Callback callback;

  // Guards active and inFlight; idle is signalled when inFlight drops to 0.
  std::mutex mutex;
  std::condition_variable idle;
  bool active = true;
  int inFlight = 0;

  bool matches(const Notification& notification) const {
    return (name.empty() || name == notification.name) &&
           (sender == nullptr || sender == notification.sender);
  }
};

namespace {

// How many deliveries the current thread is inside (nested posts count).
thread_local int deliveryDepth = 0;

}  // namespace

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

NotificationCenter::ObserverToken NotificationCenter::addObserver(std::string_view name,
                                                                  const void* sender,
                                                                  Callback callback,
                                                                  const void* owner) {
  if (!callback) return 0;
  auto observer = std::make_shared<Observer>();
  observer->name = std::string(name);
  observer->sender = sender;
  observer->owner = owner;
  observer->callback = std::move(callback);
  std::lock_guard guard(mutex_);
  observer->token = nextToken_++;
  observers_.push_back(observer);
  return observer->token;
}

std::size_t NotificationCenter::removeMatching(
    const std::function<bool(const Observer&)>& matches) {
  std::vector<std::shared_ptr<Observer>> removed;
  {
    std::lock_guard guard(mutex_);
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& observer) {
      if (!matches(*observer)) return false;
      removed.push_back(observer);
      return true;
    });
  }
  for (const auto& observer : removed) {
    std::lock_guard guard(observer->mutex);
    observer->active = false;
  }
  if (deliveryDepth == 0) {
    waitForDeliveries(removed);
    releaseCallbacks(removed);
  }
  return removed.size();
}

void NotificationCenter::releaseCallbacks(const std::vector<std::shared_ptr<Observer>>& removed) {
  // A post on another thread may still hold the observer in its round (it
  // skips it, as it is inactive) and would otherwise destroy the callback
  // whenever that round ends: after the owner is gone, perhaps after the
  // code of the callback was unloaded with its plug-in.
  for (const auto& observer : removed) {
    Callback released;
    {
      std::lock_guard guard(observer->mutex);
      released = std::move(observer->callback);
      observer->callback = nullptr;
    }
  }
}

void NotificationCenter::waitForDeliveries(const std::vector<std::shared_ptr<Observer>>& removed) {
  // Bounded by the callbacks in progress: no new delivery of these observers
  // can start, since they are inactive.
  for (const auto& observer : removed) {
    std::unique_lock lock(observer->mutex);
    observer->idle.wait(lock, [&] { return observer->inFlight == 0; });
  }
}

bool NotificationCenter::removeObserver(ObserverToken token) {
  if (token == 0) return false;
  return removeMatching([token](const Observer& observer) { return observer.token == token; }) > 0;
}

std::size_t NotificationCenter::removeObservers(const void* owner) {
  if (owner == nullptr) return 0;
  return removeMatching([owner](const Observer& observer) { return observer.owner == owner; });
}

std::size_t NotificationCenter::removeObservers(const void* owner, std::string_view name,
                                                const void* sender) {
  if (owner == nullptr) return 0;
  return removeMatching([&](const Observer& observer) {
    return observer.owner == owner && (name.empty() || observer.name == name) &&
           (sender == nullptr || observer.sender == sender);
  });
}

void NotificationCenter::post(const Notification& notification) {
  // The round is fixed here: observers added from now on wait for the next
  // post, and none is called under the centre's lock.
  std::vector<std::shared_ptr<Observer>> round;
  {
    std::lock_guard guard(mutex_);
    for (const auto& observer : observers_) {
      if (observer->matches(notification)) round.push_back(observer);
    }
  }
  for (const auto& observer : round) {
    {
      std::lock_guard guard(observer->mutex);
      if (!observer->active) continue;  // removed earlier in this round
      ++observer->inFlight;
    }
    struct EndDelivery {
      Observer& observer;
      ~EndDelivery() {
        --deliveryDepth;
        bool nowIdle;
        {
          std::lock_guard guard(observer.mutex);
          nowIdle = --observer.inFlight == 0;
        }
        if (nowIdle) observer.idle.notify_all();
      }
    };
    ++deliveryDepth;
    EndDelivery end{*observer};
    observer->callback(notification);
  }
}

void NotificationCenter::post(std::string name, const void* sender, Dictionary userInfo) {
  post(Notification{std::move(name), sender, std::move(userInfo)});
}

std::size_t NotificationCenter::observerCount() const {
  std::lock_guard guard(mutex_);
  return observers_.size();
}

ScopedObserver::ScopedObserver(ScopedObserver&& other) noexcept
    : center_(std::exchange(other.center_, nullptr)), token_(std::exchange(other.token_, 0)) {}

ScopedObserver& ScopedObserver::operator=(ScopedObserver&& other) noexcept {
  if (this != &other) {
    reset();
    center_ = std::exchange(other.center_, nullptr);
    token_ = std::exchange(other.token_, 0);
  }
  return *this;
}

void ScopedObserver::reset() {
  if (center_ != nullptr && token_ != 0) center_->removeObserver(token_);
  center_ = nullptr;
  token_ = 0;
}

}  // namespace platform
