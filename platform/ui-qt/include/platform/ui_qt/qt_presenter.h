// The presenter of a process with a display: an alert is a QMessageBox, a
// modal window is shown and Qt's event loop runs until the window's modal
// run ends (Application::stopModalWithCode). runModal really waits here.
#pragma once

#include "platform/ui/presenter.h"

namespace platform::uiqt {

class QtPresenter : public ui::Presenter {
 public:
  // The buttons answer 1000, 1001, 1002 in the order they were added; the
  // help button asks the alert's delegate and the alert stays up; the
  // suppression check box is written back to the alert.
  long runAlert(ui::Alert& alert) override;
  // Closing the window without a code answers kWindowClosedCode.
  long runModalWindow(ui::Window& window) override;

  static constexpr long kWindowClosedCode = -1001;  // the platform's "abort"

  // --- context menus ---------------------------------------------------------------
  // A QMenu at the pointer, waiting for the choice.
  ui::MenuItem* popUpContextMenu(ui::Menu& menu, ui::View& view) override;
};

}  // namespace platform::uiqt
