// Draw lists: the recorder, the finiteness check, gradient axes.
#include <cmath>
#include <numbers>

#include "platform/ui/graphics_context.h"

namespace platform::ui {

namespace {

// Collects drawing calls into a list of commands, each with its own transform, clip and antialias
// setting. beginView sets the starting state, the save, restore, transform and clip calls change
// it, and record copies it into a command. A command holding an infinite or NaN number is dropped.
// gradientAxis stands apart and works from a gradient alone.
bool finite(double v) { return std::isfinite(v); }
bool finite(Point p) { return isFinite(p); }
bool finite(const Rect& r) { return isFinite(r); }
bool finite(const RGBAColour& c) {
  return finite(c.r) && finite(c.g) && finite(c.b) && finite(c.a);
}

// std::visit needs an overload for each kind of primitive, so a new kind must be added here with
// its numbers checked.
struct PrimitiveIsFinite {
  bool operator()(const FillRect& c) const { return finite(c.rect) && finite(c.colour); }
  bool operator()(const FillPath& c) const { return c.path.isFinite() && finite(c.colour); }
  bool operator()(const StrokePath& c) const {
    if (!c.path.isFinite() || !finite(c.width) || !finite(c.phase) || !finite(c.colour))
      return false;
    for (double length : c.dash)
      if (!finite(length)) return false;
    return true;
  }
  bool operator()(const DrawImage& c) const {
    return finite(c.source) && finite(c.destination) && finite(c.fraction);
  }
  bool operator()(const DrawText& c) const {
    return finite(c.origin) && finite(c.font.size) && finite(c.colour);
  }
  bool operator()(const LinearGradient& c) const {
    if (!finite(c.rect) || !finite(c.angle)) return false;
    for (const GradientStop& stop : c.stops)
      if (!finite(stop.location) || !finite(stop.colour)) return false;
    return true;
  }
};

}  // namespace

bool isFinite(const DrawCommand& command) {
  if (!command.ctm.isFinite()) return false;
  if (command.clip)
    for (const ClipPath& clip : *command.clip)
      if (!clip.path.isFinite()) return false;
  return std::visit(PrimitiveIsFinite{}, command.primitive);
}

GradientAxis gradientAxis(const LinearGradient& gradient) {
  const double radians = gradient.angle * std::numbers::pi / 180.0;
  const double dx = std::cos(radians);
  const double dy = std::sin(radians);
  const Rect& r = gradient.rect;
  const Point centre{r.minX() + r.width() / 2, r.minY() + r.height() / 2};
  // Half the rectangle's extent along the direction: its farthest corners
  // lie on the lines through the start and the end across the direction.
  const double half = (std::fabs(r.width() * dx) + std::fabs(r.height() * dy)) / 2;
  // At 0 degrees a 100 by 50 rectangle gives half = 50, and the axis joins the middles of its two
  // upright sides. At 45 degrees a 100 by 100 one gives about 70.7, and the axis runs corner to
  // corner.
  return {Point{centre.x - dx * half, centre.y - dy * half},
          Point{centre.x + dx * half, centre.y + dy * half}};
}

void DrawListRecorder::beginView(const View* view, const AffineTransform& toList, Clip clip) {
  view_ = view;
  state_ = State{toList, std::move(clip), true};
  // Saves left open by the previous view must not be restored into this one.
  saved_.clear();
}

void DrawListRecorder::save() { saved_.push_back(state_); }

void DrawListRecorder::restore() {
  if (saved_.empty()) return;
  state_ = std::move(saved_.back());
  saved_.pop_back();
}

void DrawListRecorder::concatCTM(const AffineTransform& transform) {
  // The new transform applies first and the earlier ones after it, so callers work in the
  // coordinates already set up.
  state_.ctm = transform.then(state_.ctm);
}

void DrawListRecorder::clipToRect(Rect rect) {
  ClipPath clip{BezierPath::rect(rect).transformed(state_.ctm), WindingRule::NonZero, false, {}};
  // Only here is the transformed rectangle still upright, so that its bounds are the clip itself;
  // a rotation by 30 degrees would make them larger.
  if (state_.ctm.keepsAxes()) {
    clip.isRect = true;
    clip.rect = clip.path.controlPointBounds();
  }
  addClip(std::move(clip));
}

void DrawListRecorder::clipToPath(const BezierPath& path, WindingRule rule) {
  addClip(ClipPath{path.transformed(state_.ctm), rule, false, {}});
}

void DrawListRecorder::addClip(ClipPath path) {
  // The list is copied, not extended in place: recorded commands and saved states share the old
  // one and must keep the clip they had.
  auto paths = state_.clip ? std::make_shared<std::vector<ClipPath>>(*state_.clip)
                           : std::make_shared<std::vector<ClipPath>>();
  paths->push_back(std::move(path));
  state_.clip = std::move(paths);
}

void DrawListRecorder::record(DrawPrimitive primitive) {
  DrawCommand command{std::move(primitive), state_.ctm, state_.clip, state_.antialias, view_};
  if (!isFinite(command)) return;
  list_.push_back(std::move(command));
}

}  // namespace platform::ui
