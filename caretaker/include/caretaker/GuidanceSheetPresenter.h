// How a function view shows a guidance sheet it does not subclass (the
// simplex guidance): it hands the sheet's settings to the presenter, which
// makes the sheet, attaches it to the main window and calls back when the
// sheet ends.
//
// The presenter in use is process-wide: GuidanceSheetControllerPresenter,
// which shows a GuidanceSheetController, unless tests install their own.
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
class GuidanceEndReceiver;
class ViewController;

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
  // What the sheet's extra button asks for its panel name and the
  // initial-check help (the creating view; not owned, outlives the sheet).
  GuidanceEndReceiver* endReceiver = nullptr;
  bool okButtonIsDefault = false;
  bool hiddenCancelButton = false;
  bool hiddenExtraButton = false;
  // The end target: the sheet and the code it ended with (1 OK, 2 Cancel,
  // 3 and 4 the extra buttons).
  std::function<void(GuidanceSheetController* sheet, long returnCode)> didEnd;
};

// The confirmation and message sheets of the function views, shown one
// way: on the view's main window (zep_window), the view the end receiver,
// OK the default button, the extra button hidden; the view keeps the sheet
// (zep_guidanceSheet) while it is shown. The request holds what differs:
// the texts, a hidden Cancel button or printer image, the end target.
void showGuidanceOfView(ViewController& view, GuidanceSheetRequest request);

// A request with a settings panel's Apply texts: its guide message, OK and
// Cancel titles (none without texts).
template <class Texts>
GuidanceSheetRequest applyGuidanceRequest(const Texts* texts) {
  GuidanceSheetRequest request;
  if (texts != nullptr) {
    request.messageString = texts->guideMessage();
    request.okButtonTitle = texts->guideOKButtonText();
    request.cancelButtonTitle = texts->guideCancelButtonText();
  }
  return request;
}

class GuidanceSheetPresenter {
 public:
  virtual ~GuidanceSheetPresenter() = default;
  // Shows the sheet; the sheet controller when one was made (the caller
  // keeps it while the sheet is shown and may release it when it ends),
  // else null.
  virtual std::shared_ptr<GuidanceSheetController> showGuidance(GuidanceSheetRequest request) = 0;

  // The presenter in use (GuidanceSheetControllerPresenter unless another
  // was installed).
  static GuidanceSheetPresenter& current();
  // Installs presenter (not owned; null: GuidanceSheetControllerPresenter
  // again).
  static void setCurrent(GuidanceSheetPresenter* presenter);
};

// The guidance sheet itself: made with the long initialiser, given its
// main window, OK made the default button when asked, the Cancel and extra
// buttons hidden when asked, the end target called with the sheet and its
// return code, and shown (nothing is shown without a main window).
class GuidanceSheetControllerPresenter : public GuidanceSheetPresenter {
 public:
  std::shared_ptr<GuidanceSheetController> showGuidance(GuidanceSheetRequest request) override;
};

}  // namespace caretaker
