// Rulers: the application's units, the marks a unit gives at a zoom, and
// their drawing.
#include "platform/ui/ruler_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "platform/ui/application.h"
#include "platform/ui/bezier_path.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_measurer.h"

namespace platform::ui {

namespace {

// The units every ruler knows, with the platform's built-in ones.
std::map<std::string, RulerUnit>& units() {
  static std::map<std::string, RulerUnit> registered{
      {"Points", {"Points", "pt", 1, {10}, {0.5}}},
      {"Picas", {"Picas", "pc", 12, {10}, {0.5}}},
      {"Inches", {"Inches", "in", 72, {2}, {0.5}}},
      {"Centimeters", {"Centimeters", "cm", 28.35, {2}, {0.5, 0.2}}},
  };
  return registered;
}

bool isPositiveNumber(double value) { return std::isfinite(value) && value > 0; }

// A cycle's walk never ends or never moves with factors outside these.
constexpr std::size_t kMaximumSteps = 1000;

std::string labelFor(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value);
  return std::string(text, result.ptr);
}

}  // namespace

std::vector<RulerMark> rulerMarks(const RulerUnit& unit, double zoom, double originOffset,
                                  double from, double to, double minimumLabelSpacing) {
  const double perUnit = unit.pointsPerUnit * zoom;
  if (!isPositiveNumber(perUnit) || !std::isfinite(originOffset) || !std::isfinite(from) ||
      !std::isfinite(to) || to < from || !std::isfinite(minimumLabelSpacing))
    return {};

  // The labels' interval in units: whole units, stepped up until far
  // enough apart.
  double labelInterval = 1;
  std::vector<double> stepsUp;
  while (labelInterval * perUnit < minimumLabelSpacing) {
    if (unit.stepUpCycle.empty() || stepsUp.size() >= kMaximumSteps) return {};
    const double factor = unit.stepUpCycle[stepsUp.size() % unit.stepUpCycle.size()];
    labelInterval *= factor;
    stepsUp.push_back(factor);
  }
  // Ever finer intervals, coarsest first: back down the steps taken up,
  // then the step-down cycle, while the marks stay far enough apart.
  std::vector<double> intervals{labelInterval};
  std::size_t stepsDown = 0;
  for (std::size_t i = 0; i < kMaximumSteps; ++i) {
    double finer = 0;
    if (!stepsUp.empty()) {
      finer = intervals.back() / stepsUp.back();
      stepsUp.pop_back();
    } else if (!unit.stepDownCycle.empty()) {
      finer = intervals.back() * unit.stepDownCycle[stepsDown++ % unit.stepDownCycle.size()];
    }
    if (!(finer * perUnit >= kMinimumMarkSpacing)) break;
    intervals.push_back(finer);
  }

  // Every mark is a multiple of the finest interval; its rank is the
  // coarsest interval it is a multiple of.
  const double finest = intervals.back();
  std::vector<long long> multiples;
  for (double interval : intervals) multiples.push_back(std::max(1LL, std::llround(interval / finest)));
  const double step = finest * perUnit;
  const double first = std::ceil((from - originOffset) / step - 1e-9);
  const double last = std::floor((to - originOffset) / step + 1e-9);
  // A ruler is a few thousand points long: a larger range is no ruler's.
  if (!(last - first < 1e6)) return {};
  std::vector<RulerMark> marks;
  for (long long k = static_cast<long long>(first); k <= static_cast<long long>(last); ++k) {
    RulerMark mark;
    mark.position = originOffset + static_cast<double>(k) * finest * perUnit;
    mark.rank = static_cast<int>(intervals.size()) - 1;
    for (std::size_t rank = 0; rank < multiples.size(); ++rank) {
      if (k % multiples[rank] == 0) {
        mark.rank = static_cast<int>(rank);
        break;
      }
    }
    if (mark.rank == 0) mark.label = labelFor(static_cast<double>(k / multiples[0]) * labelInterval);
    marks.push_back(std::move(mark));
  }
  return marks;
}

// --- the ruler view --------------------------------------------------------------

ScrollView* RulerView::scrollView() const { return dynamic_cast<ScrollView*>(superview()); }

bool RulerView::isFlipped() const {
  const ScrollView* owner = scrollView();
  const View* document = owner != nullptr ? owner->documentView() : nullptr;
  return orientation_ == RulerOrientation::Vertical && document != nullptr && document->isFlipped();
}

bool RulerView::registerUnit(const std::string& name, const std::string& abbreviation,
                             double pointsPerUnit, std::vector<double> stepUpCycle,
                             std::vector<double> stepDownCycle) {
  if (name.empty() || !isPositiveNumber(pointsPerUnit) || stepUpCycle.empty() ||
      stepDownCycle.empty())
    return false;
  for (double factor : stepUpCycle)
    if (!std::isfinite(factor) || factor <= 1) return false;
  for (double factor : stepDownCycle)
    if (!std::isfinite(factor) || factor <= 0 || factor >= 1) return false;
  units()[name] = RulerUnit{name, abbreviation, pointsPerUnit, std::move(stepUpCycle),
                            std::move(stepDownCycle)};
  return true;
}

std::optional<RulerUnit> RulerView::unitNamed(const std::string& name) {
  const auto found = units().find(name);
  if (found == units().end()) return std::nullopt;
  return found->second;
}

bool RulerView::setMeasurementUnits(const std::string& name) {
  if (units().count(name) == 0) return false;
  units_ = name;
  setNeedsDisplay(true);
  return true;
}

void RulerView::setClientView(View* client) {
  client_ = client != nullptr ? client->weak_from_this() : std::weak_ptr<View>();
  setNeedsDisplay(true);
}

bool RulerView::setOriginOffset(double offset) {
  if (!std::isfinite(offset)) return false;
  originOffset_ = offset;
  setNeedsDisplay(true);
  return true;
}

bool RulerView::setRuleThickness(double thickness) {
  if (!std::isfinite(thickness) || thickness < 0) return false;
  ruleThickness_ = thickness;
  if (ScrollView* owner = scrollView()) owner->tile();
  return true;
}

bool RulerView::setReservedThicknessForMarkers(double thickness) {
  if (!std::isfinite(thickness) || thickness < 0) return false;
  markerThickness_ = thickness;
  if (ScrollView* owner = scrollView()) owner->tile();
  return true;
}

double RulerView::zoom() const {
  const View* measured = clientView();
  if (const ScrollView* owner = scrollView(); measured == nullptr && owner != nullptr)
    measured = owner->documentView();
  if (measured == nullptr) return 1;
  const Size unit = measured->convertSizeToView(Size{1, 1}, this);
  return orientation_ == RulerOrientation::Horizontal ? unit.width : unit.height;
}

namespace {
// Room between a label and its mark, and between its text's end and the
// next labelled mark.
constexpr double kLabelGap = 2;
// Room between the labels' text and the finer marks.
constexpr double kLabelClearance = 0.5;
// The finer marks reach this share of the rule's thickness from the rule;
// the labelled ones further, but the labels stand past them.
constexpr double kLengthByRank[] = {0.75, 0.5, 0.25};
// A few passes settle the spacing: a wider spacing gives labels of no more
// digits over the same length.
constexpr int kSpacingPasses = 4;
}  // namespace

double RulerView::labelSpacing(const RulerUnit& unit, double zoom) const {
  const TextMeasurer& measurer = Application::shared().textMeasurer();
  const Font font{kRulerLabelFontSize};
  const Rect b = bounds();
  const bool horizontal = orientation_ == RulerOrientation::Horizontal;
  double spacing = kMinimumLabelSpacing;
  for (int pass = 0; pass < kSpacingPasses; ++pass) {
    double widest = 0;
    for (const RulerMark& mark :
         rulerMarks(unit, zoom, originOffset_, horizontal ? b.minX() : b.minY(),
                    horizontal ? b.maxX() : b.maxY(), spacing))
      if (!mark.label.empty()) widest = std::max(widest, measurer.lineWidth(mark.label, font));
    const double needed = widest + 2 * kLabelGap;
    if (needed <= spacing) break;
    spacing = needed;
  }
  return spacing;
}

std::vector<RulerMark> RulerView::marks() const {
  const auto unit = unitNamed(units_);
  if (!unit) return {};
  const Rect b = bounds();
  const double spacing = labelSpacing(*unit, zoom());
  return orientation_ == RulerOrientation::Horizontal
             ? rulerMarks(*unit, zoom(), originOffset_, b.minX(), b.maxX(), spacing)
             : rulerMarks(*unit, zoom(), originOffset_, b.minY(), b.maxY(), spacing);
}

void RulerView::drawRect(GraphicsContext& context, Rect dirty) {
  const auto unit = unitNamed(units_);
  if (!unit) return;
  const Rect b = bounds();
  const bool horizontal = orientation_ == RulerOrientation::Horizontal;
  // The rule lies along the edge next to the clip view: the bottom of a
  // horizontal ruler, the right of a vertical one.
  const double edge = horizontal ? b.minY() : b.maxX();
  const double inwards = horizontal ? 1 : -1;
  const auto point = [&](double along, double across) {
    return horizontal ? Point{along, across} : Point{across, along};
  };
  const double from = horizontal ? dirty.minX() : dirty.minY();
  const double to = horizontal ? dirty.maxX() : dirty.maxY();
  const auto stroke = [&](Point a, Point b) {
    StrokePath line;
    line.path = BezierPath::line(a, b);
    context.strokePath(std::move(line));
  };
  stroke(point(from, edge), point(to, edge));
  const double zoomAlong = zoom();
  const std::vector<RulerMark> marks =
      rulerMarks(*unit, zoomAlong, originOffset_, from, to, labelSpacing(*unit, zoomAlong));
  for (const RulerMark& mark : marks) {
    const double share = kLengthByRank[std::min(mark.rank, 2)];
    stroke(point(mark.position, edge), point(mark.position, edge + inwards * share * ruleThickness_));
  }
  // The labels after the marks, in the label font, from kLabelGap past
  // their mark, their text in the outer half of the ruler that the finer
  // marks leave free. A horizontal ruler's stand on a baseline just past
  // the finer marks. A vertical ruler's are turned a quarter and read
  // upwards, their letters' tops towards the outer edge and their baseline
  // just short of the finer marks: in a ruler whose values grow downwards
  // (flipped), a label starts at its far end, so it still lies past its mark.
  const TextMeasurer& measurer = Application::shared().textMeasurer();
  const Font font{kRulerLabelFontSize};
  const double freeFromRule = kLengthByRank[1] * ruleThickness_ + kLabelClearance;
  for (const RulerMark& mark : marks) {
    if (mark.label.empty()) continue;
    if (horizontal) {
      context.drawText(DrawText{mark.label, point(mark.position + kLabelGap, edge + freeFromRule),
                                font, RGBAColour{}});
      continue;
    }
    const double baseline = edge - freeFromRule;
    const double width = measurer.lineWidth(mark.label, font);
    context.save();
    if (isFlipped()) {
      context.concatCTM(AffineTransform::rotation(-90).then(
          AffineTransform::translation(baseline, mark.position + kLabelGap + width)));
    } else {
      context.concatCTM(AffineTransform::rotation(90).then(
          AffineTransform::translation(baseline, mark.position + kLabelGap)));
    }
    context.drawText(DrawText{mark.label, Point{0, 0}, font, RGBAColour{}});
    context.restore();
  }
}

}  // namespace platform::ui
