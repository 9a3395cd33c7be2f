// The layout document's commands as actions of the responder chain: the
// menu items and toolbar items of the layout window send them to no target,
// and the walk from the window's first responder ends at the document.
// Toolbar and menu name some commands differently ("undoObject:" beside
// "undo:"); both reach the same command.
#include <map>

#include "pagearranger/document/ZEPFLLayoutDocument.h"
#include "platform/ui/menu.h"

namespace pagearranger {

namespace {

// One table row serves both halves of a command: validation uses the command value, execution
// calls the member function.
struct ActionCommand {
  LayoutCommand command;
  void (ZEPFLLayoutDocument::*run)();
};

// Built on the first call and shared by all documents after that. The entries hold member pointers
// and no object, so the document is supplied only when an action is registered or run.
const std::map<std::string, ActionCommand, std::less<>>& actionCommands() {
  using D = ZEPFLLayoutDocument;
  // Keys carry the trailing colon and must match the sender's selector exactly: "undo" would find
  // nothing. std::less<> lets find take a string_view without building a std::string. If a key is
  // listed twice, the map keeps the first entry and drops the later one silently.
  static const std::map<std::string, ActionCommand, std::less<>> table = {
      {"undoObject:", {LayoutCommand::Undo, &D::undoObject}},
      {"undo:", {LayoutCommand::Undo, &D::undoObject}},
      {"redoObject:", {LayoutCommand::Redo, &D::redoObject}},
      {"redo:", {LayoutCommand::Redo, &D::redoObject}},
      {"cut:", {LayoutCommand::Cut, &D::cut}},
      {"copy:", {LayoutCommand::Copy, &D::copy}},
      {"paste:", {LayoutCommand::Paste, &D::paste}},
      {"delete:", {LayoutCommand::Delete, &D::deleteSelection}},
      {"selectAll:", {LayoutCommand::SelectAll, &D::selectAll}},
      {"autoLayout:", {LayoutCommand::AutoLayout, &D::executeAutoLayout}},
      {"executeAutoLayout:", {LayoutCommand::AutoLayout, &D::executeAutoLayout}},
      {"toggleGridShown:", {LayoutCommand::ToggleGridShown, &D::toggleGridShown}},
      {"bringToFront:", {LayoutCommand::BringToFront, &D::bringToFront}},
      {"sendToBack:", {LayoutCommand::SendToBack, &D::sendToBack}},
      {"bringForward:", {LayoutCommand::BringForward, &D::bringForward}},
      {"sendBackward:", {LayoutCommand::SendBackward, &D::sendBackward}},
      {"rotateLeft:", {LayoutCommand::RotateLeft, &D::rotateLeft}},
      {"rotateRight:", {LayoutCommand::RotateRight, &D::rotateRight}},
      {"alignObjectToTop:", {LayoutCommand::AlignTop, &D::alignObjectToTop}},
      {"alignTop:", {LayoutCommand::AlignTop, &D::alignObjectToTop}},
      {"alignObjectToMiddle:", {LayoutCommand::AlignMiddle, &D::alignObjectToMiddle}},
      {"alignMiddle:", {LayoutCommand::AlignMiddle, &D::alignObjectToMiddle}},
      {"alignObjectToBottom:", {LayoutCommand::AlignBottom, &D::alignObjectToBottom}},
      {"alignBottom:", {LayoutCommand::AlignBottom, &D::alignObjectToBottom}},
      {"alignObjectToLeft:", {LayoutCommand::AlignLeft, &D::alignObjectToLeft}},
      {"alignLeft:", {LayoutCommand::AlignLeft, &D::alignObjectToLeft}},
      {"alignObjectToCenter:", {LayoutCommand::AlignCenter, &D::alignObjectToCenter}},
      {"alignCenter:", {LayoutCommand::AlignCenter, &D::alignObjectToCenter}},
      {"alignObjectToRight:", {LayoutCommand::AlignRight, &D::alignObjectToRight}},
      {"alignRight:", {LayoutCommand::AlignRight, &D::alignObjectToRight}},
      {"showFormatting:", {LayoutCommand::ShowFormatting, &D::showFormatting}},
      {"zepFLShowHelp:", {LayoutCommand::ShowHelp, &D::zepFLShowHelp}},
      {"showHelp:", {LayoutCommand::ShowHelp, &D::zepFLShowHelp}},
  };
  return table;
}

}  // namespace

// An empty result means that the document has no such command. Both validators below then hand the
// item to Responder instead of disabling it themselves.
std::optional<LayoutCommand> ZEPFLLayoutDocument::commandForAction(std::string_view selector) {
  const auto found = actionCommands().find(selector);
  if (found == actionCommands().end()) return std::nullopt;
  return found->second.command;
}

// Registers one action for each table row, so two names for one command become two actions that
// call the same method. A new row is therefore picked up by validation and execution together.
void ZEPFLLayoutDocument::registerResponderActions() {
  for (const auto& [selector, entry] : actionCommands()) {
    const auto run = entry.run;
    // The action holds the bare document pointer, so it must not be run after the document is
    // gone. The sender is ignored, which lets menu and toolbar items share the same action.
    addAction(selector, [this, run](platform::ui::Object*) { (this->*run)(); });
  }
}

// Menu items of unknown commands fall through to Responder with their state untouched.
bool ZEPFLLayoutDocument::validateMenuItem(platform::ui::MenuItem& item) {
  const auto command = commandForAction(item.action());
  if (!command) return Responder::validateMenuItem(item);
  // The grid switch shows whether the grid is shown.
  bool checked = false;
  // Passing a command selects the overload that decides by command, so this is no recursion. It
  // has to run before setState, because checked gets its value through the pointer.
  const bool enabled = validateMenuItem(*command, &checked);
  if (*command == LayoutCommand::ToggleGridShown) item.setState(checked ? 1 : 0);
  return enabled;
}

// Toolbar counterpart of validateMenuItem: it looks the action up in the same table but has no
// check mark to set.
bool ZEPFLLayoutDocument::validateUserInterfaceItem(const platform::ui::UserInterfaceItem& item) {
  const auto command = commandForAction(item.action);
  return command ? validateUserInterfaceItem(*command) : Responder::validateUserInterfaceItem(item);
}

}  // namespace pagearranger
