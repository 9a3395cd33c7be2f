// The user at the machine's console, for requests that name no session.
#pragma once

#include <optional>
#include <string>

namespace relayd {

// The login manager's record of the first seat, "/run/systemd/seats/seat0"
// (through the path table): its "ACTIVE_UID=" line names the user whose
// session is in front. Nothing when the platform does not know (no login
// manager, no record, nobody at the console, a user id without a name).
std::optional<std::string> ConsoleUserName();

}  // namespace relayd
