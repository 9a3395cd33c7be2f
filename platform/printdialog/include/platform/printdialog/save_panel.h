// The save panel of "Save as PDF": a window run modally through the
// application's presenter (so a scripted run answers it as any modal
// window). Its controls: the field "saveNameField" holding the file's path
// (a bare name is a file in the user's documents folder), "saveButton"
// (ends the run with 1) and "cancelButton" (0).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/window.h"

namespace platform {

inline constexpr const char* kSavePanelIdentifier = "savePanel";

// The save panel's window, its field showing suggestedName.
std::shared_ptr<ui::Window> makeSavePanel(const std::string& suggestedName);
// Runs a new save panel: the chosen file, or nullopt when cancelled or the
// field was left empty.
std::optional<std::filesystem::path> runSavePanel(const std::string& suggestedName);

}  // namespace platform
