// A view tree as text or JSON, for tests, the dialog host's harness and a
// person reading along: for each view its class, identifier, frame, hidden
// and enabled state, title and value, a pop-up's items (title, represented
// object, enabled, hidden, state, submenus), a matrix's cells, the tool tip,
// and a container's constraint sources and unsatisfiable constraints.
#pragma once

#include <string>

#include "platform/core/value.h"
#include "platform/ui/view.h"

namespace platform::ui {

// One line per view, indented by depth.
std::string dumpText(const View& root);
// The same as a JSON document (objects with a "subviews" array).
std::string dumpJSON(const View& root);
// The same as a value (dictionaries and arrays), which the JSON writes.
platform::Value dumpValue(const View& root);
// A value as JSON text (strings escaped, numbers in the C locale).
std::string toJSON(const platform::Value& value);

}  // namespace platform::ui
