// The program's print (print_command.h).
#include "pagearranger/app/print_command.h"

#include "platform/printdialog/save_panel.h"
#include "platform/printing/print_session.h"
#include "platform/ui/application.h"
#include "platform/ui/testing.h"
#include "platform/ui/text_field.h"

namespace pagearranger {

// Cancellation and refusal are tested before the result, since they explain why nothing was
// printed. Past the third test handed is known to hold a value. Keep the "print: " prefix: main
// cuts it off by length.
std::string printEndText(const LayoutPrinting::PrintEnd& end) {
  const PanelCompletion& done = end.completion;
  if (done.cancelled) return "print: cancelled";
  if (done.refusal) return "print: refused " + *done.refusal;
  if (!end.printed || !*end.printed || !end.handed) return "print: failed";
  const platform::PrintHandOver& handed = *end.handed;
  switch (handed.destinationType) {
    case platform::kPMDestinationFile: return "print: saved " + handed.file.string();
    case platform::kPMDestinationProcessPDF:
      return std::string("print: handed to the workflow item") + (done.toPreview ? " (preview)" : "");
    default:
      return "print: job " + std::to_string(handed.jobID.value_or(0));
  }
}

// Answers only the save panel, and only when a file was given; other windows, or a panel lacking
// the expected controls, go to the next presenter.
long SavePanelAnswer::runModalWindow(platform::ui::Window& window) {
  if (!file_ || window.identifier() != platform::kSavePanelIdentifier)
    return next_->runModalWindow(window);
  auto* field = platform::ui::find<platform::ui::TextField>(*window.contentView(), "saveNameField");
  auto* save = platform::ui::find<platform::ui::Control>(*window.contentView(), "saveButton");
  if (field == nullptr || save == nullptr) return next_->runModalWindow(window);
  field->setStringValue(*file_);
  platform::ui::click(*save);
  // The click on Save is expected to have left its modal code; 0 stands in when none is pending.
  return platform::ui::Application::shared().pendingModalCode().value_or(0);
}

}  // namespace pagearranger
