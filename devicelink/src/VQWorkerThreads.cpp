#include <devicelink/VQWorkerThreads.h>

#include <iterator>

namespace devicelink {

VQWorkerThreads::~VQWorkerThreads() { joinAll(); }

void VQWorkerThreads::start(std::function<void()> body) {
  joinFinished();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([finished, body = std::move(body)] {
    body();
    finished->store(true);
  });
  std::lock_guard lock(lock_);
  workers_.push_back({std::move(thread), std::move(finished)});
}

void VQWorkerThreads::joinFinished() {
  std::list<Worker> finished;
  {
    std::lock_guard lock(lock_);
    for (auto it = workers_.begin(); it != workers_.end();) {
      auto next = std::next(it);
      if (it->finished->load()) finished.splice(finished.end(), workers_, it);
      it = next;
    }
  }
  // Their bodies have returned: each join waits only for the thread's exit.
  for (Worker& worker : finished) worker.thread.join();
}

void VQWorkerThreads::joinAll() {
  std::list<Worker> all;
  {
    std::lock_guard lock(lock_);
    all.splice(all.end(), workers_);
  }
  for (Worker& worker : all) {
    // A body that ends its own manager (an observer of its notification
    // letting the plug-in go on this thread) cannot wait for itself.
    if (worker.thread.get_id() == std::this_thread::get_id())
      worker.thread.detach();
    else
      worker.thread.join();
  }
}

}  // namespace devicelink
