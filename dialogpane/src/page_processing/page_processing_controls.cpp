// PageProcessingPDE: construction, the controls' set-up, the layout by
// direction, selecting the stored values and the masking rules.
#include <cmath>
#include <cstdio>

#include "dialogpane/page_processing_pde.h"
#include "dialogpane/text_format.h"
#include "dialogshell/shell_helpers.h"
#include "page_processing_values.h"
#include "platform/core/paper_units.h"
#include "platform/core/system.h"
#include "platform/printing/pm_rect_geometry.h"
#include "platform/ui/application.h"
#include "printercore/paper.h"
#include "printmodel/number.h"

using platform::Value;
using printmodel::shortValue;
using namespace platform::ui;
using namespace page_processing;

namespace page_processing {

// An absent list holds nothing. For the roll widths this means that every item is disabled when
// the model gives no list.
bool listHolds(const printmodel::NumberList& list, std::int64_t value) {
  if (!list) return false;
  for (const Value& item : *list)
    if (item.intValue() == value) return true;
  return false;
}

// The format must take exactly one double. Text beyond 63 characters is cut off by snprintf.
std::string formatNumber(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Null entries are skipped, so callers can name controls that the loaded nib does not have.
void enableAll(std::initializer_list<Control*> controls, bool enabled) {
  for (Control* control : controls)
    if (control != nullptr) control->setEnabled(enabled);
}

void setTicked(Button* checkbox, bool on) {
  if (checkbox != nullptr) checkbox->setState(on ? 1 : 0);
}

void selectRepresented(PopUpButton* popup, const Value& value) {
  if (popup != nullptr) popup->selectItemAtIndex(popup->indexOfItemWithRepresentedObject(value));
}

}  // namespace page_processing

// Converts a displayed width to hundredths of a millimetre, with 2540 of them to the inch.
// Rounding matters: 24.01 inches gives 60985.4 and is stored as 60985, and a product that lands
// just under a whole number is not cut down by one.
std::int64_t customRollWidthInHundredths(double shown, bool metric) {
  return std::llround(shown * (metric ? 100.0 : 2540.0));
}

// The unit is taken from the locale at construction. The formats, the stepper's range and the
// width conversion all read this flag, so changing it later would require setting up the width
// controls again.
PageProcessingPDE::PageProcessingPDE()
    : PanelSkeleton(kConstants), useMetricSystem_(platform::currentLocale().usesMetricSystem) {}

// Boxes written through writeCheckbox need both of their keys here, the 2/1 setting and its ChkBox
// companion.
std::vector<std::string> PageProcessingPDE::supportedPPDOptionKeys() {
  return {"KLVQDuplexPrinting",        "KLVQDuplex",
          "KLVQAutoDuplexCheckBox",    "KLVQStapleSide",
          "KLVQStapleMargin",          "KLVQDuplexPrintArea",
          "KLVQAmountOfExtension",     "KLVQRollPaperWidth",
          "KLVQBannerPrinting",        "KLVQBannerPrintingChkBox",
          "KLVQFitRollPaperWidth",     "KLVQNoSpacesTopBtm",
          "KLVQNoSpacesTopBtmChkBox",  "KLVQRotatePage90Deg",
          "KLVQRotatePage90DegChkBox", "KLVQPrintCentered",
          "KLVQPrintCenteredChkBox",   "KLVQAutomaticCutting",
          "KLVQCustomRollWidth",       "KLVQThreeSidedBorderless"};
}

// Borderless support is asked first: without it the answer is C for roll models and B for the
// others. With it, a model without roll output gets the plain name, and a roll model gets A2 if it
// takes custom widths, otherwise A.
std::string PageProcessingPDE::nibNameFor(const ZEPPrintCapabilities2& model) {
  const bool roll = model.isOutputTypeRollSupported();
  if (!model.isBorderlessSupported()) return roll ? "PageProcessingC" : "PageProcessingB";
  if (!roll) return "PageProcessing";
  return model.isCustomRollPaperWidthSupported() ? "PageProcessingA2" : "PageProcessingA";
}

// --- set-up ------------------------------------------------------------------------------------

void PageProcessingPDE::initializePanelControls() {
  initializeStapleControls();
  initializeAmountOfExtensionSlider();
  initializePopup(o_.rollWidthPopup, o_.rollWidthTitle, "KLVQRollPaperWidth",
                  "requestRollWidthPopup:", &PageProcessingPDE::requestRollWidthPopup);
  // One setting, two kinds of control: a popup where borderless printing is supported, a check box
  // elsewhere. selectUIItems makes the same test, and the two must agree or the stored value would
  // go to the wrong control.
  if (printCapabilities_->isBorderlessSupported())
    initializePopup(o_.rollFitPopup, o_.rollFitTitle, "KLVQFitRollPaperWidth",
                    "requestRollFitPopup:", &PageProcessingPDE::requestRollFitPopup);
  else
    initializeCheckbox(o_.rollFitCheckbox, "KLVQFitRollPaperWidth",
                       "requestRollFitCheckBox:", &PageProcessingPDE::requestRollFitCheckBox);
  initializeCheckbox(o_.bannerCheckbox, "KLVQBannerPrintingChkBox",
                     "requestBannerCheckbox:", &PageProcessingPDE::requestBannerCheckbox);
  initializeCheckbox(
      o_.noSpacesTopBtmCheckbox, "KLVQNoSpacesTopBtmChkBox",
      "requestNoSpacesTopBtmCheckbox:", &PageProcessingPDE::requestNoSpacesTopBtmCheckbox);
  initializeCheckbox(o_.rotate90DegCheckbox, "KLVQRotatePage90DegChkBox",
                     "requestRotate90DegCheckbox:", &PageProcessingPDE::requestRotate90DegCheckbox);
  initializeCheckbox(
      o_.printCenteredCheckbox, "KLVQPrintCenteredChkBox",
      "requestPrintCenteredCheckbox:", &PageProcessingPDE::requestPrintCenteredCheckbox);
  initializePopup(
      o_.automaticCuttingPopup, o_.automaticCuttingTitle, "KLVQAutomaticCutting",
      "requestAutomaticCuttingPopup:", &PageProcessingPDE::requestAutomaticCuttingPopup);
  // Also writes the starting custom width into the settings, so it belongs to set-up and must come
  // before selectUIItems shows that width.
  initializeCustomRollWidthNumField();
  initializeCustomRollWidthStepper();
  initializeCheckbox(o_.threeSidedBorderlessCheckbox, "KLVQThreeSidedBorderless",
                     "requestThreeSidedBorderlessCheckbox:",
                     &PageProcessingPDE::requestThreeSidedBorderlessCheckbox);
}

void PageProcessingPDE::initializeAmountOfExtensionSlider() {
  if (o_.amountOfExtensionSlider != nullptr) {
    o_.amountOfExtensionSlider->setTarget(this);
    // The closure holds this, so the panel must live as long as the slider can send its action.
    o_.amountOfExtensionSlider->setAction("requestNewAmountOfExtension:", [this](Object* sender) {
      requestNewAmountOfExtension(sender);
    });
  }
  if (o_.amountOfExtensionTitle != nullptr)
    o_.amountOfExtensionTitle->setStringValue(
        dialogpane::titleLabel(printCapabilities_->optionNameForKey("KLVQAmountOfExtension")));
  if (o_.ae_MaxTitle != nullptr)
    o_.ae_MaxTitle->setStringValue(text("KLVQPDETitle", kExtensionMaxTitle));
  if (o_.ae_MinTitle != nullptr)
    o_.ae_MinTitle->setStringValue(text("KLVQPDETitle", kExtensionMinTitle));
  // If the bundle has no such image, the icon view keeps what it already shows.
  if (o_.ae_MaxIcon != nullptr)
    if (auto image = bundleImage("Max")) o_.ae_MaxIcon->setImage(image);
  if (o_.ae_MinIcon != nullptr)
    if (auto image = bundleImage("Min")) o_.ae_MinIcon->setImage(image);
}

void PageProcessingPDE::initializePopup(PopUpButton* popup, ZEPTextField2* title, const char* key,
                                        const char* action,
                                        void (PageProcessingPDE::*handler)(Object*)) {
  if (popup != nullptr) {
    popup->setTarget(this);
    // The member pointer is copied into the closure, which lets a single set-up routine serve
    // every popup of the panel.
    popup->setAction(action, [this, handler](Object* sender) { (this->*handler)(sender); });
    // Items are rebuilt from the model's lists, which also prevents doubled entries if set-up runs
    // again.
    popup->removeAllItems();
    const auto names = printCapabilities_->defValueNamesForKey(key);
    const auto values = printCapabilities_->defValuesForKey(key);
    if (names) popup->addItemsWithTitles(*names);
    // Each item carries its setting value, and the handlers read that and not the index. The loop
    // stops at the shorter list: with four titles and three values, the fourth item is given no
    // value. An absent value list skips the loop.
    for (long i = 0; values && i < popup->numberOfItems() && i < static_cast<long>(values->size());
         ++i)
      popup->itemAtIndex(i)->setRepresentedObject((*values)[static_cast<std::size_t>(i)]);
  }
  // Handled apart from the popup, so a title is filled in even if the popup is missing.
  if (title != nullptr)
    title->setStringValue(dialogpane::titleLabel(printCapabilities_->optionNameForKey(key)));
}

void PageProcessingPDE::initializeCheckbox(Button* checkbox, const char* titleKey,
                                           const char* action,
                                           void (PageProcessingPDE::*handler)(Object*)) {
  if (checkbox == nullptr) return;
  checkbox->setTarget(this);
  checkbox->setAction(action, [this, handler](Object* sender) { (this->*handler)(sender); });
  // A model without a name for the option gets an empty title.
  checkbox->setTitle(printCapabilities_->optionNameForKey(titleKey).value_or(""));
}

Value PageProcessingPDE::customPaperInfo() const {
  // Uses the model's default media supply, not the one currently chosen, so the limits do not
  // follow a change of supply. The result is null when there is no paper information, and both
  // callers test for that.
  const Value info = printCapabilities_->paperSizeInfoForMediaSupply(
      printCapabilities_->defValueForKey("KLVQMediaSupply"));
  if (const auto* dictionary = info.asDictionary()) return dictionary->get("CustomPaperInfo");
  return {};
}

void PageProcessingPDE::initializeCustomRollWidthNumField() {
  if (o_.customRollWidthNumField != nullptr) o_.customRollWidthNumField->setDelegate(this);
  if (o_.customRollWidthTitle != nullptr)
    o_.customRollWidthTitle->setStringValue(
        dialogpane::titleLabel(text("KLVQPDETitle", kCustomWidthTitle)));
  // The Value is kept in a local because limits is a pointer obtained from it; calling
  // asDictionary on the temporary would risk a dangling pointer.
  const Value info = customPaperInfo();
  const auto* limits = info.asDictionary();
  // Five characters hold "999.9" or "99.99", and this length also stands when the model reports no
  // limits.
  std::int64_t maxLength = 5;
  if (limits != nullptr) {
    const double divisor = unitDivisor();
    const double minimum = limits->get("MinCustomWidth").doubleValue() / divisor;
    const double maximum = limits->get("MaxCustomWidth").doubleValue() / divisor;
    const char* format = useMetricSystem_ ? "%.1f" : "%.2f";
    // The length is judged from the rounded text, not the raw maximum: 999.96 mm prints as
    // "1000.0" and needs six characters. In inches the step to six comes at "100.00".
    const std::string maxText = formatNumber(format, maximum);
    if (o_.customRollWidthUnit != nullptr)
      o_.customRollWidthUnit->setStringValue(dialogpane::fillTextFormat(
          text("KLVQPDETitle", useMetricSystem_ ? kMetricUnitFormat : kInchUnitFormat),
          {formatNumber(format, minimum), maxText}));
    // The entry is as long as the largest width it takes.
    maxLength =
        std::strtod(maxText.c_str(), nullptr) >= (useMetricSystem_ ? 1000.0 : 100.0) ? 6 : 5;
  }
  // Replaces any width stored earlier, with or without limits. 61000 is 610.0 mm, shown as 24.02
  // in inches.
  currentSettings_->setValue(Value(61000.0f), "KLVQCustomRollWidth");
  if (o_.customRollWidthNumField != nullptr)
    o_.customRollWidthNumField->setFormatter(
        ZEPNumberFieldFormatter2::initWithFormat(true, false, maxLength, true));
}

void PageProcessingPDE::initializeCustomRollWidthStepper() {
  Stepper* stepper = o_.customRollWidthStepper;
  if (stepper == nullptr) return;
  stepper->setTarget(this);
  stepper->setAction("requestNewcustomRollWidthStepper:",
                     [this](Object* sender) { requestNewcustomRollWidthStepper(sender); });
  const Value info = customPaperInfo();
  const auto* limits = info.asDictionary();
  // Without limits the stepper keeps the range and increment it already has, but its action is
  // connected.
  if (limits == nullptr) return;
  stepper->setMinValue(limits->get("MinCustomWidth").doubleValue() / unitDivisor());
  stepper->setMaxValue(limits->get("MaxCustomWidth").doubleValue() / unitDivisor());
  // One click changes the last decimal shown. In inches that is 25.4 hundredths of a millimetre,
  // so stored widths go up by 25 or 26.
  stepper->setIncrement(useMetricSystem_ ? 0.1 : 0.01);
}

void PageProcessingPDE::adjustViewDirectionAndPlaceControls() {
  const LayoutDirection direction = Application::shared().userInterfaceLayoutDirection();
  const bool rtl = direction == LayoutDirection::RightToLeft;
  // Any direction other than these two leaves the nib's own arrangement untouched.
  if (!rtl && direction != LayoutDirection::LeftToRight) return;
  // Titles are aligned towards their controls, which sit on the left of the title in a
  // right-to-left layout.
  for (ZEPTextField2* label :
       {o_.stapleMarginTitle, o_.stapleSideTitle, o_.amountOfExtensionTitle, o_.rollWidthTitle,
        o_.rollFitTitle, o_.automaticCuttingTitle, o_.customRollWidthTitle})
    if (label != nullptr) label->setAlignment(rtl ? TextAlignment::Left : TextAlignment::Right);
  const CellImagePosition image =
      rtl ? CellImagePosition::ImageRight : CellImagePosition::ImageLeft;
  if (o_.stapleSideRadioButton != nullptr)
    for (const auto& cell : o_.stapleSideRadioButton->cells()) cell->setImagePosition(image);
  for (Button* box :
       {o_.rollFitCheckbox, o_.bannerCheckbox, o_.printCenteredCheckbox, o_.noSpacesTopBtmCheckbox,
        o_.rotate90DegCheckbox, o_.threeSidedBorderlessCheckbox})
    if (box != nullptr) box->setImagePosition(image);
  for (PopUpButton* popup : {o_.rollWidthPopup, o_.rollFitPopup, o_.automaticCuttingPopup})
    if (popup != nullptr) popup->cell().setUserInterfaceLayoutDirection(direction);
  if (o_.amountOfExtensionSlider == nullptr) return;
  // The swap below rewrites labels and icons that initializeAmountOfExtensionSlider also sets, so
  // this method has to run after it for the swap to last.
  if (RunningOn109OrLater()) {
    o_.amountOfExtensionSlider->cell().setUserInterfaceLayoutDirection(direction);
  } else if (rtl) {
    // Before 10.9 the slider is not mirrored: its ends swap instead.
    if (o_.ae_MaxTitle != nullptr)
      o_.ae_MaxTitle->setStringValue(text("KLVQPDETitle", kExtensionMinTitle));
    if (o_.ae_MinTitle != nullptr)
      o_.ae_MinTitle->setStringValue(text("KLVQPDETitle", kExtensionMaxTitle));
    if (o_.ae_MaxIcon != nullptr)
      if (auto image = bundleImage("Min")) o_.ae_MaxIcon->setImage(image);
    if (o_.ae_MinIcon != nullptr)
      if (auto image = bundleImage("Max")) o_.ae_MinIcon->setImage(image);
  }
}

// --- the stored values into the controls ------------------------------------------------------

void PageProcessingPDE::selectUIItems() {
  // Before set-up the popups lack their represented values, so there would be nothing to match the
  // settings against.
  if (!controlsIsInited_) return;
  auto setting = [this](const char* key) { return currentSettings_->valueForKey(key); };
  selectStapleControls();
  if (o_.amountOfExtensionSlider != nullptr)
    o_.amountOfExtensionSlider->setIntegerValue(stored("KLVQAmountOfExtension"));
  selectRepresented(o_.rollWidthPopup, setting("KLVQRollPaperWidth"));
  // The four boxes written through writeCheckbox are ticked from their ChkBox companion, where any
  // nonzero value means on.
  setTicked(o_.bannerCheckbox, stored("KLVQBannerPrintingChkBox") != 0);
  if (printCapabilities_->isBorderlessSupported())
    selectRepresented(o_.rollFitPopup, setting("KLVQFitRollPaperWidth"));
  else
    setTicked(o_.rollFitCheckbox, stored("KLVQFitRollPaperWidth") == 2);
  setTicked(o_.printCenteredCheckbox, stored("KLVQPrintCenteredChkBox") != 0);
  setTicked(o_.noSpacesTopBtmCheckbox, stored("KLVQNoSpacesTopBtmChkBox") != 0);
  setTicked(o_.rotate90DegCheckbox, stored("KLVQRotatePage90DegChkBox") != 0);
  selectRepresented(o_.automaticCuttingPopup, setting("KLVQAutomaticCutting"));
  showCustomRollWidth(setting("KLVQCustomRollWidth").doubleValue());
  setTicked(o_.threeSidedBorderlessCheckbox, stored("KLVQThreeSidedBorderless") == 2);
}

void PageProcessingPDE::showCustomRollWidth(double hundredths) {
  // Display only: the settings are not changed. In inches the text is rounded, so reading it back
  // can differ: 61000 shows as 24.02, which converts to 61011. That is why showing a width must
  // not store it again.
  const double shown = static_cast<float>(hundredths / unitDivisor());
  if (o_.customRollWidthStepper != nullptr) o_.customRollWidthStepper->setDoubleValue(shown);
  if (o_.customRollWidthNumField != nullptr)
    o_.customRollWidthNumField->setStringValue(
        formatNumber(useMetricSystem_ ? "%.1f" : "%.2f", shown));
}

// --- masking -------------------------------------------------------------------------------------

bool PageProcessingPDE::isPageToPaperScaleToFit() const {
  // A paper that is merely suggested does not count as scaling to fit, even with the mapping type
  // set to 2.
  return ticket_->pageToPaperMappingType().intValue() == 2 &&
         !ticket_->paperInfoIsSuggested().boolValue();
}

bool PageProcessingPDE::pageMarginsAreZero() const {
  // Starts at zero, so if the ticket fills nothing in, the margins count as zero. When scaling to
  // fit, the destination paper's margins decide; otherwise those of the page format do.
  PMRect margins{};
  if (isPageToPaperScaleToFit())
    ticket_->destinationPaperMargins(&margins);
  else
    ticket_->pageFormatMargins(&margins);
  // An exact comparison: even a tiny margin on one side makes the answer false.
  return margins.top == 0 && margins.left == 0 && margins.bottom == 0 && margins.right == 0;
}

bool PageProcessingPDE::isThreeSidedBorderlessEnabled() const {
  // True for a job already marked borderless, and also for a custom paper with no margins whose
  // margin type has not been set to 1.
  return stored("KLVQMarginType") == 1 ||
         (ticket_->paperID().intValue() == kCustomID && pageMarginsAreZero());
}

std::int32_t PageProcessingPDE::marginKindOfPaper(bool cutSheetFirst) const {
  // The flag decides papers that are both cut sheet and borderless: 1 with it, 2 without. In the
  // second case the cut-sheet test comes last, after the oversize one.
  if (cutSheetFirst && ticket_->isCutSheetPaperSize()) return 1;
  if (ticket_->isBorderlessPaperSize()) return 2;
  if (ticket_->isOverSizePaperSize()) {
    PMRect hw{};
    ticket_->hwMargins(&hw);
    // The bottom margin is compared with a small tolerance, since a floating-point value may not
    // match exactly. 8.500001 gives 3, while 8.51 matches neither value and gives -1.
    if (std::abs(hw.bottom - 8.5) <= 1e-5) return 3;
    if (std::abs(hw.bottom - 14.17) <= 1e-5) return 4;
    return -1;
  }
  if (ticket_->isCutSheetPaperSize()) return 1;
  return 0;
}

void PageProcessingPDE::rotationPaperSize(double* width, double* length) const {
  *width = *length = 0;
  // Custom papers have no entry to look up by ID, so their size comes from the ticket: the page
  // format normally, the paper rectangle when scaling to fit. Both results stay 0 if no size is
  // obtained.
  if (ticket_->paperID().intValue() == kCustomID) {
    if (!isPageToPaperScaleToFit()) {
      *width = ticket_->pageFormatWidth();
      *length = ticket_->pageFormatHeight();
    } else if (PMRect rect{}; ticket_->paperRect(&rect)) {
      // The rectangle is in points and needs converting; the page format's numbers above are used
      // as they are.
      const platform::geometry::Size size = platform::rectOf(rect).size;
      *width = platform::units::hundredthsFromPoints(size.width);
      *length = platform::units::hundredthsFromPoints(size.height);
    }
    return;
  }
  QKPaperSize size{};
  // Zero means success here. The cut-sheet test goes first for this lookup, so a paper that is
  // both cut sheet and borderless is looked up as kind 1.
  if (QKPaperGetPaperSizeAndMargin(shortValue(ticket_->paperID()), &size,
                                   static_cast<std::int16_t>(marginKindOfPaper(true))) == 0) {
    *width = static_cast<double>(size.width);
    *length = static_cast<double>(size.height);
  }
}

void PageProcessingPDE::maskUIItems() {
  if (!controlsIsInited_) return;
  ZEPPrintCapabilities2& model = *printCapabilities_;
  // Goes into the enabling of each group below, so a disabled panel has all of these controls
  // disabled whatever the settings say.
  const bool usable = !shouldDisablePDE_;
  // About the current supply, unlike isOutputTypeRollSupported, which asks what the model can do.
  // A roll-capable model fed from elsewhere has its roll controls disabled.
  const bool roll = model.isCurrentMediaSupplyRollSupported();
  const bool borderless = stored("KLVQMarginType") == 1;
  const bool custom = ticket_->paperID().intValue() == kCustomID;
  const bool zeroMargins = custom && pageMarginsAreZero();

  // 1. and 2. The staple controls.
  enableAll({o_.stapleSideRadioButton, o_.stapleSideTitle}, usable && isStapleSideEnabled());
  enableAll(
      {o_.stapleMarginNumField, o_.stapleMarginTitle, o_.stapleMarginStepper, o_.stapleMarginUnit},
      usable && isStapleMarginEnabled());
  // 3. and 4. The amount of extension.
  enableAll({o_.amountOfExtensionTitle, o_.amountOfExtensionSlider, o_.ae_MaxTitle, o_.ae_MinTitle,
             o_.ae_MaxIcon, o_.ae_MinIcon},
            borderless && usable);
  // The empty string removes the tip while the slider is disabled.
  if (model.isOutputTypeRollSupported() && o_.amountOfExtensionSlider != nullptr)
    o_.amountOfExtensionSlider->setToolTip(
        borderless && usable ? text("KLVQPDEMessage", kExtensionTip) : std::string());
  // 5. A banner on a job with margins blocks fitting to the roll.
  const bool bannerOn = o_.bannerCheckbox != nullptr && o_.bannerCheckbox->state() == 1;
  const bool fitBlocked = bannerOn && !borderless;
  // 6. The roll widths the job allows.
  if (o_.rollWidthPopup != nullptr) {
    o_.rollWidthPopup->setEnabled(roll && usable);
    if (o_.rollWidthPopup->isEnabled()) {
      // Borderless jobs have their own, separate list of widths. Items outside the list in force
      // stay visible but cannot be chosen.
      const printmodel::NumberList allowed =
          borderless ? model.rollWidthAvailableForBorderless()
                     : model.capabilityValuesForKey("KLVQRollPaperWidth");
      // Turned off first so that the states set item by item below are the ones that apply.
      o_.rollWidthPopup->setAutoenablesItems(false);
      for (long i = 0; i < o_.rollWidthPopup->numberOfItems(); ++i) {
        MenuItem* item = o_.rollWidthPopup->itemAtIndex(i);
        item->setEnabled(listHolds(allowed, item->representedObject().intValue()));
      }
    }
  }
  if (o_.rollWidthTitle != nullptr)
    o_.rollWidthTitle->setEnabled(o_.rollWidthPopup != nullptr && o_.rollWidthPopup->isEnabled());
  // 7. to 9.
  enableAll({o_.customRollWidthNumField, o_.customRollWidthTitle, o_.customRollWidthStepper,
             o_.customRollWidthUnit},
            usable && roll && stored("KLVQRollPaperWidth") == kCustomID);
  // This box needs a borderless job and the banner box needs one with margins, so the two are
  // never enabled together.
  enableAll({o_.threeSidedBorderlessCheckbox}, roll && borderless && usable);
  enableAll({o_.bannerCheckbox}, roll && usable && !borderless);
  // 10. Automatic cutting: choice 3 is not for borderless jobs.
  if (o_.automaticCuttingPopup != nullptr) {
    o_.automaticCuttingPopup->setEnabled(roll && usable);
    if (o_.automaticCuttingPopup->isEnabled()) {
      const long index = o_.automaticCuttingPopup->indexOfItemWithRepresentedObject(Value(3));
      // The model may not offer choice 3, so the item is checked before use.
      if (MenuItem* item = o_.automaticCuttingPopup->itemAtIndex(index))
        item->setEnabled(!borderless);
    }
  }
  if (o_.automaticCuttingTitle != nullptr)
    o_.automaticCuttingTitle->setEnabled(o_.automaticCuttingPopup != nullptr &&
                                         o_.automaticCuttingPopup->isEnabled());
  // 11. and 12. Fitting to the roll.
  const bool fitEnabled = roll && !fitBlocked && !isPageToPaperScaleToFit() && usable;
  // Both forms of the control are passed; the one the nib lacks is null and is skipped.
  enableAll({o_.rollFitPopup, o_.rollFitCheckbox}, fitEnabled);
  if (o_.rollFitTitle != nullptr)
    o_.rollFitTitle->setEnabled(o_.rollFitPopup != nullptr && o_.rollFitPopup->isEnabled());
  if (o_.rollFitPopup != nullptr && o_.rollFitPopup->isEnabled()) {
    const auto values = model.capabilityValuesForKey("KLVQFitRollPaperWidth");
    auto itemOf = [this](int value) {
      return o_.rollFitPopup->itemAtIndex(o_.rollFitPopup->indexOfItemWithRepresentedObject(
          Value(static_cast<std::int16_t>(value))));
    };
    // On a custom size, 2 stays available even when borderless. Choosing it there makes
    // applyRollFit set the margin type back to 0, which is the way out of borderless.
    if (listHolds(values, 2))
      if (MenuItem* item = itemOf(2)) item->setEnabled(!borderless || custom);
    // Choice 3 is also open to a custom paper with zero margins that is not yet borderless, since
    // picking it is what makes applyRollFit set the margin type to 1. A KLVQNotPrintBtmMgnForFL of
    // 2 rules it out in either case.
    if (listHolds(values, 3))
      if (MenuItem* item = itemOf(3))
        item->setEnabled((borderless || zeroMargins) &&
                         ticket_->vqSettingForKey("KLVQNotPrintBtmMgnForFL").intValue() != 2);
  }
  // 13. to 15.
  enableAll({o_.noSpacesTopBtmCheckbox}, roll && usable);
  // Does not ask for a roll supply here: the model decides from the paper's width and length, and
  // receives 0 by 0 when rotationPaperSize finds no size.
  if (o_.rotate90DegCheckbox != nullptr) {
    double width = 0, length = 0;
    rotationPaperSize(&width, &length);
    o_.rotate90DegCheckbox->setEnabled(usable &&
                                       model.isRotatePage90DegChkBoxSupported(width, length));
  }
  // Centring depends on the job having margins, not on the supply, matching the condition under
  // which summaryInfo lists it for roll models.
  enableAll({o_.printCenteredCheckbox}, !borderless && usable);
}
