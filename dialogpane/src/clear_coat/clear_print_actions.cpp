// ClearPrintPDE2: the controls' set-up and layout direction, and their
// actions. Choosing the user-defined area may ask to raise the print quality
// (the clear-coat forms need one of the model's qualities) and tells when the
// media refuses the clear coat.
#include <algorithm>

#include "clear_print_pde.h"
#include "control_state.h"
#include "dialogpane/capability_popup.h"
#include "dialogpane/shell_helpers.h"
#include "dialogpane/text_format.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "printmodel/number.h"

namespace {

using platform::Value;
using namespace platform::ui;
using printmodel::shortValue;

// The custom print mode, where the quality is set directly.
constexpr std::int16_t kCustomPrintMode = 5;

// The pattern pop-up's pictures by item position (0 is the text item).
constexpr const char* kPatternPictures[] = {"none", "check",  "diamond", "circle", "circle_r",
                                            "tiya", "tiya_r", "cross",   "cross_r"};

// The settings handled here are compared as 16-bit numbers, so positions and counts are narrowed
// before they become values.
Value shortNumber(std::int64_t value) { return Value(static_cast<std::int16_t>(value)); }

// Null covers both a sender that is no pop-up and a pop-up without a selected item, so a handler
// needs one test.
MenuItem* chosenItem(Object* sender) {
  auto* popup = dynamic_cast<PopUpButton*>(sender);
  return popup != nullptr ? popup->selectedItem() : nullptr;
}

// A wrong sender and a matrix without a selected cell both give a null value. writeChoice turns
// null away, so the result can be passed straight on.
Value chosenCellValue(Object* sender) {
  auto* matrix = dynamic_cast<Matrix*>(sender);
  const Cell* cell = matrix != nullptr ? matrix->selectedCell() : nullptr;
  return cell != nullptr ? cell->representedObject() : Value();
}

}  // namespace

// --- set-up ----------------------------------------------------------------------------------

void ClearPrintPDE2::initializePanelControls() {
  const ZEPPrintCapabilities2& model = *printCapabilities_;
  auto optionLabel = [&model](const char* key) {
    return dialogpane::titleLabel(model.optionNameForKey(key));
  };
  // Links a control to its handler and skips a control the panel lacks. The action holds a bare
  // pointer to the panel, so it may run only while the panel lives.
  auto bind = [this](Control* control, const char* action,
                     void (ClearPrintPDE2::*handler)(Object*)) {
    if (control == nullptr) return;
    control->setTarget(this);
    control->setAction(action, [this, handler](Object* sender) { (this->*handler)(sender); });
  };

  if (PopUpButton* area = o_.clearCoatAreaPopup) {
    bind(area, "requestNewClearPrint:", &ClearPrintPDE2::requestNewClearPrint);
    // With automatic enabling the menu would decide by itself which items can be chosen and could
    // undo the disabling of the third item below.
    area->setAutoenablesItems(false);
    area->removeAllItems();
    const auto names = model.defValueNamesForKey("KLVQClearCoatArea");
    const auto values = model.defValuesForKey("KLVQClearCoatArea");
    if (names && values) {
      // Names and values belong together by position, and the shorter list sets the count: with 4
      // names and 3 values the fourth name is left out, as it would have no value to store.
      for (std::size_t i = 0; i < names->size() && i < values->size(); ++i) {
        area->addItemWithTitle((*names)[i]);
        area->lastItem()->setRepresentedObject((*values)[i]);
      }
    }
    // A shared queue of another computer offers no user-defined area.
    if (isRemoteQueue())
      if (MenuItem* third = area->itemAtIndex(2)) third->setEnabled(false);
  }
  if (o_.ryouikiTitle != nullptr) o_.ryouikiTitle->setStringValue(optionLabel("KLVQClearCoatArea"));

  // One cell per choice: the custom modes by row, the inversion by column.
  auto fillMatrix = [&model](Matrix* matrix, const char* key, bool byRow) {
    if (matrix == nullptr) return;
    const auto names = model.defValueNamesForKey(key);
    const auto values = model.defValuesForKey(key);
    if (!names || !values) return;
    for (std::size_t i = 0; i < names->size() && i < values->size(); ++i) {
      const int at = static_cast<int>(i);
      // Choice 1 goes to row 1 of column 0 when filling by row, otherwise to column 1 of row 0. A
      // choice for which the matrix has no cell is passed over.
      if (Cell* cell = byRow ? matrix->cellAtRow(at, 0) : matrix->cellAtRow(0, at)) {
        cell->setRepresentedObject((*values)[i]);
        cell->setTitle((*names)[i]);
      }
    }
  };
  bind(o_.userRadiobutton,
       "requestNewUserRadioButton:", &ClearPrintPDE2::requestNewUserRadioButton);
  fillMatrix(o_.userRadiobutton, "KLVQClearCustomMode", true);
  bind(o_.applyCompReverseRadio,
       "requestNewApplyInvertRadioButton:", &ClearPrintPDE2::requestNewApplyInvertRadioButton);
  fillMatrix(o_.applyCompReverseRadio, "KLVQClearFormInvert", false);
  if (o_.applyCompReverseTitle != nullptr)
    o_.applyCompReverseTitle->setStringValue(optionLabel("KLVQClearFormInvert"));

  bind(o_.sizePopup, "requestNewPatternSizePopup:", &ClearPrintPDE2::requestNewPatternSizePopup);
  dialogpane::fillWithChoices(o_.sizePopup, nullptr, model, "KLVQClearPatternSize");

  if (PopUpButton* pattern = o_.patternPopup) {
    bind(pattern, "requestNewPatternTypePopup:", &ClearPrintPDE2::requestNewPatternTypePopup);
    pattern->removeAllItems();
    const auto values = model.defValuesForKey("KLVQClearPatternType");
    // An item needs a value and a picture name, so the shorter list ends the menu: with nine
    // names, a model with 4 patterns gets 4 items and one with 12 would get 9.
    const std::size_t count = values ? std::min(values->size(), std::size(kPatternPictures)) : 0;
    for (std::size_t i = 0; i < count; ++i) {
      // The first item is the text "no pattern", the others pictures only
      // (added to the menu: the pop-up keeps one item per title).
      auto item = pattern->menu()->addItemWithTitle(i == 0 ? text("KLVQClearPatternType", 0)
                                                           : std::string());
      // Position 0 keeps its text, so the "none" entry is not loaded; it holds the other names at
      // the positions of their values.
      if (i > 0) item->setImage(bundleImage(kPatternPictures[i]));
      item->setRepresentedObject((*values)[i]);
    }
  }
  if (o_.patternTitle != nullptr)
    o_.patternTitle->setStringValue(optionLabel("KLVQClearPatternType"));

  bind(o_.applyCompPopup, "requestNewApplyFormPopup:", &ClearPrintPDE2::requestNewApplyFormPopup);
  dialogpane::fillWithChoices(o_.applyCompPopup, o_.applyCompTitle, model,
                              "KLVQClearFormApplyMode");

  bind(o_.formNameField, "requestNewFormNameField:", &ClearPrintPDE2::requestNewFormNameField);
  initializeFormDeleteButton();
  initializeFormNameField();
  // The controls start out masked the way selectionDidChange masks them when no form is selected.
  maskUIItems(false);
  // Last, because this makes the panel the table's data source and delegate and reloads the table,
  // which may then call back into the panel; the other controls are filled by now.
  initializeFormTable();
}

void ClearPrintPDE2::adjustViewDirectionAndPlaceControls() {
  const LayoutDirection direction = Application::shared().userInterfaceLayoutDirection();
  const bool rtl = direction == LayoutDirection::RightToLeft;
  if (!rtl && direction != LayoutDirection::LeftToRight) return;
  for (PopUpButton* popup :
       {o_.clearCoatAreaPopup, o_.applyCompPopup, o_.patternPopup, o_.sizePopup})
    if (popup != nullptr) popup->cell().setUserInterfaceLayoutDirection(direction);
  // The area title lines up with the side where reading starts. The four labels after it take the
  // opposite side, so the two choices must stay mirror images of each other.
  if (o_.ryouikiTitle != nullptr)
    o_.ryouikiTitle->setAlignment(rtl ? TextAlignment::Right : TextAlignment::Left);
  for (ZEPTextField2* label :
       {o_.applyCompTitle, o_.applyCompReverseTitle, o_.patternTitle, o_.formNameTitle})
    if (label != nullptr) label->setAlignment(rtl ? TextAlignment::Left : TextAlignment::Right);
  // The picture goes to the side where reading starts: left of the text from left to right, right
  // of it from right to left.
  const CellImagePosition side = rtl ? CellImagePosition::ImageRight : CellImagePosition::ImageLeft;
  auto place = [side](Cell* cell) {
    if (cell != nullptr) cell->setImagePosition(side);
  };
  if (o_.userRadiobutton != nullptr) {
    place(o_.userRadiobutton->cellAtRow(0, 0));
    place(o_.userRadiobutton->cellAtRow(1, 0));
  }
  if (o_.applyCompReverseRadio != nullptr) {
    place(o_.applyCompReverseRadio->cellAtRow(0, 0));
    place(o_.applyCompReverseRadio->cellAtRow(0, 1));
  }
  if (o_.patternPopup != nullptr) place(&o_.patternPopup->cell());
}

// --- the area ----------------------------------------------------------------------------

void ClearPrintPDE2::setItemBold(const Value& value, bool bold) {
  PopUpButton* popup = o_.clearCoatAreaPopup;
  if (popup == nullptr) return;
  // Found by its value rather than its position, so the mark follows the area even if the menu's
  // order differs between models.
  MenuItem* item = popup->itemAtIndex(popup->indexOfItemWithRepresentedObject(value));
  if (item == nullptr) return;
  if (bold)
    item->setAttributedTitle(AttributedTitle{item->title(), true, popup->font().boldened()});
  else
    item->setAttributedTitle({});
}

// The choice goes to the ticket, then to the current settings. Validation and the quality question
// may change it there, and at the end the ticket is updated from the settings before the controls
// are refreshed.
void ClearPrintPDE2::requestNewClearPrint(Object* sender) {
  MenuItem* item = chosenItem(sender);
  if (item == nullptr) return;
  const Value value = item->representedObject();
  // The old mark has to go before the flag changes, because the flag is what tells which item
  // carries it.
  if (cleardebugFlag_) setItemBold(shortNumber(*cleardebugFlag_), false);
  // With service mode requested the item turns bold and the flag is set, which also skips the
  // validation and the quality question below. A normal choice clears the flag.
  if (isHiddenServiceModeRequested()) {
    cleardebugFlag_ = shortValue(value);
    setItemBold(value, true);
  } else {
    cleardebugFlag_.reset();
  }

  const Value old = currentSettings_->valueForKey("KLVQClearCoatArea");
  // Tested after the flag is handled, so choosing the stored area again can still set or clear the
  // mark although nothing is stored.
  if (dialogpane::isSameChoice(value, old)) return;
  // A value the ticket refuses does not reach the current settings, which keeps the two in step.
  if (!ticket_->setVQSetting(value, "KLVQClearCoatArea")) return;
  currentSettings_->setValue(value, "KLVQClearCoatArea");
  // The ink mode starts equal to the area. The validation below may set it to 0, which is how a
  // refusal by the media is noticed.
  currentSettings_->setValue(value, "KLVQClearInkMode");

  if (!cleardebugFlag_) {
    currentSettings_->validateSettingsWithUpdatedID(8);
    const printmodel::NumberList allowed = printCapabilities_->printQualitiesForClearCoatCustom();
    if (!allowed) {
      // The validation takes the clear coat away from media that refuse it.
      if (stored("KLVQClearInkMode") == 0) {
        // The message names the area from value, the user's choice, since the stored area may have
        // been changed by the validation.
        const std::string message = dialogpane::fillTextFormat(
            text("KLVQPDEMessage", 54), {text("KLVQMediaType", stored("KLVQMediaType")),
                                         text("KLVQClearCoatArea", shortValue(value))});
        ZEPRunAlertPanel(message, text("KLVQPDEMessage", 55), text("KLVQPDEMessage", 74),
                         std::nullopt, std::nullopt);
      }
    } else if (shortValue(value) == 3 &&
               !printmodel::listContains(allowed, stored("KLVQPrintQuality"))) {
      // The old area goes along so that a declined question can put it back. An empty result means
      // the ticket refused a setting, and the second validation is then left out.
      const auto updatedID = askForClearCoatQuality(shortValue(value), shortValue(old), allowed);
      if (updatedID) {
        // Read back rather than taken from value. If the area was 1, the user chose 3 and then
        // declined, the stored area is 1 again and the ink mode has to become 1 too.
        const Value area = currentSettings_->valueForKey("KLVQClearCoatArea");
        currentSettings_->setValue(area, "KLVQClearInkMode");
        currentSettings_->validateSettingsWithUpdatedID(*updatedID);
      }
    }
  }
  // Both the marked and the validated path come here, so the ticket also receives what the
  // validation or the question changed.
  ticket_->updateFromCurrentSettings();
  updateUI();
}

std::optional<std::int16_t> ClearPrintPDE2::askForClearCoatQuality(
    std::int16_t area, std::int16_t oldArea, const printmodel::NumberList& allowed) {
  // The last quality in the list is the one proposed, so the list must hold at least one entry.
  const Value target = allowed->back();
  const Value slider = tkConverter_->printQualitySliderFromPQ(target);
  const std::vector<printmodel::Number> threeMap = printCapabilities_->threeMapPrintQuality();
  Value mode;
  // Print modes count from 1 in the map's order: with a map of 10, 20, 30 a target of 20 stands at
  // index 1 and gives mode 2. A target outside the map gives mode 1, and an empty map leaves the
  // mode null.
  if (!threeMap.empty()) {
    const auto at = std::find(threeMap.begin(), threeMap.end(), target);
    mode = shortNumber(at == threeMap.end() ? 1 : 1 + (at - threeMap.begin()));
  }
  const long answer =
      ZEPRunAlertPanel(text("KLVQPDEMessage", 56), text("KLVQPDEMessage", 57),
                       text("KLVQPDEMessage", 74), text("KLVQPDEMessage", 7), std::nullopt);
  // Any answer but the first button declines. Only the area is put back here; the caller copies it
  // to the ink mode and validates with 8.
  if (answer != Alert::FirstButton) {
    currentSettings_->setValue(shortNumber(oldArea), "KLVQClearCoatArea");
    return 8;
  }
  // Set again because the validation before the question may have changed it.
  currentSettings_->setValue(shortNumber(area), "KLVQClearCoatArea");
  // In the custom mode the quality and its slider position are stored together, the slider only
  // once the quality is accepted. In other modes the print mode is stored instead, and the caller
  // validates with 5 rather than 8.
  if (stored("KLVQPrintMode2") == kCustomPrintMode) {
    if (!storeSetting(target, "KLVQPrintQuality") || !storeSetting(slider, "KLVQPQualitySlider"))
      return std::nullopt;
    return 8;
  }
  if (!storeSetting(mode, "KLVQPrintMode2")) return std::nullopt;
  return 5;
}

// The ticket comes first, so its refusal leaves the current settings unchanged. Validation, the
// ticket update and the refresh are left to the caller, which does them once for several settings.
bool ClearPrintPDE2::storeSetting(const Value& value, std::string_view key) {
  if (!ticket_->setVQSetting(value, key)) return false;
  currentSettings_->setValue(value, key);
  return true;
}

// --- the other controls ----------------------------------------------------------------------

bool ClearPrintPDE2::writeChoice(const Value& value, std::string_view key) {
  // An absent or unchanged choice returns false without writing, so work that depends on a change
  // can hang on the result.
  if (value.isNull() || dialogpane::isSameChoice(value, currentSettings_->valueForKey(key)))
    return false;
  return writeSetting(value, key);
}

void ClearPrintPDE2::requestNewUserRadioButton(Object* sender) {
  // While this is set, selectionDidChange does not copy a form's name into the name field, so
  // restoring the other mode's selection keeps the text there. The method has no early return, so
  // the reset at its end is reached.
  isUserRadioSelected_ = true;
  const Value value = chosenCellValue(sender);
  if (!value.isNull() &&
      !dialogpane::isSameChoice(value, currentSettings_->valueForKey("KLVQClearCustomMode")) &&
      ticket_->setVQSetting(value, "KLVQClearCustomMode")) {
    // Stored before restoreSelectedForms, which reads the mode to know whose selection to bring
    // back.
    currentSettings_->setValue(value, "KLVQClearCustomMode");
    restoreSelectedForms();
    ticket_->updateFromCurrentSettings();
    updateUI();
  }
  isUserRadioSelected_ = false;
}

void ClearPrintPDE2::requestNewApplyFormPopup(Object* sender) {
  if (MenuItem* item = chosenItem(sender))
    writeChoice(item->representedObject(), "KLVQClearFormApplyMode");
}

void ClearPrintPDE2::requestNewApplyInvertRadioButton(Object* sender) {
  writeChoice(chosenCellValue(sender), "KLVQClearFormInvert");
}

void ClearPrintPDE2::requestNewPatternSizePopup(Object* sender) {
  if (MenuItem* item = chosenItem(sender))
    writeChoice(item->representedObject(), "KLVQClearPatternSize");
}

void ClearPrintPDE2::requestNewPatternTypePopup(Object* sender) {
  MenuItem* item = chosenItem(sender);
  // The item is tested before it is used. Choosing the stored pattern again ends here without
  // masking the controls anew.
  if (item == nullptr || !writeChoice(item->representedObject(), "KLVQClearPatternType")) return;
  maskUIItems(true);
}

// The typed text has already been handled by controlTextDidChange, so the action itself only
// refreshes the panel.
void ClearPrintPDE2::requestNewFormNameField(Object*) { updateUI(); }

void ClearPrintPDE2::showAdvanced(Object*) { updateUI(); }
