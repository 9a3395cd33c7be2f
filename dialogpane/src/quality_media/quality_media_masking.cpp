// QualityMediaPDE2: showing the current settings in the controls
// (selectUIItems) and enabling what the capability model allows
// (maskUIItems). Neither changes a setting.
#include "dialogpane/quality_media_pde.h"
#include "panel_values.h"

namespace {

using dialogpane::qm::shortOf;
using platform::Value;
using platform::ui::MenuItem;
using platform::ui::PopUpButton;

// The value is narrowed to 16 bits before the search, as the lists are matched by short numbers.
bool contains(const printmodel::NumberList& list, const Value& v) {
  return printmodel::listContains(list, shortOf(v));
}

// Selects the pop-up's own item carrying value (nothing when none does).
void selectValue(PopUpButton* popup, const Value& value) {
  if (popup == nullptr) return;
  const long index = popup->indexOfItemWithRepresentedObject(value);
  if (index >= 0) popup->selectItemAtIndex(index);
}

// An unknown category gives -1, and the caller must test for that before using the position as a
// menu index.
int positionOfCategory(std::int16_t category) {
  const auto* group = dialogpane::qm::groupOfCategory(category);
  return group != nullptr ? group->position : -1;
}

}  // namespace

// Puts the current settings into whichever controls the loaded variant has. Media types can sit
// directly in the pop-up or in group submenus, and the two forms are selected differently. A value
// without a matching item leaves the pop-up's selection as it was.
void QualityMediaPDE2::selectUIItems() {
  if (!controlsIsInited_) return;
  auto value = [this](const char* key) { return currentSettings_->valueForKey(key); };
  selectValue(o_.cartridgePopup, value("KLVQCartridge"));

  if (PopUpButton* popup = o_.mediaTypePopup) {
    const Value media = value("KLVQMediaType");
    auto clearSubmenuStates = [popup] {
      // The loop runs over fixed positions rather than the item count, so positions without an
      // item or a submenu are skipped by the test.
      for (long position = 1; position <= 18; ++position)
        if (auto* item = popup->itemAtIndex(position); item && item->submenu())
          for (const auto& sub : item->submenu()->items()) sub->setState(0);
    };
    if (!isSubMenuSelected()) {
      if (modelID() >= 378) clearSubmenuStates();
      selectValue(popup, media);
    } else {
      const int position =
          positionOfCategory(shortOf(printCapabilities_->getMediaCategoryID(media)));
      MenuItem* top = position >= 0 ? popup->itemAtIndex(position) : nullptr;
      if (top != nullptr) popup->selectItemAtIndex(position);
      // The marks are cleared before the new one is set, or the medium chosen earlier would keep
      // its mark next to the new one.
      clearSubmenuStates();
      MenuItem* chosen = nullptr;
      if (top != nullptr && top->submenu() != nullptr) {
        const long index = top->submenu()->indexOfItemWithRepresentedObject(media);
        chosen = top->submenu()->itemAtIndex(index);
        // A medium that is disabled at the moment gets no mark, though its title may still be
        // shown below.
        if (chosen != nullptr && chosen->isEnabled()) chosen->setState(1);
      }
      updateMediaTitle();
      // The group item takes the medium's title only while it still shows its own group name, so
      // the closed pop-up displays the medium and not the group. The size check guards the lookup
      // in mediaGroupingNames_.
      if (top != nullptr && chosen != nullptr && !chosen->title().empty() &&
          static_cast<std::size_t>(position) < mediaGroupingNames_.size() &&
          top->title() == mediaGroupingNames_[static_cast<std::size_t>(position)])
        top->setTitle(chosen->title());
      // The title was changed after the item had been selected, so the pop-up is asked to bring
      // its displayed title into line.
      popup->synchronizeTitleAndSelectedItem();
    }
  }

  // Item 60 stands for a pair of settings, supply 7 with paper gap command 1. Supply 7 with any
  // other command selects item 7 itself. maskMediaSupply treats 60 in the same way.
  const bool gap = shortOf(value("KLVQPaperGapCommand")) == 1 && shortOf(value("KLVQMediaSupply")) == 7;
  selectValue(o_.mediaSupplyPopup, gap ? Value(std::int16_t{60}) : value("KLVQMediaSupply"));
  if (isMSAutoSelectSupported_ && modelID() < 480) setPaperFeederText();
  if (isUpAndLowCassetteSupported_) setUpperOrLowerCassetteTypeString();
  selectValue(o_.outputBinPopup, value("KLVQMediaOutput"));
  selectValue(o_.printPurposePopup, value("KLVQPrintPurpose"));
  if (o_.printQualitySlider != nullptr)
    o_.printQualitySlider->setIntegerValue(static_cast<long>(value("KLVQPQualitySlider").intValue()));
  if (o_.halftoneRadioButton != nullptr && tkConverter_) {
    // The radio setting is converted to the value that the cells carry. The null test below keeps
    // a failed conversion from matching a cell that has no value of its own.
    const Value halftone = tkConverter_->halftoneFromHTRadio(value("KLVQHalfToneRadio"));
    for (int row = 0; row < o_.halftoneRadioButton->numberOfRows(); ++row)
      if (o_.halftoneRadioButton->cellAtRow(row, 0)->representedObject() == halftone &&
          !halftone.isNull())
        o_.halftoneRadioButton->selectCellAtRow(row, 0);
  }
  selectValue(o_.printModePopupButton, printModeValue());
  if (o_.grayScaleCheckbox != nullptr)
    o_.grayScaleCheckbox->setState(shortOf(value("KLVQGrayScaleCheckBox")) != 0 ? 1 : 0);
  selectValue(o_.colorModePopup, value("KLVQGrayScale"));
  if (printCapabilities_->isMatchingMethodAtQMPanelSupported())
    selectValue(o_.renderingIntentPopup, value("KLVQIntent2"));
  if (o_.printPreviewCheckbox != nullptr)
    o_.printPreviewCheckbox->setState(shortOf(value("KLVQPrintPreviewChkBox")) != 0 ? 1 : 0);
  // Here 2 means on and any other value off, unlike the other check boxes, which take any non-zero
  // value as on.
  if (o_.fluorescentSpotCheckbox != nullptr)
    o_.fluorescentSpotCheckbox->setState(shortOf(value("KLVQFluorescenceSpotColor")) == 2 ? 1 : 0);
}

// The title and the pop-up follow the panel's flag, and the items follow the list. On a disabled
// panel the items keep their states, since the pop-up as a whole is already off.
void QualityMediaPDE2::maskPopup(PopUpButton* popup, platform::ui::TextField* title,
                                 const printmodel::NumberList& list) {
  if (title != nullptr) title->setEnabled(!shouldDisablePDE_);
  if (popup == nullptr) return;
  popup->setEnabled(!shouldDisablePDE_);
  if (shouldDisablePDE_) return;
  // Without this the menu would work out the item states itself when it opens and override the
  // ones set here.
  popup->setAutoenablesItems(false);
  for (const auto& item : popup->menu()->items()) {
    item->setEnabled(false);
    if (contains(list, item->representedObject())) item->setEnabled(true);
  }
}

// Enables controls from the capability lists and the present settings. It relies on selectUIItems
// having run just before, because the supply part judges the item that is selected.
void QualityMediaPDE2::maskUIItems() {
  if (!controlsIsInited_) return;
  ZEPPrintCapabilities2& model = *printCapabilities_;
  const bool disabled = shouldDisablePDE_;
  auto value = [this](const char* key) { return currentSettings_->valueForKey(key); };

  maskPopup(o_.cartridgePopup, o_.cartridgeTitle, model.capabilityValuesForKey("KLVQCartridge"));

  // Media type: the borderless list while the margin type is borderless.
  const auto mediaList = shortOf(value("KLVQMarginType")) == 1
                             ? model.mediaTypesAvailableForBorderless()
                             : model.capabilityValuesForKey("KLVQMediaType");
  // The same limit of 378 decides in selectUIItems whether submenu marks are cleared. Below it the
  // media types are direct items and maskPopup can handle them; from it on they sit in submenus,
  // which maskPopup does not enter.
  if (modelID() < 378) {
    maskPopup(o_.mediaTypePopup, o_.mediaTypeTitle, mediaList);
  } else {
    if (o_.mediaTypeTitle != nullptr) o_.mediaTypeTitle->setEnabled(!disabled);
    if (o_.mediaTypePopup != nullptr) {
      o_.mediaTypePopup->setEnabled(!disabled);
      if (!disabled) {
        o_.mediaTypePopup->setAutoenablesItems(false);
        for (long position = 0; position <= 18; ++position) {
          MenuItem* top = o_.mediaTypePopup->itemAtIndex(position);
          if (top == nullptr || top->submenu() == nullptr) continue;
          for (const auto& item : top->submenu()->items()) {
            item->setEnabled(false);
            if (contains(mediaList, item->representedObject())) item->setEnabled(true);
          }
        }
      }
    }
  }

  maskMediaSupply();
  maskPopup(o_.outputBinPopup, o_.outputBinTitle, model.capabilityValuesForKey("KLVQMediaOutput"));
  maskPopup(o_.printPurposePopup, o_.printPurposeTitle,
            model.capabilityValuesForKey("KLVQPrintPurpose"));

  // Print mode: only the three-position quality control changes items.
  if (o_.printModeTitle != nullptr) o_.printModeTitle->setEnabled(!disabled);
  if (o_.printModePopupButton != nullptr) {
    o_.printModePopupButton->setEnabled(!disabled);
    if (!disabled && model.pdePrintQualityUIType().intValue() == 1) {
      o_.printModePopupButton->setAutoenablesItems(false);
      const auto qualities = model.threeMapPrintQuality();
      const auto modes = model.defValuesForKey(printModeMappedKey_);
      // Entry i of the qualities belongs to menu item i and to print mode i + 1, so entry 0 is
      // checked as mode 1. The quality test comes second and wins: a mode that is in the list is
      // still disabled when its quality is 30.
      for (std::size_t i = 0; i < qualities.size(); ++i) {
        MenuItem* item = o_.printModePopupButton->itemAtIndex(static_cast<long>(i));
        if (item == nullptr) continue;
        if (printmodel::listContains(modes, static_cast<std::int16_t>(i + 1))) item->setEnabled(true);
        if (shortOf(qualities[i]) == 30) item->setEnabled(false);
      }
      // Mode 5 is looked up by value because its place in the menu is not fixed. This runs after
      // the loop, so its answer overrides the one given there: media type 200 turns mode 5 off.
      if (printmodel::listContains(modes, 5)) {
        const long index = o_.printModePopupButton->indexOfItemWithRepresentedObject(Value(5));
        if (MenuItem* five = o_.printModePopupButton->itemAtIndex(index))
          five->setEnabled(shortOf(value("KLVQMediaType")) != 200);
      }
    }
  }

  // showHideDetailPrintQuality shows these four controls for mode 5, and they are enabled on the
  // same condition.
  const bool sliderOn = !disabled && shortOf(printModeValue()) == 5;
  for (platform::ui::Control* control :
       {static_cast<platform::ui::Control*>(o_.printQualitySlider),
        static_cast<platform::ui::Control*>(o_.printQualityTitle),
        static_cast<platform::ui::Control*>(o_.pq_FastTitle),
        static_cast<platform::ui::Control*>(o_.pq_FineTitle)})
    if (control != nullptr) control->setEnabled(sliderOn);

  if (o_.halftoneTitle != nullptr) o_.halftoneTitle->setEnabled(!disabled);
  if (o_.halftoneRadioButton != nullptr) {
    o_.halftoneRadioButton->setEnabled(!disabled);
    if (!disabled) {
      // The cells carry dither pattern values, so they are checked against that list and not
      // against the radio setting's numbers.
      const auto patterns = model.capabilityValuesForKey("KLVQDitherPattern");
      for (const auto& cell : o_.halftoneRadioButton->cells())
        cell->setEnabled(contains(patterns, cell->representedObject()));
    }
  }
  if (o_.grayScaleCheckbox != nullptr)
    o_.grayScaleCheckbox->setEnabled(
        !disabled && printmodel::listContains(model.capabilityValuesForKey("KLVQGrayScale"), 1));
  if (o_.paperAllocationPushButton != nullptr)
    o_.paperAllocationPushButton->setEnabled(!disabled && shortOf(value("KLVQMediaSupply")) == 3300);
  if (o_.printerInfoDisclosureButton != nullptr) o_.printerInfoDisclosureButton->setEnabled(!disabled);
  if (o_.printerInfoFieldLabel != nullptr) o_.printerInfoFieldLabel->setEnabled(!disabled);

  const std::vector<Value> colorModes = model.getAvailableColorMode();
  maskPopup(o_.colorModePopup, o_.colorModeTitle, printmodel::NumberList(colorModes));

  const bool byApplication = colorMatchingByApplication();
  if (o_.fluorescentSpotCheckbox != nullptr) {
    // The tooltip is cleared together with the control, so that a disabled check box does not keep
    // an explanation from an earlier state.
    if (disabled || byApplication) {
      o_.fluorescentSpotCheckbox->setEnabled(false);
      o_.fluorescentSpotCheckbox->setToolTip("");
    } else {
      const bool visible = model.isVisibleFluorescenceSpot();
      o_.fluorescentSpotCheckbox->setEnabled(visible);
      o_.fluorescentSpotCheckbox->setToolTip(visible ? text("KLVQPDEMessage", 413) : "");
    }
  }
  // The intent is open only while the application leaves colour matching to the printer side and
  // no fluorescent spot colour is in effect; either one switches off both the pop-up and its
  // title.
  const bool intent =
      !disabled && !byApplication && model.isVisibleIntent() && !isFluorescentSpotEffective();
  if (o_.renderingIntentPopup != nullptr) o_.renderingIntentPopup->setEnabled(intent);
  if (o_.renderingIntentTitle != nullptr) o_.renderingIntentTitle->setEnabled(intent);
  if (o_.printPreviewCheckbox != nullptr) o_.printPreviewCheckbox->setEnabled(!disabled);
}

// Works in three steps: the capability list enables items, the roll rules then only take items
// away, and a last step makes sure that a usable item is selected. The titles are handled before
// the null test, as they do not depend on the pop-up.
void QualityMediaPDE2::maskMediaSupply() {
  PopUpButton* popup = o_.mediaSupplyPopup;
  const bool disabled = shouldDisablePDE_;
  for (platform::ui::TextField* title : {static_cast<platform::ui::TextField*>(o_.mediaSupplyTitle),
                                         static_cast<platform::ui::TextField*>(o_.paperFeederText),
                                         static_cast<platform::ui::TextField*>(o_.cassetteFeederText)})
    if (title != nullptr) title->setEnabled(!disabled);
  if (popup == nullptr) return;
  popup->setEnabled(!disabled);
  if (disabled) return;
  ZEPPrintCapabilities2& model = *printCapabilities_;
  popup->setAutoenablesItems(false);
  const auto supplies = model.capabilityValuesForKey("KLVQMediaSupply");
  // Item 60 is not a supply in the list, so it needs both of its parts: supply 7 and paper gap
  // command 1.
  const bool gapAllowed = printmodel::listContains(supplies, 7) &&
                          printmodel::listContains(model.capabilityValuesForKey("KLVQPaperGapCommand"), 1);
  for (const auto& item : popup->menu()->items()) {
    item->setEnabled(false);
    const std::int16_t v = shortOf(item->representedObject());
    item->setEnabled(v == 60 ? gapAllowed : printmodel::listContains(supplies, v));
  }
  if (model.isOutputTypeRollSupported()) {
    const auto rolls = model.mediaSupplyRollList();
    const auto cuts = model.mediaSupplyCutList();
    const bool cutSheet = ticket_->isCutSheetPaperSize();
    const bool custom = shortOf(ticket_->paperID()) == 256;
    const bool nimbra = model.isProductTypeNimbraSeries();
    const bool oversize = ticket_->isOverSizePaperSize();
    const bool noBottomMargin = shortOf(ticket_->vqSettingForKey("KLVQNotPrintBtmMgnForFL")) == 2;
    // These rules follow correctMediaSupply, so the menu does not offer what that method would
    // replace. Cut-sheet sizes lose the rolls. Other standard sizes lose the cut supplies, in the
    // series tested here only when oversize. A custom size loses neither, unless the bottom-margin
    // entry is 2, which removes the cut supplies for any size.
    for (const auto& item : popup->menu()->items()) {
      const std::int16_t v = shortOf(item->representedObject());
      if (cutSheet) {
        if (printmodel::listContains(rolls, v)) item->setEnabled(false);
      } else if (!custom) {
        if (nimbra ? oversize && printmodel::listContains(cuts, v) : printmodel::listContains(cuts, v))
          item->setEnabled(false);
      }
      if (noBottomMargin && printmodel::listContains(cuts, v)) item->setEnabled(false);
    }
  }
  bool anyEnabled = false;
  for (const auto& item : popup->menu()->items()) anyEnabled = anyEnabled || item->isEnabled();
  const MenuItem* selected = popup->selectedItem();
  // If all items are off, or the selected one is, the default supply is selected and enabled even
  // though the masking had refused it, so the pop-up does not rest on a disabled item. This
  // changes the control alone; the stored setting stays as it is.
  if (!anyEnabled || (selected != nullptr && !selected->isEnabled())) {
    const long index = popup->indexOfItemWithRepresentedObject(model.defValueForKey("KLVQMediaSupply"));
    if (MenuItem* fallback = popup->itemAtIndex(index)) {
      popup->selectItemAtIndex(index);
      fallback->setEnabled(true);
    }
  }
}
