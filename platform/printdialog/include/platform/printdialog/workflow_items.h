// The PDF-workflow items a print dialog offers: the programs installed in
// "/Library/PDF Services" of the path table (the print preview's and the
// free layout's items). Choosing one makes the dialog's job go to it: the
// session's destination becomes 5 (PDF workflow) at the item's location,
// a file URL of its original path, and Print runs the item as
// "<item> TITLE OPTIONS PDF PRINTER-ID" (print_dialog.h), the suite's own
// items with these on their standard input (runWorkflowItem).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/printdialog/print_dialog.h"

namespace platform {

// The folder of the items, as the platform names it.
inline constexpr const char* kPDFServicesFolder = "/Library/PDF Services";

// The names of the installed items (executable regular files, links
// followed), sorted; none when the folder is missing.
std::vector<std::string> installedWorkflowItems();

// The job of dialog goes to the installed item name; a failure naming the
// installed items when there is no such item, and nothing changes then.
Status chooseWorkflowItem(PrintDialog& dialog, std::string_view name);

// The job of dialog goes to its printer again (destination 1).
void choosePrinterDestination(PrintDialog& dialog);

// The suite's own items, by their names in the folder: the print preview's
// and the free layout's.
inline constexpr const char* kSuiteWorkflowItems[] = {"Kelvo lumaTRAVE Preview",
                                                      "Kelvo lumaTRAVE Free Layout"};

// Whether item (a resolved path) is one of the suite's own items in the
// folder of items.
bool isSuiteWorkflowItem(const std::filesystem::path& item);

// Runs the workflow item with the arguments (TITLE OPTIONS PDF PRINTER-ID)
// and waits for it: what it printed on its standard output, or a failure
// naming why it could not be run or how it ended. An item of the suite
// gets them on its standard input ("--arguments-on-stdin",
// platform/ipc/arguments_on_stdin.h), never on its command line, which any
// local user may read; any other item gets them as arguments, as items
// take them on the original platform.
Result<std::string> runWorkflowItem(const std::filesystem::path& item,
                                    const std::vector<std::string>& args);

}  // namespace platform
