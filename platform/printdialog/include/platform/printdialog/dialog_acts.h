// The acts a person does on the print dialog's panels, as the programs that
// show the dialog take them on their command line (`--do ACT`): pde-host,
// which prints what the dialog then holds, and kelvo-print, which shows it
// in its window. Each act goes through the widget model as a person's
// would (a click, a choice, a slider drag, typing), so the panels react as
// they do to a person, and a renderer shows what they made of it.
//
//   click ID                     the control's click
//   select ID VALUE              the pop-up item or matrix cell carrying
//                                VALUE, the table row VALUE (0 the first),
//                                or a slider dragged to VALUE
//   type ID TEXT                 TEXT typed at the end of a field
//   replace ID TEXT              TEXT typed over the field's text
//   notify paper|duplex|pageformat|colormatching
//   help                         the help button ("help: ..." on stdout)
//   show KIND|N                  that panel brought to the front
//   run                          the main loop until no timer is left
//                                (at most 30 s)
//
// An ID is a view identifier in the panel in front, else in the generic
// pane.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/result.h"
#include "platform/printdialog/print_dialog.h"

namespace platform {

// The acts' help, for a program's `--do` option.
inline constexpr const char kDialogActsHelp[] =
    "\"click ID\", \"select ID VALUE\" (a table's VALUE is the\n"
    "number of the row clicked, 0 the first; a slider's, the\n"
    "place it is let go), \"type ID TEXT\" (typed at the\n"
    "end), \"replace ID TEXT\" (typed over the field's text),\n"
    "\"notify paper|duplex|pageformat|colormatching\",\n"
    "\"help\", \"show KIND|N\" (brings that panel to the\n"
    "front; later acts are on it), \"run\" (the main loop\n"
    "until no timer is left, at most 30 s)";

// Brings the panel with that index to the front as the program shows its
// panels; false when it could not be (the one in front refused to hide).
using BringPanelToFront = std::function<bool(std::size_t index)>;

// Performs one act on dialog; a failure names what was wrong with it (an
// unknown act or control, a control that cannot take it). A field that
// refused some of the typed text is said on standard error and is no
// failure. `bringToFront` shows a panel for "show"; without one the
// dialog's own showPanel does.
Status performDialogAct(PrintDialog& dialog, const std::string& act,
                        const BringPanelToFront& bringToFront = {});

}  // namespace platform
