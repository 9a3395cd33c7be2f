// Rulers along a scroll view's clip view, in units registered for the
// whole application (registerUnit): a unit is points per unit and two
// cycles. Labels stand at whole units, stepped up through the step-up
// cycle (5, 2: every 1, 5, 10, 50, 100 … units) until they are far enough
// apart to read; between labels finer marks step down again (back through
// the step-up cycle, then the step-down cycle: 0.5, 0.2 gives halves,
// tenths, twentieths …) while they stay at least kMinimumMarkSpacing
// points apart.
//
// Labels are drawn in the ruler's label font (kRulerLabelFontSize) just
// past their mark, in the half of the ruler away from the rule that the
// finer marks leave free; across a vertical ruler they run upwards, turned
// a quarter, so a label of any length reads whole. Labels stand apart by
// at least kMinimumLabelSpacing and by their widest text, so no label
// reaches the next labelled mark.
//
// The zero mark stands originOffset points from the ruler's start (its
// left end, or the end where the document starts: the top for a flipped
// document) and units grow in the client view's direction at the client's
// zoom (its size in the ruler's points); without a client, the document
// view's. A subclass places the zero itself (it sets originOffset in its
// drawRect before the inherited drawing).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/drawing.h"

namespace platform::ui {

class ScrollView;

enum class RulerOrientation : int { Horizontal = 0, Vertical = 1 };

struct RulerUnit {
  std::string name;
  std::string abbreviation;
  double pointsPerUnit = 1;
  std::vector<double> stepUpCycle;    // factors above 1
  std::vector<double> stepDownCycle;  // factors between 0 and 1
};

// One mark of a ruler: its place along the ruler (points from the ruler's
// start), its rank (0: labelled, then ever finer) and, at rank 0, the
// label: the value in units.
struct RulerMark {
  double position = 0;
  int rank = 0;
  std::string label;
  bool operator==(const RulerMark&) const = default;
};

// Labels stand at least this far apart, marks at least kMinimumMarkSpacing.
inline constexpr double kMinimumLabelSpacing = 24;
inline constexpr double kMinimumMarkSpacing = 4;
// The labels' font size (the mini font).
inline constexpr double kRulerLabelFontSize = 9;

// The marks of unit at pointsPerRulerUnit = unit.pointsPerUnit × zoom
// ruler points a unit, whose zero lies at originOffset, from `from` to `to`
// (ruler points, both included), labels at least minimumLabelSpacing apart.
// Empty for a zoom or offset that is not a positive finite number (offset:
// finite) or an empty range.
std::vector<RulerMark> rulerMarks(const RulerUnit& unit, double zoom, double originOffset,
                                  double from, double to,
                                  double minimumLabelSpacing = kMinimumLabelSpacing);

class RulerView : public CustomView {
 public:
  explicit RulerView(RulerOrientation orientation, Rect frame = {})
      : CustomView(frame), orientation_(orientation) {}
  std::string className() const override { return "RulerView"; }
  // A vertical ruler runs the document's way: down beside a flipped one.
  bool isFlipped() const override;

  // Registers (or replaces) a unit for every ruler. Refused (false) for an
  // empty name, a scale that is not a positive finite number, or cycles
  // that are empty or hold factors out of their ranges.
  static bool registerUnit(const std::string& name, const std::string& abbreviation,
                           double pointsPerUnit, std::vector<double> stepUpCycle,
                           std::vector<double> stepDownCycle);
  static std::optional<RulerUnit> unitNamed(const std::string& name);

  // The scroll view it is part of (its superview), or null.
  ScrollView* scrollView() const;
  RulerOrientation orientation() const { return orientation_; }
  // The unit's name; an unregistered name is refused (false).
  const std::string& measurementUnits() const { return units_; }
  bool setMeasurementUnits(const std::string& name);
  // The view the ruler measures (held weakly: null once it is gone).
  View* clientView() const { return client_.lock().get(); }
  void setClientView(View* client);
  double originOffset() const { return originOffset_; }
  bool setOriginOffset(double offset);
  // The rule's thickness and the room kept beside it for markers; the
  // scroll view gives the ruler their sum. Negative or non-finite: refused.
  double ruleThickness() const { return ruleThickness_; }
  bool setRuleThickness(double thickness);
  double reservedThicknessForMarkers() const { return markerThickness_; }
  bool setReservedThicknessForMarkers(double thickness);
  double requiredThickness() const { return ruleThickness_ + markerThickness_; }

  // The client's (else the document's) zoom along the ruler: how many of
  // the ruler's points one of the client's units is.
  double zoom() const;
  // The marks over the ruler's length as drawRect draws them.
  std::vector<RulerMark> marks() const;
  // Draws the rule: a line along the edge next to the clip view and a mark
  // per RulerMark, rank 0 longest.
  void drawRect(GraphicsContext& context, Rect dirty) override;

 private:
  // The least distance between labels over the ruler's length: enough for
  // the widest label's text between its mark and the next labelled one.
  double labelSpacing(const RulerUnit& unit, double zoom) const;
  RulerOrientation orientation_;
  std::string units_ = "Points";
  std::weak_ptr<View> client_;
  double originOffset_ = 0;
  double ruleThickness_ = 16;
  double markerThickness_ = 15;
};

}  // namespace platform::ui
