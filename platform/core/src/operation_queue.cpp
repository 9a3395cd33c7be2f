/*
 * Runs queued operations on worker threads that are started on demand, up to a limit, and kept
 * until destruction. add fills the queue and work drains it in order of arrival, with mutex_ held
 * except while an operation runs. The first exception is kept for
 * waitUntilAllOperationsAreFinished.
 */
#include "platform/core/operation_queue.h"

#include <utility>

namespace platform {

namespace {

int resolvedConcurrency(std::optional<int> requested) {
  if (requested && *requested >= 1) return *requested;
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware == 0 ? 1 : static_cast<int>(hardware);
}

}  // namespace

OperationQueue::OperationQueue(std::optional<int> maxConcurrent)
    : maxConcurrent_(resolvedConcurrency(maxConcurrent)) {}

OperationQueue::~OperationQueue() {
  {
    std::unique_lock lock(mutex_);
    // Everything queued still runs; stopping_ is set only afterwards, so workers leave with an
    // empty queue.
    allFinished_.wait(lock, [this] { return queued_.empty() && running_ == 0; });
    stopping_ = true;
  }
  workAvailable_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void OperationQueue::add(std::function<void()> operation) {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(operation));
    // A new worker when the waiting ones cannot take every queued operation
    // and the limit allows.
    if (queued_.size() > idleWorkers_ && workers_.size() < static_cast<std::size_t>(maxConcurrent_))
      workers_.emplace_back([this] { work(); });
  }
  workAvailable_.notify_one();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock lock(mutex_);
  allFinished_.wait(lock, [this] { return queued_.empty() && running_ == 0; });
  // The exchange clears the failure, so it is reported once and later waits start clean.
  if (firstFailure_) std::rethrow_exception(std::exchange(firstFailure_, nullptr));
}

void OperationQueue::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idleWorkers_;
    workAvailable_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
    --idleWorkers_;
    if (queued_.empty()) return;  // stopping, nothing left
    std::function<void()> operation = std::move(queued_.front());
    queued_.pop_front();
    ++running_;
    lock.unlock();
    std::exception_ptr failure;
    try {
      operation();
    } catch (...) {
      failure = std::current_exception();
    }
    // Done before running_ drops, so waiters return only after the captures are gone.
    operation = nullptr;  // its captures are released outside the lock
    lock.lock();
    --running_;
    if (failure && !firstFailure_) firstFailure_ = failure;
    if (queued_.empty() && running_ == 0) allFinished_.notify_all();
  }
}

}  // namespace platform
