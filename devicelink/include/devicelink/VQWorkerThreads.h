// VQWorkerThreads: the plug-in's worker threads, joined, never detached.
//
// The printer manager's code lives in the plug-in's library, which its host
// unloads once the plug-in's object is gone. A worker thread left running
// past that point would return into code that is no longer mapped, so the
// manager owns its threads here and joins them before it goes: start() runs
// a body on a new thread (and joins those whose body has returned, so that
// a long session keeps no finished threads), joinAll() waits for every one.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace devicelink {

class VQWorkerThreads {
 public:
  VQWorkerThreads() = default;
  VQWorkerThreads(const VQWorkerThreads&) = delete;
  VQWorkerThreads& operator=(const VQWorkerThreads&) = delete;
  // Joins what still runs: a body that outlived its owner's clean-up would
  // use objects already gone, so the owner calls joinAll() first.
  ~VQWorkerThreads();

  void start(std::function<void()> body);
  // Waits until every body started so far has returned and its thread ended.
  void joinAll();

 private:
  struct Worker {
    std::thread thread;
    // Shared with the thread, which touches nothing else of this object.
    std::shared_ptr<std::atomic<bool>> finished;
  };
  void joinFinished();

  std::mutex lock_;
  std::list<Worker> workers_;
};

}  // namespace devicelink
