// Waiting for a main window's maintenance requests to end, for programs
// and tests that act on the window as a person would and must not go on
// while the printer still works (Caretaker's "idle" act):
//
//   okButton->performClick();   // the request starts: its start is heard at once
//   switch (waitUntilNoRequestRuns(director, std::chrono::seconds(120))) { ... }
//
// The wait runs the main loop, so the ends the director hands to its view
// (and whatever the view starts or shows then) happen during it; it looks at
// the director after each task and timer of the loop, never on a pause.
#pragma once

#include <memory>

#include "caretaker/VQUtilityDirector.h"
#include "platform/core/clock.h"
#include "platform/core/main_loop.h"

namespace caretaker {

enum class RequestWait {
  NothingRuns,   // no request runs (VQUtilityDirector::isRequestRunning)
  WindowClosed,  // the director went with its window: nothing runs either
  TimedOut,      // a request still runs after the time-out
  Stopped,       // the loop was stopped (the program quits) while one ran
};

// Runs loop (the director's main loop) until no request of the director
// runs, the director is gone, timeout passes on the loop's clock or the
// loop is stopped. Main loop only.
RequestWait waitUntilNoRequestRuns(const std::weak_ptr<VQUtilityDirector>& director,
                                   platform::Clock::Duration timeout,
                                   platform::MainLoop& loop = platform::MainLoop::main());

}  // namespace caretaker
