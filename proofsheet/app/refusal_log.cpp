// The preview's refusal lines (refusal_log.h).
#include "refusal_log.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace proofsheet {

void logRefusal(std::string_view line) {
  static std::once_flag opened;
  std::call_once(opened, [] { ::openlog("Proofsheet", LOG_PID, LOG_USER); });
  // A string_view need not end in a NUL, which %s relies on. Passed as an argument, a percent sign
  // in the text stays literal.
  const std::string text(line);
  std::fprintf(stderr, "Proofsheet: %s\n", text.c_str());
  std::fflush(stderr);
  ::syslog(LOG_WARNING, "%s", text.c_str());
}

}  // namespace proofsheet
