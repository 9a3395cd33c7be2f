// PageProcessingPDE on printers without roll output: the staple side and
// the staple margin (whole millimetres 0 to 30, or inches 0.0 to 1.2). A
// margin typed beyond the maximum becomes the maximum at once; one found
// too large when the panel is left raises the warning, is reset to 0 and
// keeps the panel shown.
#include <cmath>
#include <cstdio>

#include "dialogpane/page_processing_pde.h"
#include "dialogpane/text_format.h"
#include "page_processing_values.h"
#include "printmodel/number.h"

using platform::Value;
using printmodel::shortValue;
using namespace platform::ui;
using namespace page_processing;

namespace page_processing {

// Keeps three things in step for the staple margin: the controls, the settings store and the print
// ticket. The stepper and the text field follow the same path, in which the controls are brought
// into line, the store receives a float and the ticket is then updated from the store. The staple
// side goes through writeSetting instead. One flag, useMetricSystem_, selects the range, step,
// number format and unit label, so these must change together. The two enabled tests also decide
// which staple lines reach the summary.
constexpr std::int16_t kStapleMarginTitle = 61;
constexpr std::int16_t kStapleMillimetres = 62;
constexpr std::int16_t kStapleInches = 63;
constexpr std::int16_t kInchAbbreviation = 82;
constexpr std::int16_t kSupplyWithoutStapling = 26;

}  // namespace page_processing

// Supply 26 rules the side out whatever else is set. Margin type 1 rules it out only while
// KLVQDuplexPrinting is 0: type 1 with duplex 0 gives false, type 1 with duplex 2 gives true.
bool PageProcessingPDE::isStapleSideEnabled() const {
  if (stored("KLVQMediaSupply") == kSupplyWithoutStapling) return false;
  return stored("KLVQMarginType") != 1 || stored("KLVQDuplexPrinting") != 0;
}

// Stricter than the side's test, because margin type 1 rules the margin out even with duplex on.
// The side can therefore be enabled while the margin is not.
bool PageProcessingPDE::isStapleMarginEnabled() const {
  return stored("KLVQMediaSupply") != kSupplyWithoutStapling && stored("KLVQMarginType") != 1;
}

// Feeds the stepper's limit and the limit on typed text. shouldHide holds the same limits as
// literals in tenths, 300 and 12, so a change here has to be made there too.
double PageProcessingPDE::stapleMarginMaximum() const { return useMetricSystem_ ? 30.0 : 1.2; }

void PageProcessingPDE::initializeStapleControls() {
  if (Matrix* sides = o_.stapleSideRadioButton) {
    sides->setTarget(this);
    sides->setAction("requestNewStapleSide:",
                     [this](Object* sender) { requestNewStapleSide(sender); });
    const auto values = printCapabilities_->defValuesForKey("KLVQStapleSide");
    const auto names = printCapabilities_->defValueNamesForKey("KLVQStapleSide");
    // Rows are matched to the capability lists by index. Either list may be absent or shorter than
    // the matrix, and the rows beyond its end keep the object or title they already had.
    for (int row = 0; row < sides->numberOfRows(); ++row) {
      Cell* cell = sides->cellAtRow(row, 0);
      const auto index = static_cast<std::size_t>(row);
      if (values && index < values->size()) cell->setRepresentedObject((*values)[index]);
      if (names && index < names->size()) cell->setTitle((*names)[index]);
    }
  }
  if (o_.stapleSideTitle != nullptr)
    o_.stapleSideTitle->setStringValue(
        dialogpane::titleLabel(printCapabilities_->optionNameForKey("KLVQStapleSide")));
  if (o_.stapleMarginNumField != nullptr) {
    o_.stapleMarginNumField->setDelegate(this);
    o_.stapleMarginNumField->setFormatter(ZEPNumberFieldFormatter2::initWithFormat(
        !useMetricSystem_, false, useMetricSystem_ ? 2 : 3, true));
  }
  if (o_.stapleMarginTitle != nullptr)
    o_.stapleMarginTitle->setStringValue(
        dialogpane::titleLabel(text("KLVQPDETitle", kStapleMarginTitle)));
  if (o_.stapleMarginUnit != nullptr)
    o_.stapleMarginUnit->setStringValue(
        text("KLVQPDETitle", useMetricSystem_ ? kStapleMillimetres : kStapleInches));
  if (Stepper* stepper = o_.stapleMarginStepper) {
    stepper->setTarget(this);
    stepper->setAction("requestNewStapleMarginStepper:",
                       [this](Object* sender) { requestNewStapleMarginStepper(sender); });
    // The stepper runs from 0 to 30 in steps of 1, or from 0 to 1.2 in steps of 0.1.
    stepper->setMinValue(0.0);
    stepper->setMaxValue(stapleMarginMaximum());
    stepper->setIncrement(useMetricSystem_ ? 1.0 : 0.1);
  }
}

// Changes the controls only, so each caller that alters the margin must store it as well. "%.0f"
// rounds to whole millimetres, and inches show one decimal, so 0.5 appears as 0.5.
void PageProcessingPDE::showStapleMargin(double margin) {
  if (o_.stapleMarginStepper != nullptr) o_.stapleMarginStepper->setDoubleValue(margin);
  if (o_.stapleMarginNumField != nullptr) {
    char text[32];
    std::snprintf(text, sizeof text, useMetricSystem_ ? "%.0f" : "%.1f", margin);
    o_.stapleMarginNumField->setStringValue(text);
  }
}

void PageProcessingPDE::selectStapleControls() {
  if (Matrix* sides = o_.stapleSideRadioButton) {
    const Value side = currentSettings_->valueForKey("KLVQStapleSide");
    // The first row holding the stored value wins. If none holds it, the matrix's selection is
    // left as it was.
    for (int row = 0; row < sides->numberOfRows(); ++row)
      if (sides->cellAtRow(row, 0)->representedObject() == side) {
        sides->selectCellAtRow(row, 0);
        break;
      }
  }
  showStapleMargin(currentSettings_->valueForKey("KLVQStapleMargin").doubleValue());
}

void PageProcessingPDE::requestNewStapleSide(Object* sender) {
  auto* sides = dynamic_cast<Matrix*>(sender);
  if (sides == nullptr || sides->selectedCell() == nullptr) return;
  const Value side = sides->selectedCell()->representedObject();
  // Rows that the capability list did not fill hold a null object and must not be stored. Clicking
  // the side already set ends here too, so nothing is rewritten.
  if (side.isNull() || stored("KLVQStapleSide") == shortValue(side)) return;
  writeSetting(side, "KLVQStapleSide");
}

void PageProcessingPDE::requestNewStapleMarginStepper(Object* sender) {
  auto* stepper = dynamic_cast<Stepper*>(sender);
  if (stepper == nullptr) return;
  const auto margin = static_cast<float>(stepper->stepperDoubleValue());
  showStapleMargin(margin);
  currentSettings_->setValue(Value(margin), "KLVQStapleMargin");
  ticket_->updateFromCurrentSettings();
}

void PageProcessingPDE::stapleMarginTextDidChange(const std::string& text) {
  // A field emptied in the middle of typing is not read as 0, so the last stored margin stays
  // until a new digit arrives.
  if (text.empty()) return;
  const double typed = std::strtod(text.c_str(), nullptr);
  // In inches, 1.3 becomes 13 tenths against 12 and is replaced by 1.2. In millimetres, 30.5
  // becomes 305 against 300 and is replaced by 30.
  const double maximum = stapleMarginMaximum();
  // Compared in whole tenths, as the field shows them.
  const double margin = std::trunc(typed * 10) > std::trunc(maximum * 10) ? maximum : typed;
  // In inches an accepted entry is not written back, since reformatting would turn a half-typed
  // "1." into "1.0" under the cursor. Only the stepper follows in that case.
  if (margin != typed || useMetricSystem_) {
    showStapleMargin(margin);
  } else if (o_.stapleMarginStepper != nullptr) {
    o_.stapleMarginStepper->setDoubleValue(margin);
  }
  currentSettings_->setValue(Value(static_cast<float>(margin)), "KLVQStapleMargin");
  ticket_->updateFromCurrentSettings();
}

bool PageProcessingPDE::shouldHide() {
  bool answer = true;
  if (o_.stapleMarginNumField != nullptr) {
    // Tests the text that the field shows, not the stored setting.
    const double margin = std::strtod(o_.stapleMarginNumField->stringValue().c_str(), nullptr);
    if (std::trunc(margin * 10) > (useMetricSystem_ ? 300 : 12)) {
      alert_->runAlert_InvalidStapleMargin(useMetricSystem_);
      showStapleMargin(0.0);
      currentSettings_->setValue(Value(0.0f), "KLVQStapleMargin");
      ticket_->updateFromCurrentSettings();
      answer = false;
    }
  }
  // Runs on both outcomes, so a margin just reset to 0 is validated too, and the ticket then picks
  // up whatever the validation settled.
  currentSettings_->validateSettingsWithUpdatedID(0);
  ticket_->updateFromCurrentSettings();
  return answer;
}

void PageProcessingPDE::addStapleSummaryLines(platform::Dictionary& summary,
                                              platform::Array& order) const {
  if (isStapleMarginEnabled()) {
    const double margin = currentSettings_->valueForKey("KLVQStapleMargin").doubleValue();
    char value[64];
    if (useMetricSystem_)
      std::snprintf(value, sizeof value, "%d %s", static_cast<int>(margin),
                    text("KLVQPDETitle", kMillimetreUnit).c_str());
    else
      std::snprintf(value, sizeof value, "%1.1f %s", margin,
                    text("KLVQPDETitle", kInchAbbreviation).c_str());
    addSummaryLine(summary, order,
                   std::optional<std::string>(text("KLVQPDETitle", kStapleMarginTitle)),
                   std::optional<std::string>(value));
  }
  // Tested apart from the margin: with margin type 1 and duplex on, the side's line appears
  // without a margin line.
  if (isStapleSideEnabled())
    addSummaryLine(summary, order, "KLVQStapleSide",
                   currentSettings_->valueForKey("KLVQStapleSide"));
}
