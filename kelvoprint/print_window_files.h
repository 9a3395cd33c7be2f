// The document kelvo-print is asked to print: refused before any window
// when the scheduler could not take it (a folder, an empty or unreadable
// file, a type it does not convert).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kelvoprint {

// Why file cannot be printed, or nothing when it can.
std::optional<std::string> documentRefusal(const std::filesystem::path& file);

// Says message on standard error ("kelvo-print: <message>") and shows it in
// a modal message box, for a person who started the program without a
// terminal; the box only with an application.
void showRefusalBox(const std::string& message);

}  // namespace kelvoprint
