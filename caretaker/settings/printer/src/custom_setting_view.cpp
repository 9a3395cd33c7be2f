// The custom settings panel's controls and flows: building the controls
// top to bottom from the model's offered functions, set-up with the status
// request, the status answer, Apply, Defaults and the two confirmation
// sheets of the risky switches.
#include <algorithm>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/answer_of.h"
#include "platform/core/main_loop.h"
#include "platform/core/system.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "printer_settings/CustomSettingViewController.h"
#include "printer_settings/custom_setting_keys.h"
#include "servicekit/Servicekit2.h"

namespace caretaker::settings {

namespace {

using platform::ui::Button;
using platform::ui::PopUpButton;
using platform::ui::Rect;
using platform::ui::Slider;
using platform::ui::TextField;
using platform::ui::View;

// Gaps of the panel's layout, in points.
constexpr double kTopMargin = 20;
// Used between blocks and also between the rows inside the auto power and dry level blocks.
constexpr double kBlockGap = 10;
// Space between a label and its pop-up, and between the slider and its scale texts.
constexpr double kScaleTextGap = 8;
constexpr double kBottomMargin = 20;

// The four guide switches have no control of their own on this panel.
bool isShownAsCheckBox(std::string_view function) {
  if (isGuideSwitch(function)) return false;
  // This check box is offered from system 10.9 on; on older systems it is left out even if the
  // model lists it.
  if (function == kSetCheckA3PlusArtSize && !platform::osVersionIsAtLeast(10, 9)) return false;
  return true;
}

}  // namespace

// Controls are placed top-down: each remembers its distance from the
// function view's top; the y coordinates follow once the view's height is
// known. Outside the anonymous namespace, since ControlsBuilder, a member
// of an exported class, holds one.
struct CustomSettingTopDownLayout {
  // The view pointer does not own the view. It has to stay valid until apply has run, which holds
  // while the view remains in its parent.
  struct Placed {
    View* view;
    double top;
  };
  std::vector<Placed> placed;
  double bottom = 0;  // the lowest edge so far, from the top

  // Sets x at once and only remembers the top, because y is counted from the bottom and the final
  // height is still unknown. Code that needs a placed view's x can therefore read it straight
  // away, but not its y.
  void place(View& view, double x, double top) {
    placed.push_back({&view, top});
    Rect frame = view.frame();
    frame.origin.x = x;
    view.setFrame(frame);
    // The maximum matters for rows with several views: a short label placed after a taller pop-up
    // must not pull the edge up again.
    bottom = std::max(bottom, top + frame.height());
  }
  // Next block's top: 20 below the top for the first, else 10 under the
  // last one.
  double nextTop() const { return placed.empty() ? kTopMargin : bottom + kBlockGap; }
  void apply(double height) const {
    for (const Placed& item : placed) {
      Rect frame = item.view->frame();
      // Turns a distance from the top into a y that grows upwards: in a view 200 high, a control
      // 17 high with its top at 20 gets y = 200 - 20 - 17 = 163.
      frame.origin.y = height - item.top - frame.height();
      item.view->setFrame(frame);
    }
  }
};

// Builds the panel's controls top down, one block at a time, each under the
// last (CustomSettingTopDownLayout); the y coordinates follow once the function view's
// height is known (finish).
class CustomSettingViewController::ControlsBuilder {
 public:
  ControlsBuilder(CustomSettingViewController& view, VQPrinterInformation& printer, View& root,
                  const VQUtilityCustomSettingInformation& rects);

  void autoPowerBlock();
  void dryLevelBlock();
  void checkBoxBlock();
  // The Send and Default buttons; the height they need.
  double buttonBlock();
  // Names the controls for the acts, makes the function view as high as the
  // blocks and the buttons need, places the controls in it.
  void finish(double buttonHeight);

 private:
  // Decides per function whether a row is built, so controls_ holds no entry for a function of
  // these blocks that the model does not support.
  bool offered(std::string_view function) const {
    return printer_.customSettingSupportFunc(function);
  }
  static std::string text(std::optional<std::string> value) { return value.value_or(""); }
  TextField* label(std::string title);
  std::shared_ptr<PopUpButton> popup(std::string_view function, Rect rect);
  Button* checkBox(std::string title, Rect rect, platform::ui::Control::Action action);
  // A row of a label (or check box) and its pop-up: the label indented
  // from the block's title, the pop-up at its layout position or right of
  // the label when the label runs longer, the label centred on the pop-up.
  void popUpRow(View& labelView, Rect labelRect, double titleX, PopUpButton& control, double popupX,
                double rowTop);

  // The builder lives only while zepCreateUI runs. Actions that outlive it must capture the
  // controller, not the builder or its members.
  CustomSettingViewController& view_;
  VQPrinterInformation& printer_;
  View& root_;
  const VQUtilityCustomSettingInformation& rects_;
  // May be null; the controls are then built with empty titles and pop-ups without items.
  const VQUtilityLocalizeCustomSetting* words_;
  CustomSettingTopDownLayout layoutDown_;
};

CustomSettingViewController::CustomSettingViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView, bool buildControls)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {
  auto& center = platform::NotificationCenter::defaultCenter();
  // The observer holds only a weak pointer, so it does not prolong the flag's life. Once alive_
  // has been released, lock fails and the callback no longer touches the controller.
  std::weak_ptr<bool> alive = alive_;
  simplexObserver_ = platform::ScopedObserver(
      center, center.addObserver(
                  simplexNotificationName(), nullptr,
                  [this, alive](const platform::Notification&) {
                    if (alive.lock()) showSimpleAlert();
                  },
                  this));
  if (buildControls) zepCreateUI();
}

CustomSettingViewController::~CustomSettingViewController() { *alive_ = false; }

// The queue name keeps panels of different printers from answering each other's notice. Without a
// printer the name is just the table key.
std::string CustomSettingViewController::simplexNotificationName() const {
  const auto& printer = zep_printerInformation();
  return (printer != nullptr ? printer->cueName().value_or("") : std::string()) +
         std::string(kCustomSettingTable);
}

// Gives 0, no modifier held, when no event is being handled.
std::uint32_t CustomSettingViewController::currentModifierFlags() {
  const platform::ui::Event* event = platform::ui::Application::shared().currentEvent();
  return event != nullptr ? event->modifierFlags : 0;
}

// ---- Building the controls.

void CustomSettingViewController::zepCreateUI() {
  const auto& printer = zep_printerInformation();
  View* root = zep_functionView().get();
  if (printer == nullptr || root == nullptr) return;
  // Without a layout list of its own the panel reads the installed one.
  const auto installedLayout =
      layout() != nullptr ? nullptr : std::make_shared<VQUtilityCustomSettingInformation>();
  // The reference may point into installedLayout, which therefore has to stay in scope until the
  // builder is done.
  const VQUtilityCustomSettingInformation& rects = layout() ? *layout() : *installedLayout;
  // Must come before the blocks: the slider and the check boxes take their first values from this
  // dictionary. The pop-ups get theirs later, in setupView.
  customSettings_ = loadCustomSettingDictionary();
  ControlsBuilder builder(*this, *printer, *root, rects);
  builder.autoPowerBlock();
  builder.dryLevelBlock();
  builder.checkBoxBlock();
  // The buttons are created first because finish needs their height to work out that of the whole
  // view.
  builder.finish(builder.buttonBlock());
  updateUI();
}

CustomSettingViewController::ControlsBuilder::ControlsBuilder(
    CustomSettingViewController& view, VQPrinterInformation& printer, View& root,
    const VQUtilityCustomSettingInformation& rects)
    : view_(view), printer_(printer), root_(root), rects_(rects), words_(view.texts()) {}

// Sized to its text before it is returned, since the callers place it by its width and height. The
// raw pointer relies on root_ keeping the field.
TextField* CustomSettingViewController::ControlsBuilder::label(std::string title) {
  auto field = TextField::labelWithString(std::move(title));
  field->sizeToFit();
  root_.addSubview(field);
  return field.get();
}

// Only the size of the layout rectangle is used; the origin is set later by the top-down
// placement. The function key selects the item titles and need not be the key under which the
// caller files the control.
std::shared_ptr<PopUpButton> CustomSettingViewController::ControlsBuilder::popup(
    std::string_view function, Rect rect) {
  auto control = std::make_shared<PopUpButton>(Rect{{0, 0}, rect.size});
  if (words_ != nullptr) control->addItemsWithTitles(words_->popupItemTitles(function));
  root_.addSubview(control);
  return control;
}

// Can return null, so callers test the result before placing or filing the box. As in popup, only
// the size of the rectangle counts.
Button* CustomSettingViewController::ControlsBuilder::checkBox(
    std::string title, Rect rect, platform::ui::Control::Action action) {
  Button* box = view_.checkBoxToViewWithFrame(Rect{{0, 0}, rect.size}, title, nullptr,
                                              action ? "action" : "", std::move(action));
  return box;
}

void CustomSettingViewController::ControlsBuilder::popUpRow(View& labelView, Rect labelRect,
                                                            double titleX, PopUpButton& control,
                                                            double popupX, double rowTop) {
  const double labelX = std::max(labelRect.origin.x, titleX + kLabelIndent);
  // A long label pushes the pop-up to the right instead of running under it. A label at x 40 and
  // 100 wide needs 40 + 100 + 8 = 148, so a pop-up laid out at 130 moves to 148 and one at 200
  // stays.
  const double x = std::max(popupX, labelX + labelView.frame().width() + kScaleTextGap);
  layoutDown_.place(control, x, rowTop);
  // For a pop-up 26 high and a label 17 high the label starts 4.5 below the row's top, which lines
  // up their centres.
  layoutDown_.place(labelView, labelX,
                    rowTop + (control.frame().height() - labelView.frame().height()) / 2);
}

// Auto power: the title, the AC pop-up row (or its check box and minutes),
// the power-on check box, the battery pop-up row.
void CustomSettingViewController::ControlsBuilder::autoPowerBlock() {
  // The title appears if at least one of the three functions is offered; the rows below then test
  // their own function again.
  if (offered(kSetAutoPowerOn) || offered(kSetAutoPowerOff) || offered(kSetAutoPowerOffBattery)) {
    TextField* title =
        label(text(answerOf(words_, &VQUtilityLocalizeCustomSetting::autoPowerTitle)));
    const double titleX = rects_.autoPowerTextRect().origin.x;
    layoutDown_.place(*title, titleX, layoutDown_.nextTop());
    const double titleBottom = layoutDown_.bottom;
    // Set only with the AC layout; it lets the battery row further down line up with this pop-up.
    PopUpButton* acPopup = nullptr;
    if (offered(kSetAutoPowerOff)) {
      const double rowTop = titleBottom + kBlockGap;
      if (printer_.supportAutoPowerOff()) {
        const Rect rect = rects_.popupRectAtIndex(1);
        auto control = popup(kSetAutoPowerOff, rect);
        popUpRow(*label(text(answerOf(words_, &VQUtilityLocalizeCustomSetting::autoPowerOffTitle))),
                 rects_.popuUpTitleRectAtIndex(1), titleX, *control, rect.origin.x, rowTop);
        // With the AC layout the pop-up itself is filed under the auto power off key and no
        // kSetAutoPower control exists. updateUI and settingsDictionary rely on that difference.
        view_.controls_[std::string(kSetAutoPowerOff)] = control;
        acPopup = control.get();
      } else {
        const Rect rect = rects_.popupRectAtIndex(0);
        auto control = popup(kSetAutoPowerOff, rect);
        Button* box =
            checkBox(text(answerOf(words_, &VQUtilityLocalizeCustomSetting::autoPowerOffTitle)),
                     rects_.autoPowerButtonRectAtIndex(0),
                     [view = &view_](platform::ui::Object*) { view->autoPowerOffAction(); });
        if (box != nullptr) {
          popUpRow(*box, rects_.autoPowerButtonRectAtIndex(0), titleX, *control, rect.origin.x,
                   rowTop);
          // checkBox returns a raw pointer, while controls_ keeps shared ownership, so the owner
          // is recovered from the object itself.
          view_.controls_[std::string(kSetAutoPowerOff)] = box->shared_from_this();
        }
        // The minutes pop-up gets a key of its own because the check box already holds
        // kSetAutoPowerOff. Its item titles still come from kSetAutoPowerOff.
        view_.controls_[std::string(kSetAutoPower)] = control;
      }
    }
    if (offered(kSetAutoPowerOn)) {
      // Below whatever the block holds so far (the title alone, or a
      // pop-up row), so the rows never overlap.
      const Rect rect = rects_.autoPowerButtonRectAtIndex(1);
      Button* box = checkBox(
          text(answerOf(words_, &VQUtilityLocalizeCustomSetting::autoPowerOnTitle)), rect, {});
      if (box != nullptr) {
        layoutDown_.place(*box, std::max(rect.origin.x, titleX + kLabelIndent),
                          layoutDown_.bottom + kBlockGap);
        view_.controls_[std::string(kSetAutoPowerOn)] = box->shared_from_this();
      }
    }
    if (offered(kSetAutoPowerOffBattery)) {
      // Under the AC pop-up with its left edge, else under the block.
      const Rect rect = rects_.popupRectAtIndex(2);
      auto control = popup(kSetAutoPowerOffBattery, rect);
      // The AC pop-up's x is already final, since place sets it at once; its y is not. popUpRow
      // can still move the battery pop-up to the right if its label is longer.
      const double x = acPopup != nullptr ? acPopup->frame().origin.x : rect.origin.x;
      popUpRow(*label(text(answerOf(words_,
                                    &VQUtilityLocalizeCustomSetting::autoPowerOffTitleForFunction,
                                    kSetAutoPowerOffBattery))),
               rects_.popuUpTitleRectAtIndex(2), titleX, *control, x,
               layoutDown_.bottom + kBlockGap);
      view_.controls_[std::string(kSetAutoPowerOffBattery)] = control;
    }
  }
}

// Dry level: the title, the slider and its scale texts.
void CustomSettingViewController::ControlsBuilder::dryLevelBlock() {
  // The slider runs over the model's whole-number range and stops only at tick marks, one for each
  // level. It starts at the loaded value, or at the model's default if none was loaded.
  if (offered(kSetDryLevel)) {
    TextField* title =
        label(text(answerOf(words_, &VQUtilityLocalizeCustomSetting::dryLevelTitle)));
    layoutDown_.place(*title, rects_.sliderTextRect().origin.x, layoutDown_.nextTop());
    const Rect rect = rects_.sliderRect();
    auto slider = std::make_shared<Slider>(Rect{{0, 0}, rect.size});
    const int minimum = printer_.customSettingMin(kSetDryLevel);
    const int maximum = printer_.customSettingMax(kSetDryLevel);
    slider->sliderCell().setMinValue(minimum);
    slider->sliderCell().setMaxValue(maximum);
    // Both ends count, so a range from 0 to 4 gets 5 marks. The lower bound of 0 prevents a
    // negative count if the maximum lies below the minimum.
    slider->sliderCell().setNumberOfTickMarks(std::max(0, maximum - minimum + 1));
    slider->sliderCell().setAllowsTickMarkValuesOnly(true);
    slider->sliderCell().setTickMarkPosition(platform::ui::TickMarkPosition::Above);
    const platform::Value* current = view_.customSettings_.find(kSetDryLevel);
    slider->setIntegerValue(current != nullptr ? current->intValue()
                                               : printer_.customSettingDefault(kSetDryLevel));
    root_.addSubview(slider);
    // Kept in a variable because placing the slider moves the bottom, while the scale texts have
    // to be centred on the slider's own row.
    const double sliderTop = layoutDown_.bottom + kBlockGap;
    layoutDown_.place(*slider, rect.origin.x, sliderTop);
    const auto scale = answerOf(words_, &VQUtilityLocalizeCustomSetting::dryLevelScaleTexts);
    // Left and right of the slider, in the application's layout direction.
    const bool rightToLeft =
        platform::currentLocale().direction == platform::LayoutDirection::RightToLeft;
    for (std::size_t side = 0; side < 2; ++side) {
      // A missing scale text becomes an empty label, so a short list is not read past its end.
      TextField* field = label(side < scale.size() ? scale[side] : std::string());
      // Side 0 is the first scale text. It goes on the left in a left-to-right layout and on the
      // right otherwise, and side 1 takes the other place.
      const bool onLeft = (side == 0) != rightToLeft;
      // The left text ends 8 points before the slider: with the slider at x 100 and a text 30 wide
      // it starts at 62. The right one starts 8 points after the slider's edge.
      const double x = onLeft ? rect.origin.x - kScaleTextGap - field->frame().width()
                              : rect.origin.x + rect.width() + kScaleTextGap;
      layoutDown_.place(*field, x,
                        sliderTop + (slider->frame().height() - field->frame().height()) / 2);
    }
    view_.controls_[std::string(kSetDryLevel)] = slider;
  }
}

// The check boxes of the model's switches.
void CustomSettingViewController::ControlsBuilder::checkBoxBlock() {
  // Walks the model's own list of check box functions; a model without such a list gets none. The
  // tops are handed out one after another, so a function that is left out leaves no gap.
  if (const auto functions = printer_.customSettingSupportCheckBoxes()) {
    for (std::size_t index = 0; index < functions->size(); ++index) {
      const std::string& function = (*functions)[index];
      if (!isShownAsCheckBox(function)) continue;
      // Stays empty for ordinary switches. The two that need a confirmation get an action that
      // opens the sheet when they are ticked.
      platform::ui::Control::Action action;
      if (function == kSetPreventPaperJam)
        action = [view = &view_](platform::ui::Object*) { view->clickSetPreventPaperJam(); };
      else if (function == kSetPreventDoubleFeed)
        action = [view = &view_](platform::ui::Object*) { view->clickSetPreventDoubleFeed(); };
      // The index counts the functions left out above as well, so the rectangles follow positions
      // in the model's list, not the boxes shown.
      const Rect rect = rects_.checkBoxRectAtIndex(index);
      Button* box =
          checkBox(text(answerOf(words_, &VQUtilityLocalizeCustomSetting::checkBoxTitle, function)),
                   rect, std::move(action));
      if (box == nullptr) continue;
      const platform::Value* current = view_.customSettings_.find(function);
      const std::int64_t value =
          current != nullptr ? current->intValue() : printer_.customSettingDefault(function);
      // A check box knows only on and off, so any value other than 0 ticks it.
      box->setState(value != 0 ? 1 : 0);
      // Hidden, it still takes its place.
      box->setHidden(printer_.customSettingInvisible(function));
      layoutDown_.place(*box, rect.origin.x, layoutDown_.nextTop());
      view_.controls_[function] = box->shared_from_this();
    }
  }
}

// Creates the buttons named by the layout and returns the height of the tallest, or 0 if there are
// none. They do not go through the top-down layout; finish ties them to the bottom of the view.
double CustomSettingViewController::ControlsBuilder::buttonBlock() {
  double buttonHeight = 0;
  if (const auto names = rects_.buttonNamesArray()) {
    for (const std::string& name : *names) {
      const Rect rect = rects_.buttonRect(name);
      std::string title;
      if (words_ != nullptr)
        title = text(name == "Send"      ? words_->okButtonText()
                     : name == "Default" ? words_->defaultButtonText()
                                         : std::nullopt);
      auto button = Button::pushButton(title, rect);
      button->setBezelStyle(platform::ui::BezelStyle::Rounded);
      root_.addSubview(button);
      buttonHeight = std::max(buttonHeight, rect.height());
      if (name == "Send") {
        // Raw pointers that rely on root_ keeping the buttons. A name missing from the layout
        // leaves its pointer as it was, which is why finish tests both.
        view_.sendButton_ = button.get();
        button->setAction("applyButtonDidClicked", [view = &view_](platform::ui::Object*) {
          view->applyButtonDidClicked();
        });
      } else if (name == "Default") {
        view_.defaultButton_ = button.get();
        button->setAction("defaultButtonDidClicked", [view = &view_](platform::ui::Object*) {
          view->defaultButtonDidClicked();
        });
      }
    }
  }
  return buttonHeight;
}

// Has to run last: the view's height depends on the lowest block and the buttons, and the y
// coordinates depend on that height.
void CustomSettingViewController::ControlsBuilder::finish(double buttonHeight) {
  // Named by their function keys, for the acts of "Caretaker --do".
  for (const auto& [key, control] : view_.controls_) control->setIdentifier(key);
  if (view_.sendButton_ != nullptr) view_.sendButton_->setIdentifier("Send");
  if (view_.defaultButton_ != nullptr) view_.defaultButton_->setIdentifier("Default");

  Rect frame = root_.frame();
  // With the lowest block ending at 300 and buttons 32 high this gives 300 + 10 + 32 + 20 = 362.
  frame.size.height = layoutDown_.bottom + kBlockGap + buttonHeight + kBottomMargin;
  root_.setFrame(frame);
  layoutDown_.apply(frame.height());
  view_.applySettingButtonConstraintsWithApplyButton(view_.sendButton_, view_.defaultButton_,
                                                     kBottomMargin, kBottomMargin);
}

// Enables the minutes pop-up only while its check box is ticked. With the AC layout there is no
// kSetAutoPower control and the method returns at once. It has to be called again whenever code
// changes the box.
void CustomSettingViewController::updateUI() {
  const auto popup = controls_.find(kSetAutoPower);
  const auto box = controls_.find(kSetAutoPowerOff);
  if (popup == controls_.end() || box == controls_.end()) return;
  auto* minutes = dynamic_cast<PopUpButton*>(popup->second.get());
  const auto* check = dynamic_cast<const Button*>(box->second.get());
  if (minutes != nullptr && check != nullptr) minutes->setEnabled(check->state() == 1);
}

// ---- Values into the controls.

void CustomSettingViewController::setSettingValueToControlsWithSettingDictionary(
    const platform::Dictionary* settings, bool updateSecret, std::uint32_t shiftFlag) {
  // Writes a dictionary of function keys and values into the controls, the counterpart of
  // settingsDictionary. Minutes are turned back into pop-up positions, and a key missing from the
  // dictionary counts as 0.
  const auto& printer = zep_printerInformation();
  if (settings == nullptr || printer == nullptr) return;
  const bool shiftHeld = (shiftFlag & platform::ui::ModifierFlag::Shift) != 0;
  for (const auto& [key, control] : controls_) {
    const platform::Value* entry = settings->find(key);
    const std::int64_t value = entry != nullptr ? entry->intValue() : 0;
    View* setControl = control.get();
    if (key == kSetAutoPowerOff) {
      if (auto* popup = dynamic_cast<PopUpButton*>(control.get())) {
        popup->selectItemAtIndex(printer->autoPowerPopUpIndexWithMinutes(value, kCustomSettingTable));
      } else if (auto* box = dynamic_cast<Button*>(control.get())) {
        // One value drives both controls: 0 unticks the box and selects the first item, any other
        // number of minutes ticks it and selects the matching item.
        box->setState(value != 0 ? 1 : 0);
        const auto minutes = controls_.find(kSetAutoPower);
        if (minutes != controls_.end()) {
          if (auto* popup = dynamic_cast<PopUpButton*>(minutes->second.get()))
            popup->selectItemAtIndex(
                value != 0 ? printer->autoPowerPopUpIndexWithMinutes(value, kCustomSettingTable) : 0);
          setControl = minutes->second.get();
        }
      }
    } else if (key == kSetAutoPowerOffBattery) {
      if (auto* popup = dynamic_cast<PopUpButton*>(control.get()))
        popup->selectItemAtIndex(printer->autoPowerOffBatteryPopUpIndexWithMinutes(value));
    } else if (key == kSetAutoPower) {
      // Treated as an ordinary control it would be looked up under its own key, and a missing
      // entry would overwrite the selection made with the check box.
      continue;  // set with its check box
    } else if (auto* box = dynamic_cast<Button*>(control.get())) {
      box->setState(value != 0 ? 1 : 0);
    } else if (auto* slider = dynamic_cast<Slider*>(control.get())) {
      slider->setIntegerValue(static_cast<long>(value));
    }
    // Functions the model marks invisible appear only if Shift was held at set-up. Later refreshes
    // pass false, so a control that was revealed then does not vanish when the status answer
    // arrives.
    if (updateSecret && printer->customSettingInvisible(key)) setControl->setHidden(!shiftHeld);
  }
}

// ---- Set-up and status.

void CustomSettingViewController::setupView() {
  // Shift is read from the event being handled now, the one under which the panel is set up; it
  // decides whether the invisible controls are shown.
  const std::uint32_t flags = currentModifierFlags();
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  functionViewFit();
  // Loaded again although zepCreateUI did so already, so the panel shows the values stored at the
  // time it is opened.
  customSettings_ = loadCustomSettingDictionary();
  // True if at least one loaded setting is on the informationFromPrinter list, so that the stored
  // values alone are not enough.
  bool printerDependent = false;
  for (const std::string& function : informationFromPrinter())
    if (customSettings_.contains(function)) printerDependent = true;
  setSettingValueToControlsWithSettingDictionary(&customSettings_, true, flags);

  DirectorLink* director = zep_director();
  const auto& kit = zep_printerMaintenance();
  // The status is requested when the printer can answer for such a setting or the queue is an
  // interactive remote one. The answer arrives later in update; until then the panel shows stored
  // values or defaults.
  if ((printerDependent && !printer->isSimplex()) || printerIsRemoteInteractive(director)) {
    if (kit != nullptr) {
      // The title has to be set before the request that creates the job; it is used only for
      // printers driven through the command filter.
      if (printer->controlType() == kPrinterControlTypeCommandFilter)
        kit->setJobTitle(getStatusJobName());
      kit->updatePrinterStatusWithRequests(kStatusRequestSettings);
    }
  } else if (printerIsRemote_10_7(director) || printerDependent) {
    // As soon as the main loop is free: the panel is on screen first.
    const std::string name = simplexNotificationName();
    // The block captures the name by value and not the controller, so it can still run after the
    // panel is gone; the post then finds no observer of that panel.
    platform::MainLoop::main().post(
        [name] { platform::NotificationCenter::defaultCenter().post(name); });
  }
  updateUI();
}

void CustomSettingViewController::showSimpleAlert() { showSimplexAlert(); }

void CustomSettingViewController::simplexAlertDidEnd(GuidanceSheetController*, long) {
  // Drops the controller's hold on the sheet once it has ended.
  setZep_guidanceSheet(nullptr);
}

// Receives the outcome of a job: a finished apply leads to storing the reserved values, a finished
// status request refreshes the controls. The tests come in a fixed order: an invalid printer ends
// here with the sheet about the queue, then unfinished or cancelled requests are dropped.
void CustomSettingViewController::update(const platform::Notification& notification) {
  ViewController::update(notification);
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return;
  if (!kit->isPrinterIDValid()) {
    showRemoveQueueSheet();
    return;
  }
  if (!kit->isPrinterDone() || isStatusRequestCancelled()) {
    // Forgets the values waiting to be stored, so a later notification cannot save settings from
    // an apply that did not go through.
    reservation_.reset();
    return;
  }
  const auto action = kit->printerHistoryActionAtIndex(0);
  if (action == kSetCustomSettings) {
    // Without a reservation there is nothing to store, and applyReservation dereferences it
    // unchecked.
    if (reservation_) applyReservation(!platform::osVersionIsAtLeast(10, 7));
  } else if (action == "ZEPUtilityUpdatePrinterStatus" || action == "ZEPUtilityUpdateSetting") {
    // The server's PPD values are merged first and the printer's own second, so where both report
    // a function the printer's value wins. Functions reported by neither keep the value loaded
    // before.
    if (printerIsRemoteInteractive(zep_director())) {
      const platform::Value server = kit->serverPPDSettings();
      if (const auto* settings = server.asDictionary())
        for (const auto& [keyword, value] : *settings)
          if (const auto function = functionOfPPDKeyword(keyword))
            customSettings_.set(*function, value.intValue());
    }
    // The printer's keys lack the "Set" part and are converted before merging; a key without the
    // known prefix is ignored.
    const platform::Value printerSettings = kit->maintenanceSettings();
    if (const auto* settings = printerSettings.asDictionary())
      for (const auto& [key, value] : *settings)
        if (const auto function = zepSettingFunctionKeyWithFunctionKey(key))
          customSettings_.set(*function, value.intValue());
    // The controls are rewritten from the merged dictionary, so a change made in the panel but not
    // yet applied is replaced when the status arrives.
    setSettingValueToControlsWithSettingDictionary(&customSettings_, false, 0);
  }
  updateUI();
}

// Expects reservation_ to hold a value. Older systems store the whole dictionary; from 10.7 on
// only the manual head alignment is written here.
void CustomSettingViewController::applyReservation(bool legacy) {
  if (legacy)
    saveCustomSettings(*reservation_);
  else
    zepSaveSettingsToContainerWithSettingDictionary(*reservation_, kSetAlignHeadsManually);
}

// ---- Apply and Defaults.

void CustomSettingViewController::applyButtonDidClicked() {
  const VQUtilityLocalizeCustomSetting* words = texts();
  GuidanceSheetRequest request = applyGuidanceRequest(words);
  // Clicking Apply sends nothing yet; reading the controls and sending wait until the sheet ends.
  request.didEnd = [this](GuidanceSheetController*, long code) {
    zepEndApplySettingGuidance(code);
  };
  showGuidanceOfView(*this, std::move(request));
}

void CustomSettingViewController::zepEndApplySettingGuidance(long returnCode) {
  setZep_guidanceSheet(nullptr);
  // Cancelling leaves before the controls are read, so an earlier reservation stays as it was.
  if (returnCode == kGuidanceCancelCode) return;
  // Keeps exactly the values that are sent. If the user changes a control while the job runs,
  // update still stores what was applied and not what is shown then.
  reservation_ = settingsDictionary();
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return;
  const auto& printer = zep_printerInformation();
  if (printer != nullptr && printer->controlType() == kPrinterControlTypeCommandFilter)
    kit->setJobTitle(applySettingJobName());
  // The second argument is true from 10.7 on, the same boundary at which settingsDictionary
  // switches the connection type key.
  kit->setCustomSettings(platform::Value(*reservation_), platform::osVersionIsAtLeast(10, 7));
}

// Resets only what the panel shows; nothing is sent or stored until Apply.
void CustomSettingViewController::defaultButtonDidClicked() {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  for (const auto& [key, control] : controls_) {
    const std::int32_t value = printer->customSettingDefault(key);
    if (auto* popup = dynamic_cast<PopUpButton*>(control.get()))
      popup->selectItemAtIndex(value);
    else if (auto* box = dynamic_cast<Button*>(control.get()))
      box->setState(value != 0 ? 1 : 0);
    else if (auto* slider = dynamic_cast<Slider*>(control.get()))
      slider->setIntegerValue(value);
  }
  // The auto power box may just have changed, so the minutes pop-up has to be enabled or disabled
  // to match.
  updateUI();
}

void CustomSettingViewController::autoPowerOffAction() { updateUI(); }

// ---- Risky switches.

void CustomSettingViewController::clickSetPreventPaperJam() {
  confirmRiskySwitch(kSetPreventPaperJam);
}
void CustomSettingViewController::clickSetPreventDoubleFeed() {
  confirmRiskySwitch(kSetPreventDoubleFeed);
}

// Asks for confirmation after a risky switch has been ticked. The box is already on while the
// sheet is open, and cancelling takes the tick back; confirming leaves it on, to be sent with the
// next Apply.
void CustomSettingViewController::confirmRiskySwitch(std::string_view function) {
  const auto found = controls_.find(function);
  auto* box = found != controls_.end() ? dynamic_cast<Button*>(found->second.get()) : nullptr;
  if (box == nullptr || box->state() != 1) return;  // only when just switched on
  const VQUtilityLocalizeCustomSetting* words = texts();
  GuidanceSheetRequest request;
  request.hidePrinterImage = false;
  if (words != nullptr) {
    // The texts are looked up by function, so both switches share this code and differ only in
    // their wording.
    request.messageString = words->zepLocalizeStringForFunction(function, "GuideMsg");
    request.okButtonTitle = words->zepLocalizeStringForFunction(function, "GuideBtnOK");
    request.cancelButtonTitle = words->guideCancelButtonText();
  }
  // The box is captured as a raw pointer, which relies on controls_ still holding it when the
  // sheet ends.
  request.didEnd = [this, box](GuidanceSheetController*, long code) {
    setZep_guidanceSheet(nullptr);
    if (code == kGuidanceCancelCode) box->setState(0);
  };
  showGuidanceOfView(*this, std::move(request));
}

}  // namespace caretaker::settings
