// ViewController: the base of every function view of the utility's main
// window (one per panel: Cleaning, TestPrint, InkLevel, ...). A plain
// object, not a platform view controller: it owns the panel's root view
// (the function view) and the panel's model objects, and gives its
// subclasses control factories, the two row builders, the window fit, the
// two common sheets (print queue removed; function not available over a
// simplex connection) and the job titles of maintenance requests.
//
// A subclass's constructor calls this one, then makes its function view
// (origin 0,0, the size of the main view it was given), stores it with
// setZep_functionView and builds its controls. The director then sets the
// window, itself and the queue's maintenance object, and drives the view
// through the hooks (setupView on every selection, update with each status
// notification, zepHandleEvent with requests handed over by other panels).
//
// Geometry: frames in the function view's coordinates (y up); the row
// builders place views by constraints (the function view lays them out),
// measured downwards from its top.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "caretaker/GuidanceEndReceiver.h"
#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityInformation.h"
#include "caretaker/VQUtilityLocalize.h"
#include "caretaker/WindowLinks.h"
#include "platform/core/notification_center.h"
#include "platform/ui/box.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace servicekit {
class Servicekit2;
}

namespace caretaker {

class GuidanceSheetController;

class ViewController : public GuidanceEndReceiver {
 public:
  using Text = std::optional<std::string_view>;
  using View = platform::ui::View;
  using TextField = platform::ui::TextField;
  using Button = platform::ui::Button;

  // Keeps the three model objects; the main view (the main window's box
  // content) is the subclass's to use.
  ViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                 std::shared_ptr<VQPrinterInformation> printerInfo,
                 std::shared_ptr<VQUtilityLocalize> localize, View* mainView);
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // ---- Fields. Everything but the window and the director is owned.
  const std::shared_ptr<GuidanceSheetController>& zep_guidanceSheet() const {
    return guidanceSheet_;
  }
  void setZep_guidanceSheet(std::shared_ptr<GuidanceSheetController> sheet) {
    guidanceSheet_ = std::move(sheet);
  }
  const std::shared_ptr<VQUtilityInformation>& zep_viewInformation() const { return viewInfo_; }
  void setZep_viewInformation(std::shared_ptr<VQUtilityInformation> info) {
    viewInfo_ = std::move(info);
  }
  const std::shared_ptr<VQPrinterInformation>& zep_printerInformation() const {
    return printerInfo_;
  }
  void setZep_printerInformation(std::shared_ptr<VQPrinterInformation> info) {
    printerInfo_ = std::move(info);
  }
  const std::shared_ptr<VQUtilityLocalize>& zep_localizeInformation() const { return localize_; }
  void setZep_localizeInformation(std::shared_ptr<VQUtilityLocalize> localize) {
    localize_ = std::move(localize);
  }
  const std::shared_ptr<servicekit::Servicekit2>& zep_printerMaintenance() const {
    return maintenance_;
  }
  void setZep_printerMaintenance(std::shared_ptr<servicekit::Servicekit2> maintenance) {
    maintenance_ = std::move(maintenance);
  }
  // The queue's main window (its controller owns it and outlives the views).
  platform::ui::Window* zep_window() const { return window_; }
  void setZep_window(platform::ui::Window* window) { window_ = window; }
  const std::shared_ptr<View>& zep_functionView() const { return functionView_; }
  void setZep_functionView(std::shared_ptr<View> view) { functionView_ = std::move(view); }
  DirectorLink* zep_director() const { return director_; }
  void setZep_director(DirectorLink* director) { director_ = director; }
  // The user cancelled the status sheet of the request that ended last
  // (false without a director).
  bool isStatusRequestCancelled() const {
    return director_ != nullptr && director_->isStatusRequestCancelled();
  }
  const std::optional<platform::Notification>& zep_notifiedEvent() const { return notifiedEvent_; }
  void setZep_notifiedEvent(std::optional<platform::Notification> event) {
    notifiedEvent_ = std::move(event);
  }
  bool zep_sheetFlag() const { return sheetFlag_; }
  void setZep_sheetFlag(bool flag) { sheetFlag_ = flag; }
  void setSheetFlag(bool flag) { sheetFlag_ = flag; }
  platform::ui::Rect zep_customWindowFrame() const { return customWindowFrame_; }
  void setZep_customWindowFrame(platform::ui::Rect frame) { customWindowFrame_ = frame; }

  // ---- Hooks.
  // Each time the panel is selected; nothing here.
  virtual void setupView() {}
  // A status notification of the queue: kept (a copy) in zep_notifiedEvent.
  virtual void update(const platform::Notification& notification);
  // Reports a finished request to the director (nothing without one).
  void notifyEvent(const platform::Notification* event);
  // A request handed over by another panel; nothing here.
  virtual void zepHandleEvent(const platform::Notification* /*event*/) {}
  // The name a guidance sheet's extra button asks for; none here.
  std::optional<std::string> panelNameString() const override { return std::nullopt; }
  // Opens the initial-check help; nothing here.
  void initialCheckHelpOpen() override {}
  // The simplex guidance sheet ended; nothing here.
  virtual void simplexAlertDidEnd(GuidanceSheetController* /*sheet*/, long /*returnCode*/) {}
  // Forgets the feeder and ink cartridge chosen for a nozzle check (the
  // test print view's; the cleaning view asks for it when a cleaning is
  // cancelled on a simplex printer); nothing here.
  virtual void resetSelectedInfo() {}
  // Reads the custom settings again and keeps them (the Custom Setting
  // view's; the test print view asks for them to choose the alignment
  // type); nothing here: an empty dictionary.
  virtual platform::Dictionary reloadCustomSettings() { return {}; }

  // ---- Control factories. Frames in the function view's coordinates.
  // A label of width at origin, high enough for the text at that width
  // (measured against the function view's height) + 2; not added to any
  // view.
  std::shared_ptr<TextField> textFieldWithfixedWidth(double width, platform::ui::Point origin,
                                                     Text messageString) const;
  // A label in frame; align "Right", "Left", "Center", else natural.
  TextField* makeTextFieldWithFrame(platform::ui::Rect frame, Text text, Text align);
  // The same, growing downwards (top edge kept) by excess + 2 when the text
  // needs at least allowableError more than the frame's height; the growth
  // (0 when none) goes to heightGap when given. Align "Right", "Left", else
  // natural.
  TextField* makeTextFieldWithFrame(platform::ui::Rect frame, Text text, Text align,
                                    double* heightGap, double allowableError);
  // A check box sized to fit; target and action set only when an action is
  // given; its box on the leading side of the application's layout
  // direction.
  Button* checkBoxToViewWithFrame(platform::ui::Rect frame, Text text,
                                  platform::ui::Responder* target, std::string action = {},
                                  platform::ui::Control::Action call = {});
  // The same, moved down by the excess (top edge kept) when its fitted
  // height exceeds the frame's by at least allowableError; the excess (else
  // 0) goes to heightGap when given.
  Button* checkBoxToViewWithFrame(platform::ui::Rect frame, Text text, double* heightGap,
                                  double allowableError, platform::ui::Responder* target,
                                  std::string action = {}, platform::ui::Control::Action call = {});
  // The function button of a row: shadowless square, the image.
  Button* buttonToViewWithFrame(platform::ui::Rect frame,
                                std::shared_ptr<platform::ui::Image> image,
                                platform::ui::Responder* target, std::string action = {},
                                platform::ui::Control::Action call = {});
  // A separator; the border type changes nothing.
  platform::ui::Box* separatorWithFrame(platform::ui::Rect frame, int borderType);

  // ---- Layout by constraints.
  // One function row (button, title, message) under the previous one (none:
  // the first row); the row's height, 0 when a control is missing.
  double applyFunctionButtonConstraintsWithButton(View* button, TextField* titleField,
                                                  TextField* messageField, View* prevButton,
                                                  TextField* prevTitleField,
                                                  TextField* prevMessageField);
  // The apply button (and the default button left of it) at the bottom
  // right; the height they take from the bottom (bottom + the apply
  // button's height), 0 without an apply button.
  double applySettingButtonConstraintsWithApplyButton(Button* applyButton, Button* defaultButton,
                                                      double trailing, double bottom);
  // The main window as high as the function view needs (the window
  // controller's default frames), as wide as its default, its top edge
  // kept; nothing when the window's controller is not a MainWindowLink.
  void functionViewFit();

  // ---- Sheets.
  // The alert that the print queue is no longer valid, on the function
  // view's window; its end closes that window.
  void showRemoveQueueSheet();
  // The guidance sheet that the function is not available over this
  // connection, on zep_window; its end calls simplexAlertDidEnd.
  void showSimplexAlert();

  // ---- Job titles and the settings refresh.
  std::optional<std::string> applySettingJobName() const;
  std::optional<std::string> getStatusJobName() const;
  // The command-filter queue's job gets the settings title; in every case
  // the maintenance object reads the printer's settings again.
  void updateRemotePPDSettings();

 protected:
  // The printer information's model ID; 0 without one.
  std::int32_t printerModelID() const;

 private:
  std::shared_ptr<GuidanceSheetController> guidanceSheet_;
  std::shared_ptr<VQUtilityInformation> viewInfo_;
  std::shared_ptr<VQPrinterInformation> printerInfo_;
  std::shared_ptr<VQUtilityLocalize> localize_;
  std::shared_ptr<servicekit::Servicekit2> maintenance_;
  platform::ui::Window* window_ = nullptr;
  std::shared_ptr<View> functionView_;
  DirectorLink* director_ = nullptr;
  std::optional<platform::Notification> notifiedEvent_;
  bool sheetFlag_ = false;
  platform::ui::Rect customWindowFrame_;
};

}  // namespace caretaker
