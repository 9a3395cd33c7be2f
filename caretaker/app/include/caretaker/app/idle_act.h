// Caretaker's own act "idle [SECONDS]" (beside the widget model's acts,
// platform/ui/acts.h): the main loop runs until the maintenance request of
// the front window's queue has ended and its view has heard the end (so a
// sheet the end brings is up), or no request runs at all. A request the
// view starts as it hears the end is waited for too. After SECONDS (a
// number from 0 to a day; 120 unless told: a deep cleaning of a real
// printer takes minutes) it fails, saying that the request still runs.
//
//   Caretaker --queue Q --do "click ZEPUtilityCleaning" --do "click zep_okButton" --do idle
#pragma once

#include <string_view>

#include "platform/core/main_loop.h"
#include "platform/core/result.h"
#include "platform/ui/window.h"

namespace caretaker {

inline constexpr double kIdleActDefaultSeconds = 120;

// Whether act is the idle act (its first word is "idle").
bool isIdleAct(std::string_view act);

// Performs the idle act on window, a print queue's main window; fails for a
// malformed act, another window, and a request still running at the end of
// the time (or when the loop was stopped meanwhile).
platform::Status performIdleAct(platform::ui::Window& window, std::string_view act,
                                platform::MainLoop& loop = platform::MainLoop::main());

}  // namespace caretaker
