// Relayconfig's window on the screen (Qt): the model's window shown by the
// Qt renderer, at the status level, its sheets as window-modal dialogs.
#pragma once

#include <filesystem>
#include <optional>

#include "app/PCAppDelegate.h"

namespace relayconfig {

// Exit status when there is no display to show the window on.
inline constexpr int kNoDisplay = 3;

// True when a display (or an explicitly chosen Qt platform) is there.
bool hasDisplay();

// Shows the window of app until the application quits; with a screenshot
// file, shows it, writes its picture as PNG and returns at once. Answers
// the program's exit status. A QApplication must exist.
int runWindow(PCAppDelegate& app, const std::optional<std::filesystem::path>& screenshot);

}  // namespace relayconfig
