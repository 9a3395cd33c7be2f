// VQWorkerGate: lets one printer manager's workers run one at a time.
//
// A worker calls enter() before its body and leave() after it. enter()
// waits, under one lock and condition, until no worker is running or a
// cancel comes; the worker that wakes to an idle gate marks it busy before
// the lock is released, so two requests that arrive while the gate is idle
// can never both run. A cancel releases every worker waiting at that moment
// (they return false and do not touch the printer) and refuses workers that
// enter before the next request is accepted; the running worker is not
// affected here (its job is cancelled through the job manager).
//
// A worker whose body has returned calls finishWork() before it announces
// its end: from then on the printer is no longer working, though the gate
// stays closed until leave(), so whoever hears the end and asks sees it idle
// while the next worker still cannot start before the end is out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace devicelink {

class VQWorkerGate {
 public:
  // A new request was accepted: a cancelled state ends.
  void acceptRequest();
  // Waits for the running worker; false when a cancel came first.
  bool enter();
  // The running worker's body returned; it still holds the gate.
  void finishWork();
  void leave();
  void cancel();
  bool isWorking() const;
  // Workers waiting in enter() (for tests, which wait on it instead of sleeping).
  int waiting() const;
  bool waitForWaiting(int count, std::chrono::milliseconds timeout) const;
  // Waits until no worker runs; false when one still runs at the timeout.
  bool waitUntilIdle(std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool busy_ = false;
  bool bodyFinished_ = false;
  bool cancelled_ = false;
  std::uint64_t cancelGeneration_ = 0;
  int waiting_ = 0;
};

}  // namespace devicelink
