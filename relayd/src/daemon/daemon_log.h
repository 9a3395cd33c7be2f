// The daemon's log: the system log, and standard error when asked for
// (--stderr, which the tests use).
//
// Log lines carry text from peers (verbs, user names, agents' error
// messages). Every control character in a line is written as \xNN and a
// backslash as \\, so no peer can end a line early and forge another.
#pragma once

namespace relayd {

void NFLogOpen(bool alsoToStandardError);
void NFLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace relayd
