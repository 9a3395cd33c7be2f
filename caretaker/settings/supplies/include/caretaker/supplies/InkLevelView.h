// InkLevelView: a column of ink tanks, one row per entry: the ink's name,
// a 240 x 15 point gauge filled with the ink's colour stripes up to its
// estimated level, and a status icon beyond the name. The ink level panel
// owns two: the ink tanks (draw type 0) and the maintenance (waste-ink)
// cartridge (draw type 1). The view draws the entries it was last given and
// asks nobody for data; each drawing replaces its tool-tip rectangles with
// one per tank that has something to say, owned by its controller.
//
// The view is not flipped (y up); row 0 is the top row. In a right-to-left
// interface the tanks sit at the left edge, the names right of them and the
// icons beyond the names, and the soft edge of a bar faces left.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/VQUtilityInformation.h"
#include "platform/ui/drawing.h"
#include "platform/ui/image.h"
#include "platform/ui/tool_tip_owner.h"

namespace caretaker::supplies {

// One row of the view (an ink or a waste-ink tank).
struct InkInformation {
  // The row's name; an entry without one is not drawn and takes no row.
  std::optional<std::string> displayName;
  // One horizontal stripe per colour, the first on top; none draws no tank.
  std::optional<std::vector<Colour>> tankColours;
  // Percent; negative means unknown (no bar); none counts as 0.
  std::optional<std::int64_t> level;
  std::shared_ptr<platform::ui::Image> icon;
  // The printer's status text and the tank's marker name, for the tool tip.
  std::optional<std::string> errorMessage;
  std::optional<std::string> markerName;
};

class InkLevelView : public platform::ui::CustomView {
 public:
  enum DrawType : int { kInkTanks = 0, kWasteInk = 1 };

  // Geometry in points.
  static constexpr double kTankWidth = 240;
  static constexpr double kTankHeight = 15;
  static constexpr double kRowGap = 3;
  static constexpr double kBarInset = 3;
  static constexpr std::int64_t kBarWidth = 234;
  static constexpr double kStripeBand = 9;
  static constexpr double kSpacing = 10;
  static constexpr double kIconSize = 15;
  static constexpr double kSoftEdgeWidth = 10;

  explicit InkLevelView(platform::ui::Rect frame, int drawType = kInkTanks);
  std::string className() const override { return "InkLevelView"; }
  // A dump (platform/ui/dump.h) names the rows drawn: "tanks", each
  // {"name", "level", "marker", "message"} (those it has), top row first.
  void describeInto(platform::Dictionary& out) const override;

  // The height of n rows: 18 n - 3.
  static double viewHeightWithInkCount(std::int64_t count);

  // The owner of the tool tips (not owned; it outlives the view).
  void setZep_inklevelController(platform::ui::ToolTipOwner* owner) { toolTipOwner_ = owner; }
  platform::ui::ToolTipOwner* zep_inklevelController() const { return toolTipOwner_; }
  int zep_drawType() const { return drawType_; }

  const std::vector<InkInformation>& zep_inkTankInformationArray() const { return inks_; }
  void setZep_inkTankInformationArray(std::vector<InkInformation> inks) { inks_ = std::move(inks); }
  const std::vector<InkInformation>& zep_wasteInkInformationArray() const { return wasteInks_; }
  void setZep_wasteInkInformationArray(std::vector<InkInformation> wasteInks) {
    wasteInks_ = std::move(wasteInks);
  }
  // Marks the view for redrawing.
  void updateView();

  // Whether any ink entry has a marker name: a waste tank without a
  // message then still gets a tool tip.
  bool zepShowMaintenanceToolTip() const;

  // The tool tip's user data of an entry: its marker name and message
  // under "InkMarkerName" and "InkErrMessage".
  static platform::Value toolTipUserData(const InkInformation& entry);

  void drawRect(platform::ui::GraphicsContext& context, platform::ui::Rect dirty) override;

 private:
  // The bottom-left corner of row r's tank.
  platform::ui::Point tankOrigin(bool rightToLeft, std::int64_t row) const;
  void drawTank(platform::ui::GraphicsContext& context, const InkInformation& entry,
                platform::ui::Point origin, bool rightToLeft) const;

  platform::ui::ToolTipOwner* toolTipOwner_ = nullptr;
  int drawType_;
  platform::ui::Font nameFont_;
  std::vector<InkInformation> inks_;
  std::vector<InkInformation> wasteInks_;
};

}  // namespace caretaker::supplies
