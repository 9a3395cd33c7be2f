// The nib "ZEPFLPreference": the preferences window's controls, one row
// each, labels on the left, values on the right:
//
//   Unit:                  (o) mm  ( ) inch
//   Grid lines:            [ 50.0 ]^v  (10.0 - 200.0 mm)
//   Divisions:             [ 4    ]^v  (1 - 10)
//   Grid colour:           [swatch   v]
//   Object frame:          [x] Print frames
//   Frame style:           [sample   v]
//   Arrangement interval:  [ 0.0  ]^v  (0.0 - 100.0 mm)
//   Arrangement order:     [Upper right v]
#include "nib_support.h"
#include "pagearranger/preferences/ZEPFLPreference.h"

namespace pagearranger {

namespace {

using namespace platform::ui;

// Builds the preferences window in code and connects it to a ZEPFLPreference. The builder creates
// the controls row by row, collects them in one list, adds that list to the window, and then sets
// the action targets and the owner's pointers. The window itself is handed over last, when the
// owner's controls are all in place. registerPreferenceNib makes the builder available under the
// nib's name.
constexpr Size kContentSize{460, 330};
constexpr double kLabelX = 20;
constexpr double kLabelWidth = 165;
constexpr double kValueX = 190;
constexpr double kRowHeight = 34;
constexpr double kTopRowY = 290;

// Rows count downwards while y grows upwards: row 0 is at 290 and row 7 at 290 - 7 x 34 = 52.
double rowY(int row) { return kTopRowY - row * kRowHeight; }

// A value field with its stepper and range text on the given row; the
// stepper's tag is the field's + 1.
struct ValueRow {
  std::shared_ptr<ZEPFLMultiUnitTextField> field;
  std::shared_ptr<ZEPFLMultiUnitStepper> stepper;
  std::shared_ptr<TextField> range;
};

// The name is a prefix for the outlets: "gridLine" gives "gridLineText_", "gridLineStepper" and
// "gridLineRange_". Field and stepper are linked in both directions by plain pointers, so neither
// may be dropped while the other is in use. Across, the range text ends at 190 + 92 + 170 = 452,
// inside the content width of 460.
ValueRow valueRow(Nib& nib, const std::string& name, int row, long tag) {
  const double y = rowY(row);
  ValueRow made;
  made.field = nib.make<ZEPFLMultiUnitTextField>(name + "Text_", Rect{{kValueX, y - 3}, {64, 22}});
  made.stepper = nib.make<ZEPFLMultiUnitStepper>(name + "Stepper", Rect{{kValueX + 66, y - 6}, {19, 27}});
  made.range = nibs::label(nib, name + "Range_", Rect{{kValueX + 92, y}, {170, 17}});
  made.field->setTag(tag);
  made.stepper->setTag(tag + ZEPFLPreference::kStepperTagOffset);
  made.field->setLinkControl(made.stepper.get());
  made.stepper->setLinkControl(made.field.get());
  return made;
}

void sendTo(Control& control, Responder* target, const std::string& selector) {
  control.setTarget(target);
  control.setAction(selector);
}

bool buildPreferenceNib(Nib& nib, Object* owner) {
  auto* preference = dynamic_cast<ZEPFLPreference*>(owner);
  // An owner of another type is refused before anything is created.
  if (preference == nullptr) return false;
  auto window = nib.window("window", kContentSize);
  preference->sharedWindow_ = window;
  std::vector<std::shared_ptr<View>> views;
  // The list keeps the label alive after the local pointer goes, which is why a plain pointer can
  // be returned.
  const auto labelOnRow = [&](const std::string& outlet, int row) {
    auto made = nibs::label(nib, outlet, Rect{{kLabelX, rowY(row)}, {kLabelWidth, 17}});
    made->setAlignment(TextAlignment::Right);
    views.push_back(made);
    return made.get();
  };

  preference->unitLabel_ = labelOnRow("unitLabel_", 0);
  auto unitMatrix = nib.make<Matrix>("unitMatrix_", Rect{{kValueX, rowY(0) - 1}, {200, 18}}, 1, 2);
  // The tags are the unit codes themselves: ZEPFLPreference selects a cell by tag and reads the
  // unit back from the selected cell's tag.
  unitMatrix->cellAtRow(0, 0)->setTag(kUnitMillimeter);
  unitMatrix->cellAtRow(0, 1)->setTag(kUnitInch);
  unitMatrix->selectCellAtRow(0, 0);
  views.push_back(unitMatrix);

  preference->gridLineLabel_ = labelOnRow("gridLineLabel_", 1);
  const ValueRow gridLine = valueRow(nib, "gridLine", 1, ZEPFLPreference::kGridLineTag);
  preference->gridCountLabel_ = labelOnRow("gridCountLabel_", 2);
  const ValueRow gridCount = valueRow(nib, "gridCount", 2, ZEPFLPreference::kGridCountTag);

  preference->gridColorLabel_ = labelOnRow("gridColorLabel_", 3);
  auto gridColorPopup = nib.make<PopUpButton>("gridColorPopup_", Rect{{kValueX - 3, rowY(3) - 6}, {150, 26}});
  views.push_back(gridColorPopup);

  preference->objectFrameLabel_ = labelOnRow("objectFrameLabel_", 4);
  auto doPrint = nib.make<Button>("doPrint_", Rect{{kValueX, rowY(4) - 1}, {250, 18}});
  doPrint->setButtonType(ButtonType::Switch);
  views.push_back(doPrint);

  preference->objectFrameKindLabel_ = labelOnRow("objectFrameKindLabel_", 5);
  auto framePopup = nib.make<PopUpButton>("objectFrameTypePopup_", Rect{{kValueX - 3, rowY(5) - 6}, {150, 26}});
  views.push_back(framePopup);

  preference->autoLayoutIntervalsLabel_ = labelOnRow("autoLayoutIntervalsLabel_", 6);
  const ValueRow interval =
      valueRow(nib, "autoLayoutIntervals", 6, ZEPFLPreference::kAutoLayoutIntervalsTag);

  preference->orderLabel_ = labelOnRow("orderLabel_", 7);
  auto orderPopup = nib.make<PopUpButton>("orderPopup_", Rect{{kValueX - 3, rowY(7) - 6}, {200, 26}});
  views.push_back(orderPopup);

  // valueRow creates its views without listing them, so a new value row has to be added to this
  // loop to appear in the window.
  for (const ValueRow* row : {&gridLine, &gridCount, &interval}) {
    views.push_back(row->field);
    views.push_back(row->stepper);
    views.push_back(row->range);
  }
  for (const auto& view : views) window->contentView()->addSubview(view);

  // The controls' actions go to the owner of the window (the document).
  Responder* target = preference->actionTarget();
  // These five choice controls report to the target; the value fields and steppers get no action
  // here and are linked to each other instead.
  sendTo(*unitMatrix, target, "selectUnitMode:");
  sendTo(*gridColorPopup, target, "selectGridColor:");
  sendTo(*doPrint, target, "clickDoPrint:");
  sendTo(*framePopup, target, "selectObjectFrame:");
  sendTo(*orderPopup, target, "selectOrder:");

  // The owner receives plain pointers. They stay valid beyond this function because the content
  // view holds the views.
  preference->unitMatrix_ = unitMatrix.get();
  preference->gridLineText_ = gridLine.field.get();
  preference->gridLineRange_ = gridLine.range.get();
  preference->gridCountText_ = gridCount.field.get();
  preference->gridCountRange_ = gridCount.range.get();
  preference->gridColorPopup_ = gridColorPopup.get();
  preference->doPrint_ = doPrint.get();
  preference->objectFrameTypePopup_ = framePopup.get();
  preference->autoLayoutIntervalsText_ = interval.field.get();
  preference->autoLayoutIntervalsRange_ = interval.range.get();
  preference->orderPopup_ = orderPopup.get();
  preference->setWindow(window);
  return true;
}

}  // namespace

// Can be called for each new preferences window: a repeated table and name pair leaves the
// registry unchanged.
void registerPreferenceNib(const std::string& table) {
  nibs::registerOnce(table, ZEPFLPreference::kNibName, buildPreferenceNib);
}

}  // namespace pagearranger
