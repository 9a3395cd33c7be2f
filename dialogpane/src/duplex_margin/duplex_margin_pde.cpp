// DuplexMarginPDE2: construction, control set-up, layout, enabling rules,
// actions, the staple margin entry, the leave check and the summary.
#include "dialogpane/duplex_margin_pde.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "control_state.h"
#include "dialogpane/alert_catalogue.h"
#include "dialogpane/text_format.h"
#include "platform/core/system.h"
#include "platform/ui/application.h"
#include "printmodel/number.h"

namespace {
using platform::Value;
using namespace platform::ui;

// Drives a print panel for duplex, print area, staple side and staple margin. A user action writes
// to the current settings and the ticket; selectUIItems copies stored values back into the
// controls, and maskUIItems works out which of them are enabled. The summary uses the same
// enabling rules, so it leaves out options that do not apply. The margin is stored in the locale's
// unit, millimetres or inches, while the stepper counts whole millimetres or tenths of an inch.
// makeSettingsAndTicket has to run first, because it sets the unit and the duplex support flag
// that the rest depends on.
constexpr std::int16_t kTitleWithDuplex = 6;
constexpr std::int16_t kTitleWithoutDuplex = 7;
constexpr std::int16_t kStapleMarginTitle = 61;
constexpr std::int16_t kUnitMillimetres = 62;
constexpr std::int16_t kUnitInches = 63;
constexpr std::int16_t kSummaryMillimetres = 81;
constexpr std::int16_t kSummaryInches = 82;

// A typed margin's value; text that is no number counts as 0.
double numberOfText(const std::string& text) {
  // strtod leaves `end` at the start when it finds no number, which tells "abc" from a real "0". A
  // leading number is enough: "1." gives 1 and "12x" gives 12. Infinity and NaN also become 0, so
  // the conversion to long in tenths never sees them.
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() || !std::isfinite(value) ? 0.0 : value;
}

// Margins are compared as whole tenths, truncated.
long tenths(double value) { return static_cast<long>(value * 10.0); }
}  // namespace

// Millimetres are rounded to a whole number, so 12.6 gives "13"; inches always carry one decimal,
// so 1 gives "1.0".
std::string formatStapleMargin(double margin, bool metric) {
  char text[32];
  if (metric)
    std::snprintf(text, sizeof text, "%ld", std::lround(margin));
  else
    std::snprintf(text, sizeof text, "%.1f", margin);
  return text;
}

std::vector<std::string> DuplexMarginPDE2::supportedPPDOptionKeys() {
  return {"KLVQDuplexPrinting", "KLVQDuplex",       "KLVQAutoDuplexCheckBox",
          "KLVQStapleSide",     "KLVQStapleMargin", "KLVQDuplexPrintArea"};
}

// --- construction ---------------------------------------------------------------------------

bool DuplexMarginPDE2::makeSettingsAndTicket(const dialogpane::PanelArguments& arguments) {
  // The unit is fixed before the base call. The duplex flag is read only once that call has
  // succeeded, and on failure it is left as it was.
  useMetricSystem_ = platform::currentLocale().usesMetricSystem;
  if (!PanelSkeleton::makeSettingsAndTicket(arguments)) return false;
  initializeAttributes();
  return true;
}

// A missing model counts as no automatic duplex. The flag decides whether the check box and the
// print area buttons are set up at all, and it takes part in choosing the panel's title.
void DuplexMarginPDE2::initializeAttributes() {
  isAutoDuplexSupported_ =
      printCapabilities_ != nullptr && printCapabilities_->isAutoDuplexSupported();
}

// Type 1 leaves duplex to the system's own control. The panel then loads the other nib, takes the
// title without duplex, drops duplex and print area from the summary, and limits the staple sides
// by the stored "Duplex" value. The model must be present when this is called.
bool DuplexMarginPDE2::usesSystemDuplexControl() const {
  return printCapabilities_->pdeDuplexPrintingUIType().intValue() == 1;
}

std::string DuplexMarginPDE2::nibName() const {
  return usesSystemDuplexControl() ? "DuplexMargin2" : "DuplexMargin";
}

std::optional<std::string> DuplexMarginPDE2::panelName() {
  // The title is looked up once and kept. An empty text is kept as well, and is reported as no
  // name on each call.
  if (!thePDEName_) {
    // The duplex title needs both conditions: the panel has its own duplex control and the model
    // supports automatic duplex.
    const bool ownDuplex = !usesSystemDuplexControl() && isAutoDuplexSupported_;
    thePDEName_ = text("KLVQPDETitle", ownDuplex ? kTitleWithDuplex : kTitleWithoutDuplex);
  }
  return thePDEName_->empty() ? std::nullopt : thePDEName_;
}

// --- set-up ---------------------------------------------------------------------------------

void DuplexMarginPDE2::initializePanelControls() {
  initializeDuplexCheckbox();
  initializePrintAreaRadioButton();
  initializeStapleSideRadioButton();
  initializeStapleMarginNumField();
  initializeStapleMarginStepper();
}

void DuplexMarginPDE2::initializeDuplexCheckbox() {
  // Without automatic duplex the whole sub view is hidden. adjustViewSizeAndPlaceControls tests
  // that hidden state to shorten the panel, so it has to run after this.
  if (!isAutoDuplexSupported_) {
    if (o_.duplexSubView != nullptr) o_.duplexSubView->setHidden(true);
    return;
  }
  if (o_.duplexCheckbox == nullptr) return;
  o_.duplexCheckbox->setTarget(this);
  o_.duplexCheckbox->setAction("requestNewDuplex:",
                               [this](Object* sender) { requestNewDuplex(sender); });
  o_.duplexCheckbox->setTitle(
      printCapabilities_->optionNameForKey("KLVQDuplexPrinting").value_or(""));
}

void DuplexMarginPDE2::initializePrintAreaRadioButton() {
  if (!isAutoDuplexSupported_ || o_.printAreaRadioButton == nullptr) return;
  Matrix& matrix = *o_.printAreaRadioButton;
  matrix.setTarget(this);
  matrix.setAction("requestNewPrintArea:", [this](Object* sender) { requestNewPrintArea(sender); });
  const auto values = printCapabilities_->defValuesForKey("KLVQDuplexPrintArea");
  const auto names = printCapabilities_->defValueNamesForKey("KLVQDuplexPrintArea");
  if (values) {
    // The row follows from the value and not from its position, so the order of the model's list
    // does not matter: for the values 2, 1 the first entry goes to the second row and the second
    // entry to the first.
    for (std::size_t i = 0; i < values->size(); ++i) {
      // Area 1 goes in the first row, any other in the second.
      Cell* cell = matrix.cellAtRow((*values)[i].intValue() == 1 ? 0 : 1, 0);
      if (cell == nullptr) continue;
      cell->setRepresentedObject((*values)[i]);
      // A list of names shorter than the values leaves the remaining cells with the titles they
      // had.
      if (names && i < names->size()) cell->setTitle((*names)[i]);
    }
  }
  if (o_.printAreaTitle != nullptr)
    o_.printAreaTitle->setStringValue(
        dialogpane::titleLabel(printCapabilities_->optionNameForKey("KLVQDuplexPrintArea")));
}

void DuplexMarginPDE2::initializeStapleSideRadioButton() {
  if (o_.stapleSideRadioButton != nullptr) {
    Matrix& matrix = *o_.stapleSideRadioButton;
    matrix.setTarget(this);
    matrix.setAction("requestNewStapleSide:",
                     [this](Object* sender) { requestNewStapleSide(sender); });
    const auto values = printCapabilities_->defValuesForKey("KLVQStapleSide");
    const auto names = printCapabilities_->defValueNamesForKey("KLVQStapleSide");
    // Here the row is the index into the model's lists, and rows beyond a list's end keep what
    // they had. maskUIItems depends on this order: it treats rows 0 and 1 as the long-edge sides
    // and the rows from 2 on as the short-edge ones.
    for (int row = 0; row < matrix.numberOfRows(); ++row) {
      Cell* cell = matrix.cellAtRow(row, 0);
      const auto i = static_cast<std::size_t>(row);
      if (values && i < values->size()) cell->setRepresentedObject((*values)[i]);
      if (names && i < names->size()) cell->setTitle((*names)[i]);
    }
  }
  if (o_.stapleSideTitle != nullptr)
    o_.stapleSideTitle->setStringValue(
        dialogpane::titleLabel(printCapabilities_->optionNameForKey("KLVQStapleSide")));
}

void DuplexMarginPDE2::initializeStapleMarginNumField() {
  if (o_.stapleMarginNumField != nullptr) {
    // As the field's delegate the panel gets controlTextDidChange while the user types and
    // controlTextShouldEndEditing when the entry is finished.
    o_.stapleMarginNumField->setDelegate(this);
    // Whole millimetres (two digits), or inches with a decimal point (three
    // characters: "1.2").
    o_.stapleMarginNumField->setFormatter(
        useMetricSystem_ ? ZEPNumberFieldFormatter2::initWithFormat(false, false, 2, true)
                         : ZEPNumberFieldFormatter2::initWithFormat(true, false, 3, true));
  }
  if (o_.stapleMarginTitle != nullptr)
    o_.stapleMarginTitle->setStringValue(
        dialogpane::titleLabel(text("KLVQPDETitle", kStapleMarginTitle)));
  if (o_.stapleMarginUnit != nullptr)
    o_.stapleMarginUnit->setStringValue(
        text("KLVQPDETitle", useMetricSystem_ ? kUnitMillimetres : kUnitInches));
}

void DuplexMarginPDE2::initializeStapleMarginStepper() {
  if (o_.stapleMarginStepper == nullptr) return;
  Stepper& stepper = *o_.stapleMarginStepper;
  stepper.setTarget(this);
  stepper.setAction("requestNewStapleMarginStepper:",
                    [this](Object* sender) { requestNewStapleMarginStepper(sender); });
  // The range is in stepper units, so one click means 1 mm or 0.1 inch. setStepperMargin and
  // stepperMargin convert between these units and the margin, and must stay in step with the
  // factor of 10 used here.
  stepper.setMinValue(0);
  stepper.setMaxValue(useMetricSystem_ ? kMaxMillimetres : kMaxInches * 10);
  stepper.setIncrement(1);
}

// --- layout ---------------------------------------------------------------------------------

void DuplexMarginPDE2::adjustViewDirectionAndPlaceControls() {
  const LayoutDirection direction = Application::shared().userInterfaceLayoutDirection();
  const bool rtl = direction == LayoutDirection::RightToLeft;
  // Any direction other than these two leaves the nib's arrangement alone.
  if (!rtl && direction != LayoutDirection::LeftToRight) return;
  const CellImagePosition image =
      rtl ? CellImagePosition::ImageRight : CellImagePosition::ImageLeft;
  if (o_.duplexCheckbox != nullptr) o_.duplexCheckbox->setImagePosition(image);
  for (Matrix* matrix : {o_.printAreaRadioButton, o_.stapleSideRadioButton})
    if (matrix != nullptr)
      for (const auto& cell : matrix->cells()) cell->setImagePosition(image);
  // Labels are aligned towards the controls they name: to the right when reading left to right, to
  // the left when mirrored.
  for (ZEPTextField2* label : {o_.printAreaTitle, o_.stapleSideTitle, o_.stapleMarginTitle})
    if (label != nullptr) label->setAlignment(rtl ? TextAlignment::Left : TextAlignment::Right);
}

void DuplexMarginPDE2::adjustViewSizeAndPlaceControls() {
  if (!controlsIsInited_ || o_.duplexMarginView == nullptr) return;
  const Size size = o_.duplexMarginView->frame().size;
  const bool cut = o_.duplexSubView != nullptr && o_.duplexSubView->isHidden();
  // The sub view's height comes off the current height, so this has to run once per set-up. A view
  // 300 high with a hidden sub view of 80 becomes 220, and another call would take off 80 more.
  const double height = size.height - (cut ? o_.duplexSubView->frame().size.height : 0);
  o_.duplexMarginView->setFrameSize(Size{size.width, height});
}

// --- the controls' state ---------------------------------------------------------------------

void DuplexMarginPDE2::setStepperMargin(double margin) {
  if (o_.stapleMarginStepper == nullptr) return;
  // Rounding matters because the margin is stored as a float: 0.7 inch comes back as about
  // 0.69999999, and times 10 a plain cast would give 6 where lround gives 7.
  o_.stapleMarginStepper->setIntegerValue(std::lround(useMetricSystem_ ? margin : margin * 10.0));
}

// The reverse of setStepperMargin: a stepper value of 7 means 7 mm or 0.7 inch. The stepper must
// exist, which holds for the caller, the stepper's own action.
double DuplexMarginPDE2::stepperMargin() const {
  const double value = static_cast<double>(o_.stapleMarginStepper->stepperValue());
  return useMetricSystem_ ? value : value / 10.0;
}

// Changes the two controls only. A caller that means to keep the margin must also call
// storeMargin, as shouldHide does.
void DuplexMarginPDE2::showMargin(double margin) {
  if (o_.stapleMarginNumField != nullptr)
    o_.stapleMarginNumField->setStringValue(formatStapleMargin(margin, useMetricSystem_));
  setStepperMargin(margin);
}

// Writes to the settings only, in the panel's unit. The callers follow it with
// updateFromCurrentSettings to bring the ticket up to date.
void DuplexMarginPDE2::storeMargin(double margin) {
  currentSettings_->setValue(Value(static_cast<float>(margin)), "KLVQStapleMargin");
}

void DuplexMarginPDE2::selectUIItems() {
  if (!controlsIsInited_) return;
  // The box reads its own key and not the duplex mode. requestNewDuplex keeps the pair in step:
  // mode 2 goes with 1, and mode 0 with 0.
  if (o_.duplexCheckbox != nullptr)
    o_.duplexCheckbox->setState(stored("KLVQAutoDuplexCheckBox") != 0 ? 1 : 0);
  // Selects the first row whose attached value is the same choice as the stored one. If no row
  // matches, the selection stays as it was.
  auto selectValue = [this](Matrix* matrix, const char* key) {
    if (matrix == nullptr) return;
    const Value value = currentSettings_->valueForKey(key);
    for (int row = 0; row < matrix->numberOfRows(); ++row) {
      if (dialogpane::isSameChoice(matrix->cellAtRow(row, 0)->representedObject(), value)) {
        matrix->selectCellAtRow(row, 0);
        return;
      }
    }
  };
  selectValue(o_.printAreaRadioButton, "KLVQDuplexPrintArea");
  selectValue(o_.stapleSideRadioButton, "KLVQStapleSide");
  showMargin(currentSettings_->valueForKey("KLVQStapleMargin").doubleValue());
}

// Support by the model is not enough here: the value 2, which requestNewDuplex writes for a ticked
// box, must be among the capability values for the key.
bool DuplexMarginPDE2::isAutoDuplexEnabled() const {
  if (printCapabilities_ == nullptr) return false;
  return printmodel::listContains(printCapabilities_->capabilityValuesForKey("KLVQDuplexPrinting"),
                                  2);
}

// The print area counts only while duplex is actually on (2) and the margin type is 0; being able
// to print duplex does not suffice.
bool DuplexMarginPDE2::isPrintAreaEnabled() const {
  return isAutoDuplexEnabled() && stored("KLVQDuplexPrinting") == 2 &&
         stored("KLVQMarginType") == 0;
}

bool DuplexMarginPDE2::isStapleSideEnabled() const {
  if (stored("KLVQMediaSupply") == 26) return false;  // the disc tray
  // Margin type 1 allows a staple side only together with duplex. With type 1, duplex 0 gives
  // false and duplex 2 gives true; with any other type the duplex mode is not asked.
  if (stored("KLVQMarginType") != 1) return true;
  return stored("KLVQDuplexPrinting") != 0;
}

// Stricter than the rule for the side: with margin type 1 the margin stays disabled even when
// duplex is on, although the side can then still be chosen.
bool DuplexMarginPDE2::isStapleMarginEnabled() const {
  return stored("KLVQMediaSupply") != 26 && stored("KLVQMarginType") != 1;
}

void DuplexMarginPDE2::maskUIItems() {
  if (!controlsIsInited_) return;
  // A disabled panel overrides each rule below. Nothing is remembered between calls, so this has
  // to run again after a setting that the rules read has changed.
  const bool on = !shouldDisablePDE_;
  dialogpane::setEnabledIfPresent(o_.duplexCheckbox, on && isAutoDuplexEnabled());
  const bool area = on && isPrintAreaEnabled();
  dialogpane::setEnabledIfPresent(o_.printAreaRadioButton, area);
  dialogpane::setEnabledIfPresent(o_.printAreaTitle, area);
  const bool side = on && isStapleSideEnabled();
  dialogpane::setEnabledIfPresent(o_.stapleSideTitle, side);
  if (Matrix* sides = o_.stapleSideRadioButton) {
    if (printCapabilities_->isAutoDuplexSupported() && usesSystemDuplexControl()) {
      // The system's duplex mode binds the pages on one edge: long-edge
      // duplex (2) leaves the long-edge sides, short-edge (3) the short ones.
      sides->setEnabled(side);
      const std::int16_t duplex = stored("Duplex");
      for (int row = 0; row < sides->numberOfRows(); ++row) {
        // Each cell starts from the general rule and can only be narrowed, so a disabled side
        // keeps all rows off. With the side enabled and four rows, duplex 2 gives on, on, off,
        // off, and duplex 3 the reverse. Any other duplex value limits no row.
        bool cell = side;
        if (duplex == 2 && row >= 2) cell = false;
        if (duplex == 3 && row < 2) cell = false;
        sides->cellAtRow(row, 0)->setEnabled(cell);
      }
    } else {
      sides->setEnabled(side);
    }
  }
  const bool margin = on && isStapleMarginEnabled();
  // The list's type is spelled out because the outlets are pointers to different control classes,
  // from which no common type could be deduced.
  for (Control* control :
       std::initializer_list<Control*>{o_.stapleMarginNumField, o_.stapleMarginTitle,
                                       o_.stapleMarginStepper, o_.stapleMarginUnit})
    dialogpane::setEnabledIfPresent(control, margin);
}

// --- actions ------------------------------------------------------------------------------

void DuplexMarginPDE2::requestNewDuplex(Object* sender) {
  auto* box = dynamic_cast<Button*>(sender);
  if (box == nullptr) return;
  const bool on = box->state() != 0;
  const Value duplex(static_cast<std::int16_t>(on ? 2 : 0));
  const Value ticked(static_cast<std::int16_t>(on ? 1 : 0));
  // The ticket is asked before the settings are touched, so a refusal leaves both stored values
  // unchanged.
  if (!ticket_->setVQSetting(duplex, "KLVQDuplexPrinting")) {
    updateUI();  // the box shows the stored state again
    return;
  }
  ticket_->setVQSetting(ticked, "KLVQAutoDuplexCheckBox");  // the twin follows
  currentSettings_->setValue(duplex, "KLVQDuplexPrinting");
  currentSettings_->setValue(ticked, "KLVQAutoDuplexCheckBox");
  // Validation runs when both values are in place, and the ticket is updated after it so that it
  // follows the validated settings. The controls are refreshed last.
  currentSettings_->validateSettingsWithUpdatedID(2);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

void DuplexMarginPDE2::writeMatrixChoice(Object* sender, const char* key) {
  auto* matrix = dynamic_cast<Matrix*>(sender);
  if (matrix == nullptr || matrix->selectedCell() == nullptr) return;
  const Value value = matrix->selectedCell()->representedObject();
  // Choosing the option that is already stored writes nothing.
  if (dialogpane::isSameChoice(value, currentSettings_->valueForKey(key))) return;
  if (!writeSetting(value, key)) updateUI();  // refused: the stored choice again
}

void DuplexMarginPDE2::requestNewPrintArea(Object* sender) {
  writeMatrixChoice(sender, "KLVQDuplexPrintArea");
}

void DuplexMarginPDE2::requestNewStapleSide(Object* sender) {
  writeMatrixChoice(sender, "KLVQStapleSide");
}

void DuplexMarginPDE2::requestNewStapleMarginStepper(Object* sender) {
  if (dynamic_cast<Stepper*>(sender) == nullptr) return;
  // The stepper's own range bounds this margin, so no check against the maximum is needed. The
  // field is rewritten here because the stepper is the only control that has changed.
  const double margin = stepperMargin();
  if (o_.stapleMarginNumField != nullptr)
    o_.stapleMarginNumField->setStringValue(formatStapleMargin(margin, useMetricSystem_));
  storeMargin(margin);
  ticket_->updateFromCurrentSettings();
}

// --- the staple margin entry ----------------------------------------------------------------

void DuplexMarginPDE2::controlTextDidChange(TextField& field) {
  const std::string text = field.stringValue();
  // A cleared field keeps the stored margin, which lets the user empty it and type anew. If it is
  // left empty, controlTextShouldEndEditing puts the stored margin back.
  if (text.empty()) return;
  const double typed = numberOfText(text);
  const double max = maxMargin();
  // Both sides are cut to whole tenths before comparing. With a largest margin of 1.2, typing 1.3
  // compares 13 with 12 and is replaced, while 1.2 itself passes.
  if (tenths(typed) > tenths(max)) {
    // Beyond the largest margin: the largest at once.
    setStepperMargin(max);
    field.setStringValue(formatStapleMargin(max, useMetricSystem_));
    storeMargin(max);
  } else {
    setStepperMargin(typed);
    // Whole millimetres show as typed; inches keep the typed text so that
    // "1." can still become "1.2".
    if (useMetricSystem_) field.setStringValue(formatStapleMargin(typed, true));
    // Each keystroke is stored, including unfinished text: "1." already stores 1.
    storeMargin(typed);
  }
  ticket_->updateFromCurrentSettings();
}

bool DuplexMarginPDE2::controlTextShouldEndEditing(TextField& field) {
  ticket_->updateFromCurrentSettings();
  // The field takes the stored margin in its standard form, so inches typed as "1." end up as
  // "1.0". Editing may end whatever was typed.
  field.setStringValue(formatStapleMargin(
      currentSettings_->valueForKey("KLVQStapleMargin").doubleValue(), useMetricSystem_));
  return true;
}

bool DuplexMarginPDE2::shouldHide() {
  bool leave = true;
  if (o_.stapleMarginNumField != nullptr) {
    const double shown = numberOfText(o_.stapleMarginNumField->stringValue());
    // The check reads the text on show and not the setting. The limits are in tenths, 30 mm or 1.2
    // inches, and the limit itself still passes: 30 gives 300, but 31 gives 310 and is refused.
    if (tenths(shown) > (useMetricSystem_ ? 300 : 12)) {
      // The margin is too large for the paper (the warning's second text).
      if (alert_ != nullptr) alert_->runAlert_InvalidStapleMargin(false);
      // The controls, the settings and the ticket all go back to 0 so that they agree, and the
      // false result asks for the panel to stay open.
      showMargin(0.0);
      storeMargin(0.0);
      ticket_->updateFromCurrentSettings();
      leave = false;
    }
  }
  // Runs whether or not leaving was refused, so the ticket follows validated settings in both
  // cases.
  currentSettings_->validateSettingsWithUpdatedID(0);
  ticket_->updateFromCurrentSettings();
  return leave;
}

// --- summary --------------------------------------------------------------------------------

platform::Dictionary DuplexMarginPDE2::summaryInfo() {
  platform::Dictionary summary;
  platform::Array order;
  // When the system controls duplex, neither the duplex line nor the print area line is added
  // here. The print area is nested because it has meaning only beside the duplex line.
  if (isAutoDuplexEnabled() && !usesSystemDuplexControl()) {
    addSummaryLine(summary, order, "KLVQDuplexPrinting",
                   currentSettings_->valueForKey("KLVQDuplexPrinting"));
    if (isPrintAreaEnabled())
      addSummaryLine(summary, order, "KLVQDuplexPrintArea",
                     currentSettings_->valueForKey("KLVQDuplexPrintArea"));
  }
  if (isStapleSideEnabled())
    addSummaryLine(summary, order, "KLVQStapleSide",
                   currentSettings_->valueForKey("KLVQStapleSide"));
  if (isStapleMarginEnabled()) {
    const std::string name = text("KLVQPDETitle", kStapleMarginTitle);
    const double margin = currentSettings_->valueForKey("KLVQStapleMargin").doubleValue();
    const std::string unit =
        text("KLVQPDETitle", useMetricSystem_ ? kSummaryMillimetres : kSummaryInches);
    const std::string number = useMetricSystem_ ? std::to_string(static_cast<long>(margin))
                                                : formatStapleMargin(margin, false);
    // A margin without its name or its unit would be unclear, so the line is left out if either
    // text is empty.
    if (!name.empty() && !unit.empty())
      addSummaryLine(summary, order, std::optional<std::string>(name),
                     std::optional<std::string>(number + " " + unit));
  }
  // Set last, because the array is handed to each addSummaryLine call above and is moved away
  // here.
  summary.set("Summary Display Order", Value(std::move(order)));
  return summary;
}
