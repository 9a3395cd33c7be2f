// The program's print: the print command put on the layout document (the
// File menu's Print, "--do print"), what it reports when it ends, and the
// answer "--save-as FILE" gives the save panel of "Save as PDF".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pagearranger/print/layout_printing.h"
#include "platform/ui/presenter.h"

namespace pagearranger {

// What a print command that ended did, one line: "print: cancelled",
// "print: refused KEY", "print: job N on QUEUE", "print: saved FILE",
// "print: handed to the workflow item" or "print: failed".
std::string printEndText(const LayoutPrinting::PrintEnd& end);

// A presenter that answers the save panel with a file (the field takes the
// file, then Save) and leaves every other presentation to next.
class SavePanelAnswer final : public platform::ui::Presenter {
 public:
  SavePanelAnswer(std::shared_ptr<platform::ui::Presenter> next, std::optional<std::string> file)
      : next_(std::move(next)), file_(std::move(file)) {}
  long runAlert(platform::ui::Alert& alert) override { return next_->runAlert(alert); }
  long runModalWindow(platform::ui::Window& window) override;

 private:
  std::shared_ptr<platform::ui::Presenter> next_;
  std::optional<std::string> file_;
};

}  // namespace pagearranger
