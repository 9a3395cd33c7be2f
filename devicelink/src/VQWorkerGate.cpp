/*
 * Lets one worker at a time through and turns waiting workers away on a cancel. A worker calls
 * enter, does its work if that returned true, marks the body done with finishWork and reopens the
 * gate with leave.
 */
#include <devicelink/VQWorkerGate.h>

namespace devicelink {

void VQWorkerGate::acceptRequest() {
  std::lock_guard lock(mutex_);
  cancelled_ = false;
}

bool VQWorkerGate::enter() {
  std::unique_lock lock(mutex_);
  if (cancelled_) return false;
  // Remembered so that a cancel still turns this waiter away when acceptRequest has cleared
  // cancelled_ before it wakes.
  const std::uint64_t generation = cancelGeneration_;
  ++waiting_;
  // Wakes waitForWaiting, which shares this condition variable.
  changed_.notify_all();
  changed_.wait(lock, [&] { return !busy_ || cancelGeneration_ != generation; });
  --waiting_;
  if (cancelGeneration_ != generation) return false;
  busy_ = true;
  bodyFinished_ = false;
  return true;
}

void VQWorkerGate::finishWork() {
  std::lock_guard lock(mutex_);
  bodyFinished_ = true;
}

void VQWorkerGate::leave() {
  std::lock_guard lock(mutex_);
  busy_ = false;
  changed_.notify_all();
}

void VQWorkerGate::cancel() {
  std::lock_guard lock(mutex_);
  // A worker already inside is not interrupted; busy_ stays set until it leaves.
  cancelled_ = true;
  ++cancelGeneration_;
  changed_.notify_all();
}

bool VQWorkerGate::isWorking() const {
  std::lock_guard lock(mutex_);
  return busy_ && !bodyFinished_;
}

int VQWorkerGate::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

bool VQWorkerGate::waitForWaiting(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return waiting_ >= count; });
}

bool VQWorkerGate::waitUntilIdle(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return !busy_; });
}

}  // namespace devicelink
