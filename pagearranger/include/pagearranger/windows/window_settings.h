// What the layout window keeps in the user defaults between runs: its frame
// ("FreeLayoutWindowFrame": "x", "y", "width", "height", each a float
// number) and whether the rulers show ("LayoutRulerVisible", a Boolean),
// with the rule that fits a stored frame onto the screen.
#pragma once

#include <optional>

#include "platform/core/value.h"
#include "platform/ui/geometry.h"

namespace pagearranger::windows {

inline constexpr const char* kWindowFrameKey = "FreeLayoutWindowFrame";
inline constexpr const char* kRulerVisibleKey = "LayoutRulerVisible";

// The stored frame; none unless it is a dictionary whose four entries are
// all present and finite numbers (a damaged frame leaves the window's own).
std::optional<platform::ui::Rect> storedWindowFrame(const platform::Value& stored);
// The frame as it is stored: "width", "height", "x", "y" as float numbers.
platform::Dictionary windowFrameValue(const platform::ui::Rect& frame);

// Whether the rulers show: the stored Boolean; absent or of another type,
// they show.
bool storedRulerVisible(const platform::Value& stored);

// A stored frame fitted onto the screen's frame, in single precision:
//  - across: reaching past the right edge, the frame moves left by the
//    overlap when its x allows, else it takes x 0 and the screen's width;
//    then, starting left of the screen, it moves right when there is room,
//    else it takes x 0 and the screen's width;
//  - up and down: the same against the top, then the bottom, except that a
//    frame too tall takes the screen's y and height, which ends the fitting.
platform::ui::Rect fittedWindowFrame(const platform::ui::Rect& frame,
                                     const platform::ui::Rect& screen);

}  // namespace pagearranger::windows
