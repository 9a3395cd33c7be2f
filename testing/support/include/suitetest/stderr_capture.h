// Captures what the code under test writes on standard error (a filter's
// status and update lines) until finish(). Output beyond the pipe's buffer
// (64 KiB) would block the writer, so keep captured output small.
#pragma once

#include <unistd.h>

#include <string>

namespace suitetest {

class StandardErrorCapture {
 public:
  StandardErrorCapture() {
    if (::pipe(pipe_) != 0) return;
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(pipe_[1], STDERR_FILENO);
  }
  ~StandardErrorCapture() {
    if (saved_ >= 0) finish();
  }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // Restores standard error and returns what was written.
  std::string finish() {
    if (saved_ < 0) return {};
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
    ::close(pipe_[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipe_[0], buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_[0]);
    return text;
  }

 private:
  int pipe_[2] = {-1, -1};
  int saved_ = -1;
};

}  // namespace suitetest
