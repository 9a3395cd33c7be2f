// The sampler's document view: a page of every draw command the widget
// model has, one per cell (filled rectangle, paths filled by the non-zero
// and the even-odd rule, a dashed stroke, the thinnest line, an image, text,
// a gradient with alpha), the document's name and size as a heading, and
// the markers the user placed by clicking. Its zoom is frame ÷ bounds, so
// the rulers around it (its scroll view's) follow.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/drawing.h"

namespace kelvosampler {

using platform::ui::Point;
using platform::ui::Size;

// The page in the view's own units (points at zoom 1).
inline constexpr Size kPageSize{640, 440};
// The zoom steps of Zoom In and Zoom Out.
inline constexpr double kZoomSteps[] = {0.25, 0.5, 0.75, 1, 1.5, 2, 3, 4};

class SampleView : public platform::ui::CustomView {
 public:
  SampleView();
  std::string className() const override { return "SampleView"; }
  // The page's top-left corner is its origin, as on paper.
  bool isFlipped() const override { return true; }
  // A click gives it the keyboard focus, so the menus' key equivalents
  // reach the window from the page.
  bool acceptsFirstResponder() const override { return true; }

  // The heading: what the view shows of its document.
  const std::string& heading() const { return heading_; }
  void setHeading(std::string heading);

  double zoom() const { return zoom_; }
  // Shows the page at zoom (bounds stay the page, the frame grows); false
  // for a zoom outside the steps' range or not finite.
  bool setZoom(double zoom);

  // The markers (page coordinates), in the order placed.
  const std::vector<Point>& markers() const { return markers_; }
  void addMarker(Point point);
  void removeLastMarker();
  // Told where a click on the page fell (page coordinates); the window
  // controller places the marker as an edit that can be undone.
  void setClickHandler(std::function<void(Point)> handler) { clicked_ = std::move(handler); }

  void drawRect(platform::ui::GraphicsContext& context, platform::ui::Rect dirty) override;
  void mouseDown(const platform::ui::Event& event) override;
  void describeInto(platform::Dictionary& out) const override;

 private:
  std::string heading_;
  double zoom_ = 1;
  std::vector<Point> markers_;
  std::function<void(Point)> clicked_;
};

}  // namespace kelvosampler
