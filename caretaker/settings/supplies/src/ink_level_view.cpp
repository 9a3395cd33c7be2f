// The tank column: rows, names, gauges with their stripes, bars and soft
// edges, icons, and the tool-tip rectangles of the rows.
#include <algorithm>
#include <cmath>

#include "caretaker/supplies/InkLevelView.h"
#include "panel_support.h"

namespace caretaker::supplies {

namespace {

using platform::ui::GraphicsContext;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::RGBAColour;

// The platform's label font size.
constexpr double kLabelFontSize = 10;
// The tank's frame: grey, 128/255 of each component.
constexpr RGBAColour kFrameGrey{128.0 / 255, 128.0 / 255, 128.0 / 255, 1};
constexpr RGBAColour kWhite{1, 1, 1, 1};
constexpr RGBAColour kTextColour{0, 0, 0, 1};

RGBAColour rgba(const Colour& colour, double alpha) {
  return RGBAColour{colour.red, colour.green, colour.blue, alpha};
}

// The bar's width for a level: level x 234 / 100 in whole points; a level
// above 100 fills the tank and never more, an unknown one draws none.
std::int64_t barWidth(std::int64_t level) {
  if (level < 0) return 0;
  return std::min<std::int64_t>(level, 100) * InkLevelView::kBarWidth / 100;
}

}  // namespace

InkLevelView::InkLevelView(Rect frame, int drawType)
    : CustomView(frame),
      drawType_(drawType),
      nameFont_(platform::ui::Font::systemFont(kLabelFontSize)) {}

double InkLevelView::viewHeightWithInkCount(std::int64_t count) {
  return static_cast<double>(count) * (kTankHeight + kRowGap) - kRowGap;
}

void InkLevelView::updateView() { setNeedsDisplay(true); }

void InkLevelView::describeInto(platform::Dictionary& out) const {
  CustomView::describeInto(out);
  platform::Array tanks;
  for (const InkInformation& entry : drawType_ == kInkTanks ? inks_ : wasteInks_) {
    if (!entry.displayName) continue;  // not drawn
    platform::Dictionary tank{{"name", *entry.displayName}};
    if (entry.level) tank.set("level", *entry.level);
    if (entry.markerName) tank.set("marker", *entry.markerName);
    if (entry.errorMessage) tank.set("message", *entry.errorMessage);
    tanks.emplace_back(std::move(tank));
  }
  out.set("tanks", platform::Value(std::move(tanks)));
}

bool InkLevelView::zepShowMaintenanceToolTip() const {
  return std::any_of(inks_.begin(), inks_.end(),
                     [](const InkInformation& ink) { return ink.markerName.has_value(); });
}

platform::Value InkLevelView::toolTipUserData(const InkInformation& entry) {
  platform::Dictionary data;
  if (entry.markerName) data.set("InkMarkerName", *entry.markerName);
  if (entry.errorMessage) data.set("InkErrMessage", *entry.errorMessage);
  return platform::Value(std::move(data));
}

Point InkLevelView::tankOrigin(bool rightToLeft, std::int64_t row) const {
  const double r = static_cast<double>(row);
  const double x = rightToLeft ? 0 : bounds().width() - kTankWidth;
  const double y = bounds().height() - (kTankHeight * r + kTankHeight) - kRowGap * r;
  return Point{x, y};
}

void InkLevelView::drawRect(GraphicsContext& context, Rect /*dirty*/) {
  // The tool tips always match the rows drawn now.
  removeAllToolTips();
  const auto& entries = drawType_ == kInkTanks ? inks_ : wasteInks_;
  if (entries.empty()) return;
  const bool rightToLeft = rightToLeftInterface();
  const auto& measurer = platform::ui::Application::shared().textMeasurer();

  // Names too long for the view are cut at its edges.
  context.save();
  context.clipToRect(bounds());

  std::int64_t row = 0;
  double widestName = 0;
  for (const InkInformation& entry : entries) {
    if (!entry.displayName) continue;
    const Point origin = tankOrigin(rightToLeft, row);
    const auto nameSize = measurer.measure(*entry.displayName, nameFont_, 0);
    const double nameX =
        rightToLeft ? origin.x + kTankWidth + kSpacing : origin.x - (nameSize.width + kSpacing);
    const double nameBottom = origin.y + (kTankHeight - nameSize.height) / 2;
    // The measurer gives no descent: a fifth of the line height stands for it.
    context.drawText(platform::ui::DrawText{*entry.displayName,
                                            Point{nameX, nameBottom + nameSize.height / 5},
                                            nameFont_, kTextColour});
    drawTank(context, entry, origin, rightToLeft);

    const bool saysSomething = entry.markerName || entry.errorMessage;
    const bool quietWasteTank =
        drawType_ == kWasteInk && !entry.errorMessage && !zepShowMaintenanceToolTip();
    if (saysSomething && !quietWasteTank && toolTipOwner_ != nullptr)
      addToolTipRect(Rect{origin, {kTankWidth, kTankHeight}}, toolTipOwner_,
                     toolTipUserData(entry));
    widestName = std::max(widestName, nameSize.width);
    ++row;
  }

  // The icon column follows the widest name, rounded to whole points.
  const double nameColumn = std::floor(widestName + 0.5);
  row = 0;
  for (const InkInformation& entry : entries) {
    if (!entry.displayName) continue;
    const Point origin = tankOrigin(rightToLeft, row++);
    if (entry.icon == nullptr) continue;
    const double iconX = rightToLeft ? origin.x + kTankWidth + kSpacing + nameColumn + kSpacing
                                     : origin.x - (nameColumn + kSpacing + kSpacing + kIconSize);
    entry.icon->drawInRect(context, Rect{{iconX, origin.y}, {kIconSize, kIconSize}});
  }
  context.restore();
}

void InkLevelView::drawTank(GraphicsContext& context, const InkInformation& entry, Point origin,
                            bool rightToLeft) const {
  if (!entry.tankColours) return;
  const Rect tank{origin, {kTankWidth, kTankHeight}};
  context.fillRect({tank, kWhite});

  const auto& colours = *entry.tankColours;
  const std::int64_t level = entry.level.value_or(0);
  if (!colours.empty()) {
    const double stripe = kStripeBand / static_cast<double>(colours.size());
    const std::int64_t bar = barWidth(level);
    const double barX = rightToLeft ? origin.x + kTankWidth - (static_cast<double>(bar) + kBarInset)
                                    : origin.x + kBarInset;
    // The soft edge shows where the ink ends; a full tank has none, nor has
    // an empty waste tank.
    const bool softEdge = level <= 99 && level >= (drawType_ == kInkTanks ? 0 : 1);
    const double edge = std::min<double>(kSoftEdgeWidth, static_cast<double>(kBarWidth - bar));
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const double y = origin.y + kBarInset + static_cast<double>(colours.size() - 1 - i) * stripe;
      if (bar > 0)
        context.fillRect(
            {Rect{{barX, y}, {static_cast<double>(bar), stripe}}, rgba(colours[i], 1)});
      if (softEdge) {
        platform::ui::LinearGradient gradient;
        gradient.stops = {{0, rgba(colours[i], 1)}, {1, rgba(colours[i], 0)}};
        gradient.rect = rightToLeft ? Rect{{barX - edge, y}, {edge, stripe}}
                                    : Rect{{barX + static_cast<double>(bar), y}, {edge, stripe}};
        gradient.angle = rightToLeft ? 180 : 0;
        context.drawLinearGradient(std::move(gradient));
      }
    }
  }
  platform::ui::StrokePath outline;
  outline.path = platform::ui::BezierPath::rect(tank);
  outline.colour = kFrameGrey;
  context.strokePath(std::move(outline));
}

}  // namespace caretaker::supplies
