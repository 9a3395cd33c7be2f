/*
 * Strokes a black frame around a rectangle, on a drawing context or into a PDF, and works out the
 * dashes of preview frames. Both stroking functions save the graphics state first and restore it
 * afterwards, so their settings don't reach later drawing. The dash pattern is computed in one
 * place from the transform, and two overloads copy it into the stroke of either target.
 */
#include "pagekit/frames.h"

#include <algorithm>
#include <cmath>

namespace pagekit {

void drawFrameToContext(platform::ui::GraphicsContext& context, const Rect& rect,
                        std::vector<double> dash) {
  context.save();
  context.setShouldAntialias(false);
  platform::ui::StrokePath stroke;
  stroke.path = platform::ui::BezierPath::rect(rect);
  stroke.width = kFrameLineWidth;
  stroke.colour = platform::ui::RGBAColour{0, 0, 0, 1};
  stroke.dash = std::move(dash);
  context.strokePath(std::move(stroke));
  context.restore();
}

void drawFrameToContext(platform::PdfWriter& writer, const platform::PdfRect& rect) {
  writer.saveState();
  platform::StrokeStyle style;
  style.width = kFrameLineWidth;
  style.colour = platform::PdfColour::rgb(0, 0, 0);
  writer.strokePath({{rect.minX(), rect.minY()},
                     {rect.maxX(), rect.minY()},
                     {rect.maxX(), rect.maxY()},
                     {rect.minX(), rect.maxY()}},
                    true, style);
  writer.restoreState();
}

// Lengths are divided by the scale so that the dashes look the same at every zoom: at scale 2 a
// dashed frame gets 9 and 3, which draw as 18 and 6. The 0.00001 keeps the division finite for a
// transform that is all zeros.
std::optional<std::vector<double>> previewDashPattern(const Transform& ctm, int frameType) {
  // The drawing's scale: the stretch of its x axis, however it is turned.
  const double k = std::max({std::fabs(ctm.a), std::fabs(ctm.b), 0.00001});
  switch (frameType) {
    case kDashedFrame: return std::vector<double>{18 / k, 6 / k};
    case kDottedFrame: return std::vector<double>{3 / k, 3 / k};
    default: return std::nullopt;
  }
}

// A frame type without a pattern leaves the stroke's own dash and phase as they were.
void setLineDashForPreview(const platform::ui::GraphicsContext& context, int frameType,
                           platform::ui::StrokePath& stroke) {
  if (auto dash = previewDashPattern(context.ctm(), frameType)) {
    stroke.dash = std::move(*dash);
    stroke.phase = 0;
  }
}

void setLineDashForPreview(const platform::AffineTransform& ctm, int frameType,
                           platform::StrokeStyle& style) {
  if (auto dash = previewDashPattern(ctm, frameType)) {
    style.dash = std::move(*dash);
    style.dashPhase = 0;
  }
}

}  // namespace pagekit
