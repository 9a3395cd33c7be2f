// The help alert's texts.
#include "caretaker/app/VQUtilityLocalizeHelp.h"

namespace caretaker {

// Supplies the help alert's message and information texts, each looked up under the function name
// "Help" and returned as an optional that the caller must be ready to find empty.
VQUtilityLocalizeHelp::VQUtilityLocalizeHelp()
    : VQUtilityLocalize(0, OwnList{"ZEPLocalizeHelpInfo"}) {}

std::optional<std::string> VQUtilityLocalizeHelp::helpMessageString() const {
  return zepLocalizeStringForFunction("Help", "HelpMessage");
}

std::optional<std::string> VQUtilityLocalizeHelp::helpInformationString() const {
  return zepLocalizeStringForFunction("Help", "HelpInformation");
}

}  // namespace caretaker
