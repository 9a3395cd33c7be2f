// QualityMediaPDE2: the controls' actions. Each writes the new choice into
// the ticket (which may refuse a choice the PPD does not offer) and the
// settings, runs the cascade with the control's updated-setting ID, puts the
// corrected settings back into the ticket and refreshes the panel. Handlers
// whose change can break the clear-coat custom mode take a snapshot of the
// store first and put it back when the user does not accept that.
#include "dialogpane/quality_media_pde.h"
#include "panel_values.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"

namespace {

using dialogpane::qm::shortOf;
using platform::Value;
using platform::ui::Application;
namespace EventSubtype = platform::ui::EventSubtype;
namespace EventType = platform::ui::EventType;
namespace ModifierFlag = platform::ui::ModifierFlag;

// Ticket values that stand for the sender's state.
Value int16Value(int v) { return Value(static_cast<std::int16_t>(v)); }

// A sender that is null or not a button counts as off, and any state other than 0 counts as on.
bool isCheckBoxOn(const platform::ui::Object* sender) {
  const auto* box = dynamic_cast<const platform::ui::Button*>(sender);
  return box != nullptr && box->state() != 0;
}

// The supply pop-up shows supply 7 with the paper gap command as item 60.
constexpr std::int16_t kPaperGapItem = 60;
constexpr std::int16_t kPaperGapSupply = 7;

}  // namespace

// --- shared shapes -----------------------------------------------------------------------

platform::Dictionary QualityMediaPDE2::takeSnapshot() const {
  // Has to be taken before the handler's first setValue, since runClearCoatGuard puts the whole
  // dictionary back. With nothing stored the snapshot is an empty dictionary.
  const platform::Dictionary* stored = currentSettings_->currentStoredSettings();
  return stored != nullptr ? *stored : platform::Dictionary{};
}

// Returns true just when the change was rolled back; false covers both a printer without special
// ink and a change that stands. It restores the settings but not the ticket, so callers must run
// updateFromCurrentSettings afterwards.
bool QualityMediaPDE2::runClearCoatGuard(ClearCoatCheck variant,
                                         const platform::Dictionary& snapshot) {
  if (!printCapabilities_->isSpecialInkTypeSupported()) return false;
  const auto allowed = printCapabilities_->printQualitiesForClearCoatCustom();
  // Area and custom mode are read from the snapshot, so the check sees them as they were before
  // the cascade could alter them.
  const Value area = snapshot.get("KLVQClearCoatArea");
  const Value customMode = snapshot.get("KLVQClearCustomMode");
  // A starting value for no answer; the cases below overwrite it.
  long answer = 99;
  switch (variant) {
    case ClearCoatCheck::Quality:
      answer = isClearCoatCustomAvailable(allowed, area, customMode);
      break;
    case ClearCoatCheck::MediaOrGrayScale:
      answer = isClearCoatCustomAvailable2(allowed, area, customMode);
      break;
    case ClearCoatCheck::PrintMode:
      answer = isClearCoatCustomAvailable3(allowed, area, customMode);
      break;
  }
  // The second button is the one answer that undoes the change; with any other answer the new
  // settings stay.
  if (answer != platform::ui::Alert::SecondButton) return false;
  // Replaces the whole store, so the corrections made by the cascade disappear together with the
  // choice itself.
  currentSettings_->setStoredSettings(&snapshot);
  return true;
}

// The full path for a simple pop-up: compare, ask the ticket, store, run the cascade, write back,
// refresh. Choosing the current value again stops before anything is written.
void QualityMediaPDE2::applyPopupChoice(platform::ui::PopUpButton* popup, const std::string& key,
                                        int updatedID) {
  const platform::ui::MenuItem* item = popup != nullptr ? popup->selectedItem() : nullptr;
  if (item == nullptr) return;
  const Value value = item->representedObject();
  if (value == currentSettings_->valueForKey(key)) return;
  // The ticket is asked first because it can refuse; the settings are then still untouched and the
  // cascade does not run.
  if (!ticket_->setVQSetting(value, key)) return;
  currentSettings_->setValue(value, key);
  // The cascade can correct other settings, so it must run before the ticket is updated, or the
  // ticket would keep the uncorrected values.
  currentSettings_->validateSettingsWithUpdatedID(updatedID);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

// Unlike applyPopupChoice this does not offer the value to the ticket first, so there is no
// refusal to handle; the ticket is brought up to date from the settings afterwards. Without an
// updatedID the cascade is skipped.
void QualityMediaPDE2::applySettingsOnlyChoice(platform::ui::PopUpButton* popup,
                                               const std::string& key,
                                               std::optional<int> updatedID) {
  const platform::ui::MenuItem* item = popup != nullptr ? popup->selectedItem() : nullptr;
  if (item == nullptr) return;
  const Value value = item->representedObject();
  if (value == currentSettings_->valueForKey(key)) return;
  currentSettings_->setValue(value, key);
  if (updatedID) currentSettings_->validateSettingsWithUpdatedID(*updatedID);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

// --- the handlers ----------------------------------------------------------------------------

void QualityMediaPDE2::requestNewCartridge(Object*) {
  applyPopupChoice(o_.cartridgePopup, "KLVQCartridge", 1);
}

// Passing no ID means that a new output bin does not set off corrections of other settings.
void QualityMediaPDE2::requestNewOutputBin(Object*) {
  applySettingsOnlyChoice(o_.outputBinPopup, "KLVQMediaOutput", std::nullopt);
}

void QualityMediaPDE2::requestColorMode(Object*) {
  applySettingsOnlyChoice(o_.colorModePopup, "KLVQGrayScale", std::nullopt);
}

void QualityMediaPDE2::requestRenderingIntent(Object*) {
  applySettingsOnlyChoice(o_.renderingIntentPopup, "KLVQIntent2", std::nullopt);
}

// Of the choices that go through applySettingsOnlyChoice, this is the one that runs the cascade,
// with ID 4.
void QualityMediaPDE2::requestPrintPurpose(Object*) {
  applySettingsOnlyChoice(o_.printPurposePopup, "KLVQPrintPurpose", 4);
}

// The button only opens the printer's own settings elsewhere; the choice of
// the allocation is not made here.
void QualityMediaPDE2::requestNewPaperAllocation(Object*) {}

// Holding the debug keys while choosing a media type remembers that type in debugFlag_, marks its
// menu item and turns the debug log on. A choice without the keys clears the flag and writes 0.
// Callers remove an old mark before calling this, since it overwrites debugFlag_.
void QualityMediaPDE2::markMediaDebug(const Value& mediaType, platform::ui::MenuItem* item) {
  const platform::ui::Event* event = Application::shared().currentEvent();
  constexpr std::uint32_t kDebugKeys =
      ModifierFlag::Command | ModifierFlag::Shift | ModifierFlag::Option;
  // Comparing with the full mask demands all three keys: Command and Shift without Option do not
  // count, while a further modifier does no harm.
  if (event != nullptr && (event->modifierFlags & kDebugKeys) == kDebugKeys) {
    debugFlag_ = mediaType;
    if (item != nullptr)
      item->setAttributedTitle(platform::ui::AttributedTitle{
          item->title(), true, platform::ui::Font::named("Osaka", 13).boldened()});
    ticket_->setVQSetting(int16Value(1), "KLVQDebugLog");
  } else {
    debugFlag_ = Value();
    ticket_->setVQSetting(int16Value(0), "KLVQDebugLog");
  }
}

// Serves two kinds of sender: an item from a submenu, or the pop-up itself; any other sender is
// ignored. Both paths end in markMediaDebug even if the media type is unchanged, so choosing the
// current type again with the debug keys still marks it.
void QualityMediaPDE2::requestNewMediaType(Object* sender) {
  const platform::Dictionary snapshot = takeSnapshot();
  auto* popup = o_.mediaTypePopup;
  auto* senderItem = dynamic_cast<platform::ui::MenuItem*>(sender);
  platform::ui::MenuItem* item = nullptr;
  Value value;
  if (senderItem != nullptr) {
    // An item of one of the grouped menu's submenus.
    item = senderItem;
    value = item->representedObject();
    updateMediaTitle();
    // The ticket is asked only when the value differs. If it refuses, the settings stay as they
    // are, but the panel is still refreshed below.
    if (value != currentSettings_->valueForKey("KLVQMediaType") &&
        ticket_->setVQSetting(value, "KLVQMediaType")) {
      currentSettings_->setValue(value, "KLVQMediaType");
      currentSettings_->validateSettingsWithUpdatedID(3);
      // The result can be ignored here: whether the new settings stand or the snapshot is back,
      // the next line copies whatever is stored into the ticket.
      runClearCoatGuard(ClearCoatCheck::MediaOrGrayScale, snapshot);
      ticket_->updateFromCurrentSettings();
    }
    updateUI();
    if (!debugFlag_.isNull()) item->setAttributedTitle({});
  } else if (popup != nullptr && sender == popup) {
    item = popup->selectedItem();
    if (item == nullptr) return;
    value = item->representedObject();
    if (value != currentSettings_->valueForKey("KLVQMediaType")) {
      if (ticket_->setVQSetting(value, "KLVQMediaType")) {
        currentSettings_->setValue(value, "KLVQMediaType");
        // Read before the cascade, which may change the print mode; the test for mode 5 below
        // needs the mode the user had until now.
        const Value printModeBefore = printModeValue();
        currentSettings_->validateSettingsWithUpdatedID(3);
        runClearCoatGuard(ClearCoatCheck::MediaOrGrayScale, snapshot);
        ticket_->updateFromCurrentSettings();
        // Only media type 200 chosen while in print mode 5 leads to this step, which looks up a
        // quality from the earlier mode for the detail display.
        if (shortOf(value) == 200 && shortOf(printModeBefore) == 5)
          showHideDetailPrintQuality(
              printCapabilities_->defThreeMapPrintQualityFromCurrentMediaType(printModeBefore),
              true);
      }
      updateUI();
    }
    if (!debugFlag_.isNull()) {
      // debugFlag_ holds the media type marked earlier, which need not be the one just chosen, so
      // the item is looked up by that value.
      const long marked = popup->indexOfItemWithRepresentedObject(debugFlag_);
      if (auto* markedItem = popup->itemAtIndex(marked)) markedItem->setAttributedTitle({});
    }
  } else {
    return;
  }
  markMediaDebug(value, item);
}

// Translates between the menu, where 60 is an item of its own, and the settings, which hold supply
// 7 plus a gap command.
void QualityMediaPDE2::requestNewMediaSupply(Object*) {
  auto* popup = o_.mediaSupplyPopup;
  const platform::ui::MenuItem* item = popup != nullptr ? popup->selectedItem() : nullptr;
  if (item == nullptr) return;
  Value value = item->representedObject();
  Value shown = currentSettings_->valueForKey("KLVQMediaSupply");
  // Supply 7 with gap command 1 is compared as 60. If the user then picks plain 7, the values
  // differ, so the handler goes on and resets the gap command to its default instead of seeing no
  // change.
  if (shortOf(shown) == kPaperGapSupply &&
      shortOf(currentSettings_->valueForKey("KLVQPaperGapCommand")) == 1)
    shown = int16Value(kPaperGapItem);
  if (value == shown) return;
  // The paper gap command is written even when the ticket then refuses the
  // supply.
  const Value gap = shortOf(value) == kPaperGapItem
                        ? int16Value(1)
                        : printCapabilities_->defValueForKey("KLVQPaperGapCommand");
  ticket_->setVQSetting(gap, "KLVQPaperGapCommand");
  currentSettings_->setValue(gap, "KLVQPaperGapCommand");
  // Done after the gap command has been chosen, which still needs the 60. From here on the real
  // supply 7 is used, so 60 does not reach the ticket or settings as a supply.
  if (shortOf(value) == kPaperGapItem) value = int16Value(kPaperGapSupply);
  if (!ticket_->setVQSetting(value, "KLVQMediaSupply")) return;
  currentSettings_->setValue(value, "KLVQMediaSupply");
  currentSettings_->validateSettingsWithUpdatedID(9);
  // Follows the supply change because the tests look at the current supply, and follows the
  // cascade so that the cascade cannot overwrite it. Roll is tested first: a supply that fits both
  // gives 2, and one that fits neither leaves the output type alone.
  if (printCapabilities_->isOutputTypeRollSupported()) {
    if (printCapabilities_->isCurrentMediaSupplyRollSupported())
      currentSettings_->setValue(int16Value(2), "KLVQOutputType");
    else if (printCapabilities_->isCurrentMediaSupplyCutPaperSupported())
      currentSettings_->setValue(int16Value(1), "KLVQOutputType");
  }
  ticket_->updateFromCurrentSettings();
  updateUI();
}

// Turns the slider position into a quality and stores both. Either can be stale without the other,
// so they are written as a pair before the cascade runs.
void QualityMediaPDE2::requestNewPrintQuality(Object*) {
  const platform::Dictionary snapshot = takeSnapshot();
  ZEPSlider2* slider = o_.printQualitySlider;
  if (slider == nullptr) return;
  // With the custom mode the guard below may ask the user a question, so positions passed during a
  // drag must not get that far.
  if (printCapabilities_->isSpecialInkCustomModeSupported()) {
    // Only the knob let go (or a touch that is not a drag) counts.
    const platform::ui::Event* event = Application::shared().currentEvent();
    const bool taken =
        event != nullptr &&
        (event->type == EventType::LeftMouseUp ||
         (event->subtype == EventSubtype::Touch && event->type != EventType::LeftMouseDragged));
    if (!taken) return;
  }
  const Value sliderValue(static_cast<std::int16_t>(slider->value()));
  const Value quality = tkConverter_->printQualityFromPQSlider(sliderValue);
  // The old quality is derived from the stored slider position by the same converter, so two
  // positions that convert to the same quality count as no change.
  const Value oldQuality =
      tkConverter_->printQualityFromPQSlider(currentSettings_->valueForKey("KLVQPQualitySlider"));
  if (quality == oldQuality) return;
  // A missing or empty list means no restriction; otherwise the quality must be in it.
  const auto allowed = printCapabilities_->capabilityValuesForKey("KLVQPrintQuality");
  if (allowed && !allowed->empty() && !printmodel::listContains(allowed, shortOf(quality))) return;
  // The quality is the value that decides: if it is refused, the slider position is not written
  // either.
  if (!ticket_->setVQSetting(quality, "KLVQPrintQuality")) return;
  ticket_->setVQSetting(sliderValue, "KLVQPQualitySlider");
  currentSettings_->setValue(quality, "KLVQPrintQuality");
  currentSettings_->setValue(sliderValue, "KLVQPQualitySlider");
  currentSettings_->validateSettingsWithUpdatedID(8);
  runClearCoatGuard(ClearCoatCheck::Quality, snapshot);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

// Applies the same list test as requestNewPrintQuality to a proposed position, so both places must
// change together. Without a list, or with an empty one, every position is accepted.
bool QualityMediaPDE2::willChangeSliderValue(long value) {
  const auto allowed = printCapabilities_->capabilityValuesForKey("KLVQPrintQuality");
  if (!allowed || allowed->empty()) return true;
  const Value quality =
      tkConverter_->printQualityFromPQSlider(Value(static_cast<std::int16_t>(value)));
  return printmodel::listContains(allowed, shortOf(quality));
}

void QualityMediaPDE2::requestNewPrintMode(Object*) {
  const platform::Dictionary snapshot = takeSnapshot();
  auto* popup = o_.printModePopupButton;
  const platform::ui::MenuItem* item = popup != nullptr ? popup->selectedItem() : nullptr;
  if (item == nullptr) return;
  const Value value = item->representedObject();
  if (value == printModeValue()) return;
  // The detail display switches to the chosen mode before the ticket is asked, so it has already
  // changed if the ticket refuses.
  showHideDetailPrintQuality(value, true);
  if (!ticket_->setVQSetting(value, printModeMappedKey_)) return;
  currentSettings_->setValue(value, printModeMappedKey_);
  currentSettings_->validateSettingsWithUpdatedID(5);
  // After a rollback the display above belongs to the rejected mode, so it is switched again to
  // the mode now in the store.
  if (runClearCoatGuard(ClearCoatCheck::PrintMode, snapshot))
    showHideDetailPrintQuality(printModeValue(), true);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

// The pattern is stored twice, as the dither pattern itself and as the radio value derived from
// it, and the two must stay in step.
void QualityMediaPDE2::requestNewHalftone(Object*) {
  const platform::ui::Cell* cell =
      o_.halftoneRadioButton != nullptr ? o_.halftoneRadioButton->selectedCell() : nullptr;
  if (cell == nullptr) return;
  const Value value = cell->representedObject();
  // The stored radio value is converted back to a pattern first, because the cell holds a pattern
  // such as 2595 and the two could not be compared directly.
  if (value ==
      tkConverter_->halftoneFromHTRadio(currentSettings_->valueForKey("KLVQHalfToneRadio")))
    return;
  if (!ticket_->setVQSetting(value, "KLVQDitherPattern")) return;
  const Value radio = tkConverter_->halftoneRadioFromHT(value);
  ticket_->setVQSetting(radio, "KLVQHalfToneRadio");
  currentSettings_->setValue(value, "KLVQDitherPattern");
  currentSettings_->setValue(radio, "KLVQHalfToneRadio");
  currentSettings_->validateSettingsWithUpdatedID(10);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

// Writes the value without comparing it with the old one, as a click on the box is itself a
// change. The setting and its check box copy both get 1 or 0 before the cascade with ID 2.
void QualityMediaPDE2::requestNewGrayScale(Object* sender) {
  const platform::Dictionary snapshot = takeSnapshot();
  const Value value = int16Value(isCheckBoxOn(sender) ? 1 : 0);
  if (!ticket_->setVQSetting(value, "KLVQGrayScale")) return;
  ticket_->setVQSetting(value, "KLVQGrayScaleCheckBox");
  currentSettings_->setValue(value, "KLVQGrayScale");
  currentSettings_->setValue(value, "KLVQGrayScaleCheckBox");
  currentSettings_->validateSettingsWithUpdatedID(2);
  runClearCoatGuard(ClearCoatCheck::MediaOrGrayScale, snapshot);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

// Uses 2 for on and 1 for off, not 1 and 0. No cascade runs, so other settings are not corrected
// after this change.
void QualityMediaPDE2::requestFluorescentSpotCheckbox(Object* sender) {
  const Value value = int16Value(isCheckBoxOn(sender) ? 2 : 1);
  if (!ticket_->setVQSetting(value, "KLVQFluorescenceSpotColor")) return;
  currentSettings_->setValue(value, "KLVQFluorescenceSpotColor");
  ticket_->updateFromCurrentSettings();
  updateUI();
}

// One click is stored in two codings: a checked box gives preview 2 and box 1, an unchecked one
// preview 1 and box 0. Mixing them up would turn a checked box into the off value of the preview.
void QualityMediaPDE2::requestPrintPreviewCheckbox(Object* sender) {
  const bool on = isCheckBoxOn(sender);
  const Value preview = int16Value(on ? 2 : 1);
  const Value box = int16Value(on ? 1 : 0);
  // Only a refusal of the preview value stops the handler; the result for the check box value is
  // not looked at.
  if (!ticket_->setVQSetting(preview, "KLVQPrintPreview")) return;
  ticket_->setVQSetting(box, "KLVQPrintPreviewChkBox");
  currentSettings_->setValue(preview, "KLVQPrintPreview");
  currentSettings_->setValue(box, "KLVQPrintPreviewChkBox");
  currentSettings_->validateSettingsWithUpdatedID(2);
  ticket_->updateFromCurrentSettings();
  updateUI();
}
