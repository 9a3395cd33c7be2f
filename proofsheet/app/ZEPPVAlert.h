// The preview's alert helper and its localized strings.
#pragma once

#include <string>
#include <string_view>

namespace proofsheet {

// The text of key in the application's default strings table; the key
// itself when the table has none (or there is no application bundle).
std::string localizedString(std::string_view key);

class ZEPPVAlert {
 public:
  // A warning with the message "AL_TITLE" and as informative text the
  // localized key (needLocalize) or text as it stands; buttons "AL_BTN_OK"
  // and, with hasCancel, "AL_BTN_CANCEL". Runs modally; answers the button's
  // code (1000 for OK).
  static long showAlert(const std::string& text, bool needLocalize, bool hasCancel);
};

}  // namespace proofsheet
