// Lines a program keeps for whoever looks after it later: what it refused
// or worked around on its own. Each goes to standard error and to the
// system log (syslog, facility "user", level "warning", under the program's
// name unless it opened the log under another), so that a program started
// detached, whose standard error goes nowhere, still leaves a trace.
#pragma once

#include <string_view>

namespace platform {

void logWarning(std::string_view line);

}  // namespace platform
