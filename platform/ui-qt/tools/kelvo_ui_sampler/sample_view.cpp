// The sampler's page of draw commands.
#include "sample_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>

namespace kelvosampler {

namespace ui = platform::ui;

namespace {

// Draws a fixed page of eight sample cells with a heading and markers, and holds the state behind
// it. sampleSquare places the cells, and samples and labels alike take their position from it. The
// setters store heading, zoom or markers and then ask for a redraw; drawRect reads the heading and
// markers, while zoom reaches it only through the ratio of frame to bounds. A click changes
// nothing here: mouseDown passes the page point to the click handler, and a marker appears once
// addMarker is called.
constexpr ui::RGBAColour kInk{0.1, 0.1, 0.12, 1};
constexpr double kLabelSize = 11;

// The cells of the page: four in a row, two rows, each with its sample in
// a 120-point square and its label below.
constexpr int kColumns = 4;
// Four cells of 155 after the left margin of 20 end at 640, the page's full width; two rows of 185
// below 50 end at 420 of 440.
constexpr double kCellWidth = 155, kCellHeight = 185;
constexpr double kFirstCellX = 20, kFirstCellY = 50;
constexpr double kSampleSide = 120;

// Cells count from 0 along the rows. Cell 5 is column 1, row 1, so its cell starts at (175, 235)
// and its square at (190, 245). The index is not checked: 8 would start a third row that runs off
// the page.
ui::Rect sampleSquare(int cell) {
  const double x = kFirstCellX + kCellWidth * (cell % kColumns);
  const double y = kFirstCellY + kCellHeight * (cell / kColumns);
  return ui::makeRect(x + 15, y + 10, kSampleSide, kSampleSide);
}

ui::Point centreOf(ui::Rect r) { return {r.minX() + r.width() / 2, r.minY() + r.height() / 2}; }

// A five-pointed star drawn in one stroke: its centre pentagon is wound
// twice, so the non-zero rule fills it and the even-odd rule would not.
ui::BezierPath pentagram(ui::Point centre, double radius) {
  ui::BezierPath path;
  for (int k = 0; k < 5; ++k) {
    // Each step skips one tip: -90, 54, 198, 342 and 486 degrees. With the closing line that makes
    // 720 degrees, two full turns round the centre. As y grows downwards on this page, -90 puts
    // the first tip at the top.
    const double angle = (-90 + 144 * k) * std::numbers::pi / 180;
    const ui::Point p{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    if (k == 0) path.moveTo(p); else path.lineTo(p);
  }
  return path.close();
}

// An 8 × 8 checkerboard of two colours, one of them half transparent.
platform::PixelBuffer checkerboard() {
  // Rows follow each other without padding, four bytes a pixel, 256 bytes in all. The colour bytes
  // are not scaled by alpha: 250 stands beside an alpha of 128.
  std::vector<std::uint8_t> bytes;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool dark = (x + y) % 2 == 0;
      const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(dark ? 20 : 250),
                                     static_cast<std::uint8_t>(dark ? 120 : 200),
                                     static_cast<std::uint8_t>(dark ? 130 : 40),
                                     static_cast<std::uint8_t>(dark ? 255 : 128)};
      bytes.insert(bytes.end(), std::begin(pixel), std::end(pixel));
    }
  return platform::PixelBuffer(8, 8, platform::PixelFormat::RGBA8, std::move(bytes));
}

void label(ui::GraphicsContext& context, int cell, const char* text) {
  const ui::Rect square = sampleSquare(cell);
  context.drawText({text, ui::Point{square.minX(), square.maxY() + 25},
                    ui::Font::systemFont(kLabelSize), kInk});
}

}  // namespace

SampleView::SampleView() : ui::CustomView(ui::Rect{{0, 0}, kPageSize}) {
  setIdentifier("sampleView");
}

void SampleView::setHeading(std::string heading) {
  heading_ = std::move(heading);
  setNeedsDisplay(true);
}

bool SampleView::setZoom(double zoom) {
  // The finite test catches NaN, which would pass both comparisons. Values between the steps are
  // accepted, and a refused zoom leaves frame, bounds and zoom_ as they were.
  if (!std::isfinite(zoom) || zoom < kZoomSteps[0] || zoom > std::end(kZoomSteps)[-1]) return false;
  // The frame takes the zoomed size; the bounds stay the page.
  setFrameSize(Size{kPageSize.width * zoom, kPageSize.height * zoom});
  // Set after the frame, so the bounds end as the page size whatever the resize did to them. At
  // zoom 2 the frame is 1280 × 880 over bounds of 640 × 440.
  setBoundsSize(kPageSize);
  zoom_ = zoom;
  setNeedsDisplay(true);
  return true;
}

void SampleView::addMarker(Point point) {
  markers_.push_back(point);
  setNeedsDisplay(true);
}

void SampleView::removeLastMarker() {
  // Markers work as a stack, the last placed going first; with none left there is nothing to
  // redraw.
  if (markers_.empty()) return;
  markers_.pop_back();
  setNeedsDisplay(true);
}

// The dirty rectangle is ignored and the whole page painted each time. Order matters: the white
// background would cover anything drawn before it, and the markers come last to lie on top of the
// cells.
void SampleView::drawRect(ui::GraphicsContext& context, ui::Rect) {
  context.fillRect({ui::Rect{{0, 0}, kPageSize}, ui::RGBAColour{1, 1, 1, 1}});
  context.drawText({heading_, ui::Point{20, 32}, ui::Font::boldSystemFont(15), kInk});

  context.fillRect({sampleSquare(0), ui::RGBAColour{0.2, 0.4, 0.8, 1}});
  label(context, 0, "Filled rectangle");

  const ui::Rect star = sampleSquare(1);
  context.fillPath({pentagram(centreOf(star), 60), ui::WindingRule::NonZero,
                    ui::RGBAColour{0.95, 0.55, 0.1, 1}});
  label(context, 1, "Non-zero winding");

  // Two circles wound the same way: the even-odd rule leaves the inner one
  // empty.
  const ui::Rect ring = sampleSquare(2);
  ui::BezierPath circles = ui::BezierPath::circle(centreOf(ring), 60);
  circles.append(ui::BezierPath::circle(centreOf(ring), 30));
  context.fillPath({circles, ui::WindingRule::EvenOdd, ui::RGBAColour{0.2, 0.65, 0.3, 1}});
  label(context, 2, "Even-odd ring");

  const ui::Rect zigzag = sampleSquare(3);
  ui::BezierPath dashed;
  dashed.moveTo({zigzag.minX(), zigzag.maxY()});
  // Four steps of 30 span the 120-point square: up to the top at 30 and 90, down to the bottom at
  // 60 and 120.
  for (int k = 1; k <= 4; ++k)
    dashed.lineTo({zigzag.minX() + 30 * k, k % 2 == 1 ? zigzag.minY() : zigzag.maxY()});
  ui::StrokePath dashedStroke{dashed, 4, ui::LineCap::Round, ui::LineJoin::Round, {12, 6}, 3,
                              ui::RGBAColour{0.5, 0.2, 0.6, 1}};
  context.strokePath(std::move(dashedStroke));
  label(context, 3, "Dashed stroke");

  // Width 0: one device pixel at every zoom, edges not smoothed.
  const ui::Rect hairline = sampleSquare(4);
  ui::BezierPath lines = ui::BezierPath::rect(hairline);
  lines.moveTo(hairline.origin).lineTo({hairline.maxX(), hairline.maxY()});
  // Without the save and restore, smoothing would stay off for the label and the cells after it.
  context.save();
  context.setShouldAntialias(false);
  context.strokePath({lines, 0, ui::LineCap::Butt, ui::LineJoin::Miter, {}, 0, kInk});
  context.restore();
  label(context, 4, "Thinnest line");

  // The 8 × 8 source fills the 120-point square, so each pixel covers 15 points at zoom 1.
  context.drawImage({checkerboard(), ui::makeRect(0, 0, 8, 8), sampleSquare(5),
                     ui::CompositingOperation::SourceOver, 0.9});
  label(context, 5, "Image");

  const ui::Rect text = sampleSquare(6);
  context.drawText({"Kelvo", ui::Point{text.minX(), text.minY() + 40},
                    ui::Font::boldSystemFont(24), ui::RGBAColour{0.7, 0.1, 0.2, 1}});
  context.drawText({"13 pt text", ui::Point{text.minX(), text.minY() + 80},
                    ui::Font::systemFont(13), kInk});
  label(context, 6, "Text");

  // A gradient fading to a quarter of its opacity, clipped to a circle.
  const ui::Rect gradient = sampleSquare(7);
  context.save();
  context.clipToPath(ui::BezierPath::circle(centreOf(gradient), 60), ui::WindingRule::NonZero);
  context.drawLinearGradient({{{0, ui::RGBAColour{0.9, 0.1, 0.1, 1}},
                               {1, ui::RGBAColour{0.1, 0.2, 0.9, 0.25}}},
                              gradient, 45});
  // Lifts the clip before the label is drawn, since the label lies below the circle and would be
  // cut away.
  context.restore();
  label(context, 7, "Gradient with alpha");

  for (const Point& marker : markers_) {
    ui::BezierPath cross;
    cross.moveTo({marker.x - 6, marker.y - 6}).lineTo({marker.x + 6, marker.y + 6});
    cross.moveTo({marker.x - 6, marker.y + 6}).lineTo({marker.x + 6, marker.y - 6});
    context.strokePath({cross, 2, ui::LineCap::Round, ui::LineJoin::Round, {}, 0,
                        ui::RGBAColour{0.85, 0, 0, 1}});
  }
}

void SampleView::mouseDown(const ui::Event& event) {
  // Converting from window coordinates takes scrolling and zoom out, so the handler gets page
  // units at any zoom.
  if (clicked_) clicked_(convertPoint(event.locationInWindow, nullptr));
}

void SampleView::describeInto(platform::Dictionary& out) const {
  ui::CustomView::describeInto(out);
  out.set("heading", platform::Value(heading_));
  out.set("zoom", platform::Value(zoom_));
  platform::Array points;
  for (const Point& p : markers_)
    points.push_back(platform::Value(platform::Array{platform::Value(p.x), platform::Value(p.y)}));
  out.set("markers", platform::Value(std::move(points)));
}

}  // namespace kelvosampler
