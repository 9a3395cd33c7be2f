// kelvo-print's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvoprint {

// Exit statuses: 0 a job was submitted or a screenshot written, 1 the person
// cancelled, 2 bad arguments or input, 3 no display.
inline constexpr int kPrinted = 0;
inline constexpr int kCancelled = 1;
inline constexpr int kUsage = 2;
inline constexpr int kNoDisplay = 3;

struct Request {
  std::optional<std::string> printer;
  std::optional<std::string> panel;  // a panel kind or its 1-based number
  // The acts on the panels (platform/printdialog/dialog_acts.h), in order,
  // done before the window is shown.
  std::vector<std::string> acts;
  std::optional<std::filesystem::path> screenshot;
  std::filesystem::path file;
};

struct HelpRequested {};

// The request, HelpRequested for --help, or the message of a usage error.
std::variant<Request, HelpRequested, std::string> parseArguments(
    const std::vector<std::string>& arguments);

std::string usageText();

}  // namespace kelvoprint
