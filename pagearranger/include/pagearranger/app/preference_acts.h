// The program's acts in the preferences window and the Formatting dialog,
// done as the user does them:
//
//   format PERCENT [left|right]   opens Formatting on the selection, types
//                                 the scale, ticks Rotate with that
//                                 direction when given, presses OK
//   preferences KEY=VALUE...      opens the preferences window, sets each
//                                 control, then closes it:
//                                   unit=mm|inch
//                                   grid=LENGTH, interval=LENGTH (typed in
//                                   the window's unit, Return pressed)
//                                   divisions=N (typed, Return pressed)
//                                   color=0..6, style=0..2 (pop-up items)
//                                   frames=on|off (the check box)
//                                   order=upperright|upperleft
#pragma once

#include <string>

#include "pagearranger/app/layout_acts.h"

namespace pagearranger {

// Whether the words make such an act; the reason in *error when not.
bool checkFormatAct(const LayoutAct& act, std::string* error);
bool checkPreferencesAct(const LayoutAct& act, std::string* error);

void runFormatAct(ZEPFLLayoutDocument& document, const LayoutAct& act);
void runPreferencesAct(ZEPFLLayoutDocument& document, const LayoutAct& act);

}  // namespace pagearranger
