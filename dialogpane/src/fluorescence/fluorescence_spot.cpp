// FluorescenceSpot: the eleven colour check boxes, the select-all and
// deselect-all buttons, masking and the summary.
#include "dialogpane/fluorescence_spot.h"

#include "platform/ui/application.h"

namespace {
using platform::Value;
using namespace platform::ui;

// Runs a panel of colour check boxes from one table, kColours: an entry's index selects its
// outlets, and optionKey gives the key its value is stored under. A ticked box is stored as 2 and
// an unticked one as 1, while writeAll stores a single value for all colours at once.
// selectUIItems reads the stored values back into the boxes, and maskUIItems enables or disables
// all the controls together, depending among other things on the master option
// KLVQFluorescenceSpotColor. The summary is built from the same stored values.
constexpr std::int16_t kSelectAllTitle = 457;
constexpr std::int16_t kDeselectAllTitle = 458;
}  // namespace

std::vector<std::string> FluorescenceSpot::supportedPPDOptionKeys() {
  std::vector<std::string> keys;
  for (const auto& colour : kColours) keys.push_back(optionKey(colour));
  return keys;
}

void FluorescenceSpot::setImageIcon(std::string_view name, ImageView* view) const {
  if (view == nullptr) return;
  // If the bundle has no such image, the view keeps the one it has.
  if (auto image = bundleImage(name)) view->setImage(image);
}

void FluorescenceSpot::initializePanelControls() {
  for (std::size_t i = 0; i < kColours.size(); ++i) {
    const SpotColour& colour = kColours[i];
    // The outlets must be in the same order as kColours, since only the index links a box to its
    // colour.
    ColourOutlets& c = o_.colours[i];
    if (c.checkbox != nullptr) {
      c.checkbox->setTarget(this);
      // The index is captured by value because the action runs long after this loop has ended. It
      // lets one handler, requestNewSpotColour, serve all the boxes.
      c.checkbox->setAction(std::string("requestNewfS") + colour.hex + ":",
                            [this, i](Object* sender) { requestNewSpotColour(i, sender); });
    }
    if (c.valueLabel != nullptr)
      c.valueLabel->setStringValue(text("KLVQPDETitle", colour.valueLabel));
    if (c.hexLabel != nullptr) c.hexLabel->setStringValue(text("KLVQPDETitle", colour.hexLabel));
    setImageIcon(colour.hex, c.icon);
  }
  // The two buttons differ only in action name, handler and title, so the handler is passed as a
  // member pointer and called on this panel.
  auto setUpButton = [this](Button* button, const char* action,
                            void (FluorescenceSpot::*handler)(Object*), std::int16_t title) {
    if (button == nullptr) return;
    button->setTarget(this);
    button->setAction(action, [this, handler](Object* sender) { (this->*handler)(sender); });
    button->setTitle(text("KLVQPDETitle", title));
  };
  setUpButton(o_.fSSelectAllButton, "requestNewFluorescenceSelectAllButton:",
              &FluorescenceSpot::requestNewFluorescenceSelectAllButton, kSelectAllTitle);
  setUpButton(o_.fSDeselectAllButton, "requestNewFluorescenceDeselectAllButton:",
              &FluorescenceSpot::requestNewFluorescenceDeselectAllButton, kDeselectAllTitle);
}

void FluorescenceSpot::adjustViewDirectionAndPlaceControls() {
  const LayoutDirection direction = Application::shared().userInterfaceLayoutDirection();
  const bool rtl = direction == LayoutDirection::RightToLeft;
  if (!rtl && direction != LayoutDirection::LeftToRight) return;
  // The boxes and label alignment mirror; the order of the colours stays.
  for (const ColourOutlets& c : o_.colours) {
    if (c.checkbox != nullptr)
      c.checkbox->setImagePosition(rtl ? CellImagePosition::ImageRight
                                       : CellImagePosition::ImageLeft);
    for (ZEPTextField2* label : {c.hexLabel, c.valueLabel})
      if (label != nullptr) label->setAlignment(rtl ? TextAlignment::Right : TextAlignment::Left);
  }
}

void FluorescenceSpot::didInitializeControls() {
  // adjustViewSizeAndPlaceControls: the view keeps its size.
  o_.FluorescenceSpotView->setFrameSize(o_.FluorescenceSpotView->frame().size);
}

// When this is true, maskUIItems disables all the controls and summaryInfo returns nothing.
bool FluorescenceSpot::colourMatchingByApplication() const {
  return ticket_->colorMatchingMode() == std::optional<std::string>("AP_ApplicationColorMatching");
}

// summaryInfo relies on this test. maskUIItems checks the visibility and the master option itself,
// but does not ask about the panel type.
bool FluorescenceSpot::isFluorescentSpotEffective() const {
  return printCapabilities_->isfluorescencePanelTypeSupported() &&
         printCapabilities_->isVisibleFluorescenceSpot() &&
         stored("KLVQFluorescenceSpotColor") == 2;
}

void FluorescenceSpot::selectUIItems() {
  if (!controlsIsInited_) return;
  for (std::size_t i = 0; i < kColours.size(); ++i)
    if (Button* box = o_.colours[i].checkbox)
      box->setState(stored(optionKey(kColours[i])) == 2 ? 1 : 0);
}

void FluorescenceSpot::maskUIItems() {
  if (!controlsIsInited_) return;
  // All four conditions must hold. One flag is enough because no colour is enabled or disabled on
  // its own.
  const bool enabled = !colourMatchingByApplication() && !shouldDisablePDE_ &&
                       stored("KLVQFluorescenceSpotColor") == 2 &&
                       printCapabilities_->isVisibleFluorescenceSpot();
  auto apply = [enabled](Control* control) {
    if (control != nullptr) control->setEnabled(enabled);
  };
  for (const ColourOutlets& c : o_.colours) apply(c.checkbox);
  for (const ColourOutlets& c : o_.colours) apply(c.valueLabel);
  for (const ColourOutlets& c : o_.colours) apply(c.hexLabel);
  for (const ColourOutlets& c : o_.colours) apply(c.icon);
  apply(o_.fSSelectAllButton);
  apply(o_.fSDeselectAllButton);
}

void FluorescenceSpot::requestNewSpotColour(std::size_t index, Object* sender) {
  auto* box = dynamic_cast<Button*>(sender);
  if (box == nullptr || index >= kColours.size()) return;
  // The box has already changed its state when the action arrives, so the new state is what gets
  // written: ticked gives 2, unticked gives 1, never 0.
  writeSetting(Value(static_cast<std::int16_t>(box->state() != 0 ? 2 : 1)),
               optionKey(kColours[index]));
}

void FluorescenceSpot::writeAll(Object* sender, std::int16_t value) {
  if (sender == nullptr) return;
  // The ticket's answers are not looked at: every colour is stored.
  for (const auto& colour : kColours) ticket_->setVQSetting(Value(value), optionKey(colour));
  // All the settings are written before the ticket update and the refresh, so both run once for
  // the whole set and not once per colour.
  for (const auto& colour : kColours) currentSettings_->setValue(Value(value), optionKey(colour));
  ticket_->updateFromCurrentSettings();
  updateUI();
}

platform::Dictionary FluorescenceSpot::summaryInfo() {
  platform::Dictionary summary;
  // The dictionary returned here is completely empty, without even the display order entry.
  if (colourMatchingByApplication() || !isFluorescentSpotEffective()) return summary;
  platform::Array order;
  for (const auto& colour : kColours) {
    // An empty label is handed on as no name at all, not as an empty string.
    const std::string name = text("KLVQPDETitle", colour.valueLabel);
    // Each line reads with the on/off names of the master option.
    addSummaryLine(
        summary, order, name.empty() ? std::nullopt : std::optional(name),
        printCapabilities_->choiceNameForKey("KLVQFluorescenceSpotColor",
                                             currentSettings_->valueForKey(optionKey(colour))));
  }
  // The order array is complete only after the loop, and it is moved into the summary, so no line
  // may be added after this.
  summary.set("Summary Display Order", Value(std::move(order)));
  return summary;
}
