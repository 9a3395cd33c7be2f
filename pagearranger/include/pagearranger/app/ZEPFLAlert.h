// The free layout application's alert and its texts. Every text of the
// application is looked up by key in the strings table of its bundle
// ("Localizable.strings"); a key without text shows as the key itself.
#pragma once

#include <string>
#include <string_view>

namespace pagearranger {

// The text of key in the application's strings table, or key itself.
std::string localizedString(std::string_view key);

class ZEPFLAlert {
 public:
  // A warning with the application's icon: message "AL_TITLE", informative
  // text the text of key, button "AL_BTN_OK" and, with hasCancel,
  // "AL_BTN_CANCEL". Runs modally; answers 1000 for the first button, 1001
  // for the second.
  static long showAlert(std::string_view key, bool hasCancel);
};

// The keys the application passes to showAlert.
inline constexpr const char* kQuitAlertKey = "AL_MSG_QUIT";
inline constexpr const char* kNotRegisteredAlertKey = "AL_MSG_NOTREGISTERED";
inline constexpr const char* kUnsupportedPaperSizeAlertKey = "AL_MSG_UNSUPPORTEDPAPERSIZE";
inline constexpr const char* kDisableFunctionAlertKey = "AL_MSG_DISABLEFUNCTION";
inline constexpr const char* kUnsupportedAlertKey = "AL_MSG_UNSUPPORTED";

}  // namespace pagearranger
