// The paper details panel's six nibs, as data: each lists its rows top
// down, a row being a labelled pop-up or a check box, 40 points high. The
// calibration and clear-coat rows come first, so the view shortened for a
// hidden one loses its top; automatic cutting, where a nib has it, comes
// last, and the panel moves the rows above down when it hides that one.
//
//   PaperDetails    (models 462, 463) every row
//   PaperDetailsA   roll printers: drying times, unidirectional, safety
//                   margin, cut speed
//   PaperDetailsA2  the same with automatic cutting (custom roll widths)
//   PaperDetailsB1  cut-sheet printers with special ink: drying time, head
//                   height, adsorption, unidirectional, cancel margin
//   PaperDetailsB2  the same without special ink (no clear-coat row)
//   PaperDetailsC   the Nimbra series: every row but the clear coat
#include <string>
#include <vector>

#include "dialogpane/paper_details_pde.h"
#include "label.h"
#include "nibs.h"

namespace dialogpane::nibs {

using namespace platform::ui;

namespace {

using Outlets = PaperDetailsOutlets;

enum class Row {
  Calibration,
  ClearCoat,
  DryingTimePage,
  DryingTimeScan,
  HeadHeight,
  PaperVacuum,
  UnidirPrint,
  CancelMargin,
  RollSafetyMargin,
  CutSpeed,
  AutomaticCutting,
};

struct PopupOutlets {
  const char* button;
  const char* title;
  PopUpButton* Outlets::*buttonField;
  ZEPTextField2* Outlets::*titleField;
};

// The outlet names of a pop-up row (check box rows answer nullopt).
std::optional<PopupOutlets> popupOutlets(Row row) {
  switch (row) {
    case Row::Calibration:
      return PopupOutlets{"calibrationSettingButton", "calibrationSettingTitle",
                          &Outlets::calibrationSettingButton, &Outlets::calibrationSettingTitle};
    case Row::ClearCoat:
      return PopupOutlets{"clearCoatAreaButton", "clearCoatAreaTitle",
                          &Outlets::clearCoatAreaButton, &Outlets::clearCoatAreaTitle};
    case Row::DryingTimePage:
      return PopupOutlets{"dryingTimePageButton", "dryingTimePageTitle",
                          &Outlets::dryingTimePageButton, &Outlets::dryingTimePageTitle};
    case Row::DryingTimeScan:
      return PopupOutlets{"dryingTimeScanButton", "dryingTimeScanTitle",
                          &Outlets::dryingTimeScanButton, &Outlets::dryingTimeScanTitle};
    case Row::HeadHeight:
      return PopupOutlets{"headHeightButton", "headHeightTitle", &Outlets::headHeightButton,
                          &Outlets::headHeightTitle};
    case Row::PaperVacuum:
      return PopupOutlets{"paperVacuumButton", "paperVacuumTitle", &Outlets::paperVacuumButton,
                          &Outlets::paperVacuumTitle};
    case Row::RollSafetyMargin:
      return PopupOutlets{"rollPaperSafetyMarginButton", "rollPaperSafetyMarginTitle",
                          &Outlets::rollPaperSafetyMarginButton,
                          &Outlets::rollPaperSafetyMarginTitle};
    case Row::CutSpeed:
      return PopupOutlets{"cutSpeedButton", "cutSpeedTitle", &Outlets::cutSpeedButton,
                          &Outlets::cutSpeedTitle};
    case Row::AutomaticCutting:
      return PopupOutlets{"automaticCuttingPopup", "automaticCuttingTitle",
                          &Outlets::automaticCuttingPopup, &Outlets::automaticCuttingTitle};
    case Row::UnidirPrint:
    case Row::CancelMargin:
      break;
  }
  return std::nullopt;
}

const std::vector<Row>& rowsOf(std::string_view nib) {
  using R = Row;
  static const std::vector<Row> all{R::Calibration,    R::ClearCoat,       R::DryingTimePage,
                                    R::DryingTimeScan, R::HeadHeight,      R::PaperVacuum,
                                    R::UnidirPrint,    R::CancelMargin,    R::RollSafetyMargin,
                                    R::CutSpeed,       R::AutomaticCutting};
  static const std::vector<Row> a{R::Calibration,    R::ClearCoat,   R::DryingTimePage,
                                  R::DryingTimeScan, R::UnidirPrint, R::RollSafetyMargin,
                                  R::CutSpeed};
  static const std::vector<Row> a2{R::Calibration,    R::ClearCoat,       R::DryingTimePage,
                                   R::DryingTimeScan, R::UnidirPrint,     R::RollSafetyMargin,
                                   R::CutSpeed,       R::AutomaticCutting};
  static const std::vector<Row> b1{R::Calibration, R::ClearCoat,   R::DryingTimePage, R::HeadHeight,
                                   R::PaperVacuum, R::UnidirPrint, R::CancelMargin};
  static const std::vector<Row> b2{R::Calibration, R::DryingTimePage, R::HeadHeight,
                                   R::PaperVacuum, R::UnidirPrint,    R::CancelMargin};
  static const std::vector<Row> c{
      R::Calibration, R::DryingTimePage, R::DryingTimeScan,   R::HeadHeight, R::PaperVacuum,
      R::UnidirPrint, R::CancelMargin,   R::RollSafetyMargin, R::CutSpeed,   R::AutomaticCutting};
  if (nib == "PaperDetailsA") return a;
  if (nib == "PaperDetailsA2") return a2;
  if (nib == "PaperDetailsB1") return b1;
  if (nib == "PaperDetailsB2") return b2;
  if (nib == "PaperDetailsC") return c;
  return all;
}

}  // namespace

const std::vector<std::string>& paperDetailsVariants() {
  static const std::vector<std::string> names{"PaperDetails",   "PaperDetailsA",  "PaperDetailsA2",
                                              "PaperDetailsB1", "PaperDetailsB2", "PaperDetailsC"};
  return names;
}

bool buildPaperDetails(std::string_view name, Nib& nib, Object* owner) {
  auto* panel = dynamic_cast<PaperDetailsPDE*>(owner);
  if (panel == nullptr) return false;
  Outlets& o = panel->outlets();
  o = Outlets{};
  const std::vector<Row>& rows = rowsOf(name);
  constexpr double kRow = PaperDetailsPDE::kRowHeight;
  constexpr double kMargin = 10;
  const double height = kRow * static_cast<double>(rows.size()) + 2 * kMargin;
  auto view = nib.make<View>("paperDetailsView", makeRect(0, 0, 480, height));
  nib.keepTopLevel(view);
  o.paperDetailsView = view.get();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double y = height - kMargin - kRow * static_cast<double>(i + 1) + 10;
    if (const auto popup = popupOutlets(rows[i])) {
      o.*popup->titleField =
          addLabel(nib, *view, popup->title, makeRect(10, y + 3, 200, 17), TextAlignment::Right);
      auto button = nib.make<PopUpButton>(popup->button, makeRect(216, y, 240, 26));
      view->addSubview(button);
      o.*popup->buttonField = button.get();
      continue;
    }
    const bool unidir = rows[i] == Row::UnidirPrint;
    auto box = nib.make<Button>(unidir ? "uniDirPrintCheckbox" : "cancelMarginRegCheckbox",
                                makeRect(216, y + 2, 240, 18));
    box->setButtonType(ButtonType::Switch);
    view->addSubview(box);
    (unidir ? o.uniDirPrintCheckbox : o.cancelMarginRegCheckbox) = box.get();
  }
  return true;
}

}  // namespace dialogpane::nibs
