// QualityMediaPDE2: setting the controls up once, from the capability
// model's lists and the model's texts.
#include "dialogpane/quality_media_pde.h"
#include "dialogpane/text_format.h"
#include "dialogshell/shell_helpers.h"
#include "platform/ui/application.h"

namespace {

using platform::Value;

// Print-quality tick positions and the qualities they stand for.
constexpr std::pair<std::int64_t, std::int64_t> kQualityTicks[] = {
    {0, 20}, {1, 15}, {2, 10}, {3, 5}, {4, 0}};

// Maps a quality value to its slider position by searching the table: quality 10 gives tick 2,
// quality 5 gives tick 3. A quality that is not listed, such as 7, gives no tick, and
// initializePrintQualitySlider then skips that entry.
std::optional<std::int64_t> tickOfQuality(std::int64_t quality) {
  for (const auto& [tick, q] : kQualityTicks)
    if (q == quality) return tick;
  return std::nullopt;
}

}  // namespace

// Needs printCapabilities_ to be set. With colon true a missing name is handed on to titleLabel as
// it is; with colon false it becomes an empty string.
std::string QualityMediaPDE2::optionTitle(const std::string& keyword, bool colon) const {
  const auto name = printCapabilities_->optionNameForKey(keyword);
  return colon ? dialogpane::titleLabel(name) : name.value_or("");
}

// Shared set-up for the pop-ups. Titles and values arrive as two separate lists that are matched
// purely by index, so both must have the same order. The handler is a member pointer bound to this
// in the action, so the pop-up must not fire it once the pane is gone.
void QualityMediaPDE2::fillPopup(platform::ui::PopUpButton* popup, platform::ui::TextField* title,
                                 const std::string& keyword, const printmodel::StringList& titles,
                                 const std::string& action,
                                 void (QualityMediaPDE2::*handler)(Object*)) {
  // A missing pop-up ends the set-up here, so its title field is left as it was too.
  if (popup == nullptr) return;
  popup->setTarget(this);
  popup->setAction(action, [this, handler](Object* sender) { (this->*handler)(sender); });
  popup->removeAllItems();
  if (titles) popup->addItemsWithTitles(*titles);
  // The values come from the default list of the keyword even when the caller took the titles from
  // another list, as initializeRenderingIntent does.
  if (const auto values = printCapabilities_->defValuesForKey(keyword)) {
    // The value becomes the item's represented object, which the handlers later read back as the
    // user's choice. Values beyond the last item are dropped, and items beyond the last value get
    // no represented object here.
    for (std::size_t i = 0; i < values->size(); ++i)
      if (auto* item = popup->itemAtIndex(static_cast<long>(i)))
        item->setRepresentedObject((*values)[i]);
  }
  if (title != nullptr) title->setStringValue(optionTitle(keyword, true));
}

// Does its work once, guarded by controlsIsInited_. The controls are filled first and laid out
// afterwards, so a new control belongs among the initialize calls, before the layout steps.
void QualityMediaPDE2::initializeControls() {
  if (controlsIsInited_) return;
  initializeCartridgePopup();
  initializeMediaTypePopup();
  initializeMediaSupplyPopup();
  initializePrintPurposePopup();
  initializePrintModePopupButton();
  initializeHalftoneRadioButton();
  initializePrintQualitySlider();
  initializeGrayScaleCheckBox();
  initializePaperAllocationPushButton();
  initializeColorModePopup();
  initializePrinterInfoControls();
  initializeRenderingIntent();
  initializePrintPreviewCheckbox();
  initializeOutputBinPopup();
  initializeFluorescentSpotCheckbox();
  // Set before the layout steps, so a further call to this method from there on returns at once
  // instead of filling the controls again.
  controlsIsInited_ = true;
  if (o_.printQualitySlider != nullptr)
    if (auto* cell = o_.printQualitySlider->zepCell()) cell->setDelegate(this);
  // By now the items, titles and hidden flags from the set-up are in place, so the placing and
  // widening work on the final contents.
  adjustViewDirectionAndPlaceControls();
  widenForTheWidestItem();
  adjustViewSizeAndPlaceControls();
  // Passes the current print mode with false as the second argument; the handlers pass true when
  // the user's choice changes the mode.
  showHideDetailPrintQuality(printModeValue(), false);
  setMediaUpdateIcon();
  setMediaCorrectionIcon();
}

// The cartridge choice is hidden without a capability model, with fewer than two cartridges, or
// when KLVQCartridgeSelect has a default other than 0. Two cartridges with a select value of 0 are
// shown; with a select value of 1 they are hidden.
bool QualityMediaPDE2::isCartridgePopupHidden() const {
  if (printCapabilities_ == nullptr) return true;
  const auto cartridges = printCapabilities_->defValuesForKey("KLVQCartridge");
  if (!cartridges || cartridges->size() < 2) return true;
  const Value select = printCapabilities_->defValueForKey("KLVQCartridgeSelect");
  // A null select value counts like 0 and keeps the pop-up visible.
  return !select.isNull() && select.intValue() != 0;
}

// True for models 462 and 463 and from 586 upwards; 464 to 585 give false.
bool QualityMediaPDE2::isNewUIType() const {
  const std::int16_t model = modelID();
  return model == 462 || model == 463 || model >= 586;
}

// The panel support, the visibility and the current setting must all agree. The value 2 is what
// requestFluorescentSpotCheckbox writes for a checked box; it writes 1 for an unchecked one.
bool QualityMediaPDE2::isFluorescentSpotEffective() const {
  return printCapabilities_->isfluorescencePanelTypeSupported() &&
         printCapabilities_->isVisibleFluorescenceSpot() &&
         printmodel::shortValue(currentSettings_->valueForKey("KLVQFluorescenceSpotColor")) == 2;
}

void QualityMediaPDE2::initializeCartridgePopup() {
  fillPopup(o_.cartridgePopup, o_.cartridgeTitle, "KLVQCartridge",
            printCapabilities_->defValueNamesForKey("KLVQCartridge"), "requestNewCartridge:",
            &QualityMediaPDE2::requestNewCartridge);
  // The pop-up is filled even when it ends up hidden. The flag is set in both directions, so this
  // also shows a pop-up that was hidden before.
  const bool hidden = isCartridgePopupHidden();
  if (o_.cartridgePopup != nullptr) o_.cartridgePopup->setHidden(hidden);
  if (o_.cartridgeTitle != nullptr) o_.cartridgeTitle->setHidden(hidden);
}

// Works in three steps whose order matters: fill the menu with the defined supplies, hide those
// the model does not list, then add the pseudo item 60 behind supply 7 where the paper gap command
// exists.
void QualityMediaPDE2::initializeMediaSupplyPopup() {
  platform::ui::PopUpButton* popup = o_.mediaSupplyPopup;
  fillPopup(popup, o_.mediaSupplyTitle, "KLVQMediaSupply",
            printCapabilities_->defValueNamesForKey("KLVQMediaSupply"), "requestNewMediaSupply:",
            &QualityMediaPDE2::requestNewMediaSupply);
  if (popup != nullptr) {
    // Unlisted supplies are hidden rather than removed, so the menu positions still match the
    // value list used by fillPopup.
    const auto supplies = printCapabilities_->mediaSupplyList();
    for (long i = 0; i < popup->numberOfItems(); ++i) {
      auto* item = popup->itemAtIndex(i);
      if (!printmodel::listContains(supplies, printmodel::shortValue(item->representedObject())))
        item->setHidden(true);
    }
    // The pseudo item is added after the hiding loop. Added earlier, it would be hidden whenever
    // the supply list has no entry 60, and it would shift the index matching in fillPopup.
    const bool gapCommand =
        printmodel::listContains(printCapabilities_->defValuesForKey("KLVQPaperGapCommand"), 1);
    const long seven = popup->indexOfItemWithRepresentedObject(Value(7));
    // Needs both supply 7 in the menu and a gap command list with the value 1. With supply 7 at
    // index 2, the new item goes in at index 3.
    if (seven >= 0 && gapCommand) {
      // The pseudo supply 60: supply 7 with the paper gap command.
      popup->insertItemWithTitle(
          printCapabilities_->choiceNameForKey("KLVQMediaSupply", Value(std::int16_t{60}))
              .value_or(""),
          seven + 1);
      // This 60 is what requestNewMediaSupply recognises and turns back into supply 7 with the gap
      // command set to 1.
      popup->itemAtIndex(seven + 1)->setRepresentedObject(Value(std::int16_t{60}));
    }
  }
  if (isUpAndLowCassetteSupported_) {
    upperCassetteName_ = text("KLVQMediaSupplyInfo", 41);
    lowerCassetteName_ = text("KLVQMediaSupplyInfo", 42);
  }
}

void QualityMediaPDE2::initializePrintPurposePopup() {
  fillPopup(o_.printPurposePopup, o_.printPurposeTitle, "KLVQPrintPurpose",
            printCapabilities_->defValueNamesForKey("KLVQPrintPurpose"), "requestPrintPurpose:",
            &QualityMediaPDE2::requestPrintPurpose);
}

// The keyword is not fixed: printModeMappedKey_ must be set before this runs, and
// requestNewPrintMode writes its choice under the same key.
void QualityMediaPDE2::initializePrintModePopupButton() {
  fillPopup(o_.printModePopupButton, o_.printModeTitle, printModeMappedKey_,
            printCapabilities_->defValueNamesForKey(printModeMappedKey_), "requestNewPrintMode:",
            &QualityMediaPDE2::requestNewPrintMode);
}

// This pop-up and the gray-scale check box both stand for KLVQGrayScale, so a change to that
// setting concerns two controls.
void QualityMediaPDE2::initializeColorModePopup() {
  fillPopup(o_.colorModePopup, o_.colorModeTitle, "KLVQGrayScale",
            printCapabilities_->defValueNamesForKey("KLVQGrayScale"), "requestColorMode:",
            &QualityMediaPDE2::requestColorMode);
}

// Here the titles come from the capability value names, while fillPopup takes the values from the
// default list; the two must run in the same order for a title to stand for its own value.
void QualityMediaPDE2::initializeRenderingIntent() {
  fillPopup(o_.renderingIntentPopup, o_.renderingIntentTitle, "KLVQIntent2",
            printCapabilities_->capabilityValueNamesForKey("KLVQIntent2"),
            "requestRenderingIntent:", &QualityMediaPDE2::requestRenderingIntent);
}

void QualityMediaPDE2::initializeOutputBinPopup() {
  fillPopup(o_.outputBinPopup, o_.outputBinTitle, "KLVQMediaOutput",
            printCapabilities_->defValueNamesForKey("KLVQMediaOutput"), "requestNewOutputBin:",
            &QualityMediaPDE2::requestNewOutputBin);
}

// Matches dither patterns to the fixed rows of the radio matrix by value, not by list position, so
// the order in which the model lists them does not matter.
void QualityMediaPDE2::initializeHalftoneRadioButton() {
  platform::ui::Matrix* matrix = o_.halftoneRadioButton;
  if (matrix != nullptr) {
    matrix->setTarget(this);
    matrix->setAction("requestNewHalftone:", [this](Object* s) { requestNewHalftone(s); });
    const auto values = printCapabilities_->defValuesForKey("KLVQDitherPattern");
    const auto names = printCapabilities_->defValueNamesForKey("KLVQDitherPattern");
    for (std::size_t i = 0; values && i < values->size(); ++i) {
      const std::int64_t value = (*values)[i].intValue();
      // Pattern 2560 goes to row 0 and 2595 to row 1; other patterns get -1 and are skipped, as is
      // a row without a cell.
      const int row = value == 2560 ? 0 : value == 2595 ? 1 : -1;
      platform::ui::Cell* cell = row >= 0 ? matrix->cellAtRow(row, 0) : nullptr;
      if (cell == nullptr) continue;
      // requestNewHalftone reads this object back from the selected cell as the new pattern.
      cell->setRepresentedObject((*values)[i]);
      cell->setTitle(names && i < names->size() ? (*names)[i] : std::string());
    }
  }
  if (o_.halftoneTitle != nullptr) o_.halftoneTitle->setStringValue(optionTitle("KLVQDitherPattern", true));
  // The radio buttons are hidden for models from 386 upwards except 422: 385 and 422 keep them,
  // 386 does not. Nothing here shows them again.
  if (modelID() >= 386 && modelID() != 422) {
    if (matrix != nullptr) matrix->setHidden(true);
    if (o_.halftoneTitle != nullptr) o_.halftoneTitle->setHidden(true);
  }
}

// Attaches the quality names to slider ticks through tickOfQuality, so the position in the model's
// list is irrelevant: the name of quality 10 lands on tick 2. Entries without a tick or a name are
// left out.
void QualityMediaPDE2::initializePrintQualitySlider() {
  ZEPSlider2* slider = o_.printQualitySlider;
  if (slider != nullptr) {
    slider->setTarget(this);
    slider->setAction("requestNewPrintQuality:", [this](Object* s) { requestNewPrintQuality(s); });
    const auto values = printCapabilities_->defValuesForKey("KLVQPrintQuality");
    const auto names = printCapabilities_->defValueNamesForKey("KLVQPrintQuality");
    for (std::size_t i = 0; values && i < values->size(); ++i) {
      const auto tick = tickOfQuality((*values)[i].intValue());
      if (tick && names && i < names->size()) slider->setRepObject(Value((*names)[i]), *tick);
    }
  }
  // One flag picks all three texts, so the title and both end labels change together.
  const bool uiType1 = printCapabilities_->pdePrintQualityUIType().intValue() == 1;
  if (o_.printQualityTitle != nullptr)
    o_.printQualityTitle->setStringValue(
        dialogpane::titleLabel(text("KLVQPDETitle", uiType1 ? 65 : 16)));
  // Outside UI type 1 the end labels use the print-quality texts 20 and 5, the numbers that the
  // tick table places at ticks 0 and 3.
  if (o_.pq_FastTitle != nullptr)
    o_.pq_FastTitle->setStringValue(uiType1 ? text("KLVQPDETitle", 17) : text("KLVQPrintQuality", 20));
  if (o_.pq_FineTitle != nullptr)
    o_.pq_FineTitle->setStringValue(uiType1 ? text("KLVQPDETitle", 18) : text("KLVQPrintQuality", 5));
}

void QualityMediaPDE2::initializeGrayScaleCheckBox() {
  if (o_.grayScaleCheckbox == nullptr) return;
  o_.grayScaleCheckbox->setTarget(this);
  o_.grayScaleCheckbox->setAction("requestNewGrayScale:", [this](Object* s) { requestNewGrayScale(s); });
  o_.grayScaleCheckbox->setTitle(optionTitle("KLVQGrayScale", false));
}

void QualityMediaPDE2::initializePrintPreviewCheckbox() {
  if (o_.printPreviewCheckbox == nullptr) return;
  o_.printPreviewCheckbox->setTarget(this);
  o_.printPreviewCheckbox->setAction("requestPrintPreviewCheckbox:",
                                     [this](Object* s) { requestPrintPreviewCheckbox(s); });
  o_.printPreviewCheckbox->setTitle(optionTitle("KLVQPrintPreviewChkBox", false));
  // The box is only ever hidden here; when preview is supported its visibility stays as it was.
  if (!printCapabilities_->isPrintPreviewSupported()) o_.printPreviewCheckbox->setHidden(true);
}

// Sets the action and title but leaves the visibility alone; whether the spot colour counts is
// worked out in isFluorescentSpotEffective.
void QualityMediaPDE2::initializeFluorescentSpotCheckbox() {
  if (o_.fluorescentSpotCheckbox == nullptr) return;
  o_.fluorescentSpotCheckbox->setTarget(this);
  o_.fluorescentSpotCheckbox->setAction("requestFluorescentSpotCheckbox:",
                                        [this](Object* s) { requestFluorescentSpotCheckbox(s); });
  o_.fluorescentSpotCheckbox->setTitle(optionTitle("KLVQFluorescenceSpotColor", false));
}

// Decides the visibility in two steps, of which the later one wins, and then fits the button to
// its text.
void QualityMediaPDE2::initializePaperAllocationPushButton() {
  platform::ui::Button* button = o_.paperAllocationPushButton;
  if (button == nullptr) return;
  button->setTarget(this);
  button->setAction("requestNewPaperAllocation:", [this](Object* s) { requestNewPaperAllocation(s); });
  button->setTitle(text("KLVQPDETitle", 14));
  // Supply 3300 reveals the button, but the test below can hide it again: model 378 with supply
  // 3300 ends up hidden. If that test passes without supply 3300, the flag stays as it was.
  if (printmodel::listContains(printCapabilities_->defValuesForKey("KLVQMediaSupply"), 3300))
    button->setHidden(false);
  const bool shown = modelID() < 378 &&
                     IsConnectionSupportedUtilityApp(printCapabilities_->deviceURI()) &&
                     !RunningOn107OrLater();
  if (!shown) button->setHidden(true);
  // The origin is saved before sizeToFit and put back with the new frame, so the button stays
  // anchored at its place while the width changes. A fitted width of 80 becomes 100.
  const platform::ui::Point origin = button->frame().origin;
  button->sizeToFit();
  button->setFrame(platform::ui::Rect{origin, {button->frame().width() + 20, button->frame().height()}});
}

// Sets up the printer status controls in their closed state and then hides the whole group if the
// connection type does not qualify.
void QualityMediaPDE2::initializePrinterInfoControls() {
  using platform::ui::Image;
  if (o_.printerInfoRefreshButton != nullptr) {
    o_.printerInfoRefreshButton->setTarget(this);
    o_.printerInfoRefreshButton->setAction("updatePrinterStatus:",
                                           [this](Object* s) { updatePrinterStatus(s); });
    o_.printerInfoRefreshButton->setImage(Image::named("NSImageNameRefreshFreestandingTemplate"));
  }
  if (o_.printerInfoStopProgressButton != nullptr) {
    o_.printerInfoStopProgressButton->setTarget(this);
    o_.printerInfoStopProgressButton->setAction("stopUpdatingPrinterStatus:",
                                                [this](Object* s) { stopUpdatingPrinterStatus(s); });
  }
  if (o_.printerInfoDisclosureButton != nullptr) {
    // State 0 goes with the hidden field view below; the two have to start out matching.
    o_.printerInfoDisclosureButton->setState(0);
    o_.printerInfoDisclosureButton->setTarget(this);
    o_.printerInfoDisclosureButton->setAction("revealPrinterInfoField:",
                                              [this](Object* s) { revealPrinterInfoField(s); });
  }
  if (o_.printerInfoFieldLabel != nullptr) o_.printerInfoFieldLabel->setStringValue(text("KLVQPDETitle", 200));
  if (o_.printerInfoField != nullptr) {
    o_.printerInfoField->setSelectable(false);
    o_.printerInfoField->setFont(platform::ui::Font::systemFont(
        platform::ui::Font::systemFontSizeForControlSize(platform::ui::ControlSize::Small)));
  }
  if (o_.printerInfoFieldView != nullptr) o_.printerInfoFieldView->setHidden(true);
  if (o_.printerInfoProgressIndicator != nullptr) o_.printerInfoProgressIndicator->setDisplayedWhenStopped(false);
  // Values 2 and 3 keep the status controls; with another value the six views listed below are
  // hidden.
  const std::int64_t io = printCapabilities_->ioCapability().intValue();
  if (io != 2 && io != 3) {
    // The casts give the braced list one element type. Without them the loop could not deduce a
    // type from the different control pointers.
    for (platform::ui::View* view :
         {static_cast<platform::ui::View*>(o_.printerInfoDisclosureButton),
          static_cast<platform::ui::View*>(o_.printerInfoRefreshButton),
          static_cast<platform::ui::View*>(o_.printerInfoStopProgressButton),
          static_cast<platform::ui::View*>(o_.printerInfoFieldLabel),
          static_cast<platform::ui::View*>(o_.printerInfoProgressIndicator),
          static_cast<platform::ui::View*>(o_.printerInfoFieldView)})
      if (view != nullptr) view->setHidden(true);
  }
}
