// What the preview refuses without a window to say it in (a hand-over it
// does not take, a connection to its event socket it closed): one line
// each, on standard error and in the application's log (the system log,
// as "Proofsheet").
#pragma once

#include <string_view>

namespace proofsheet {

void logRefusal(std::string_view line);

}  // namespace proofsheet
