// Writes to a pipe or socket whose reader may have gone, without risking the
// process: such a write raises SIGPIPE, whose default action ends the whole
// process (a backend's data pipe and side channel, which libcups writes with
// plain write(); a helper program that ended before reading its input).
// While a SigpipeBlock lives, SIGPIPE
// is blocked in the calling thread only, so the write fails with EPIPE
// instead; a SIGPIPE that the write left pending is consumed before the
// thread's mask is restored. A SIGPIPE that was already pending before is
// left alone, as is the rest of the process.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <ctime>

namespace platform {

class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    pendingBefore_ = Pending();
  }
  ~SigpipeBlock() {
    if (!pendingBefore_ && Pending()) {
      const timespec now{0, 0};
      const int savedErrno = errno;
      while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
      }
      errno = savedErrno;
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;

 private:
  static bool Pending() {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  }

  sigset_t pipe_;
  sigset_t previous_;
  bool pendingBefore_ = false;
};

}  // namespace platform
