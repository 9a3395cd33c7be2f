// Lines kept on standard error and in the system log (system_log.h).
#include "platform/core/system_log.h"

#include <syslog.h>

#include <cstdio>
#include <string>

namespace platform {

void logWarning(std::string_view line) {
  const std::string text(line);
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  ::syslog(LOG_USER | LOG_WARNING, "%s", text.c_str());
}

}  // namespace platform
