#include "caretaker/app/termination_signals.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

namespace caretaker {

namespace {

sigset_t terminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
  return signals;
}

}  // namespace

void endOnTerminationSignals(platform::MainLoop& loop, std::function<void(int)> end) {
  const sigset_t signals = terminationSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Detached: it lives as long as the process, waiting in sigwait, and
  // touches nothing but the loop's queue.
  std::thread([&loop, end = std::move(end), signals] {
    int received = 0;
    if (sigwait(&signals, &received) != 0) return;
    loop.post([end, received] { end(received); });
  }).detach();
}

}  // namespace caretaker
