// The save panel of "Save as PDF" (save_panel.h).
#include "platform/printdialog/save_panel.h"

#include "platform/core/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"

namespace platform {

// Asks for a file name in a small modal window and turns the answer into a path. makeSavePanel
// builds the window, whose buttons end the modal run with 1 for Save and 0 for Cancel.
// runSavePanel starts that run, then reads the name field back by its identifier, so the codes and
// the identifier must match in both functions.
std::shared_ptr<ui::Window> makeSavePanel(const std::string& suggestedName) {
  auto panel = std::make_shared<ui::Window>(ui::Size{420, 120});
  panel->setTitle("Save as PDF");
  panel->setIdentifier(kSavePanelIdentifier);
  ui::View& content = *panel->contentView();
  auto label = ui::TextField::labelWithString("Save As:", ui::makeRect(20, 78, 70, 22));
  content.addSubview(label);
  auto field = std::make_shared<ui::TextField>(ui::makeRect(96, 78, 304, 22));
  field->setIdentifier("saveNameField");
  field->setStringValue(suggestedName);
  content.addSubview(field);
  auto save = ui::Button::pushButton("Save", ui::makeRect(310, 16, 90, 32));
  save->setIdentifier("saveButton");
  save->setKeyEquivalent("\r");
  save->setAction("saveDocument:", [](ui::Object*) { ui::Application::shared().stopModalWithCode(1); });
  content.addSubview(save);
  auto cancel = ui::Button::pushButton("Cancel", ui::makeRect(212, 16, 90, 32));
  cancel->setIdentifier("cancelButton");
  cancel->setAction("cancel:", [](ui::Object*) { ui::Application::shared().stopModalWithCode(0); });
  content.addSubview(cancel);
  return panel;
}

// Returns nothing on Cancel and also when Save is pressed with an empty name. The name is used as
// typed; no extension is added.
std::optional<std::filesystem::path> runSavePanel(const std::string& suggestedName) {
  auto panel = makeSavePanel(suggestedName);
  if (ui::Application::shared().runModalForWindow(*panel) != 1) return std::nullopt;
  auto* field = dynamic_cast<ui::TextField*>(panel->contentView()->viewWithIdentifier("saveNameField"));
  const std::string typed = field != nullptr ? field->stringValue() : std::string();
  if (typed.empty()) return std::nullopt;
  // A path as the user typed it; a bare name goes to the documents folder.
  if (typed.starts_with("~/")) return homeDir() / typed.substr(2);
  const std::filesystem::path file(typed);
  // For example, report.pdf goes to Documents in the home folder, while out/report.pdf is taken
  // from the current directory.
  if (!file.has_parent_path()) return homeDir() / "Documents" / file;
  return std::filesystem::absolute(file);
}

}  // namespace platform
