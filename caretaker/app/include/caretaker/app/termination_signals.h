// The utility ends in order on SIGTERM, SIGINT and SIGHUP (a logout, a
// Ctrl-C in its terminal, kill), as on a quit: its windows close, and a
// closing window cancels its queue's running maintenance request, so that
// no command job is left to clean when the printer next wakes.
//
// The signals are taken by a thread of their own (sigwait), which hands
// them to the main loop; the loop then runs the program's end. Call
// endOnTerminationSignals first thing in main, before any other thread
// starts, since only threads made after it inherit the blocked signals.
#pragma once

#include <functional>

#include "platform/core/main_loop.h"

namespace caretaker {

// Blocks the three signals in this thread (and the threads it makes from
// now on) and, once one arrives, posts end(signal number) to loop. A second
// signal is not acted on: the first's end is under way.
void endOnTerminationSignals(platform::MainLoop& loop, std::function<void(int)> end);

}  // namespace caretaker
