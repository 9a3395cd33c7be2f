#include "daemon/daemon_log.h"

#include <syslog.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace relayd {
namespace {

std::atomic<bool> g_toStandardError{false};

std::string EscapeControlCharacters(std::string_view line) {
  std::string escaped;
  escaped.reserve(line.size());
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      escaped += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      escaped += code;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

void NFLogOpen(bool alsoToStandardError) {
  openlog("relayd", LOG_PID, LOG_DAEMON);
  g_toStandardError = alsoToStandardError;
}

void NFLog(const char* format, ...) {
  char formatted[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(formatted, sizeof formatted, format, args);
  va_end(args);
  const std::string line = EscapeControlCharacters(formatted);
  syslog(LOG_NOTICE, "%s", line.c_str());
  if (g_toStandardError) {
    static std::mutex lock;  // whole lines, even from many connection threads
    std::lock_guard guard(lock);
    std::fprintf(stderr, "relayd: %s\n", line.c_str());
    std::fflush(stderr);
  }
}

}  // namespace relayd
