#include "daemon/daemon_log.h"

#include <syslog.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace relayd {
namespace {

std::atomic<bool> g_toStandardError{false};

}  // namespace

void NFLogOpen(bool alsoToStandardError) {
  openlog("relayd", LOG_PID, LOG_DAEMON);
  g_toStandardError = alsoToStandardError;
}

void NFLog(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  syslog(LOG_NOTICE, "%s", line);
  if (g_toStandardError) {
    static std::mutex lock;  // whole lines, even from many connection threads
    std::lock_guard guard(lock);
    std::fprintf(stderr, "relayd: %s\n", line);
    std::fflush(stderr);
  }
}

}  // namespace relayd
