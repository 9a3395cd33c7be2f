// What an application program's main() shares around its run of the main
// loop.
#pragma once

#include "platform/core/main_loop.h"

namespace platform::ui {

// Runs the tasks still posted to the loop: a closed window's controller and
// its document are let go by posted tasks (they may be on the stack when
// they close), and a release may post another. A program calls it after
// its run, before its static objects go, so that no window or observer
// outlives the lists it is registered in. A task that posts itself for ever
// is cut short.
void runWhatTheLoopHolds(MainLoop& loop);

}  // namespace platform::ui
