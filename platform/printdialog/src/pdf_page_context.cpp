// The print views' context over a PdfWriter page: the state calls and the
// shapes turned into the writer's.
#include "platform/printdialog/pdf_page_context.h"

namespace platform {

namespace {

// Passes drawing on to the PDF writer while keeping a copy of the current transform, so ctm_ and
// the writer's state must change together in save, restore and concatCTM. Shapes go over in their
// own coordinates, since the writer has been given the same transforms. Strokes are cut into
// polylines, with curves flattened on the way.
PdfColour toPdf(const ui::RGBAColour& colour) {
  return PdfColour::rgb(colour.r, colour.g, colour.b);
}

// A cubic Bézier segment as this many straight pieces: enough for the
// rounded corners a print view might stroke.
constexpr int kCurvePieces = 16;

// The four weights add up to 1: t = 0 gives p0, t = 1 gives p3, and t = 0.5 weighs the points 1/8,
// 3/8, 3/8 and 1/8.
ui::Point onCurve(ui::Point p0, ui::Point p1, ui::Point p2, ui::Point p3, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return ui::Point{a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                   a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

}  // namespace

void PdfPageGraphicsContext::save() {
  saved_.push_back(ctm_);
  writer_.saveState();
}

void PdfPageGraphicsContext::restore() {
  // A restore without a matching save is ignored, for the writer too, which keeps both stacks
  // level.
  if (saved_.empty()) return;
  ctm_ = saved_.back();
  saved_.pop_back();
  writer_.restoreState();
}

void PdfPageGraphicsContext::concatCTM(const ui::AffineTransform& transform) {
  ctm_ = transform.then(ctm_);
  writer_.concat(transform);
}

void PdfPageGraphicsContext::clipToRect(ui::Rect rect) { writer_.clipRect(rect); }

void PdfPageGraphicsContext::clipToPath(const ui::BezierPath& path, ui::WindingRule) {
  writer_.clipRect(path.controlPointBounds());
}

void PdfPageGraphicsContext::fillRect(ui::FillRect command) {
  writer_.fillRect(command.rect, toPdf(command.colour));
}

void PdfPageGraphicsContext::strokePath(ui::StrokePath command) {
  StrokeStyle style;
  style.width = command.width;
  style.colour = toPdf(command.colour);
  style.dash = command.dash;
  style.dashPhase = command.phase;
  // The writer strokes one polyline at a time: each subpath in turn.
  std::vector<PdfPoint> points;
  const auto flush = [&](bool closed) {
    // A lone point, such as one left by two moves in a row, draws nothing.
    if (points.size() >= 2) writer_.strokePath(points, closed, style);
    points.clear();
  };
  using Kind = ui::BezierPath::Element::Kind;
  for (const auto& element : command.path.elements()) {
    switch (element.kind) {
      case Kind::MoveTo:
        flush(false);
        points.push_back({element.points[0].x, element.points[0].y});
        break;
      case Kind::LineTo:
        points.push_back({element.points[0].x, element.points[0].y});
        break;
      case Kind::CurveTo: {
        if (points.empty()) break;
        const ui::Point start{points.back().x, points.back().y};
        // Starts at 1 because the start point is already in the list; i = 16 gives t = 1, the
        // curve's exact end.
        for (int i = 1; i <= kCurvePieces; ++i) {
          const ui::Point p = onCurve(start, element.points[0], element.points[1],
                                      element.points[2], static_cast<double>(i) / kCurvePieces);
          points.push_back({p.x, p.y});
        }
        break;
      }
      case Kind::Close: {
        // Read before flush empties the list: after a close, drawing continues from the subpath's
        // first point.
        const PdfPoint first = points.empty() ? PdfPoint{} : points.front();
        flush(true);
        points.push_back(first);
        break;
      }
    }
  }
  flush(false);
}

Status PdfPageGraphicsContext::drawPage(const PdfDocument& source, int pageIndex) {
  return writer_.drawPage(source, pageIndex);
}

}  // namespace platform
