// What the utility's sheets share in laying themselves out.
#pragma once

#include <string>

#include "platform/ui/text_field.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace caretaker::sheets {

// A number as a visual format writes it: its shortest form ("368", "19.5").
std::string number(double value);

// The height field's text needs at width, measured as the sheets measure
// it: within a bounding height of 640 points.
double fittedHeightWithin640(const platform::ui::TextField& field, double width);

// Sizes window to its content's constraints and lays the content out: the
// given width, and the height that puts lowest, whose bottom the
// constraints tie to the content's bottom, where they want it while the
// views above it keep the distances they have to the top. The window keeps
// its height when lowest is missing or nothing but the bottom places it
// vertically.
void fitWindowToConstraints(platform::ui::Window& window, double width, platform::ui::View* lowest);

}  // namespace caretaker::sheets
