// How a function view shows a guidance sheet it does not subclass (the
// simplex guidance): it hands the sheet's settings to the presenter, which
// makes the sheet, attaches it to the main window and calls back when the
// sheet ends.
//
// The presenter in use is process-wide. Until the guidance sheet
// controller's own presenter is installed, a stand-in shows the settings as
// an alert sheet: the message, the informative text and the OK button (code
// 1 when pressed); it makes no GuidanceSheetController.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/geometry.h"

namespace platform::ui {
class Window;
}

namespace caretaker {

class GuidanceSheetController;

// A guidance sheet's settings, in the order a creator gives them: the long
// initialiser's arguments, then the main window, the default button, the
// buttons hidden and the end target.
struct GuidanceSheetRequest {
  bool hidePrinterImage = false;
  platform::ui::Size sheetSize;  // the zero size: the sheet's own size
  std::optional<std::string> messageString;
  std::optional<std::string> informativeString;
  std::optional<std::string> okButtonTitle;
  std::optional<std::string> cancelButtonTitle;
  std::optional<std::string> extraButtonTitle;
  unsigned long extraBezelStyle = 0;
  std::optional<std::string> extra2ButtonTitle;

  platform::ui::Window* mainWindow = nullptr;  // not owned
  bool okButtonIsDefault = false;
  bool hiddenCancelButton = false;
  bool hiddenExtraButton = false;
  // The end target: the sheet (null from the stand-in) and the code it
  // ended with (1 OK, 2 Cancel, 3 and 4 the extra buttons).
  std::function<void(GuidanceSheetController* sheet, long returnCode)> didEnd;
};

class GuidanceSheetPresenter {
 public:
  virtual ~GuidanceSheetPresenter() = default;
  // Shows the sheet; the sheet controller when one was made (the caller
  // keeps it while the sheet is shown), else null.
  virtual std::shared_ptr<GuidanceSheetController> showGuidance(GuidanceSheetRequest request) = 0;

  // The presenter in use (the stand-in unless another was installed).
  static GuidanceSheetPresenter& current();
  // Installs presenter (not owned; null: the stand-in again).
  static void setCurrent(GuidanceSheetPresenter* presenter);
};

// The stand-in: an alert sheet on the main window with the message, the
// informative text and one button titled with the OK title; nothing without
// a main window or when it has a sheet already.
class AlertGuidanceSheetPresenter : public GuidanceSheetPresenter {
 public:
  std::shared_ptr<GuidanceSheetController> showGuidance(GuidanceSheetRequest request) override;
};

}  // namespace caretaker
