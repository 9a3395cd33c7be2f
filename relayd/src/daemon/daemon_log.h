// The daemon's log: the system log, and standard error when asked for
// (--stderr, which the tests use).
#pragma once

namespace relayd {

void NFLogOpen(bool alsoToStandardError);
void NFLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace relayd
