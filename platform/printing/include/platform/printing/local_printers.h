// Process-local printers: a bare PPD file that the print dialog host opens
// stands for a printer known to this process only, so the dialog extension
// can take the printer's ID and find its PPD through the ID as it does for a
// queue, without a scheduler.
//
// The ID is "#" followed by the file's name ("#kelvo-klv-s1000-pro.ppd"),
// with " 2", " 3", ... added when another file of that name took it first.
// No CUPS queue can have such a name ("#" and spaces are refused in queue
// names, see isValidPrinterID), so a local printer never shadows a queue and
// nothing of it reaches the scheduler. copyPrinterPPDPath answers the file
// itself for a local printer's ID.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The ID of the local printer of this PPD file (made on first use; the same
// file, by its absolute path, always answers the same ID).
std::string registerLocalPrinter(const std::filesystem::path& ppdPath);
// The PPD file of a local printer's ID; nullopt for any other ID.
std::optional<std::filesystem::path> localPrinterPPDPath(std::string_view printerID);

}  // namespace platform
