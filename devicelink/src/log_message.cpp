/*
 * Writes a printf-style message to the system log at error priority; a null format writes nothing.
 */
#include <devicelink/LogMessage.h>
#include <syslog.h>

#include <cstdarg>

extern "C" void LogMessage(const char* format, ...) {
  if (format == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  vsyslog(LOG_ERR, format, arguments);
  va_end(arguments);
}
