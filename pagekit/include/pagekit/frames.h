// Frames round pages and the dash patterns of frame lines, drawn into a
// draw list (a view's GraphicsContext) or a page of the PDF writer. The
// dash lengths are divided by the drawing's current scale, so a dashed
// frame looks the same on the screen at every zoom.
#pragma once

#include <optional>
#include <vector>

#include "pagekit/page_geometry.h"
#include "platform/graphics/pdf_writer.h"
#include "platform/ui/graphics_context.h"

namespace pagekit {

// The frame's line: black, 0.25 units wide.
inline constexpr double kFrameLineWidth = 0.25;

// Frame types of setLineDashForPreview.
enum FrameType : int {
  kDottedFrame = 1,  // 3 on, 3 off
  kDashedFrame = 2,  // 18 on, 6 off
};

// Strokes the rectangle's outline in black, 0.25 wide, without
// antialiasing, with the dash pattern given (none: solid); the context's
// state is left as it was.
void drawFrameToContext(platform::ui::GraphicsContext& context, const Rect& rect,
                        std::vector<double> dash = {});
// The same on an open page of the writer (a PDF has no antialiasing switch).
void drawFrameToContext(platform::PdfWriter& writer, const platform::PdfRect& rect);

// The dash pattern of a frame type under the current transform `ctm`: with
// k the larger magnitude of its first two components (at least 0.00001),
// type 2 is (18 / k, 6 / k) and type 1 (3 / k, 3 / k), phase 0. Other types
// answer nothing: the stroke keeps its pattern.
std::optional<std::vector<double>> previewDashPattern(const Transform& ctm, int frameType);

// Sets the pattern of the frame type on a stroke drawn into the context
// (read from its current transform); other types leave the stroke alone.
void setLineDashForPreview(const platform::ui::GraphicsContext& context, int frameType,
                           platform::ui::StrokePath& stroke);
// The same for a stroke on a writer's page drawn under `ctm`.
void setLineDashForPreview(const platform::AffineTransform& ctm, int frameType,
                           platform::StrokeStyle& style);

}  // namespace pagekit
