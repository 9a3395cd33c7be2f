// PageProcessingPDE: the control actions, the custom roll width entry, the
// notifications' custom-width clamp, saving and the summary.
#include <cstdio>

#include "dialogpane/page_processing_pde.h"
#include "page_processing_values.h"
#include "printmodel/number.h"

using platform::Value;
using printmodel::shortValue;
using namespace platform::ui;
using namespace page_processing;

namespace page_processing {

// Gives a null Value when the sender is not a popup or has no selection. The popup handlers test
// isNull before they compare or store, so such a call changes nothing.
Value representedOfSelection(Object* sender) {
  auto* popup = dynamic_cast<PopUpButton*>(sender);
  if (popup == nullptr || popup->selectedItem() == nullptr) return {};
  return popup->selectedItem()->representedObject();
}

// A sender that is not a button counts as unticked, so the handlers would store their "off" value
// for it.
int stateOf(Object* sender) {
  auto* button = dynamic_cast<Button*>(sender);
  return button != nullptr ? button->state() : 0;
}

}  // namespace page_processing

// --- check boxes ---------------------------------------------------------------------------------

void PageProcessingPDE::writeCheckbox(Object* sender, const char* key, const char* checkKey,
                                      bool revalidateBanner) {
  // A check box of this kind is kept in two settings: key holds 2 for on and 1 for off, checkKey
  // holds 1 and 0. Ticking the banner box stores KLVQBannerPrinting = 2 and
  // KLVQBannerPrintingChkBox = 1. Both must change together, because selectUIItems reads the
  // second while summaryInfo tests the first.
  const bool on = stateOf(sender) != 0;
  const Value value = storedNumber(on ? 2 : 1);
  // The ticket takes the value first. If it returns false, the action ends before the current
  // settings or the companion key are touched.
  if (!ticket_->setVQSetting(value, key)) return;
  const Value checked = storedNumber(on ? 1 : 0);
  ticket_->setVQSetting(checked, checkKey);
  currentSettings_->setValue(value, key);
  currentSettings_->setValue(checked, checkKey);
  // Validation has to see both new values, so it follows the two setValue calls, and it precedes
  // the ticket update so that its corrections are carried along.
  if (revalidateBanner) currentSettings_->validateSettingsWithUpdatedID(6);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

void PageProcessingPDE::requestPrintCenteredCheckbox(Object* sender) {
  writeCheckbox(sender, "KLVQPrintCentered", "KLVQPrintCenteredChkBox", false);
}

void PageProcessingPDE::requestNoSpacesTopBtmCheckbox(Object* sender) {
  writeCheckbox(sender, "KLVQNoSpacesTopBtm", "KLVQNoSpacesTopBtmChkBox", false);
}

void PageProcessingPDE::requestRotate90DegCheckbox(Object* sender) {
  writeCheckbox(sender, "KLVQRotatePage90Deg", "KLVQRotatePage90DegChkBox", false);
}

void PageProcessingPDE::requestBannerCheckbox(Object* sender) {
  writeCheckbox(sender, "KLVQBannerPrinting", "KLVQBannerPrintingChkBox", true);
}

// This box has a single setting, 2 or 1, and no ChkBox companion, so it does not go through
// writeCheckbox. selectUIItems accordingly ticks it by comparing with 2.
void PageProcessingPDE::requestThreeSidedBorderlessCheckbox(Object* sender) {
  writeSetting(storedNumber(stateOf(sender) != 0 ? 2 : 1), "KLVQThreeSidedBorderless");
}

void PageProcessingPDE::requestNewAmountOfExtension(Object* sender) {
  auto* slider = dynamic_cast<Slider*>(sender);
  if (slider == nullptr) return;
  // The cast drops any fraction, so a drag from 3.2 to 3.7 still gives 3 and is skipped by the
  // comparison below.
  const auto amount = static_cast<std::int16_t>(slider->value());
  const Value old = currentSettings_->valueForKey("KLVQAmountOfExtension");
  // A null old value counts as a change, so the first amount is written even if it is zero.
  if (!old.isNull() && shortValue(old) == amount) return;
  writeSetting(Value(amount), "KLVQAmountOfExtension");
}

// --- fitting to the roll -------------------------------------------------------------------------

void PageProcessingPDE::requestRollFitCheckBox(Object* sender) {
  // Unlike the popup handler below, this one offers the value to the ticket itself and stops if
  // that fails. The box yields 2 or 1; the third choice, 3, can come only from the popup.
  const Value value = storedNumber(stateOf(sender) != 0 ? 2 : 1);
  if (!ticket_->setVQSetting(value, "KLVQFitRollPaperWidth")) return;
  if (stored("KLVQFitRollPaperWidth") == shortValue(value)) return;
  applyRollFit(shortValue(value));
}

void PageProcessingPDE::requestRollFitPopup(Object* sender) {
  const Value value = representedOfSelection(sender);
  if (value.isNull() || stored("KLVQFitRollPaperWidth") == shortValue(value)) return;
  applyRollFit(shortValue(value));
}

// Shared end of both roll-fit handlers, which have already checked that the value differs from the
// stored one.
void PageProcessingPDE::applyRollFit(std::int16_t value) {
  currentSettings_->setValue(storedNumber(value), "KLVQFitRollPaperWidth");
  // On a custom size, fitting without margins makes the job borderless.
  if (stored("PageSize") == kCustomID) {
    // Choice 3 sets the margin type to 1, which the rest of the panel treats as borderless; 1 or 2
    // sets it back to 0. So going from 3 to 2 on a custom size also ends the borderless state.
    currentSettings_->setValue(storedNumber(value == 3 ? 1 : 0), "KLVQMarginType");
    currentSettings_->validateSettingsWithUpdatedID(5);
  }
  // Runs for any paper size, and after the margin type has been settled, so that this check works
  // on the final pair of values.
  currentSettings_->validateSettingsWithUpdatedID(7);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

// --- popups --------------------------------------------------------------------------------------

void PageProcessingPDE::requestRollWidthPopup(Object* sender) {
  const Value value = representedOfSelection(sender);
  if (value.isNull() || stored("KLVQRollPaperWidth") == shortValue(value)) return;
  currentSettings_->setValue(value, "KLVQRollPaperWidth");
  // The stored custom width is brought into range even when the new choice is not the custom one,
  // so it is already valid when the user switches to it.
  if (printCapabilities_->isCustomRollPaperWidthSupported()) clampCustomRollWidth();
  ticket_->updateFromCurrentSettings();
  updateUI();
}

void PageProcessingPDE::requestAutomaticCuttingPopup(Object* sender) {
  const Value value = representedOfSelection(sender);
  if (value.isNull() || stored("KLVQAutomaticCutting") == shortValue(value)) return;
  currentSettings_->setValue(value, "KLVQAutomaticCutting");
  ticket_->updateFromCurrentSettings();
  updateUI();
}

// --- the custom roll width -----------------------------------------------------------------------

void PageProcessingPDE::storeCustomRollWidth(std::int64_t hundredths) {
  // Changes the current settings only. Callers follow with updateFromCurrentSettings when the
  // ticket is to receive the width.
  currentSettings_->setValue(Value(hundredths), "KLVQCustomRollWidth");
}

void PageProcessingPDE::clampCustomRollWidth() {
  // Reads the width back from the settings, so a newly typed value must be stored before this is
  // called. The result goes to the field and stepper as well as to the settings, which keeps all
  // three in step.
  const Value clamped = printCapabilities_->checkOverMaxRollWidthAndUnderMinRollWidth(
      Value(currentSettings_->valueForKey("KLVQCustomRollWidth").intValue()));
  showCustomRollWidth(clamped.doubleValue());
  storeCustomRollWidth(clamped.intValue());
}

void PageProcessingPDE::requestNewcustomRollWidthStepper(Object* sender) {
  auto* stepper = dynamic_cast<Stepper*>(sender);
  if (stepper == nullptr) return;
  // The stepper works in the displayed unit, the setting in hundredths of a millimetre. A metric
  // 610.0 is stored as 61000, and 24.00 inches as 60960.
  const double shown = stepper->stepperDoubleValue();
  // The field may be absent; the width is stored either way.
  if (o_.customRollWidthNumField != nullptr) {
    char text[32];
    std::snprintf(text, sizeof text, useMetricSystem_ ? "%.1f" : "%.2f", shown);
    o_.customRollWidthNumField->setStringValue(text);
  }
  storeCustomRollWidth(customRollWidthInHundredths(shown, useMetricSystem_));
  ticket_->updateFromCurrentSettings();
}

// Both number fields use this panel as delegate, so the field's address decides which one changed.
void PageProcessingPDE::controlTextDidChange(TextField& field) {
  const std::string text = field.stringValue();
  if (&field == o_.stapleMarginNumField) {
    stapleMarginTextDidChange(text);
    return;
  }
  // An empty entry is ignored while typing, so clearing the field to type a new number leaves the
  // stored width as it was.
  if (&field != o_.customRollWidthNumField || text.empty()) return;
  // While typing the width is stored as it stands, unclamped.
  const double shown = std::strtod(text.c_str(), nullptr);
  // Moves the stepper to the typed number, so that the next click counts from there and not from
  // the old width.
  if (o_.customRollWidthStepper != nullptr) o_.customRollWidthStepper->setDoubleValue(shown);
  storeCustomRollWidth(customRollWidthInHundredths(shown, useMetricSystem_));
  ticket_->updateFromCurrentSettings();
}

// Returns true on every path: an out-of-range width is corrected, and does not hold the user in
// the field.
bool PageProcessingPDE::controlTextShouldEndEditing(TextField& field) {
  if (&field == o_.stapleMarginNumField) {
    ticket_->updateFromCurrentSettings();
    // Writes the stored margin back into the control, replacing whatever text was left there.
    showStapleMargin(currentSettings_->valueForKey("KLVQStapleMargin").doubleValue());
    return true;
  }
  if (&field != o_.customRollWidthNumField) return true;
  if (!field.stringValue().empty()) {
    // Store first, then clamp: the clamp takes its input from the settings and rewrites the field
    // with the accepted width.
    const double shown = std::strtod(field.stringValue().c_str(), nullptr);
    storeCustomRollWidth(customRollWidthInHundredths(shown, useMetricSystem_));
    clampCustomRollWidth();
  }
  ticket_->updateFromCurrentSettings();
  return true;
}

// --- skeleton deviations -------------------------------------------------------------------------

bool PageProcessingPDE::saveValuesAndReturnError() {
  // The ticket's values are restored before the margin type is synchronized and the settings
  // validated, since both of those steps build on them. The result is true in every case.
  ticket_->restoreValues();
  dialogpane::synchronizeMarginType(*ticket_, *currentSettings_, *printCapabilities_);
  currentSettings_->validateSettingsWithUpdatedID(0);
  // After Print the job's settings are final: a later save leaves them.
  if (!shouldPrintFinished_) ticket_->updateFromCurrentSettings();
  return true;
}

void PageProcessingPDE::updateSettingsForNotification() {
  dialogpane::synchronizeMarginType(*ticket_, *currentSettings_, *printCapabilities_);
  if (printCapabilities_->isOutputTypeRollSupported()) {
    // The media supply is reconciled before the width is clamped. Models without roll output skip
    // both.
    dialogpane::reconcileMediaSupply(*ticket_, *currentSettings_, *printCapabilities_);
    clampCustomRollWidth();
  }
  platform::Dictionary before;
  // The dictionaries are copied because validation may edit the stored settings in place; a plain
  // pointer would then compare equal to itself. If there are no stored settings, both copies stay
  // empty and the ticket is left alone.
  if (auto* settings = currentSettings_->currentStoredSettings()) before = *settings;
  currentSettings_->validateSettingsWithUpdatedID(0);
  platform::Dictionary after;
  if (auto* settings = currentSettings_->currentStoredSettings()) after = *settings;
  if (!(before == after)) ticket_->updateFromCurrentSettings();
  updateUI();
}

// --- summary -------------------------------------------------------------------------------------

platform::Dictionary PageProcessingPDE::summaryInfo() {
  platform::Dictionary summary;
  platform::Array order;
  ZEPPrintCapabilities2& model = *printCapabilities_;
  // Adds one setting under its own key with its current value. The order of the calls below is the
  // order in which the lines are offered for display.
  auto line = [&](const char* key) {
    addSummaryLine(summary, order, key, currentSettings_->valueForKey(key));
  };
  const bool borderless = stored("KLVQMarginType") == 1;
  if (model.isOutputTypeRollSupported() && model.isCurrentMediaSupplyRollSupported()) {
    line("KLVQRollPaperWidth");
    // A custom roll gets a second line with the width in the user's unit, one decimal for
    // millimetres and two for inches.
    if (stored("KLVQRollPaperWidth") == kCustomID) {
      const double width = currentSettings_->valueForKey("KLVQCustomRollWidth").doubleValue();
      char value[64];
      std::snprintf(value, sizeof value, useMetricSystem_ ? "%.1f %s" : "%.2f %s",
                    width / unitDivisor(),
                    text("KLVQPDETitle", useMetricSystem_ ? kMillimetreUnit : kInchUnit).c_str());
      addSummaryLine(summary, order,
                     std::optional<std::string>(text("KLVQPDETitle", kCustomWidthTitle)),
                     std::optional<std::string>(value));
    }
    // Set only in the branch with margins, so a banner value left over in a borderless job does
    // not hide the fitting and rotation lines.
    bool bannerOn = false;
    if (borderless) {
      line("KLVQThreeSidedBorderless");
    } else {
      line("KLVQBannerPrinting");
      bannerOn = stored("KLVQBannerPrinting") == 2;
    }
    if (!model.isCustomRollPaperWidthSupported()) line("KLVQAutomaticCutting");
    // Mirrors fitEnabled in maskUIItems: a setting whose control is blocked by the banner or by
    // scaling to fit is not listed either. Keep the two in agreement.
    if (!bannerOn && !isPageToPaperScaleToFit()) line("KLVQFitRollPaperWidth");
    line("KLVQNoSpacesTopBtm");
    if (!bannerOn) line("KLVQRotatePage90Deg");
  }
  if (borderless) line("KLVQAmountOfExtension");
  // Asks about the model, not the current supply. A roll-capable model fed from another supply
  // therefore gets the centring line and no staple lines.
  if (model.isOutputTypeRollSupported()) {
    if (!borderless) line("KLVQPrintCentered");
  } else {
    addStapleSummaryLines(summary, order);
  }
  // The order array is moved away here, so any further line must be added above.
  summary.set("Summary Display Order", Value(std::move(order)));
  return summary;
}
