// Marking PPD option choices into the PPD and the print settings.
#include "platform/printing/ppd_marking.h"

#include <string>

namespace platform {

bool markPPDOptionChoice(ppd_file_t* ppd, PrintSettings& settings, std::string_view keyword,
                         std::optional<std::string_view> choice) {
  if (!choice || !isValidPrintSettingsKey(keyword)) return false;
  const std::string key(keyword);
  const std::string value(*choice);
  ppd_option_t* option = ppd != nullptr ? ppd::findOption(ppd, key.c_str()) : nullptr;
  // Whether the marks change: readers that trust the settings' change
  // number read the marks too. A custom value counts as a change always.
  bool marksChange = false;
  if (option != nullptr) {
    if (ppd::findChoice(option, value.c_str()) != nullptr) {
      const ppd_choice_t* marked = ppd::findMarkedChoice(ppd, key.c_str());
      marksChange = marked == nullptr || value != marked->choice;
      ppd::markOption(ppd, key.c_str(), value.c_str());
    } else if (!value.empty() && ppd::findCustomOption(ppd, key.c_str()) != nullptr) {
      ppd::markOption(ppd, key.c_str(), ("Custom." + value).c_str());
      marksChange = true;
    } else {
      return false;
    }
  }
  const bool stored = settings.setValue(key, Value(value)).ok();
  if (stored && marksChange) settings.noteChangeBesideValues();
  return stored;
}

}  // namespace platform
