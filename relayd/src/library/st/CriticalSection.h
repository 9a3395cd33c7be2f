// A lock and its scoped helper, as the packet layer's support code uses them.
#pragma once

#include <mutex>

namespace relayd {

class CCriticalSection {
 public:
  CCriticalSection() = default;
  virtual ~CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }

  // Enters on construction, leaves on destruction.
  class Scoped {
   public:
    explicit Scoped(CCriticalSection& section) : section_(section) { section_.Enter(); }
    ~Scoped() { section_.Leave(); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    CCriticalSection& section_;
  };

 private:
  std::mutex mutex_;
};

}  // namespace relayd
