#include "status_line_relay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>

namespace orderpress2 {
namespace {

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

StatusLineRelay::StatusLineRelay(Listener listener) : listener_(std::move(listener)) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  schedulerFd_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (schedulerFd_ < 0 || ::dup2(fds[1], STDERR_FILENO) < 0) {
    if (schedulerFd_ >= 0) ::close(schedulerFd_);
    schedulerFd_ = -1;
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  ::close(fds[1]);  // standard error is now the pipe's only writing end
  thread_ = std::thread([this, from = fds[0]] { relay(from, schedulerFd_); });
}

StatusLineRelay::~StatusLineRelay() { finish(); }

void StatusLineRelay::finish() {
  if (!thread_.joinable()) return;
  std::cerr.flush();
  // Closes the pipe's writing end: the thread reads to its end and stops.
  ::dup2(schedulerFd_, STDERR_FILENO);
  thread_.join();
  ::close(schedulerFd_);
  schedulerFd_ = -1;
}

void StatusLineRelay::relay(int from, int to) {
  std::string pending;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(from, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(chunk, static_cast<std::size_t>(n));
    std::size_t start = 0;
    for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string_view line(pending.data() + start, end - start);
      // The line with its line feed in one write, as it was written.
      writeAll(to, std::string_view(pending.data() + start, end - start + 1));
      listener_(line);
    }
    pending.erase(0, start);
  }
  if (!pending.empty()) {
    writeAll(to, pending);
    listener_(pending);
  }
  ::close(from);
}

}  // namespace orderpress2
