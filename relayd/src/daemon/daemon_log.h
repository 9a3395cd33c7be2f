// The daemon's log: the system log, and standard error when asked for
// (--stderr, which the tests use).
//
// Log lines carry text from peers (verbs, user names, agents' error
// messages). Every control character in a line is written as \xNN and a
// backslash as \\, so no peer can end a line early and forge another.
#pragma once

#include "daemon/log_limiter.h"

namespace relayd {

void NFLogOpen(bool alsoToStandardError);
void NFLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// NFLog through a limiter (log_limiter.h): a line it holds back is only
// counted; the next line it lets through is preceded by that count.
void NFLogLimited(NFLogLimiter& limiter, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Writes the count the limiter has held back since its last line, if any.
void NFLogHeldBack(NFLogLimiter& limiter);

// The limiters of the lines that every connection, or every refused one,
// makes the daemon write: one per kind of line.
struct ConnectionLogLimits {
  // Lines of connections that are served: a burst of 100 servers is logged
  // in full, a peer that connects in a loop is not.
  NFLogLimiter listening{"Listening on socket", 5, 100};
  NFLogLimiter incoming{"New notify connection incoming", 5, 100};
  NFLogLimiter spawning{"Spawning a new notify request handler thread", 5, 100};
  NFLogLimiter threadStarted{"New request handler thread started", 5, 100};
  NFLogLimiter conversationFailed{"Exception", 5, 100};
  // Lines of connections that are refused or closed to make room.
  NFLogLimiter tooMany{"Too many connections", 1, 20};
  NFLogLimiter tooManyFromAddress{"Too many unauthenticated connections", 1, 20};
  NFLogLimiter displaced{"Closing the oldest unauthenticated connection", 1, 20};
  NFLogLimiter agentService{"Agent service", 1, 20};

  // Writes what each limiter has held back (when the daemon stops).
  void reportHeldBack();
};

}  // namespace relayd
