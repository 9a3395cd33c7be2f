// The program's acts on the layout window ("--do"), beside the acts on the
// layout (app/layout_acts.h), as a user does them in the window:
//   zoom N       N typed into the toolbar's zoom box, then Return
//   toolbar ID   a click on the toolbar item of that identifier
//   menu TAG     the main menu's item of that tag
//   print        the print command (the File menu's Print): the print
//                panel's sheet opens on the window
//   drag ID X,Y X,Y... [MODS], key ID NAME [MODS], rightclick ID [X,Y] [MODS],
//   click ID [MODS], select ID VALUE
//                the widget model's acts on a view of the window, its
//                sheet's first (the print panel's printerPopup, panePopup,
//                pdfPopup, printButton, ...); the editing view is
//                "layoutView" (points in its coordinates; a right click
//                there shows the menu of the sheet under X,Y)
// and the window's state as text for "--dump window".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pagearranger/windows/ZEPFLWindowController.h"
#include "platform/core/result.h"

namespace pagearranger::windows {

using WindowAct = std::vector<std::string>;

// The words of a window act; nullopt when the text is no window act (its
// first word is none of zoom, toolbar, menu, print, drag, key, rightclick,
// click, select), and also, with the reason in
// *error, when it is one but malformed.
std::optional<WindowAct> parseWindowAct(const std::string& text, std::string* error);

// Whether the words are a window act's (by their first word).
bool isWindowAct(const WindowAct& act);

// Runs the act on the controller's window; fails, naming the act, when the
// window refused it (a disabled item, an item nobody performs).
platform::Status runWindowAct(ZEPFLWindowController& controller, const WindowAct& act);

// The zoom (the zoom box's text), the preview resolution, the rulers and
// toolbar shown, and each toolbar item with its enabling, one per line.
std::string windowDumpText(ZEPFLWindowController& controller);

}  // namespace pagearranger::windows
