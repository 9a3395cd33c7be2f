// Starting an application on behalf of another program (a PDF-workflow item
// that hands a job to an application, starting it when none runs).
//
// Two such programs running at once must not both start the application:
// each takes the application's launch lock ("<bundleID>.launch.lock" in the
// user's runtime folder) before it looks whether an instance runs
// (ApplicationEvents::isRunning) and holds it until the instance it started
// serves its events, so the second finds it running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/core/result.h"

namespace platform {

// The per-user launch lock of bundleID, waiting at most wait for it.
Result<FileLock> acquireLaunchLock(const std::string& bundleID, std::chrono::milliseconds wait);

// Starts arguments[0] with arguments, detached in a session of its own with
// its standard files on /dev/null (standard input on standardInput when one
// is given: what the program is handed off its command line,
// arguments_on_stdin.h), so that nothing of the starter (a pipe someone
// reads to its end) waits for the application. Answers its process ID; the
// caller may reap it.
Result<pid_t> startDetached(const std::vector<std::string>& arguments, int standardInput = -1);

}  // namespace platform
