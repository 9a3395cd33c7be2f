// ColorOptionBPDE2: set-up, selection, enabling, the control actions, typed
// values and the monochrome tone axes.
#include <algorithm>
#include <cmath>

#include "color_option_shared.h"
#include "dialogpane/color_option_pde.h"
#include "dialogpane/text_format.h"
#include "dialogshell/shell_helpers.h"
#include "platform/ui/application.h"
#include "printmodel/number.h"

namespace {
using namespace platform::ui;
using platform::Value;

// One slider row's fixed data: the setting key it reads and writes, the action name given to its
// slider, and the number of its label in the KLVQPDETitle texts. The same index also addresses
// o_.rows, so a changed order here would tie a row's controls to another row's setting.
struct RowData {
  const char* key;
  const char* action;
  std::int16_t title;
};
// By ColorRow.
constexpr RowData kRowData[kColorRowCount] = {
    {"KLVQBalanceC", "requestNewCyan:", 25},
    {"KLVQBalanceM", "requestNewMagenta:", 26},
    {"KLVQBalanceY", "requestNewYellow:", 27},
    {"KLVQBalanceK", "requestNewBlack:", 28},
    {"KLVQMonochromeTone", "requestNewMonochromeTone:", 34},
    {"KLVQDensity", "requestNewIntensity:", 31},
    {"KLVQContrast", "requestNewContrast:", 37},
    {"KLVQBrightness", "requestNewBrightness2:", 40},
};
const RowData& dataOf(ColorRow row) { return kRowData[static_cast<std::size_t>(row)]; }

// The fixed tones' axes, by monochrome type 1..3.
constexpr std::int64_t kTypeX[4] = {0, -30, 0, 30};

// Narrows to 16 bits without a range check, so callers bring the number into its range first, as
// controlTextDidChange does with its clamp.
Value colorValue(std::int64_t value) { return Value(static_cast<std::int16_t>(value)); }

// The integer a number field's text reads as: ASCII or Arabic-Indic digits,
// a leading minus, right-to-left marks ignored; 0 when there is no digit.
std::int64_t integerOfText(const std::string& text) {
  // Gathers the digits and minus signs as plain ASCII and drops the other bytes. The Arabic-Indic
  // three, bytes D9 A3, becomes '0' + (A3 - A0) = '3'.
  std::string ascii;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0xD9 && i + 1 < text.size()) {  // U+0660..U+0669
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0xA0 && next <= 0xA9) ascii.push_back(static_cast<char>('0' + (next - 0xA0)));
      // The second byte is consumed even when it is no digit, so a character led by D9 is dropped
      // whole.
      ++i;
    } else if (c == 0xE2 && i + 2 < text.size()) {  // U+200F and the like
      // Skips the two remaining bytes of a three-byte character, such as E2 80 8F for U+200F.
      i += 2;
    } else if ((c >= '0' && c <= '9') || c == '-') {
      ascii.push_back(static_cast<char>(c));
    }
  }
  // Parsing stops at a minus that follows a digit, so "12-3" reads as 12. A number too long for 64
  // bits comes back as the type's limit, which the clamp in controlTextDidChange then cuts down.
  return std::strtoll(ascii.c_str(), nullptr, 10);
}
}  // namespace

// --- set-up ----------------------------------------------------------------------------

void ColorOptionBPDE2::initializePopup(ColorPopupRow& row, const std::string& key,
                                       const std::string& action,
                                       void (ColorOptionBPDE2::*handler)(Object*)) {
  // The member handler is wrapped in a closure over a plain this pointer, so the panel must still
  // exist whenever the pop-up fires its action.
  coloroption::initializeColorPopupRow(
      row, *printCapabilities_, key, action, this,
      [this, handler](Object* sender) { (this->*handler)(sender); });
}

void ColorOptionBPDE2::initializeSliderRow(ColorRow which) {
  ColorSliderRow& row = o_.row(which);
  // For these two rows a missing slider means the whole row is skipped, label and stepper
  // included. In the other rows each control is tested for itself.
  if ((which == ColorRow::MonochromeTone || which == ColorRow::Contrast) && row.slider == nullptr)
    return;
  const RowData& data = dataOf(which);
  if (row.numField != nullptr) {
    row.numField->setDelegate(this);
    row.numField->setFormatter(ZEPNumberFieldFormatter2::initWithFormat(false, true, 3, false));
  }
  if (row.slider != nullptr) {
    row.slider->setTarget(this);
    // The closure carries the row, so one handler serves the sliders of all rows. The steppers
    // carry nothing and are told apart by address in requestNewStepper.
    row.slider->setAction(data.action,
                          [this, which](Object* sender) { requestNewSlider(which, sender); });
  }
  if (row.stepper != nullptr) {
    row.stepper->setTarget(this);
    row.stepper->setAction("requestNewStepper:",
                           [this](Object* sender) { requestNewStepper(sender); });
    // The same -50..50 to which controlTextDidChange clamps a number typed into the row's field;
    // change both together.
    row.stepper->setMinValue(-50);
    row.stepper->setMaxValue(50);
    row.stepper->setIncrement(1);
  }
  if (row.title != nullptr)
    row.title->setStringValue(dialogpane::titleLabel(text("KLVQPDETitle", data.title)));
  std::string low, high;
  // The texts for the low and high ends of the slider. The four ink balance rows share the default
  // pair, and Brightness2 borrows its pair from the KLVQGamma2 texts.
  switch (which) {
    case ColorRow::MonochromeTone:
      low = text("KLVQPDETitle", 35), high = text("KLVQPDETitle", 36);
      break;
    case ColorRow::Intensity:
      low = text("KLVQPDETitle", 32), high = text("KLVQPDETitle", 33);
      break;
    case ColorRow::Contrast:
      low = text("KLVQPDETitle", 38), high = text("KLVQPDETitle", 39);
      break;
    case ColorRow::Brightness2:
      low = text("KLVQGamma2", 22), high = text("KLVQGamma2", 14);
      break;
    default:
      low = text("KLVQPDETitle", 29), high = text("KLVQPDETitle", 30);
      break;
  }
  if (row.subTitle1 != nullptr) row.subTitle1->setStringValue(low);
  if (row.subTitle2 != nullptr) row.subTitle2->setStringValue(high);
}

// Sets up the two-dimensional tone picker and the field, stepper and label of its two axes.
// Without the picker the axis controls are not set up either.
void ColorOptionBPDE2::initializeMonochromePanel() {
  if (o_.monochromePanel == nullptr) return;
  o_.monochromePanel->setTarget(this);
  o_.monochromePanel->setAction("requestMonochromePanel:",
                                [this](Object* sender) { requestMonochromePanel(sender); });
  o_.monochromePanel->setImageProcessingType(printCapabilities_->imageProcessingType().intValue());
  // One unit per step of each axis: x from -100 to 100 covers the width of 200 and y from -50 to
  // 50 the height of 100. The offsets in setPickerPoint and requestMonochromePanel depend on this
  // size.
  o_.monochromePanel->setArea(makeRect(0, 0, 200, 100));
  struct Axis {
    EditedTextField* field;
    Stepper* stepper;
    ZEPTextField2* title;
    int maxLength;
    double limit;
    std::int16_t titleNumber;
  };
  // The length leaves room for the longest value with its sign, "-100" on the x axis and "-50" on
  // the y axis. The limits must agree with those in controlTextDidChange.
  for (const Axis& axis : {Axis{o_.monochromeNumFieldX, o_.monochromeToneXAxisStepper,
                                o_.monochromeNumFieldXTitle, 4, 100, 84},
                           Axis{o_.monochromeNumFieldY, o_.monochromeToneYAxisStepper,
                                o_.monochromeNumFieldYTitle, 3, 50, 85}}) {
    if (axis.field != nullptr) {
      axis.field->setDelegate(this);
      axis.field->setFormatter(
          ZEPNumberFieldFormatter2::initWithFormat(false, true, axis.maxLength, false));
    }
    if (axis.stepper != nullptr) {
      axis.stepper->setTarget(this);
      axis.stepper->setAction("requestNewStepper:",
                              [this](Object* sender) { requestNewStepper(sender); });
      axis.stepper->setMinValue(-axis.limit);
      axis.stepper->setMaxValue(axis.limit);
      axis.stepper->setIncrement(1);
    }
    if (axis.title != nullptr)
      axis.title->setStringValue(dialogpane::titleLabel(text("KLVQPDETitle", axis.titleNumber)));
  }
}

void ColorOptionBPDE2::initializePanelControls() {
  initializePopup(o_.colorMode, "KLVQIntent2",
                  "requestNewColorMode:", &ColorOptionBPDE2::requestNewColorMode);
  for (std::size_t r = 0; r < kColorRowCount; ++r) initializeSliderRow(static_cast<ColorRow>(r));
  initializePopup(o_.brightness, "KLVQGamma2",
                  "requestNewBrightness:", &ColorOptionBPDE2::requestNewBrightness);
  initializePopup(o_.previewSample, "KLVQPreviewSampleType",
                  "requestNewSampleType:", &ColorOptionBPDE2::requestNewSampleType);
  if (o_.previewSample.popup != nullptr) {
    // The item with value 2 is hidden but stays in the pop-up's list; when no item has that value,
    // the null test skips the step.
    const long index = o_.previewSample.popup->indexOfItemWithRepresentedObject(colorValue(2));
    if (auto* item = o_.previewSample.popup->itemAtIndex(index)) item->setHidden(true);
  }
  initializePreview();
  if (o_.colorPatternCheckbox != nullptr) {
    o_.colorPatternCheckbox->setTarget(this);
    o_.colorPatternCheckbox->setAction("requestNewColorPattern:",
                                       [this](Object* sender) { requestNewColorPattern(sender); });
    o_.colorPatternCheckbox->setTitle(
        printCapabilities_->optionNameForKey("KLVQColorPatternCheckBox").value_or(""));
  }
  initializeColorIcon();
  initializeMonochromePanel();
  initializePopup(o_.monochromeType, "KLVQMonochromeType",
                  "requestNewMonochromeType:", &ColorOptionBPDE2::requestNewMonochromeType);
  // Comes after initializePopup so that this text is the one the label ends up with.
  if (o_.monochromeType.title != nullptr)
    o_.monochromeType.title->setStringValue(dialogpane::titleLabel(text("KLVQPDETitle", 83)));
}

// --- selection and enabling ------------------------------------------------------------

void ColorOptionBPDE2::selectUIItems() {
  // Copies the stored settings into the controls. It is not purely a display step: through
  // selectMonochromeAxes it can also rewrite the two monochrome axis settings.
  if (!controlsIsInited_) return;
  auto selectPopup = [](PopUpButton* popup, const Value& value) {
    if (popup != nullptr) popup->selectItemAtIndex(popup->indexOfItemWithRepresentedObject(value));
  };
  // When the matching method belongs to the QM panel, the colour mode pop-up's selection is left
  // as it is.
  if (!printCapabilities_->isMatchingMethodAtQMPanelSupported())
    selectPopup(o_.colorMode.popup, currentSettings_->valueForKey("KLVQIntent2"));
  for (std::size_t r = 0; r < kColorRowCount; ++r) {
    ColorSliderRow& row = o_.rows[r];
    const long value = stored(kRowData[r].key);
    if (row.slider != nullptr) row.slider->setIntegerValue(value);
    if (row.numField != nullptr) row.numField->setStringValue(std::to_string(value));
    if (row.stepper != nullptr) row.stepper->setIntegerValue(value);
  }
  if (o_.monochromePanel != nullptr) selectMonochromeAxes();
  selectPopup(o_.brightness.popup, currentSettings_->valueForKey("KLVQGamma2"));
  selectPopup(o_.previewSample.popup, currentSettings_->valueForKey("KLVQPreviewSampleType"));
  if (o_.colorPatternCheckbox != nullptr)
    o_.colorPatternCheckbox->setState(stored("KLVQColorPatternCheckBox") != 0 ? 1 : 0);
  setPreviewValues();
}

// Whether the picker's x direction runs from right to left. Both directions of the conversion,
// setPickerPoint and requestMonochromePanel, must use the same answer, or a picked point would
// jump to the other side.
bool ColorOptionBPDE2::pickerMirrored() const {
  return RunningOn109OrLater() &&
         Application::shared().userInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
}

// Shows one tone in the fields, the steppers and the picker. Only the picker's point is shifted
// and mirrored: x 30, y 0 lies at (130, 50), or at (70, 50) when mirrored, while field and stepper
// show 30 in both cases.
void ColorOptionBPDE2::setPickerPoint(std::int64_t x, std::int64_t y, bool mirrored) {
  if (o_.monochromeNumFieldX != nullptr) o_.monochromeNumFieldX->setStringValue(std::to_string(x));
  if (o_.monochromeToneXAxisStepper != nullptr) o_.monochromeToneXAxisStepper->setIntegerValue(x);
  if (o_.monochromeNumFieldY != nullptr) o_.monochromeNumFieldY->setStringValue(std::to_string(y));
  if (o_.monochromeToneYAxisStepper != nullptr) o_.monochromeToneYAxisStepper->setIntegerValue(y);
  if (o_.monochromePanel != nullptr)
    o_.monochromePanel->setValue(
        Point{static_cast<double>(mirrored ? 100 - x : x + 100), static_cast<double>(y + 50)});
}

void ColorOptionBPDE2::selectMonochromeAxes() {
  // Shows the stored axes first; they remain on display when the type is outside 1..4.
  setPickerPoint(stored("KLVQMonochromeXAxis"), stored("KLVQMonochromeYAxis"), false);
  const std::int16_t type = stored("KLVQMonochromeType");
  if (o_.monochromeType.popup != nullptr)
    o_.monochromeType.popup->selectItemAtIndex(
        o_.monochromeType.popup->indexOfItemWithRepresentedObject(
            currentSettings_->valueForKey("KLVQMonochromeType")));
  // From here the type decides the tone: 1, 2 and 3 stand for x -30, 0 and 30 with y 0, and 4
  // takes the user's own point from the two local values.
  if (type < 1 || type > 4) return;
  const std::int64_t x = type == 4 ? XAxisLocalIntValue_ : kTypeX[type];
  const std::int64_t y = type == 4 ? YAxisLocalIntValue_ : 0;
  setPickerPoint(x, y, pickerMirrored());
  // Only the settings are written here, not the ticket, which requestNewMonochromeType updates
  // afterwards. Since this runs on each updateUI that finds a picker, a new axis value survives
  // only if type 4 and the local values were set before, as axisChanged does.
  currentSettings_->setValue(colorValue(x), "KLVQMonochromeXAxis");
  currentSettings_->setValue(colorValue(y), "KLVQMonochromeYAxis");
}

void ColorOptionBPDE2::maskUIItems() {
  if (!controlsIsInited_) return;
  // The conditions that block controls, gathered once. The gray and media flags are the copies
  // taken by updateUI, so a call without it works with the flags of the last refresh.
  const bool A =
      ticket_->colorMatchingMode() == std::optional<std::string>("AP_ApplicationColorMatching");
  const bool G3 = stored("KLVQGrayScale") == 3;
  const bool F = isFluorescentSpotEffective();
  const bool D = shouldDisablePDE_;
  const bool gray = isGrayMode_;
  const bool media = isCurMediaBlackAdjustment_;
  auto enable = [](Control* control, bool on) {
    if (control != nullptr) control->setEnabled(on);
  };
  auto enableRow = [&](ColorRow which, bool on) {
    const ColorSliderRow& row = o_.row(which);
    for (Control* c : std::initializer_list<Control*>{row.title, row.slider, row.numField,
                                                      row.subTitle1, row.subTitle2, row.stepper})
      enable(c, on);
  };
  // The ink balance needs colour mode and the tone row below needs gray mode, so the two are not
  // enabled together. In gray mode on media without black adjustment both are disabled.
  const bool balance = !gray && !D && !A && !G3 && !F;
  for (ColorRow r : {ColorRow::Cyan, ColorRow::Magenta, ColorRow::Yellow, ColorRow::Black})
    enableRow(r, balance);
  enableRow(ColorRow::MonochromeTone, gray && media && !D && !A);
  const bool general = !D && !A && !G3 && !F;
  enable(o_.colorMode.title, general);
  enable(o_.colorMode.popup, general);
  for (ColorRow r : {ColorRow::Intensity, ColorRow::Contrast, ColorRow::Brightness2})
    enableRow(r, general);
  enable(o_.brightness.title, general);
  enable(o_.brightness.popup, general);
  // Stricter than the tone row, since the fluorescent spot also blocks it. The flag is kept
  // because updateUI applies it to the picker itself and requestMonochromePanel ignores clicks
  // while it is false.
  isMonochromePanelEnabled_ = gray && media && !A && !D && !F;
  for (Control* c : std::initializer_list<Control*>{
           o_.monochromeType.popup, o_.monochromeType.title, o_.monochromeNumFieldX,
           o_.monochromeNumFieldY, o_.monochromeToneXAxisStepper, o_.monochromeToneYAxisStepper,
           o_.monochromeNumFieldXTitle, o_.monochromeNumFieldYTitle})
    enable(c, isMonochromePanelEnabled_);
  enable(o_.colorPatternCheckbox, !D);
  // The sample choice is open only while the colour pattern box is unticked, so ticking the box
  // has to be followed by a refresh.
  const bool sample = !D && stored("KLVQColorPatternCheckBox") == 0;
  enable(o_.previewSample.title, sample);
  enable(o_.previewSample.popup, sample);
}

void ColorOptionBPDE2::updateUI() {
  if (!controlsIsInited_) return;
  // The two flags come first because maskUIItems reads them. The picker is enabled last, from the
  // flag that maskUIItems has just computed.
  isGrayMode_ = isGrayMode();
  isCurMediaBlackAdjustment_ = isCurMediaBlackAdjustment();
  selectUIItems();
  maskUIItems();
  updateSampleAndMonochromeRows();
  if (o_.monochromePanel != nullptr) o_.monochromePanel->setEnabled(isMonochromePanelEnabled_);
}

// --- actions ---------------------------------------------------------------------------

bool ColorOptionBPDE2::writeColorSetting(const Value& value, const std::string& key) {
  // Writes a changed value to the ticket and, once that accepts it, to the settings, so a refused
  // value leaves the settings as they were. False means either unchanged or refused, and the
  // callers then skip their refresh.
  const Value old = currentSettings_->valueForKey(key);
  // The comparison needs two real values; when either is null the write is tried.
  if (!old.isNull() && !value.isNull() && old.intValue() == value.intValue()) return false;
  if (!ticket_->setVQSetting(value, key)) return false;
  currentSettings_->setValue(value, key);
  return true;
}

void ColorOptionBPDE2::requestNewColorMode(Object* sender) {
  auto* popup = dynamic_cast<PopUpButton*>(sender);
  if (popup == nullptr || popup->selectedItem() == nullptr) return;
  if (writeColorSetting(popup->selectedItem()->representedObject(), "KLVQIntent2")) updateUI();
}

void ColorOptionBPDE2::requestNewSlider(ColorRow which, Object* sender) {
  auto* slider = dynamic_cast<Slider*>(sender);
  if (slider == nullptr) return;
  // Rounded up: 12.2 gives 13, -12.7 gives -12.
  const Value value = colorValue(static_cast<std::int64_t>(std::ceil(slider->value())));
  // Small moves within one whole step end here: 12.2 and 12.9 both give 13, so the second writes
  // nothing and triggers no refresh.
  if (!writeColorSetting(value, dataOf(which).key)) return;
  if (o_.preview != nullptr) coloroption::showSliderValueInPreview(*o_.preview, which, value);
  updateUI();
}

void ColorOptionBPDE2::requestNewBrightness(Object* sender) {
  auto* popup = dynamic_cast<PopUpButton*>(sender);
  if (popup == nullptr || popup->selectedItem() == nullptr) return;
  const Value value = popup->selectedItem()->representedObject();
  if (!writeColorSetting(value, "KLVQGamma2")) return;
  // The preview gets the brightness only after the ticket has accepted it.
  if (o_.preview != nullptr) o_.preview->setBrightness(value);
  updateUI();
}

void ColorOptionBPDE2::requestNewSampleType(Object* sender) {
  auto* popup = dynamic_cast<PopUpButton*>(sender);
  if (popup == nullptr || popup->selectedItem() == nullptr) return;
  if (writeColorSetting(popup->selectedItem()->representedObject(), "KLVQPreviewSampleType"))
    updateUI();
}

void ColorOptionBPDE2::requestNewColorPattern(Object* sender) {
  auto* box = dynamic_cast<Button*>(sender);
  if (box == nullptr) return;
  // Any state other than 0 is stored as 1, the same reading that selectUIItems uses to tick the
  // box.
  if (writeColorSetting(colorValue(box->state() != 0 ? 1 : 0), "KLVQColorPatternCheckBox"))
    updateUI();
}

void ColorOptionBPDE2::requestNewStepper(Object* sender) {
  auto* stepper = dynamic_cast<Stepper*>(sender);
  if (stepper == nullptr) return;
  std::string key;
  bool axis = false, xAxis = false;
  // The sender is identified by address, first among the slider rows and then as one of the two
  // axis steppers. An unknown stepper leaves the key empty and changes nothing.
  for (std::size_t r = 0; r < kColorRowCount; ++r)
    if (o_.rows[r].stepper == stepper) key = kRowData[r].key;
  if (stepper == o_.monochromeToneXAxisStepper) key = "KLVQMonochromeXAxis", axis = xAxis = true;
  if (stepper == o_.monochromeToneYAxisStepper) key = "KLVQMonochromeYAxis", axis = true;
  if (key.empty()) return;
  // Read before axisChanged switches the type to 4, because the previous type decides what the
  // other axis becomes.
  const std::int16_t typeBefore = stored("KLVQMonochromeType");
  const Value value = colorValue(stepper->stepperValue());
  // Unlike writeColorSetting this does not stop at an unchanged value, so an axis stepper action
  // switches to type 4 even if the number stays the same.
  if (!ticket_->setVQSetting(value, key)) return;
  currentSettings_->setValue(value, key);
  // Must precede updateUI. With type 3 and x stepped from 30 to 31, axisChanged sets type 4 and
  // local x 31, and the refresh keeps 31; without it selectMonochromeAxes would put x back to 30.
  if (axis) axisChanged(xAxis, typeBefore);
  updateUI();
}

void ColorOptionBPDE2::requestNewMonochromeType(Object* sender) {
  auto* popup = dynamic_cast<PopUpButton*>(sender);
  if (popup == nullptr || popup->selectedItem() == nullptr) return;
  if (!writeColorSetting(popup->selectedItem()->representedObject(), "KLVQMonochromeType")) return;
  updateUI();  // stores the axes of the new type
  // The refresh wrote the axes to the settings alone, so they are passed to the ticket here.
  // Before updateUI these would still be the axes of the previous type.
  ticket_->setVQSetting(currentSettings_->valueForKey("KLVQMonochromeXAxis"),
                        "KLVQMonochromeXAxis");
  ticket_->setVQSetting(currentSettings_->valueForKey("KLVQMonochromeYAxis"),
                        "KLVQMonochromeYAxis");
}

// Turns a picked point into a user-defined tone of type 4. It reverses the conversion of
// setPickerPoint.
void ColorOptionBPDE2::requestMonochromePanel(Object*) {
  if (!isMonochromePanelEnabled_ || o_.monochromePanel == nullptr) return;
  const Point p = o_.monochromePanel->value();
  // Fractions are cut off: a point at (130.7, 62.3) gives 130 and 62, hence x 30 and y 12, or x
  // -30 when mirrored.
  const auto px = static_cast<std::int32_t>(std::trunc(p.x));
  const auto py = static_cast<std::int32_t>(std::trunc(p.y));
  const std::int64_t x = pickerMirrored() ? 100 - px : px - 100;
  const std::int64_t y = py - 50;
  // A click on the current point changes nothing, so a fixed tone of type 1..3 keeps its type.
  if (x == stored("KLVQMonochromeXAxis") && y == stored("KLVQMonochromeYAxis")) return;
  // Each axis reaches the settings and the preview only if the ticket accepts it, independently of
  // the other axis.
  if (ticket_->setVQSetting(colorValue(x), "KLVQMonochromeXAxis")) {
    currentSettings_->setValue(colorValue(x), "KLVQMonochromeXAxis");
    if (o_.preview != nullptr) o_.preview->setMonochromeToneX(colorValue(x));
  }
  if (ticket_->setVQSetting(colorValue(y), "KLVQMonochromeYAxis")) {
    currentSettings_->setValue(colorValue(y), "KLVQMonochromeYAxis");
    if (o_.preview != nullptr) o_.preview->setMonochromeToneY(colorValue(y));
  }
  if (ticket_->setVQSetting(colorValue(4), "KLVQMonochromeType")) {
    if (o_.monochromeType.popup != nullptr)
      o_.monochromeType.popup->selectItemAtIndex(
          o_.monochromeType.popup->indexOfItemWithRepresentedObject(colorValue(4)));
    currentSettings_->setValue(colorValue(4), "KLVQMonochromeType");
    // The local values must hold the new point before the next call, which stores them, and before
    // updateUI, which reads them for type 4.
    XAxisLocalIntValue_ = x;
    YAxisLocalIntValue_ = y;
    setXYMonochromeAxisForUserSettings();
  }
  updateUI();
}

// Makes the tone user-defined after one axis was stepped or typed. The caller must have stored the
// new axis value already, since it is read back from the settings here, and must pass the type
// that applied before the change.
void ColorOptionBPDE2::axisChanged(bool xAxis, std::int16_t typeBefore) {
  if (!ticket_->setVQSetting(colorValue(4), "KLVQMonochromeType")) return;
  if (o_.monochromeType.popup != nullptr)
    o_.monochromeType.popup->selectItemAtIndex(
        o_.monochromeType.popup->indexOfItemWithRepresentedObject(colorValue(4)));
  currentSettings_->setValue(colorValue(4), "KLVQMonochromeType");
  if (xAxis) {
    XAxisLocalIntValue_ = stored("KLVQMonochromeXAxis");
    // Leaving a fixed tone, the untouched y axis takes that tone's y, which is 0. If the type was
    // already 4, the user's own y stays.
    if (typeBefore != 4) YAxisLocalIntValue_ = 0;
  } else {
    YAxisLocalIntValue_ = stored("KLVQMonochromeYAxis");
    // The untouched x axis starts from the fixed tone's x, matching kTypeX: type 1 gives 30 * (1 -
    // 2) = -30, type 2 gives 0 and type 3 gives 30.
    if (typeBefore >= 1 && typeBefore <= 3) XAxisLocalIntValue_ = 30 * (typeBefore - 2);
  }
  setXYMonochromeAxisForUserSettings();
}

void ColorOptionBPDE2::setXYMonochromeAxisForUserSettings() {
  // Keeps the user's point under keys of its own, because choosing a fixed tone overwrites the
  // active axis settings. Both ticket writes are attempted before the test, and the settings
  // change only if both succeed.
  const bool x =
      ticket_->setVQSetting(colorValue(XAxisLocalIntValue_), "KLVQMonochromeXAxisForUserSettings");
  const bool y =
      ticket_->setVQSetting(colorValue(YAxisLocalIntValue_), "KLVQMonochromeYAxisForUserSettings");
  if (!x || !y) return;
  currentSettings_->setValue(colorValue(XAxisLocalIntValue_), "KLVQMonochromeXAxisForUserSettings");
  currentSettings_->setValue(colorValue(YAxisLocalIntValue_), "KLVQMonochromeYAxisForUserSettings");
}

// --- typed values ----------------------------------------------------------------------

void ColorOptionBPDE2::controlTextDidChange(TextField& field) {
  const std::string text = field.stringValue();
  // An empty field or a lone minus is a number still being typed. Going on would read it as 0,
  // store that and replace the text under the user's cursor.
  if (text.empty() || text == "-") return;
  std::string key;
  bool axis = false, xAxis = false;
  for (std::size_t r = 0; r < kColorRowCount; ++r)
    if (o_.rows[r].numField == &field) key = kRowData[r].key;
  if (&field == o_.monochromeNumFieldX) key = "KLVQMonochromeXAxis", axis = xAxis = true;
  if (&field == o_.monochromeNumFieldY) key = "KLVQMonochromeYAxis", axis = true;
  // A field that belongs to no row or axis stores nothing and only causes a refresh.
  if (key.empty()) {
    updateUI();
    return;
  }
  // Numbers outside the range are clamped, never refused.
  const std::int64_t limit = xAxis ? 100 : 50;
  // In the x axis field "250" becomes 100, in the other fields 50. The refresh at the end writes
  // the clamped number back into the field.
  const std::int64_t n = std::clamp<std::int64_t>(integerOfText(text), -limit, limit);
  const std::int16_t typeBefore = stored("KLVQMonochromeType");
  // The order differs from the other actions: the setting is stored first and the ticket is then
  // updated from the settings, with no refusal to handle.
  currentSettings_->setValue(colorValue(n), key);
  ticket_->updateFromCurrentSettings();
  // As with the steppers, the type must become 4 before updateUI, or a fixed tone would overwrite
  // the typed axis.
  if (axis) axisChanged(xAxis, typeBefore);
  updateUI();
}

bool ColorOptionBPDE2::controlTextShouldEndEditing(TextField& field) {
  ticket_->updateFromCurrentSettings();
  // Puts the stored number back into the field, so a leftover "-" or an empty text does not remain
  // on display.
  for (std::size_t r = 0; r < kColorRowCount; ++r)
    if (o_.rows[r].numField == &field)
      field.setStringValue(std::to_string(stored(kRowData[r].key)));
  if (&field == o_.monochromeNumFieldX)
    field.setStringValue(std::to_string(stored("KLVQMonochromeXAxis")));
  if (&field == o_.monochromeNumFieldY)
    field.setStringValue(std::to_string(stored("KLVQMonochromeYAxis")));
  // Editing may end whatever was typed, since the field now shows the stored value.
  return true;
}
