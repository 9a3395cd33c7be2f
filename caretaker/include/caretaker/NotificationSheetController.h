// NotificationSheetController: the status sheet of a print queue's main
// window. While a maintenance request runs, or when it fails, it shows the
// printer's status message beside the printer image, optionally over a
// progress bar, with one button: Cancel (sheet types other than 3: the
// button cancels the running request) or OK (type 3, the default button:
// it acknowledges an error). One sheet object serves every message.
//
//   NotificationSheetController sheet(mainWindow);
//   sheet.setEndNotification([](NotificationSheetController& s, platform::Dictionary*) {
//     if (s.zep_resultCode() == 1) ...;   // the user pressed the button
//   });
//   sheet.addProgressIndicator();
//   sheet.showSheet("Cleaning the print head...", 1, platform::Value(true));
//
// Result codes: 0 when the program ends the sheet (hideSheet, or a new
// message while one is shown), 1 when the button ends it. The button's
// title comes from the localisation list "ZEPLocalizeInfo" ("NotificationSheet"
// / "BtnOK" or "BtnCancel") for the model ID of the main window's director
// (WindowLinks.h; 0 without one).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/misc_views.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "platform/ui/window_controller.h"

namespace caretaker {

class NotificationSheetController : public platform::ui::WindowController {
 public:
  using EndSelector =
      std::function<void(NotificationSheetController& sheet, platform::Dictionary* context)>;
  static constexpr long kTypeError = 3;  // OK as the default button

  NotificationSheetController();
  explicit NotificationSheetController(platform::ui::Window* targetWindow);
  ~NotificationSheetController() override;
  std::string className() const override { return "NotificationSheetController"; }

  // --- fields ----------------------------------------------------------------------
  bool zep_isShown() const { return isShown_; }
  platform::ui::Window* zep_mainWindow() const { return mainWindow_; }
  void setZep_mainWindow(platform::ui::Window* window) { mainWindow_ = window; }
  platform::ui::ProgressIndicator* zep_progressIndicator() const { return progress_.get(); }
  platform::ui::Rect zep_defaultTextRect() const { return defaultTextRect_; }
  platform::ui::Rect zep_defaultSheetRect() const { return defaultSheetRect_; }
  std::int64_t zep_resultCode() const { return resultCode_; }
  void setZep_resultCode(std::int64_t code) { resultCode_ = code; }
  platform::ui::ImageView* zep_printerImageView() const { return printerImageView_.get(); }
  platform::ui::TextField* zep_messageField() const { return messageField_.get(); }
  platform::ui::Button* zep_button() const { return button_.get(); }
  // The end target: run at every end with the sheet and no context. The
  // creator's receiver must outlive the sheet.
  void setEndNotification(EndSelector selector) { endSelector_ = std::move(selector); }

  // Called by the nib's builder.
  struct Outlets {
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<platform::ui::ImageView> printerImageView;
    std::shared_ptr<platform::ui::TextField> messageField;
    std::shared_ptr<platform::ui::Button> button;
  };
  void connectOutlets(Outlets outlets);
  void awakeFromNib() override;

  // --- the progress bar ---------------------------------------------------------------
  // An indeterminate bar, 0 to 100, as wide as the sheet and 20 high,
  // animating; kept, added to the sheet and returned.
  platform::ui::ProgressIndicator* addProgressIndicator();
  void removeProgressIndicator();

  // --- showing and ending ---------------------------------------------------------------
  // Shows message (ending a shown sheet with code 0 first); the progress
  // layout when there is a progress bar and customInfo is not null.
  void showSheet(const std::string& message, long type, const platform::Value& customInfo);
  void hideSheet();
  // The button's action: ends a shown sheet with code 1.
  void cancelJob(platform::ui::Object* sender = nullptr);
  virtual void didEndNotification(platform::ui::Window* mainWindow, long code,
                                  platform::Dictionary* context);

  // --- layout steps -----------------------------------------------------------------
  void zepRemoveConstraintsWithView(platform::ui::View* view);
  void zepApplyButtonConstraints();
  void zepApplyMessageConstraintsWithMessage(const std::string& message);
  void zepApplyMessageConstraintsWithMessage(const std::string& message,
                                             platform::ui::ProgressIndicator* progress);
  void zepPrepareButtonMessageWithSheetType(long type);

 protected:
  // The registry's nib, or the built-in one when that gives no window.
  void loadWindow() override;

 private:
  // Steps 1 to 3 of both layouts: the image, the message field's top,
  // width and trailing edge; the message set; its fitted height + 2.
  double placeImageAndMessage(const std::string& message);
  void sizeToContent();

  bool isShown_ = false;
  platform::ui::Window* mainWindow_ = nullptr;  // not owned
  std::shared_ptr<platform::ui::ProgressIndicator> progress_;
  platform::ui::Rect defaultTextRect_{};
  platform::ui::Rect defaultSheetRect_{};
  std::int64_t resultCode_ = 0;
  EndSelector endSelector_;
  std::shared_ptr<platform::ui::Window> sheetWindow_;
  std::shared_ptr<platform::ui::ImageView> printerImageView_;
  std::shared_ptr<platform::ui::TextField> messageField_;
  std::shared_ptr<platform::ui::Button> button_;
  // Lets a sheet's end that comes after the controller went away do nothing.
  std::shared_ptr<NotificationSheetController*> alive_;
};

}  // namespace caretaker
