// A page that could not be drawn (over a limit of the graphics layer, past
// its drawing budget) shows why over its white paper, and the application's
// log keeps the reason: a blank page alone would say nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/graphics_context.h"

namespace pagekit {

// The reason drawn over the page's rectangle (in the context's units), in
// lines that fit its width, from its top.
void drawPageDrawingFailure(platform::ui::GraphicsContext& context,
                            const platform::ui::Rect& page, std::string_view reason);

// The reason on standard error and in the system log, under the program's
// name; each reason once in a process, however often the page is drawn.
void logPageDrawingFailure(std::string_view reason);

}  // namespace pagekit
