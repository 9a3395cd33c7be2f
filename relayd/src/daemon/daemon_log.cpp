/*
 * Turns printf-style messages into single log lines. NFLog() and NFLogLimited() format into a
 * fixed buffer; WriteLine() then escapes the text and sends it to syslog and, if NFLogOpen() asked
 * for it, to standard error. The limited form asks its limiter first and writes a held-back count
 * ahead of the line.
 */
#include "daemon/daemon_log.h"

#include <syslog.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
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
    // Unsigned, so bytes from 0x80 up, as in UTF-8 text, do not compare below 0x20 and pass
    // unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      escaped += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      // Room for the backslash, the x, two hex digits and the terminator: a newline becomes \x0A.
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      escaped += code;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

void WriteLine(const char* formatted) {
  const std::string line = EscapeControlCharacters(formatted);
  // The text is passed as an argument, so a percent sign in it is not read as a format.
  syslog(LOG_NOTICE, "%s", line.c_str());
  if (g_toStandardError) {
    static std::mutex lock;  // whole lines, even from many connection threads
    std::lock_guard guard(lock);
    std::fprintf(stderr, "relayd: %s\n", line.c_str());
    std::fflush(stderr);
  }
}

void WriteFormatted(const char* format, va_list args) {
  char formatted[1024];
  // Longer messages are cut to 1023 characters. Escaping comes afterwards, so the cut cannot split
  // an escape.
  std::vsnprintf(formatted, sizeof formatted, format, args);
  WriteLine(formatted);
}

void WriteHeldBack(const NFLogLimiter& limiter, std::uint64_t count) {
  char line[256];
  std::snprintf(line, sizeof line, "Held back %llu more \"%s\" log lines",
                static_cast<unsigned long long>(count), limiter.kind().c_str());
  WriteLine(line);
}

}  // namespace

void NFLogOpen(bool alsoToStandardError) {
  openlog("relayd", LOG_PID, LOG_DAEMON);
  g_toStandardError = alsoToStandardError;
}

void NFLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteFormatted(format, args);
  va_end(args);
}

void NFLogLimited(NFLogLimiter& limiter, const char* format, ...) {
  const std::optional<std::uint64_t> heldBack = limiter.admit();
  if (!heldBack) return;
  // The count goes straight to WriteLine(), past the limiter, so it cannot be held back itself.
  if (*heldBack > 0) WriteHeldBack(limiter, *heldBack);
  va_list args;
  va_start(args, format);
  WriteFormatted(format, args);
  va_end(args);
}

void NFLogHeldBack(NFLogLimiter& limiter) {
  if (const std::uint64_t count = limiter.takeHeldBack(); count > 0) WriteHeldBack(limiter, count);
}

void ConnectionLogLimits::reportHeldBack() {
  // A limiter added to the struct must be listed here too, or what it still holds back at the end
  // goes unreported.
  for (NFLogLimiter* limiter :
       {&listening, &incoming, &spawning, &threadStarted, &conversationFailed, &tooMany,
        &tooManyFromAddress, &displaced, &agentService}) {
    NFLogHeldBack(*limiter);
  }
}

}  // namespace relayd
