// Whether the utility is ending (a quit, the program's end, a termination
// signal), as opposed to one window closing while the utility goes on.
// A main window that closes while the utility ends cancels its queue's
// running request: nobody would see its outcome, and a command job left
// running would still run when a stopped printer wakes. A window closed
// on its own lets its request run to its end.
#pragma once

namespace caretaker {

// Marks the utility as ending, from then on, for the whole process.
void markUtilityEnding();
bool isUtilityEnding();

}  // namespace caretaker
