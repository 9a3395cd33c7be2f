// A queue of operations run on worker threads, as the platform's operation
// queue: operations start in the order they were added, at most
// maxConcurrentOperationCount() at a time, and a caller may block until
// every operation added so far (and every one those add) has finished.
//
//   platform::OperationQueue queue;          // as many workers as hardware threads
//   for (const Band& band : bands) queue.add([&, band] { search(band); });
//   queue.waitUntilAllOperationsAreFinished();
//
// Workers are started when work arrives, up to the limit, and are joined by
// the destructor, which first waits for the queued operations to finish.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

class OperationQueue {
 public:
  // At most maxConcurrent operations run at once; without a value (or with
  // one below 1) as many as the hardware has threads, at least one.
  explicit OperationQueue(std::optional<int> maxConcurrent = std::nullopt);
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;
  ~OperationQueue();

  int maxConcurrentOperationCount() const { return maxConcurrent_; }

  // Queues an operation. Operations may add further operations.
  void add(std::function<void()> operation);

  // Blocks until no operation is queued or running. When an operation threw,
  // the first such exception is rethrown here (once); the other operations
  // still ran. Must not be called from one of this queue's operations.
  void waitUntilAllOperationsAreFinished();

 private:
  void work();

  const int maxConcurrent_;
  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable allFinished_;
  std::deque<std::function<void()>> queued_;
  std::size_t running_ = 0;
  std::size_t idleWorkers_ = 0;
  bool stopping_ = false;
  std::exception_ptr firstFailure_;
  std::vector<std::thread> workers_;
};

}  // namespace platform
