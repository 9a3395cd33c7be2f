// A view tree as text or JSON, for tests, the dialog host's harness and a
// person reading along: for each view its class, identifier, frame, hidden
// and enabled state, title and value, a pop-up's items (title, represented
// object, tag, enabled, hidden, state, submenus), a matrix's cells, the tool
// tip, the bounds when apart from the frame, the context menu, the tool-tip
// and cursor rectangles, and a container's constraint sources and
// unsatisfiable constraints. A window's dump adds its frame, first
// responder, toolbar (identifier, shown, items) and the main menu.
#pragma once

#include <string>

#include "platform/core/value.h"
#include "platform/ui/fwd.h"

namespace platform::ui {

// One line per view, indented by depth.
std::string dumpText(const View& root);
// The same as a JSON document (objects with a "subviews" array).
std::string dumpJSON(const View& root);
// The same as a value (dictionaries and arrays), which the JSON writes.
platform::Value dumpValue(const View& root);
// A window: title, number, frame, first responder, toolbar, the
// application's main menu and the content view's tree.
platform::Value dumpWindowValue(const Window& window);
std::string dumpWindowText(const Window& window);
// A value as JSON text (strings escaped, numbers in the C locale).
std::string toJSON(const platform::Value& value);

}  // namespace platform::ui
