// The print panel's controls (print_panel.h lists them by identifier).
#pragma once

#include <memory>
#include <string>

#include "platform/core/text_format.h"
#include "platform/printdialog/print_panel.h"

namespace platform {

// The pages and copies the controls show.
struct PageChoice {
  bool all = true;
  long first = 1;
  long last = 1;
  long copies = 1;
};

struct PrintPanel::Controls {
  std::shared_ptr<ui::PopUpButton> printer, pane, orientation, scale, pdf;
  std::shared_ptr<ui::Button> allPages, printButton, cancelButton;
  std::shared_ptr<ui::TextField> from, to, copies, message;
  // Holds the shown pane's view.
  std::shared_ptr<ui::View> paneBox;
  long shownPane = 0;  // its number from 1; 0 none

  void showMessage(const std::string& text) { message->setStringValue(capitalized(text)); }
  PageChoice pages() const;
};

}  // namespace platform
