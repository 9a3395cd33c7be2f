// The media setting panel: its rows, its two sheet chains and the status
// notifications that move them on.
#include <mutex>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/answer_of.h"
#include "caretaker/settings/MediaSettingViewController.h"
#include "platform/core/main_loop.h"
#include "platform/ui/image.h"

namespace caretaker {

namespace {

using platform::ui::Rect;
using Layout = VQUtilityAutoLayoutManager;

// One slot for the whole program, made on first use, so that an opener set once serves each media
// setting panel.
HelpOpenerSlot& helpOpenerSlot() {
  static HelpOpenerSlot slot;
  return slot;
}

// A sheet replaced or dropped while its own end runs lives on until the
// main loop's next turn, so its end selector finishes on a live object.
void retire(std::shared_ptr<GuidanceSheetController> sheet) {
  // The task's body is empty on purpose. Its captured pointer does the work by holding the sheet
  // until the main loop has run and dropped the task.
  if (sheet) platform::MainLoop::main().post([sheet = std::move(sheet)] {});
}

}  // namespace

MediaSettingViewController::MediaSettingViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : MediaPanel(std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView) {
  zepCreateUI();
}

void MediaSettingViewController::setHelpOpener(HelpOpener opener) {
  helpOpenerSlot().set(std::move(opener));
}

// ---- The rows.

void MediaSettingViewController::zepCreateUI() {
  const VQUtilityFunctionButtonInformation* info = layout();
  // Asked once while building; it decides which of the two known functions gets a row, since
  // updating is for local printers and correcting for remote ones.
  const bool remote = printerIsRemote_10_7(director());
  double height = 40;
  View* prevButton = nullptr;
  TextField* prevTitle = nullptr;
  TextField* prevText = nullptr;
  bool anyRow = false;
  std::function<void()> help;

  const platform::Array* functions =
      zep_printerInformation() ? zep_printerInformation()->mediaSettigFunctions() : nullptr;
  // The index counts listed functions, including skipped ones, because the layout looks up its
  // rectangles by position in the list. A missing list simply gives no rows.
  for (std::size_t i = 0; functions != nullptr && i < functions->size(); ++i) {
    if (!(*functions)[i].isString()) continue;
    const std::string function = (*functions)[i].stringValue();
    std::function<void()> action;
    std::function<void()> rowHelp;
    if (function == kUpdateFunction) {
      if (remote) continue;
      action = [this] { zepCheckUpdateMediaSetting(); };
      rowHelp = [this] { zepShowUpdateMediaHelp(); };
    } else if (function == kCorrectFunction) {
      if (!remote) continue;
      action = [this] { zepUpdateRemoteICCSetting(); };
      rowHelp = [this] { zepShowCorrectMediaHelp(); };
    }
    // Another name gets a row without an action.
    const Rect buttonFrame =
        answerOf(info, &VQUtilityFunctionButtonInformation::functionButtonRectAtIndex, i);
    const Rect titleFrame =
        answerOf(info, &VQUtilityFunctionButtonInformation::buttonTitleRectAtIndex, i);
    const Rect textFrame = answerOf(info, &VQUtilityFunctionButtonInformation::textRectAtIndex, i);
    std::shared_ptr<platform::ui::Image> image;
    if (info) {
      if (auto name = info->buttonImage(function)) image = platform::ui::Image::named(*name);
    }
    // Without an action the button gets an empty selector name and an empty action, so the row
    // shows but a click does nothing.
    Button* button = buttonToViewWithFrame(
        buttonFrame, image, nullptr, action ? "zepMediaSettingRow:" : "",
        action ? platform::ui::Control::Action([action](platform::ui::Object*) { action(); })
               : platform::ui::Control::Action());
    // Named by its function, as the other panels' rows are, so that an act
    // ("click ZEPUtilityUpdateMediaSetting") finds it.
    if (button != nullptr) button->setIdentifier(function);
    const auto* localize = zep_localizeInformation().get();
    const auto title = answerOf(localize, &VQUtilityLocalize::localizeStringWithKeyArray,
                                VQUtilityLocalize::KeyPath{function, "Title"});
    const auto text = answerOf(localize, &VQUtilityLocalize::localizeStringWithKeyArray,
                               VQUtilityLocalize::KeyPath{function, "Text"});
    TextField* titleField = makeTextFieldWithFrame(titleFrame, title, std::nullopt);
    TextField* textField = makeTextFieldWithFrame(textFrame, text, std::nullopt, nullptr, 0);
    // Links the row to the previous shown one, with null pointers for the first, and returns the
    // height it adds to the panel.
    height += applyFunctionButtonConstraintsWithButton(button, titleField, textField, prevButton,
                                                       prevTitle, prevText);
    shownFunctions_.push_back(function);
    prevButton = button;
    prevTitle = titleField;
    prevText = textField;
    anyRow = true;
    // The panel has one help button, so the last row with help decides what it opens; a row with
    // another name keeps the earlier choice.
    if (rowHelp) help = rowHelp;
  }

  double helpHeight = 0;
  if (anyRow && zep_functionView() != nullptr) {
    auto helpButton = Button::helpButton();
    helpButton->setTitle("");
    // If no row brought help, the button is still shown but has no action.
    if (help)
      helpButton->setAction("zepShowMediaHelp:", [help](platform::ui::Object*) { help(); });
    helpButton->sizeToFit();
    zep_functionView()->addSubview(helpButton);
    // Stays valid after the local pointer ends, because the function view holds the button.
    helpButton_ = helpButton.get();
    // Keeps the help button from moving above the last row's button, while the two lines below pin
    // it 20 points from the right and bottom edges.
    Layout::autoLayoutWithViewDictionary({{"prevButton", prevButton}, {"helpButton", helpButton_}},
                                         "V:[prevButton]-(>=0)-[helpButton]");
    Layout::autoLayoutWithViewDictionary({{"helpButton", helpButton_}}, "H:[helpButton]-(20)-|");
    Layout::autoLayoutWithViewDictionary({{"helpButton", helpButton_}}, "V:[helpButton]-(20)-|");
    helpHeight = helpButton_->frame().height();
  }
  if (zep_functionView() != nullptr) {
    Rect frame = zep_functionView()->frame();
    // Adds up the starting 40, the rows, the help button and 2 more points: one row of 70 and a
    // help button of 25 give 137.
    frame.size.height = height + helpHeight + 2;
    zep_functionView()->setFrame(frame);
  }
}

void MediaSettingViewController::setupView() { functionViewFit(); }

// ---- Sheets.

void MediaSettingViewController::showSheet(MediaSheet which, std::function<void()> onOK,
                                           std::function<void()> onOther,
                                           platform::Value representedObject) {
  const auto* localize = zep_localizeInformation().get();
  // Without a text table each text is absent rather than empty.
  auto textAt = [localize](const std::vector<std::string>& path) -> GuidanceSheetController::Text {
    if (localize == nullptr) return std::nullopt;
    return localize->localizeStringWithKeyArray(path);
  };
  const MediaSheetTexts texts = mediaSheetTexts(which);
  // The Cancel text is passed only for sheets that list one; the other sheets get no Cancel
  // button.
  auto sheet = std::make_shared<GuidanceSheetController>(
      false, platform::ui::Size{}, textAt(texts.message), std::nullopt, textAt(texts.ok),
      texts.cancel ? textAt(*texts.cancel) : std::nullopt, std::nullopt, 0, std::nullopt);
  // Travels with the sheet so that its OK handler can read it back, as the correction does with
  // its array of orders.
  sheet->setRepresentedObject(std::move(representedObject));
  sheet->setZep_mainWindow(zep_window());
  sheet->okButtonSetDefault();
  // No extra buttons: the sheet's own extra button would show empty.
  sheet->setHiddenExtraButton(true);
  sheet->setEndGuidance(
      this, [onOK = std::move(onOK), onOther = std::move(onOther)](GuidanceSheetController& ended,
                                                                    platform::Dictionary*) {
        // Only return code 1 counts as OK; any other end runs the second function. Either may be
        // null, and then the sheet just goes away.
        const auto& action = ended.returnCode() == 1 ? onOK : onOther;
        if (action) action();
      });
  // This may run inside the old sheet's own end handler, when one sheet leads to the next. Storing
  // the new sheet first could destroy the old one, and the handler with it, while it is still
  // running.
  retire(zep_guidanceSheet());
  // Stored before it is shown: the local pointer ends with this method, so the member has to keep
  // the sheet alive while it is open.
  setZep_guidanceSheet(sheet);
  sheet->showGuidance();
}

void MediaSettingViewController::zepCloseWindowWhenEndLaunchFunction() {
  // Chains started from a row leave the window open; only one started for a new launch closes it.
  if (!isNewLaunch_) return;
  platform::ui::Window* window = zep_window();
  // The function view's window stands in when the panel has none set.
  if (window == nullptr && zep_functionView() != nullptr) window = zep_functionView()->window();
  if (window == nullptr) return;
  // Closing the window ends this view, possibly from a sheet's end.
  retire(zep_guidanceSheet());
  // This object may be gone afterwards, so callers make it their last step and touch no member
  // after it.
  window->close();
}

// ---- The update chain.

platform::Dictionary MediaSettingViewController::modelFlags(const char* function) const {
  const VQPrinterInformation* printer = zep_printerInformation().get();
  // With no printer information all three flags are false. The function name matters because the
  // same model can answer differently for updating and for correcting.
  const std::string_view name(function);
  const bool preset = printer != nullptr && printer->isSupportPresetWithFunction(name);
  const bool english = printer != nullptr && printer->isSupportLocalizedENMedia(name);
  const bool general = printer != nullptr && printer->isSupportGeneralPresetWithFunction(name);
  return {{"IsSupportPreset", preset},
          {"IsSupportLocalizedENMedia", english},
          {"IsSupportGeneralPreset", general}};
}

void MediaSettingViewController::startCheckMediaUpdateWithIsNewLaunch(bool newWindow) {
  const platform::Array* functions =
      zep_printerInformation() ? zep_printerInformation()->mediaSettigFunctions() : nullptr;
  // Without a list, or if the update function is not in it, the chain does not start and the
  // launch flag keeps its value.
  if (functions == nullptr) return;
  bool listed = false;
  for (const platform::Value& function : *functions)
    listed = listed || (function.isString() && function.stringValue() == kUpdateFunction);
  if (!listed) return;
  zepCheckUpdateMediaSetting();
  // Read by zepCloseWindowWhenEndLaunchFunction at each end of the chain; with false, the same
  // ends leave the window open.
  isNewLaunch_ = newWindow;
}

void MediaSettingViewController::zepCheckUpdateMediaSetting() {
  // OK only starts the check. The chain goes on in update, when the finished check appears as the
  // last action, and any other answer ends it here.
  showSheet(
      MediaSheet::UpdateCheck, [this] { maintenance().checkMediaUpdate(); },
      [this] { zepCloseWindowWhenEndLaunchFunction(); });
}

void MediaSettingViewController::afterUpdateCheck() {
  auto close = [this] { zepCloseWindowWhenEndLaunchFunction(); };
  // No difference means there is nothing newer: the sheet has only OK, and however it ends, the
  // launch is over.
  if (!maintenance().isPopHeaderDifference()) {
    showSheet(MediaSheet::UpToDate, close, close);
    return;
  }
  showSheet(
      MediaSheet::UpdateOffered,
      [this] {
        // The window is not closed here, since the update is still to run; afterUpdate closes it
        // when the result is in.
        maintenance().updateMediaWithInformation(modelFlags(kUpdateFunction));
      },
      close);
}

void MediaSettingViewController::afterUpdate() {
  const MediaUpdateEnd end = mediaUpdateEnd(maintenance().updateMediaResult());
  auto close = [this] { zepCloseWindowWhenEndLaunchFunction(); };
  // Result 0 shows a sheet that closes the launch's window when it ends, 256 closes the window at
  // once, and 1 does neither.
  if (end.sheet) showSheet(*end.sheet, close, close);
  if (end.closeLaunchWindow) close();
}

// ---- The correction chain.

void MediaSettingViewController::zepUpdateRemoteICCSetting() {
  // The dictionary is read at the click, so the first sheet of this chain appears without waiting
  // for a notification.
  const MediaCorrectionStart start = mediaCorrectionStart(maintenance().correctMediaDictionary());
  if (start.sheet != MediaSheet::CorrectionOffered) {
    showSheet(start.sheet, nullptr, nullptr);
    return;
  }
  showSheet(
      MediaSheet::CorrectionOffered,
      [this] {
        // While OK runs, the offered sheet is still the stored one, so its represented object is
        // the array passed in below.
        const auto* sheet = zep_guidanceSheet().get();
        platform::Dictionary request = modelFlags(kCorrectFunction);
        // The key is left out when there is no array, instead of being sent with a null value.
        if (sheet != nullptr && !sheet->representedObject().isNull())
          request.set("MediaArray", sheet->representedObject());
        maintenance().correctMediaWithCorrectMediaDictionary(request);
      },
      nullptr, start.orders);
}

void MediaSettingViewController::afterCorrection() {
  // Results 1 and 256 give no sheet, and the panel stays as it is.
  if (auto sheet = mediaCorrectionEnd(maintenance().correctMediaResult()))
    showSheet(*sheet, nullptr, nullptr);
}

// ---- Status.

void MediaSettingViewController::update(const platform::Notification& notification) {
  ViewController::update(notification);
  // These checks come before the last action is read, so a chain does not move on for a removed
  // queue or a cancelled request.
  if (!maintenance().isPrinterIDValid()) {
    showRemoveQueueSheet();
    return;
  }
  if (statusRequestCancelled()) {
    // A cancel ends a launch's window too; the return right after matters because closing may end
    // this object.
    zepCloseWindowWhenEndLaunchFunction();
    return;
  }
  const auto action = maintenance().lastAction();
  if (!action) return;
  // Moves the chain whose request has just finished. Other actions, such as the information
  // panel's status request, match no branch and change nothing here.
  if (*action == "ZEPUtilityCorrectMedia")
    afterCorrection();
  else if (*action == "ZEPUtilityCheckUpdateMedia")
    afterUpdateCheck();
  else if (*action == "ZEPUtilityUpdateMedia")
    afterUpdate();
}

// ---- Help.

void MediaSettingViewController::zepShowUpdateMediaHelp() {
  const VQPrinterInformation* printer = zep_printerInformation().get();
  // An absent printer and a printer without an anchor both arrive at openHelp as no anchor, and no
  // help opens.
  openHelp(printer != nullptr ? printer->mediaUpdateHelpAnchor() : std::nullopt);
}

void MediaSettingViewController::zepShowCorrectMediaHelp() {
  const VQPrinterInformation* printer = zep_printerInformation().get();
  openHelp(printer != nullptr ? printer->correctMediaAnchor() : std::nullopt);
}

void MediaSettingViewController::openHelp(const std::optional<std::string>& anchor) const {
  const VQPrinterInformation* printer = zep_printerInformation().get();
  // Tested before the slot is asked, so an opener gets a call only with an anchor and a printer.
  if (!anchor || printer == nullptr) return;
  helpOpenerSlot().open(anchor, *printer);
}

}  // namespace caretaker
