// VQUtilityLocalizeHelp: the texts of the help alert (shown when the web
// manual has no page in the application's language), from the list
// "ZEPLocalizeHelpInfo" of the main bundle, function "Help".
#pragma once

#include <optional>
#include <string>

#include "caretaker/VQUtilityLocalize.h"

namespace caretaker {

class VQUtilityLocalizeHelp : public VQUtilityLocalize {
 public:
  VQUtilityLocalizeHelp();
  // [Help, HelpMessage] and [Help, HelpInformation].
  std::optional<std::string> helpMessageString() const;
  std::optional<std::string> helpInformationString() const;
};

}  // namespace caretaker
