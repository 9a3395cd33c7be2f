// Sheets: a window attached to another window, modal for that window only
// and asynchronous: beginning one returns at once, and the completion runs
// when the sheet ends with a code. A window holds one sheet at a time.
//
// Alert sheets are real windows: the alert's message and informative text
// as labels ("alertMessage", "alertInformative") and its buttons, tagged
// with their codes 1000, 1001, 1002 and named "alertButton1000", ...; the
// first button is the default one (Return). A click on a button ends the
// sheet with the button's code:
//
//   beginSheetModalForWindow(alert, *window, [](long code) { ... });
//   click(*find<Button>(*window->attachedSheet()->contentView(), "alertButton1001"));
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/alert.h"
#include "platform/ui/window.h"

namespace platform::ui {

using SheetCompletion = std::function<void(long returnCode)>;

// Attaches sheet to window; false (nothing changes) when window has a sheet
// already.
bool beginSheet(std::shared_ptr<Window> sheet, Window& window, SheetCompletion completion);
// Detaches the sheet of window and then runs its completion with code;
// nothing when window has no sheet.
void endSheet(Window& window, long code);

// Shows alert as a sheet on window (see above); false when window has a
// sheet already.
bool beginSheetModalForWindow(std::shared_ptr<Alert> alert, Window& window,
                              SheetCompletion completion);

}  // namespace platform::ui
