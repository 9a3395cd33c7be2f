// Starting the settings application: its delegate, the window from the
// interface file, the application's run told about both, then launching
// finished (the settings read, the window raised to the status level).
#pragma once

#include <memory>

#include "PCAppDelegate.h"

namespace relayconfig {

// The delegate, with the window built; null when the window's builder
// failed. The application's run (platform::ui::ApplicationRun::shared())
// holds the window and refers to the delegate, which the caller keeps.
std::unique_ptr<PCAppDelegate> launchRelayconfig(AllUsersSaverOptions saverOptions = {});

}  // namespace relayconfig
