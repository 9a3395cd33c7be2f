// ColorOptionPDE2: the older colour panel (never created by the factory).
#include <cmath>

#include "color_option_shared.h"
#include "dialogpane/color_option_legacy_pde.h"
#include "dialogpane/text_format.h"
#include "printmodel/number.h"
#include "printmodel/settings_categories.h"
#include "printmodel/ticket_categories.h"

namespace {
using namespace platform::ui;
using platform::Value;

// Ties one slider row to the settings key it edits, the action name its slider sends and the
// "KLVQPDETitle" numbers of its title and two end captions. The same entry drives setup, selection
// and change handling, so a wrong key here would both show and write the wrong setting.
struct LegacyRow {
  ColorRow row;
  const char* key;
  const char* action;
  std::int16_t title, low, high;
};
// The four balance rows share end captions 29 and 30 and differ in key, action and title.
// Brightness has no entry because this panel offers it as a popup. summaryInfo repeats the title
// numbers as literals (25 for cyan, 31 for density), so a change here has to be made there too.
constexpr LegacyRow kLegacyRows[] = {
    {ColorRow::Cyan, "KLVQBalanceC", "requestNewCyan:", 25, 29, 30},
    {ColorRow::Magenta, "KLVQBalanceM", "requestNewMagenta:", 26, 29, 30},
    {ColorRow::Yellow, "KLVQBalanceY", "requestNewYellow:", 27, 29, 30},
    {ColorRow::Black, "KLVQBalanceK", "requestNewBlack:", 28, 29, 30},
    {ColorRow::MonochromeTone, "KLVQMonochromeTone", "requestNewMonochromeTone:", 34, 35, 36},
    {ColorRow::Intensity, "KLVQDensity", "requestNewIntensity:", 31, 32, 33},
    {ColorRow::Contrast, "KLVQContrast", "requestNewContrast:", 37, 38, 39},
};
// A linear search that gives back a pointer into the static table, so the result stays valid for
// the life of the program. A row without an entry, such as Brightness2, yields null, which
// requestNewSlider checks.
const LegacyRow* legacyRow(ColorRow row) {
  for (const auto& r : kLegacyRows)
    if (r.row == row) return &r;
  return nullptr;
}
// Settings numbers are passed on as 16-bit values here, so anything outside -32768 to 32767 would
// not survive the cast.
Value legacyValue(std::int64_t v) { return Value(static_cast<std::int16_t>(v)); }
}  // namespace

// Builds the panel's helpers in order of need and stops at the first failure. Members assigned
// before a false return stay assigned, so a false result means the panel must not be used, not
// that nothing changed.
bool ColorOptionPDE2::makeSettingsAndTicket(const dialogpane::PanelArguments& a) {
  resource_ = printCapabilities_->extensionResource();
  if (resource_ == nullptr) return false;
  alert_ = ZEPAlert2::initWithPrintCapabilities(printCapabilities_, localizedString_);
  if (alert_ == nullptr || a.store == nullptr || a.ticket == nullptr) return false;
  if (!coloroption::makeColorSettingsAndTicket(a, printCapabilities_, currentSettings_, ticket_))
    return false;
  // nibName, initializePanelControls and selectUIItems branch on or pass along these two values,
  // so they have to be read before any of those run.
  coloroption::readColorAdjustDefaults(*printCapabilities_, colorAdjustMode_, blackAdjustment_);
  return true;
}

// Picks the layout from the adjust mode, the black adjustment and the number of intent choices.
// With mode 1 and black adjustment 0, one intent gives "ColorOptionA3" and two give
// "ColorOptionA2"; black adjustment 1 gives "ColorOptionA" whatever the count.
std::string ColorOptionPDE2::nibName() const {
  if (colorAdjustMode_ == 0) return "ColorOption";
  const auto intents = printCapabilities_->defValuesForKey("KLVQIntent2");
  // A missing intent list counts as zero choices and so falls in the same case as a list of one.
  const std::size_t i = intents ? intents->size() : 0;
  if (i < 2 && blackAdjustment_ != 1) return "ColorOptionA3";
  return blackAdjustment_ == 1 ? "ColorOptionA" : "ColorOptionA2";
}

// The keys written by the handlers below, namely the seven in kLegacyRows plus "KLVQIntent2" and
// "KLVQGamma2", are included. A new control that writes another key needs that key added here as
// well.
std::vector<std::string> ColorOptionPDE2::supportedPPDOptionKeys() {
  return {"KLVQIntent2",     "KLVQBalanceC",           "KLVQBalanceM",    "KLVQBalanceY",
          "KLVQBalanceK",    "KLVQMonochromeTone",     "KLVQDensity",     "KLVQContrast",
          "KLVQGamma2",      "KLVQPZVividPosiProcess", "KLVQMonochromeC", "KLVQMonochromeM",
          "KLVQMonochromeY", "KLVQBlackAdjustment"};
}

// Either setting alone is enough. The answer is worked out afresh on each call, while the drawing
// code reads the copy that updateUI keeps in isGrayMode_.
bool ColorOptionPDE2::isGrayMode() const {
  return stored("KLVQGrayScale") == 1 || stored("KLVQCartridge") == 2;
}

// The comparison is between optionals, so a ticket without a matching mode compares unequal and
// gives false instead of failing.
bool ColorOptionPDE2::byApplication() const {
  return ticket_->colorMatchingMode() == std::optional<std::string>("AP_ApplicationColorMatching");
}

// Wires the controls to their handlers, sets the localized texts and loads the preview pictures.
// Outlets may be null, since layouts differ, so each one touched directly here is tested first.
void ColorOptionPDE2::initializePanelControls() {
  auto popup = [this](ColorPopupRow& row, const char* key, const char* action,
                      void (ColorOptionPDE2::*handler)(Object*)) {
    // The callback holds a plain pointer to this panel, so the panel has to outlive the controls
    // that can still send actions.
    coloroption::initializeColorPopupRow(
        row, *printCapabilities_, key, action, this,
        [this, handler](Object* sender) { (this->*handler)(sender); });
  };
  popup(o_.colorMode, "KLVQIntent2", "requestNewColorMode:", &ColorOptionPDE2::requestNewColorMode);
  for (const LegacyRow& data : kLegacyRows) {
    ColorSliderRow& row = o_.row(data.row);
    // A row without a slider is skipped whole, so its title and end captions are not filled in
    // either.
    if (row.slider == nullptr) continue;
    row.slider->setTarget(this);
    // A copy of the row id goes into the callback, so one shared handler, requestNewSlider, can
    // tell which slider moved.
    const ColorRow which = data.row;
    row.slider->setAction(data.action,
                          [this, which](Object* sender) { requestNewSlider(which, sender); });
    if (row.title != nullptr)
      row.title->setStringValue(dialogpane::titleLabel(text("KLVQPDETitle", data.title)));
    if (row.subTitle1 != nullptr) row.subTitle1->setStringValue(text("KLVQPDETitle", data.low));
    if (row.subTitle2 != nullptr) row.subTitle2->setStringValue(text("KLVQPDETitle", data.high));
  }
  if (o_.colorBalanceTitle != nullptr)
    o_.colorBalanceTitle->setStringValue(text("KLVQPDETitle", 24));
  popup(o_.brightness, "KLVQGamma2",
        "requestNewBrightness:", &ColorOptionPDE2::requestNewBrightness);
  // The previews: the picture as it is beside the adjusted photo.
  pictures_.clear();
  // The position in this list matters: entry 0 goes to the original view and entry 1 to the
  // adjusted preview, and updateUI puts entry 1 back by index.
  for (const char* name : {"pre1", "pre1photo", "pre1graphics", "pre1pro", "pre1none"})
    pictures_.push_back(bundleImage(name));
  if (o_.orgview != nullptr) {
    o_.orgview->setImage(pictures_[0]);
    o_.orgview->setBlackAdjustment(blackAdjustment_);
  }
  if (o_.preview != nullptr) {
    o_.preview->setImage(pictures_[1]);
    o_.preview->setBlackAdjustment(blackAdjustment_);
  }
  if (o_.previewTitle != nullptr) o_.previewTitle->setStringValue(text("KLVQPDETitle", 42));
  if (o_.orgviewTitle != nullptr) o_.orgviewTitle->setStringValue(text("KLVQPDETitle", 41));
}

// Copies the stored settings into the controls and then into the preview. It trusts the cached
// isGrayMode_, so updateUI refreshes that flag before calling here.
void ColorOptionPDE2::selectUIItems() {
  if (!controlsIsInited_) return;
  // Popup items are matched by the value they represent and not by position, so the order of the
  // choices may change freely.
  auto select = [](PopUpButton* popup, const Value& value) {
    if (popup != nullptr) popup->selectItemAtIndex(popup->indexOfItemWithRepresentedObject(value));
  };
  select(o_.colorMode.popup, currentSettings_->valueForKey("KLVQIntent2"));
  for (const LegacyRow& data : kLegacyRows) {
    ColorSliderRow& row = o_.row(data.row);
    if (row.slider != nullptr) row.slider->setIntegerValue(stored(data.key));
    if (row.numField != nullptr) row.numField->setStringValue(std::to_string(stored(data.key)));
  }
  select(o_.brightness.popup, currentSettings_->valueForKey("KLVQGamma2"));
  const bool A = byApplication();
  const bool gray = isGrayMode_;
  auto value = [this](const char* key) { return currentSettings_->valueForKey(key); };
  const Value zero = legacyValue(0);
  // Both views follow gray mode, but the adjustments below go to the preview alone; the original
  // view has to stay unadjusted for the comparison to mean anything.
  for (ZEPPreview2* view : {o_.orgview, o_.preview})
    if (view != nullptr) view->setGrayMode(gray);
  if (ZEPPreview2* p = o_.preview) {
    // This panel does not compare the media type with a list, so the preview is told that the
    // current media allows black adjustment.
    p->setCurMediaBlackAdjustment(true);
    // Colour balance has no effect in gray mode or when the application does the matching. A
    // stored cyan of 3 is then previewed as 0, while the stored 3 is left alone and returns when
    // the mode changes back.
    p->setColorBalanceC(A || gray ? zero : value("KLVQBalanceC"));
    p->setColorBalanceM(A || gray ? zero : value("KLVQBalanceM"));
    p->setColorBalanceY(A || gray ? zero : value("KLVQBalanceY"));
    // Density still applies in gray mode, so application matching is the one condition that zeroes
    // it.
    p->setIntensity(A ? zero : value("KLVQDensity"));
    // The neutral brightness is the printer's default choice, not zero, because "KLVQGamma2" holds
    // a choice value.
    p->setBrightness(A ? printCapabilities_->defValueForKey("KLVQGamma2") : value("KLVQGamma2"));
    // The adjust mode decides which of two values is previewed: contrast when it is not 0, black
    // balance when it is 0.
    if (colorAdjustMode_ != 0)
      p->setContrast(A ? zero : value("KLVQContrast"));
    else
      p->setColorBalanceK(A || gray ? zero : value("KLVQBalanceK"));
    // The tone works the other way round from the balances: it is passed on in gray mode and
    // zeroed in colour.
    if (blackAdjustment_ == 1)
      p->setMonochromeTone(!A && gray ? value("KLVQMonochromeTone") : zero);
  }
}

// Enables or disables controls without changing stored values. Like selectUIItems it reads the
// cached gray flag, so it must run after that flag is refreshed.
void ColorOptionPDE2::maskUIItems() {
  if (!controlsIsInited_) return;
  const bool A = byApplication();
  const bool D = shouldDisablePDE_;
  const bool gray = isGrayMode_;
  auto enableRow = [this](ColorRow which, bool on) {
    const ColorSliderRow& row = o_.row(which);
    for (Control* c : std::initializer_list<Control*>{row.title, row.slider, row.numField,
                                                      row.subTitle1, row.subTitle2})
      if (c != nullptr) c->setEnabled(on);
  };
  if (o_.colorBalanceTitle != nullptr) o_.colorBalanceTitle->setEnabled(!gray && !D && !A);
  for (ColorRow r : {ColorRow::Cyan, ColorRow::Magenta, ColorRow::Yellow, ColorRow::Black})
    enableRow(r, !gray && !D && !A);
  // The tone row needs gray mode and the balance rows need colour, so the two groups are never
  // enabled together.
  enableRow(ColorRow::MonochromeTone, gray && !D && !A);
  // The preview captions ignore application matching, as the pictures are still shown then;
  // disabling the panel is what dims them.
  for (ZEPTextField2* title : {o_.previewTitle, o_.orgviewTitle})
    if (title != nullptr) title->setEnabled(!D);
  for (Control* c : std::initializer_list<Control*>{o_.colorMode.title, o_.colorMode.popup,
                                                    o_.brightness.title, o_.brightness.popup})
    if (c != nullptr) c->setEnabled(!D && !A);
  enableRow(ColorRow::Intensity, !D && !A);
  enableRow(ColorRow::Contrast, !D && !A);
}

// The order counts: the gray flag first, since both following calls read it, then values and
// enabling, and the redraw last so that the views draw with the complete set.
void ColorOptionPDE2::updateUI() {
  if (!controlsIsInited_) return;
  isGrayMode_ = isGrayMode();
  selectUIItems();
  maskUIItems();
  if (o_.preview != nullptr && pictures_.size() > 1 && pictures_[1] != nullptr)
    o_.preview->setImage(pictures_[1]);
  for (ZEPPreview2* view : {o_.orgview, o_.preview})
    if (view != nullptr) view->updateViewIfNeeded();
}

// The ticket is restored before the enable state is read and the controls are refreshed, so the
// screen is not redrawn from the state before the restore.
bool ColorOptionPDE2::restoreValuesAndReturnError() {
  ticket_->restoreValues();
  readPDEEnable();
  updateUI();
  return true;
}

bool ColorOptionPDE2::shouldShowHelp() {
  // A help type reported by the printer capabilities wins, with 0 meaning not installed. The
  // resource is asked just when that value is null.
  const Value type = printCapabilities_->helpBundleType();
  const bool installed =
      !type.isNull() ? type.intValue() != 0 : resource_->isHelpBundledWithDriver();
  if (installed) return true;
  // A warning callback, when set, replaces the built-in alert, so the user does not get both.
  if (helpMissingWarning_)
    helpMissingWarning_();
  else
    alert_->runAlert_NeedToInstallhelp();
  return false;
}

// Turns a slider move into a setting: read the number, drop repeats, write the ticket, then the
// current settings, then refresh. The ticket goes first because it can refuse the value, and the
// settings must not get ahead of it.
void ColorOptionPDE2::requestNewSlider(ColorRow which, Object* sender) {
  auto* slider = dynamic_cast<Slider*>(sender);
  const LegacyRow* data = legacyRow(which);
  if (slider == nullptr || data == nullptr) return;
  // The cast cuts toward zero, so a position of 2.9 is stored as 2 and -2.9 as -2.
  const Value value = legacyValue(static_cast<std::int64_t>(slider->value()));
  const Value old = currentSettings_->valueForKey(data->key);
  // A drag can send many actions within one whole number; these stop here without a ticket write
  // or a redraw. A null old value counts as a change, so a first value of 0 is still written.
  if (!old.isNull() && old.intValue() == value.intValue()) return;
  if (!ticket_->setVQSetting(value, data->key)) return;
  currentSettings_->setValue(value, data->key);
  if (o_.preview != nullptr) coloroption::showSliderValueInPreview(*o_.preview, which, value);
  updateUI();
}

// Stores the value represented by the chosen item, again ticket first. A wrong sender or an empty
// selection leaves everything unchanged.
void ColorOptionPDE2::requestNewColorMode(Object* sender) {
  auto* popup = dynamic_cast<PopUpButton*>(sender);
  if (popup == nullptr || popup->selectedItem() == nullptr) return;
  const Value value = popup->selectedItem()->representedObject();
  if (!ticket_->setVQSetting(value, "KLVQIntent2")) return;
  currentSettings_->setValue(value, "KLVQIntent2");
  updateUI();
}

void ColorOptionPDE2::requestNewBrightness(Object* sender) {
  auto* popup = dynamic_cast<PopUpButton*>(sender);
  if (popup == nullptr || popup->selectedItem() == nullptr) return;
  const Value value = popup->selectedItem()->representedObject();
  if (!ticket_->setVQSetting(value, "KLVQGamma2")) return;
  currentSettings_->setValue(value, "KLVQGamma2");
  if (o_.preview != nullptr) o_.preview->setBrightness(value);
  updateUI();
}

platform::Dictionary ColorOptionPDE2::summaryInfo() {
  // A dictionary only, without a display order.
  platform::Dictionary summary;
  // With application matching the panel's adjustments do not apply, so the summary stays empty.
  if (byApplication()) return summary;
  // The summary does not pass through updateUI, so it has to refresh the cached flag itself.
  isGrayMode_ = isGrayMode();
  ZEPPrintCapabilities2& model = *printCapabilities_;
  auto add = [&summary](const std::optional<std::string>& name,
                        const std::optional<std::string>& value) {
    // A line needs both a name and a value; if either is missing the pair is dropped instead of
    // showing half a line.
    if (name && value) summary.set(*name, Value(*value));
  };
  auto title = [this](std::int16_t number) {
    return localizedString_->localizeForKey("KLVQPDETitle", number);
  };
  auto number = [this](const char* key) -> std::optional<std::string> {
    const Value value = currentSettings_->valueForKey(key);
    if (value.isNull()) return std::nullopt;
    return std::to_string(value.intValue());
  };
  const auto intents = model.defValuesForKey("KLVQIntent2");
  // With fewer than two intents there is nothing to choose, so the line is left out.
  if (intents && intents->size() >= 2)
    add(model.optionNameForKey("KLVQIntent2"),
        model.choiceNameForKey("KLVQIntent2", currentSettings_->valueForKey("KLVQIntent2")));
  if (isGrayMode_) {
    if (model.isBlackAdjustmentSupported()) add(title(34), number("KLVQMonochromeTone"));
  } else {
    add(title(25), number("KLVQBalanceC"));
    add(title(26), number("KLVQBalanceM"));
    add(title(27), number("KLVQBalanceY"));
    if (model.isBalanceKSupported()) add(title(28), number("KLVQBalanceK"));
  }
  add(title(31), number("KLVQDensity"));
  if (model.isContrastSupported()) add(title(37), number("KLVQContrast"));
  add(model.optionNameForKey("KLVQGamma2"),
      model.choiceNameForKey("KLVQGamma2", currentSettings_->valueForKey("KLVQGamma2")));
  return summary;
}
