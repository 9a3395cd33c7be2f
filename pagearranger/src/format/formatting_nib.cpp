// The nib "Formatting": the Formatting dialog's panel.
//
//   [x] Rotate    (o) Right  ( ) Left
//   Scaling:  [ 100% ]^v  (25 - 400 %)
//   Object size
//     Height: [ 297.0 ] mm
//     Width:  [ 210.0 ] mm
//                          [Cancel] [OK]
//
// The scale field has a stepper (its range, 25 to 400, is the stepper's);
// the height and width fields have none, so the page's size shows
// whatever it is.
#include "../preferences/nib_support.h"
#include "pagearranger/preferences/ZEPFLFormat.h"

namespace pagearranger {

namespace {

using namespace platform::ui;

// Frames are measured from the bottom left: the rotate row at y 210 is at the top and the buttons
// at y 14 are at the bottom.
constexpr Size kContentSize{380, 250};

// Returns false before making any view if the owner is not a ZEPFLFormat. The cast works although
// the load runs inside that class's constructor, since the object already has that dynamic type
// there.
bool buildFormattingNib(Nib& nib, Object* owner) {
  auto* format = dynamic_cast<ZEPFLFormat*>(owner);
  if (format == nullptr) return false;
  auto panel = nib.window("panel_", kContentSize);

  auto rotateSwitch = nib.make<Button>("rotateSwitch_", Rect{{20, 210}, {120, 18}});
  rotateSwitch->setButtonType(ButtonType::Switch);
  auto rotateMatrix = nib.make<Matrix>("rotateMatrix_", Rect{{150, 210}, {210, 18}}, 1, 2);
  // ZEPFLFormat finds the cells by these tags, so the columns could be swapped without touching
  // its code.
  rotateMatrix->cellAtRow(0, 0)->setTag(ZEPFLFormat::kRotateRightTag);
  rotateMatrix->cellAtRow(0, 1)->setTag(ZEPFLFormat::kRotateLeftTag);
  // The starting choice matters: showSelection leaves it alone for an unrotated page, so ticking
  // Rotate turns the page right unless the user picks Left.
  rotateMatrix->selectCellAtRow(0, 0);

  auto scaleLabel = nibs::label(nib, "scaleLabel_", Rect{{20, 172}, {100, 17}});
  scaleLabel->setAlignment(TextAlignment::Right);
  auto scaleText = nib.make<ZEPFLMultiUnitTextField>("scaleText_", Rect{{125, 169}, {64, 22}});
  auto scaleStepper = nib.make<ZEPFLMultiUnitStepper>("scaleStepper", Rect{{191, 166}, {19, 27}});
  // Field and stepper each get the other's raw pointer, so they must be linked both ways and stay
  // alive together; both go into the same content view below.
  scaleText->setLinkControl(scaleStepper.get());
  scaleStepper->setLinkControl(scaleText.get());
  auto scaleRange = nibs::label(nib, "scaleRange_", Rect{{215, 172}, {145, 17}});

  auto objectSize = nibs::label(nib, "objectSize_", Rect{{20, 138}, {340, 17}});
  auto heightLabel = nibs::label(nib, "heightLabel_", Rect{{20, 110}, {100, 17}});
  heightLabel->setAlignment(TextAlignment::Right);
  auto heightText = nib.make<ZEPFLMultiUnitTextField>("heightText_", Rect{{125, 107}, {80, 22}});
  auto heightUnit = nibs::label(nib, "heightUnit_", Rect{{210, 110}, {50, 17}});
  auto widthLabel = nibs::label(nib, "widthLabel_", Rect{{20, 80}, {100, 17}});
  widthLabel->setAlignment(TextAlignment::Right);
  auto widthText = nib.make<ZEPFLMultiUnitTextField>("widthText_", Rect{{125, 77}, {80, 22}});
  auto widthUnit = nibs::label(nib, "widthUnit_", Rect{{210, 80}, {50, 17}});
  // They only show the page's size.
  for (const auto& shown : {heightText, widthText}) shown->setEditable(false);

  auto cancel = nib.make<Button>("cancel_", Rect{{180, 14}, {90, 32}});
  auto ok = nib.make<Button>("ok_", Rect{{275, 14}, {90, 32}});
  // The actions capture the bare owner pointer, so the dialog object must exist for as long as the
  // controls can send.
  rotateSwitch->setTarget(format);
  rotateSwitch->setAction("rotateChange:", [format](Object* sender) { format->rotateChange(sender); });
  cancel->setTarget(format);
  cancel->setAction("cancel:", [format](Object* sender) { format->cancel(sender); });
  // Escape triggers Cancel, and Return triggers OK below.
  cancel->setKeyEquivalent("\x1b");
  ok->setTarget(format);
  ok->setAction("ok:", [format](Object* sender) { format->ok(sender); });
  ok->setKeyEquivalent("\r");

  // The local shared pointers end with this function and the outlets below own nothing, so a new
  // control must be added to this list as well as to the outlets. The stepper has no outlet,
  // because it is reached through its link to the scale field.
  for (const std::shared_ptr<View>& view : std::initializer_list<std::shared_ptr<View>>{
           rotateSwitch, rotateMatrix, scaleLabel, scaleText, scaleStepper, scaleRange, objectSize,
           heightLabel, heightText, heightUnit, widthLabel, widthText, widthUnit, cancel, ok})
    panel->contentView()->addSubview(view);

  // The panel is the one outlet kept as a shared pointer; the others are raw. All must be set
  // here, since awakeFromNib uses them unchecked.
  format->panel_ = panel;
  format->rotateSwitch_ = rotateSwitch.get();
  format->rotateMatrix_ = rotateMatrix.get();
  format->scaleLabel_ = scaleLabel.get();
  format->scaleText_ = scaleText.get();
  format->scaleRange_ = scaleRange.get();
  format->objectSize_ = objectSize.get();
  format->heightLabel_ = heightLabel.get();
  format->heightText_ = heightText.get();
  format->heightUnit_ = heightUnit.get();
  format->widthLabel_ = widthLabel.get();
  format->widthText_ = widthText.get();
  format->widthUnit_ = widthUnit.get();
  format->cancel_ = cancel.get();
  format->ok_ = ok.get();
  return true;
}

}  // namespace

// Called by each ZEPFLFormat constructor, so it has to bear repeated calls for the same table.
void registerFormattingNib(const std::string& table) {
  nibs::registerOnce(table, ZEPFLFormat::kNibName, buildFormattingNib);
}

}  // namespace pagearranger
