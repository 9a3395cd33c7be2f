// GuidanceSheetController: the modal guidance sheet of the utility, attached
// to a print queue's main window: an optional printer image, a bold
// message, an informative text, optionally a check box or controls a
// subclass adds, and up to four buttons (OK, Cancel, an extra button at the
// left and a second extra button beside it).
//
//   auto sheet = std::make_shared<GuidanceSheetController>(
//       true, Size{}, "Clean the print head?", "It takes a minute.", "OK", "Cancel",
//       std::nullopt, 0, std::nullopt);
//   sheet->setZep_mainWindow(mainWindow);
//   sheet->okButtonSetDefault();            // loads the sheet and lays it out
//   sheet->setEndGuidance(view, [](GuidanceSheetController& s, platform::Dictionary*) {
//     if (s.returnCode() == 1) ...;
//   });
//   sheet->showGuidance();
//
// The window comes from the nib "GuidanceSheet" (sheet_nibs.h); it is laid
// out by constraints when it is first asked for, from the texts, titles and
// image flag as they are then, and then sized to its constraints. Texts and
// titles absent (nullopt) differ from empty ones: no message removes the
// message field, no Cancel title hides the Cancel button.
//
// Return codes: 1 OK, 2 Cancel, 3 the extra button of the head alignment
// panel, 4 the second extra button without an action of its own. The end
// selector receives the sheet and the guide info (or the context a subclass
// passes, possibly none) and reads the code from the sheet.
//
// A subclass replaces awakeFromNib with its own layout built from the
// building blocks below and may replace didEndGuide to store its result in
// the context before calling the base.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "caretaker/GuidanceEndReceiver.h"
#include "platform/core/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/matrix.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "platform/ui/window_controller.h"

namespace caretaker {

class GuidanceSheetController : public platform::ui::WindowController {
 public:
  using Text = std::optional<std::string>;
  // Performed when the sheet ends: the sheet and the context (none when a
  // subclass has nothing to report).
  using EndSelector =
      std::function<void(GuidanceSheetController& sheet, platform::Dictionary* context)>;
  using Controls = std::map<std::string, std::shared_ptr<platform::ui::View>, std::less<>>;

  static constexpr unsigned long kHelpButtonBezelStyle = 9;
  static constexpr const char* kHeadAlignmentPanelName = "ZEPUtilityHeadAlignment";

  // Printer image hidden.
  GuidanceSheetController();
  explicit GuidanceSheetController(bool hidePrinterImage);
  GuidanceSheetController(bool hidePrinterImage, platform::ui::Size sheetSize, Text message,
                          Text informative, Text okTitle, Text cancelTitle, Text extraTitle,
                          unsigned long extraBezelStyle, Text extra2Title);
  // A check box is kept under "CheckBox"; it is laid out only when the
  // printer image is hidden.
  GuidanceSheetController(bool hidePrinterImage, platform::ui::Size sheetSize, Text message,
                          Text informative, Text okTitle, Text cancelTitle,
                          std::shared_ptr<platform::ui::Button> checkBox);
  ~GuidanceSheetController() override;
  std::string className() const override { return "GuidanceSheetController"; }

  // --- fields --------------------------------------------------------------------
  std::int64_t zep_returnCode() const { return returnCode_; }
  void setZep_returnCode(std::int64_t code) { returnCode_ = code; }
  std::int32_t returnCode() const { return static_cast<std::int32_t>(returnCode_); }
  bool zep_hidePrinterImage() const { return hidePrinterImage_; }
  void setZep_hidePrinterImage(bool hide) { hidePrinterImage_ = hide; }
  const platform::Value& representedObject() const { return representedObject_; }
  void setRepresentedObject(platform::Value object) { representedObject_ = std::move(object); }
  platform::ui::Window* zep_mainWindow() const { return mainWindow_; }
  void setZep_mainWindow(platform::ui::Window* window) { mainWindow_ = window; }
  void setMainWindow(platform::ui::Window* window) { mainWindow_ = window; }
  const Text& zep_messageString() const { return message_; }
  void setZep_messageString(Text text) { message_ = std::move(text); }
  void setMessage(Text text) { message_ = std::move(text); }
  const Text& zep_informativeString() const { return informative_; }
  void setZep_informativeString(Text text) { informative_ = std::move(text); }
  void setExplanation(Text text) { informative_ = std::move(text); }
  const Text& zep_okButtonTitle() const { return okTitle_; }
  void setOkButtonTitle(Text title) { okTitle_ = std::move(title); }
  const Text& zep_cancelButtonTitle() const { return cancelTitle_; }
  void setCancelButtonTitle(Text title) { cancelTitle_ = std::move(title); }
  const Text& zep_extraButtonTitle() const { return extraTitle_; }
  void setExtraButtonTitle(Text title) { extraTitle_ = std::move(title); }
  const Text& zep_extra2ButtonTitle() const { return extra2Title_; }
  void setExtra2ButtonTitle(Text title) { extra2Title_ = std::move(title); }
  // The extra buttons' own actions: the selector is sent to the target with
  // the sheet as sender (Responder::tryToPerform); both must be set.
  void setExtraTarget(platform::ui::Responder* target) { extraTarget_ = target; }
  void setExtraSelector(std::string selector) { extraSelector_ = std::move(selector); }
  void setExtra2Target(platform::ui::Responder* target) { extra2Target_ = target; }
  void setExtra2Selector(std::string selector) { extra2Selector_ = std::move(selector); }
  std::optional<unsigned long> extraBezelStyleNumber() const { return extraBezelStyle_; }
  void setExtraBezelStyleNumber(std::optional<unsigned long> style) { extraBezelStyle_ = style; }
  // The end receiver (not owned; it must outlive the sheet) and selector.
  void setEndGuidance(GuidanceEndReceiver* receiver, EndSelector selector);
  platform::Dictionary& zep_guideInfo() { return guideInfo_; }
  // The maximum sheet size; the zero size stands for the nib window's size.
  platform::ui::Size zep_sheetSize() const { return sheetSize_; }
  void setZep_sheetSize(platform::ui::Size size) { sheetSize_ = size; }
  Controls& zep_controlsDictionary() { return controls_; }

  // The nib's controls (null before the nib is loaded or when it lacks them).
  platform::ui::ImageView* zep_printerImage() const { return printerImage_.get(); }
  platform::ui::TextField* zep_messageField() const { return messageField_.get(); }
  platform::ui::TextField* zep_informativeField() const { return informativeField_.get(); }
  platform::ui::Button* zep_okButton() const { return okButton_.get(); }
  platform::ui::Button* zep_cancelButton() const { return cancelButton_.get(); }
  platform::ui::Button* zep_extraButton() const { return extraButton_.get(); }
  platform::ui::Button* zep_extra2Button() const { return extra2Button_.get(); }
  // Called by the nib's builder.
  struct Outlets {
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<platform::ui::ImageView> printerImage;
    std::shared_ptr<platform::ui::TextField> messageField, informativeField;
    std::shared_ptr<platform::ui::Button> okButton, cancelButton, extraButton, extra2Button;
  };
  void connectOutlets(Outlets outlets);

  // --- the loaded buttons (these load and lay out the sheet first) ----------------
  void setHiddenCancelButton(bool hidden);
  void setHiddenExtraButton(bool hidden);
  void setHiddenExtra2Button(bool hidden);
  void setOkButtonEnabled(bool enabled);
  void okButtonSetDefault();
  void cancelButtonSetDefault();

  // --- showing and ending ---------------------------------------------------------
  // Begins the sheet on the main window and makes it key; nothing without a
  // main window or a sheet window, or while the main window has a sheet.
  void showGuidance();
  // Ends a shown sheet without calling the end target.
  void hideGuidance();
  // Adds the entries to the guide info and shows the sheet.
  void zepGuidanceEnd(const platform::Dictionary& contextInfo);
  bool isShown() const;
  // The button actions (the nib connects them).
  void closeSheetWithOK(platform::ui::Object* sender = nullptr);
  void closeSheetWithCancel(platform::ui::Object* sender = nullptr);
  void extraButtonClick(platform::ui::Object* sender = nullptr);
  void extra2ButtonClick(platform::ui::Object* sender = nullptr);
  // The sheet ended with code: closes the sheet window, keeps the code and
  // performs the end selector with the sheet and context.
  virtual void didEndGuide(platform::ui::Window* mainWindow, long code,
                           platform::Dictionary* context);

  // --- layout building blocks -------------------------------------------------------
  void awakeFromNib() override;
  platform::ui::Size maxSheetSize();
  double messageWidth();
  void preparePrinterImage();
  void prepareMessageWithString(const Text& text, double width);
  void prepareInformativeWithString(const Text& text, double width);
  void applyMessageConstraints();
  virtual void zepApplyMessageHorizontalConstraints_PrinterImageIsHide();
  void zepApplyMessageHorizontalConstraints_PrinterImageIsNotHide();
  void zepApplyMessageVerticalConstraints_PrinterImageIsHide();
  void zepApplyMessageVerticalConstraints_PrinterImageIsNotHide();
  void zepApplyMessageSizeConstraints_Common();
  // Lays out the button row; the width it needs.
  double applyButtonConstraints();
  void applyMessage_ButtonConstraints();
  void zepApplyMessage_ButtonVerticalConstraints_PrinterImageIsHide();
  void zepApplyMessage_ButtonVerticalConstraints_PrinterImageIsNotHide();
  void zepApplyMessage_CheckBox_ButtonConstraints_PrinterImageIsHide();

  // --- control factories (the controls are added to the sheet) -------------------
  // A one-line label sized to fit; align "Right", "Left", "Center", none =
  // natural, another word keeps the default.
  std::shared_ptr<platform::ui::TextField> makeTextFieldHorizontalWithFrame(
      platform::ui::Rect frame, const Text& text, const Text& align);
  // A label of the frame's width as high as its text (+ 2); without a text
  // it is made but neither configured nor added.
  std::shared_ptr<platform::ui::TextField> makeTextFieldVariableVerticalWithFrame(
      platform::ui::Rect frame, const Text& text, const Text& align);
  // The frame keeps its height unless the text needs allowableError more;
  // then it grows by the whole points of (excess + 2), upwards when
  // changeTopMargin, else downwards; the growth (or 0) goes to heightGap.
  std::shared_ptr<platform::ui::TextField> makeTextFieldVariableVerticalWithFrame(
      platform::ui::Rect frame, const Text& text, const Text& align, bool changeTopMargin,
      double* heightGap, double allowableError);
  // A matrix of radio cells kept under key ("Radio" without one); the
  // default cell is selected. The spacing is not used.
  std::shared_ptr<platform::ui::Matrix> createRadioWithFrame(platform::ui::Rect frame,
                                                             bool radioMode, int rows, int columns,
                                                             double space, int defaultRow,
                                                             int defaultColumn, const Text& key);
  void addRadioText(const std::string& text, int row, int column);
  void addControlObject(std::shared_ptr<platform::ui::View> control, const Text& key);

 protected:
  // The nib is loaded and laid out; then the window takes the size its
  // constraints give it.
  void loadWindow() override;
  // Ends the shown sheet with code; nothing when it is not shown.
  void endSheetWithCode(long code);
  platform::ui::View* contentView() const;
  std::shared_ptr<platform::ui::Window> sheetWindow_;
  bool hasCheckBoxLayout() const;

 private:
  void registerActions();
  void sendOrEnd(platform::ui::Responder* target, const std::string& selector, long code);

  std::int64_t returnCode_ = 0;
  bool hidePrinterImage_ = true;
  platform::Value representedObject_;
  platform::ui::Window* mainWindow_ = nullptr;  // not owned
  Text message_, informative_, okTitle_, cancelTitle_, extraTitle_, extra2Title_;
  platform::ui::Responder* extraTarget_ = nullptr;   // not owned
  platform::ui::Responder* extra2Target_ = nullptr;  // not owned
  std::string extraSelector_, extra2Selector_;
  std::optional<unsigned long> extraBezelStyle_;
  GuidanceEndReceiver* endReceiver_ = nullptr;  // not owned
  EndSelector endSelector_;
  platform::Dictionary guideInfo_;
  platform::ui::Size sheetSize_{};
  Controls controls_;
  // The controls are kept here too: a field removed from the sheet stays a
  // valid pointer for the getters.
  std::shared_ptr<platform::ui::ImageView> printerImage_;
  std::shared_ptr<platform::ui::TextField> messageField_, informativeField_;
  std::shared_ptr<platform::ui::Button> okButton_, cancelButton_, extraButton_, extra2Button_;
  // Ending without the end target (hideGuidance).
  bool hiding_ = false;
  // Begun on the main window and not ended yet: only then does the sheet
  // look at its main window when it goes (an ended sheet may outlive it).
  bool attached_ = false;
  // Lets a sheet's end that comes after the controller went away do nothing.
  std::shared_ptr<GuidanceSheetController*> alive_;
};

}  // namespace caretaker
