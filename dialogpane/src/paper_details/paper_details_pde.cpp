// PaperDetailsPDE: nib choice, control set-up, the shortened view, masking,
// the actions and the summary.
#include "dialogpane/paper_details_pde.h"

#include <initializer_list>

#include "control_state.h"
#include "dialogpane/capability_popup.h"
#include "platform/ui/application.h"
#include "printmodel/number.h"

namespace {
using platform::Value;
using namespace platform::ui;
using Outlets = PaperDetailsOutlets;

// Runs the panel's pop-ups from one table: set-up, layout direction, selection and masking all
// loop over popupRows, which ties each pop-up to its title, setting key and action. Several nibs
// share this code, so a control's outlet may be null. A user's choice passes from the action to
// the settings store and the ticket, and the controls are then refreshed. Resizing, selecting and
// masking do nothing until controlsIsInited_ is set. The summary is built from the store and the
// printer's capabilities, not from the controls.
bool isOn(const Button& box) { return box.state() != 0; }

}  // namespace

// The order of the tests matters. Models 462 and 463 are settled before anything else is looked
// at, and a model from 586 up takes a B nib only without roll output. Model 600 with roll output,
// outside the Nimbra series and with custom roll width, falls through to "PaperDetailsA2".
std::string paperDetailsNibName(const PaperDetailsNibFacts& facts) {
  if (facts.model == 462 || facts.model == 463) return "PaperDetails";
  if (facts.model >= 586 && !facts.rollOutput)
    return facts.specialInk ? "PaperDetailsB1" : "PaperDetailsB2";
  if (facts.nimbraSeries) return "PaperDetailsC";
  return facts.customRollWidth ? "PaperDetailsA2" : "PaperDetailsA";
}

// One static table serves every panel instance, so the rows hold pointers to members of the
// outlets structure, not to controls; o_.*row.button finds this panel's own control. The last
// field, writesTicket, tells requestPopupChoice whether to use writeSetting or to go through the
// store. The clear-coat row has its own handler, which does not read that field.
const std::vector<PaperDetailsPDE::PopupRow>& PaperDetailsPDE::popupRows() {
  // In the order the controls are set up.
  static const std::vector<PopupRow> rows{
      {&Outlets::dryingTimePageButton, &Outlets::dryingTimePageTitle, "KLVQDryingTimePage",
       "requestNewDryingTimePage:", true},
      {&Outlets::headHeightButton, &Outlets::headHeightTitle, "KLVQHeadHeight",
       "requestNewHeadHeight:", true},
      {&Outlets::paperVacuumButton, &Outlets::paperVacuumTitle, "KLVQPaperAdsorptionSetting",
       "requestNewPaperVacuum:", true},
      {&Outlets::calibrationSettingButton, &Outlets::calibrationSettingTitle,
       "KLVQCalibrationSetting", "requestNewCalibrationSetting:", true},
      {&Outlets::clearCoatAreaButton, &Outlets::clearCoatAreaTitle, "KLVQClearCoatArea",
       "requestNewClearPrint:", true},
      {&Outlets::dryingTimeScanButton, &Outlets::dryingTimeScanTitle, "KLVQDryingTimeScan",
       "requestDryingTimeScan:", false},
      {&Outlets::rollPaperSafetyMarginButton, &Outlets::rollPaperSafetyMarginTitle,
       "KLVQRollPaperSafetyMgn", "requestRollPaperSafetyMargin:", false},
      {&Outlets::cutSpeedButton, &Outlets::cutSpeedTitle, "KLVQCutSpeed",
       "requestCutSpeed:", false},
      {&Outlets::automaticCuttingPopup, &Outlets::automaticCuttingTitle, "KLVQAutomaticCutting",
       "requestAutomaticCuttingPopup:", false},
  };
  return rows;
}

// Each check box contributes two keys, the option and its twin, because writeTwoState writes both.
std::vector<std::string> PaperDetailsPDE::supportedPPDOptionKeys() {
  return {"KLVQDryingTimePage",         "KLVQHeadHeight",
          "KLVQPaperAdsorptionSetting", "KLVQUnidirPrint",
          "KLVQUnidirPrintCheckBox",    "KLVQCalibrationSetting",
          "KLVQClearCoatArea",          "KLVQCancelMarginRegulation",
          "KLVQCancelMgnRegChkBox",     "KLVQDryingTimeScan",
          "KLVQRollPaperSafetyMgn",     "KLVQCutSpeed",
          "KLVQAutomaticCutting"};
}

std::string PaperDetailsPDE::nibName() const {
  const ZEPPrintCapabilities2& model = *printCapabilities_;
  // The facts are filled in by position, and four of them are booleans in a row. Swapping two
  // would still compile and would pick the wrong nib, so the order here must match the
  // structure's.
  return paperDetailsNibName({printmodel::shortValue(model.modelID()),
                              model.isOutputTypeRollSupported(), model.isSpecialInkTypeSupported(),
                              model.isProductTypeNimbraSeries(),
                              model.isCustomRollPaperWidthSupported()});
}

// --- set-up ------------------------------------------------------------------------------

void PaperDetailsPDE::initializePanelControls() {
  for (const PopupRow& row : popupRows()) {
    PopUpButton* popup = o_.*row.button;
    if (popup != nullptr) {
      popup->setTarget(this);
      // Clear coat cannot use the common handler, because its change also sets KLVQClearInkMode
      // and needs a validation.
      if (row.button == &Outlets::clearCoatAreaButton) {
        popup->setAction(row.action, [this](Object* sender) { requestNewClearPrint(sender); });
        // Each item is enabled on its own by the capability list.
        popup->setAutoenablesItems(false);
      } else {
        // The action keeps a reference to the row. That holds only because popupRows returns a
        // static table that outlives the loop; with a temporary list the reference would dangle.
        popup->setAction(row.action,
                         [this, &row](Object* sender) { requestPopupChoice(row, sender); });
      }
    }
    // Reached even when the nib has no such pop-up, so the helper has to accept a null button.
    dialogpane::fillWithChoices(popup, o_.*row.title, *printCapabilities_, row.key);
  }
  auto setUpCheckbox = [this](Button* box, const char* action,
                              void (PaperDetailsPDE::*handler)(Object*), const char* key) {
    if (box == nullptr) return;
    box->setTarget(this);
    box->setAction(action, [this, handler](Object* sender) { (this->*handler)(sender); });
    // An option the printer gives no name for leaves the box with an empty title.
    box->setTitle(printCapabilities_->optionNameForKey(key).value_or(""));
  };
  setUpCheckbox(o_.uniDirPrintCheckbox,
                "requestNewUnidirPrint:", &PaperDetailsPDE::requestNewUnidirPrint,
                "KLVQUnidirPrint");
  setUpCheckbox(o_.cancelMarginRegCheckbox,
                "requestNewCancelMargin:", &PaperDetailsPDE::requestNewCancelMargin,
                "KLVQCancelMarginRegulation");
}

void PaperDetailsPDE::adjustViewDirectionAndPlaceControls() {
  const LayoutDirection direction = Application::shared().userInterfaceLayoutDirection();
  const bool rtl = direction == LayoutDirection::RightToLeft;
  // Any direction other than the two known ones leaves the nib's own arrangement alone.
  if (!rtl && direction != LayoutDirection::LeftToRight) return;
  // Each title is aligned towards its pop-up: to the right when reading left to right, to the left
  // when reading right to left.
  for (const PopupRow& row : popupRows()) {
    if (ZEPTextField2* label = o_.*row.title)
      label->setAlignment(rtl ? TextAlignment::Left : TextAlignment::Right);
    if (PopUpButton* popup = o_.*row.button)
      popup->cell().setUserInterfaceLayoutDirection(direction);
  }
  for (Button* box : {o_.uniDirPrintCheckbox, o_.cancelMarginRegCheckbox})
    if (box != nullptr)
      box->setImagePosition(rtl ? CellImagePosition::ImageRight : CellImagePosition::ImageLeft);
}

// The cut is taken from the view's present frame and does not remember earlier calls. A second
// call on the same view would shorten it again, and could shift its subviews again.
void PaperDetailsPDE::adjustViewSizeAndPlaceControls() {
  if (!controlsIsInited_) return;
  double cut = 0;
  // A row whose option has no default is not the printer's: hidden, and the
  // view loses its height.
  auto hideWithoutDefault = [&](const char* key, ZEPTextField2* title, PopUpButton* popup) {
    // A null title means this nib has no such row, so there is no height to take away even though
    // the option has no default. Two missing rows that the nib does have add up to a cut of two
    // row heights.
    if (!printCapabilities_->defValueForKey(key).isNull() || title == nullptr) return false;
    title->setHidden(true);
    if (popup != nullptr) popup->setHidden(true);
    cut += kRowHeight;
    return true;
  };
  // The calibration and clear-coat rows stand at the top, so the shortened
  // view simply loses its top.
  hideWithoutDefault("KLVQClearCoatArea", o_.clearCoatAreaTitle, o_.clearCoatAreaButton);
  hideWithoutDefault("KLVQCalibrationSetting", o_.calibrationSettingTitle,
                     o_.calibrationSettingButton);
  // The automatic-cutting row stands at the bottom: a printer without the
  // option (a cut-sheet model of the "PaperDetails" nib) would otherwise show
  // an empty pop-up there. The rows above move down into its place.
  if (hideWithoutDefault("KLVQAutomaticCutting", o_.automaticCuttingTitle,
                         o_.automaticCuttingPopup)) {
    // All subviews move, the hidden ones included, so their spacing stays the same. A smaller y
    // lies further down in this view.
    for (const auto& subview : o_.paperDetailsView->subviews()) {
      const Point origin = subview->frame().origin;
      subview->setFrameOrigin(Point{origin.x, origin.y - kRowHeight});
    }
  }
  // Read after the rows have been hidden and moved; only the height changes.
  const Size size = o_.paperDetailsView->frame().size;
  o_.paperDetailsView->setFrameSize(Size{size.width, size.height - cut});
}

// --- the controls' state -------------------------------------------------------------------

void PaperDetailsPDE::selectUIItems() {
  if (!controlsIsInited_) return;
  // The pop-ups are matched by the stored value each item represents, not by title, so the
  // selection does not depend on the language shown.
  for (const PopupRow& row : popupRows())
    if (PopUpButton* popup = o_.*row.button)
      popup->selectItemAtIndex(
          popup->indexOfItemWithRepresentedObject(currentSettings_->valueForKey(row.key)));
  // The box follows the twin key, which is 0 or 1. The option itself is 1 when off and 2 when on,
  // so testing that one against 0 would show the box ticked in both states.
  if (o_.uniDirPrintCheckbox != nullptr)
    o_.uniDirPrintCheckbox->setState(stored("KLVQUnidirPrintCheckBox") != 0 ? 1 : 0);
  if (o_.cancelMarginRegCheckbox != nullptr)
    o_.cancelMarginRegCheckbox->setState(stored("KLVQCancelMgnRegChkBox") != 0 ? 1 : 0);
}

// Works from general to particular: everything is enabled, then clear coat is limited, then the
// whole panel may be disabled, then the media supply and the margin type take their share. Later
// steps rely on the earlier ones, so the order must stay.
void PaperDetailsPDE::maskUIItems() {
  if (!controlsIsInited_) return;
  const printmodel::NumberList allowed =
      printCapabilities_->capabilityValuesForKey("KLVQClearCoatArea");
  auto enableAll = [this](bool enabled) {
    for (const PopupRow& row : popupRows()) {
      dialogpane::setEnabledIfPresent(o_.*row.button, enabled);
      dialogpane::setEnabledIfPresent(o_.*row.title, enabled);
    }
    dialogpane::setEnabledIfPresent(o_.uniDirPrintCheckbox, enabled);
    dialogpane::setEnabledIfPresent(o_.cancelMarginRegCheckbox, enabled);
  };
  // Starting from all enabled lifts the masks of the previous call; otherwise rows disabled for
  // cut sheets would stay so after a change to roll paper.
  enableAll(true);
  if (PopUpButton* clearCoat = o_.clearCoatAreaButton) {
    // Items are masked one by one, so values that are not allowed stay visible but cannot be
    // chosen. Without a list every item is disabled, and the row itself follows just below.
    for (long i = 0; i < clearCoat->numberOfItems(); ++i) {
      MenuItem* item = clearCoat->itemAtIndex(i);
      item->setEnabled(allowed && printmodel::listContains(
                                      allowed, printmodel::shortValue(item->representedObject())));
    }
  }
  if (!allowed) {
    dialogpane::setEnabledIfPresent(o_.clearCoatAreaButton, false);
    dialogpane::setEnabledIfPresent(o_.clearCoatAreaTitle, false);
  }
  // Leaves at once, so that none of the later steps can enable an item in a disabled panel.
  if (shouldDisablePDE_) {
    enableAll(false);
    return;
  }
  const bool borderless = stored("KLVQMarginType") == 1;
  if (printCapabilities_->isCurrentMediaSupplyRollSupported()) {
    // Borderless printing takes away the choice of the roll's safety margin. The summary leaves
    // the same line out under the same condition.
    if (borderless) {
      dialogpane::setEnabledIfPresent(o_.rollPaperSafetyMarginButton, false);
      dialogpane::setEnabledIfPresent(o_.rollPaperSafetyMarginTitle, false);
    }
    if (PopUpButton* cutting = o_.automaticCuttingPopup;
        cutting != nullptr && cutting->isEnabled()) {
      // Cutting off is no choice for a borderless print.
      const long off = cutting->indexOfItemWithRepresentedObject(Value(std::int16_t{3}));
      // The index is negative when the pop-up does not offer value 3. Only the item is disabled or
      // enabled here; the selection and the stored setting are not touched.
      if (off >= 0) cutting->itemAtIndex(off)->setEnabled(!borderless);
    }
    // Ends the roll case; going on would disable the roll controls as if cut sheets were loaded.
    return;
  }
  // Cut sheets: nothing of the roll.
  for (Control* control : std::initializer_list<Control*>{
           o_.rollPaperSafetyMarginButton, o_.rollPaperSafetyMarginTitle, o_.cutSpeedButton,
           o_.cutSpeedTitle, o_.automaticCuttingPopup, o_.automaticCuttingTitle})
    dialogpane::setEnabledIfPresent(control, false);
}

// --- actions -------------------------------------------------------------------------------

void PaperDetailsPDE::requestPopupChoice(const PopupRow& row, Object* sender) {
  auto* popup = dynamic_cast<PopUpButton*>(sender);
  // Without a selected item there is no represented value to read.
  if (popup == nullptr || popup->selectedItem() == nullptr) return;
  const Value value = popup->selectedItem()->representedObject();
  // Choosing the current value again ends here, so neither the store nor the ticket is written and
  // the controls are not refreshed.
  if (dialogpane::isSameChoice(value, currentSettings_->valueForKey(row.key))) return;
  if (row.writesTicket) {
    writeSetting(value, row.key);
    return;
  }
  // Store-only: the ticket takes the value over from the store.
  currentSettings_->setValue(value, row.key);
  // The store must be written first, since the ticket reads from it, and the controls are
  // refreshed last from the settled values.
  ticket_->updateFromCurrentSettings();
  updateUI();
}

void PaperDetailsPDE::requestNewClearPrint(Object* sender) {
  auto* popup = dynamic_cast<PopUpButton*>(sender);
  if (popup == nullptr || popup->selectedItem() == nullptr) return;
  const Value value = popup->selectedItem()->representedObject();
  if (dialogpane::isSameChoice(value, currentSettings_->valueForKey("KLVQClearCoatArea"))) return;
  // The ticket is asked first. If it refuses the value, the store is left untouched and the two do
  // not drift apart.
  if (!ticket_->setVQSetting(value, "KLVQClearCoatArea")) return;
  currentSettings_->setValue(value, "KLVQClearCoatArea");
  // The clear ink mode takes the same value as the area, so both keys must be written together.
  currentSettings_->setValue(value, "KLVQClearInkMode");
  // Validation may alter the store, so it comes after both values are written and before the
  // ticket is updated.
  currentSettings_->validateSettingsWithUpdatedID(8);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

void PaperDetailsPDE::writeTwoState(Object* sender, const char* key, const char* twinKey) {
  auto* box = dynamic_cast<Button*>(sender);
  if (box == nullptr) return;
  // A ticked box writes 2 to the option and 1 to its twin; a cleared box writes 1 and 0.
  const bool on = isOn(*box);
  const Value value(static_cast<std::int16_t>(on ? 2 : 1));
  const Value twin(static_cast<std::int16_t>(on ? 1 : 0));
  // Only the option's own write can stop the change, and it does so before anything reaches the
  // store.
  if (!ticket_->setVQSetting(value, key)) return;
  ticket_->setVQSetting(twin, twinKey);  // the twin follows; its answer does not matter
  currentSettings_->setValue(value, key);
  currentSettings_->setValue(twin, twinKey);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

void PaperDetailsPDE::requestNewUnidirPrint(Object* sender) {
  writeTwoState(sender, "KLVQUnidirPrint", "KLVQUnidirPrintCheckBox");
}

void PaperDetailsPDE::requestNewCancelMargin(Object* sender) {
  writeTwoState(sender, "KLVQCancelMarginRegulation", "KLVQCancelMgnRegChkBox");
}

// --- summary -------------------------------------------------------------------------------

platform::Dictionary PaperDetailsPDE::summaryInfo() {
  platform::Dictionary summary;
  platform::Array order;
  // Takes the value from the settings store. The order in which the lines are added is the order
  // in which they are displayed.
  auto line = [&](const char* key) {
    addSummaryLine(summary, order, key, currentSettings_->valueForKey(key));
  };
  const bool roll = printCapabilities_->isOutputTypeRollSupported();
  line("KLVQDryingTimePage");
  if (roll) {
    line("KLVQDryingTimeScan");
    // A roll printer fed from a cut-sheet supply keeps the scan drying time but shows none of the
    // roll's lines, which agrees with the masking.
    if (printCapabilities_->isCurrentMediaSupplyRollSupported()) {
      if (stored("KLVQMarginType") != 1) line("KLVQRollPaperSafetyMgn");
      line("KLVQCutSpeed");
      // Automatic cutting is listed only where custom roll widths are supported, a narrower
      // condition than for the cut speed above.
      if (printCapabilities_->isCustomRollPaperWidthSupported()) line("KLVQAutomaticCutting");
    }
  } else {
    line("KLVQHeadHeight");
    line("KLVQPaperAdsorptionSetting");
  }
  line("KLVQUnidirPrint");
  line("KLVQCalibrationSetting");
  // Asks the printer's default, not the current setting. A missing default reads as 0, so printers
  // without the option get no line.
  if (printmodel::shortValue(printCapabilities_->capabilityDefValueForKey("KLVQClearCoatArea")) !=
      0)
    line("KLVQClearCoatArea");
  if (!roll) line("KLVQCancelMarginRegulation");
  // Must come last, because the order list is moved into the summary and is no longer usable
  // afterwards.
  summary.set("Summary Display Order", Value(std::move(order)));
  return summary;
}
