// The PDF-workflow items a print dialog offers (workflow_items.h).
#include "platform/printdialog/workflow_items.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "platform/core/paths.h"
#include "platform/printing/print_session.h"

namespace platform {

namespace fs = std::filesystem;

// Finds the programs in the PDF services folder and points a print session at one of them or back
// at the printer. The listing holds the names of regular files this process may execute, sorted,
// and is empty when the folder cannot be read. chooseWorkflowItem accepts only names from a fresh
// listing and stores the choice in the session, where print() later reads it.
std::vector<std::string> installedWorkflowItems() {
  std::vector<std::string> items;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(resolvePath(kPDFServicesFolder), error)) {
    std::error_code statError;
    if (!entry.is_regular_file(statError)) continue;
    if (::access(entry.path().c_str(), X_OK) != 0) continue;
    items.push_back(entry.path().filename().string());
  }
  std::sort(items.begin(), items.end());
  return items;
}

Status chooseWorkflowItem(PrintDialog& dialog, std::string_view name) {
  const auto items = installedWorkflowItems();
  // Only a name of the listing: it can never climb out of the folder.
  if (std::find(items.begin(), items.end(), name) == items.end()) {
    std::string installed;
    for (const std::string& item : items) installed += (installed.empty() ? "" : ", ") + ("\"" + item + "\"");
    return Status::failure("no PDF-workflow item \"" + std::string(name) + "\" is installed (installed: " +
                           (installed.empty() ? std::string("none") : installed) + ")");
  }
  auto session = dialog.host().printSession();
  if (session == nullptr) return Status::failure("the dialog has no print session");
  // The location is stored as a file URL; print() turns it back into a path before running the
  // item.
  session->setDestination(kPMDestinationProcessPDF, "application/pdf",
                          fileURLWithPath(std::string(kPDFServicesFolder) + "/" + std::string(name)));
  return Status::success();
}

bool isSuiteWorkflowItem(const std::filesystem::path& item) {
  // The folder has to match as well as the name, so a program of the same name elsewhere does not
  // count. The path is compared as given, so the caller passes a resolved one.
  if (item.parent_path() != resolvePath(kPDFServicesFolder)) return false;
  return std::find(std::begin(kSuiteWorkflowItems), std::end(kSuiteWorkflowItems),
                   item.filename().string()) != std::end(kSuiteWorkflowItems);
}

// Takes back a workflow choice by setting a printer destination without a location; with no
// session it does nothing.
void choosePrinterDestination(PrintDialog& dialog) {
  if (auto session = dialog.host().printSession())
    session->setDestination(kPMDestinationPrinter, "", std::nullopt);
}

}  // namespace platform
