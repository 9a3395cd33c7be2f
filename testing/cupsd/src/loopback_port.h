// The loopback port of a private scheduler: which one to ask for, and
// whether the scheduler really got it.
#pragma once

#include <sys/types.h>

namespace suitetest {

// A port outside the kernel's ephemeral range (where outgoing connections
// take theirs from, so a probed-free port there can be gone a moment later)
// that nothing listens on at the moment; 0 when none was found.
int pickLoopbackPort();

// Whether process `pid` holds the socket that listens on 127.0.0.1:port
// (read from /proc, so a listener of another process does not count).
bool processListensOn(pid_t pid, int port);

// Whether a connection to 127.0.0.1:port is accepted.
bool loopbackPortAccepts(int port);

}  // namespace suitetest
