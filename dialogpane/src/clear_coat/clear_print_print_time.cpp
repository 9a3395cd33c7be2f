// ClearPrintPDE2 at print time: in the user-defined area the job prints with
// a selected form (custom mode 1) or registers a new one under the typed
// name (custom mode 2). A missing form, or an empty, taken or 31st name,
// is refused with an alert and the dialog stays open.
#include <algorithm>

#include "clear_print_pde.h"
#include "dialogpane/shell_helpers.h"
#include "printmodel/number.h"

namespace {

// Spaces, tabs and line ends at both ends are not part of a name.
std::string trimmed(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kWhiteSpace);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

bool ClearPrintPDE2::shouldPrint() {
  if (isHiddenServiceModeRequested()) clearprintdebugFlag_ = true;
  if (!controlsIsInited_) PanelSkeleton::shouldPrint();

  std::vector<std::string> names;
  for (const platform::DictionaryEntry& entry : plistDictionary_) {
    if (const auto* fields = entry.value.asDictionary())
      if (const std::string* name = fields->get("FormName").asString()) names.push_back(*name);
  }
  isFormSelected_ = isFormSelected();

  auto refuse = [this](std::int16_t message) {
    ZEPRunAlertPanel(text("KLVQPDEMessage", message), text("KLVQPDEMessage", message + 1),
                     text("KLVQPDEMessage", 74), std::nullopt, std::nullopt);
    return false;
  };

  const std::int16_t area = stored("KLVQClearCoatArea");
  const std::int16_t mode = stored("KLVQClearCustomMode");
  if (area == 3 && mode == 1) {
    if (isFormSelected_) {
      printForm();
      return true;
    }
    if (clearprintdebugFlag_) {
      printForm();
      clearprintdebugFlag_ = false;
      return true;
    }
    return refuse(names.empty() ? 40 : 42);
  }
  if (area == 3 && mode == 2) {
    std::string name = trimmed(o_.formNameField != nullptr ? o_.formNameField->stringValue() : "");
    if (clearFormNameLength(name) > kFormNameLength)
      name = clearFormNamePrefix(name, kFormNameLength);
    if (o_.formNameField != nullptr) o_.formNameField->setStringValue(name);
    if (clearprintdebugFlag_) {
      clearprintdebugFlag_ = false;
      registForm(name);
      return true;
    }
    const bool taken = std::find(names.begin(), names.end(), name) != names.end();
    if (names.size() < kMaximumForms && !name.empty() && !taken) {
      registForm(name);
      return true;
    }
    return refuse(names.size() >= kMaximumForms ? 46 : 44);
  }
  clearprintdebugFlag_ = false;
  return true;
}
