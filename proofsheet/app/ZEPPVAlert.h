// The preview's alert helper and its localized strings.
#pragma once

#include <string>
#include <string_view>

#include "proofsheet/job_settings/job_settings_host.h"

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

// What a job's settings ask of the application: their alerts shown as
// ZEPPVAlert shows them (the reason, when there is one, on a line of its
// own below the key's text), the request to end through the application's
// quit rules, and the localized strings of the bundle.
class ZEPPVAlertHost final : public JobSettingsHost {
 public:
  int showAlert(std::string_view key, std::string_view reason) override;
  void requestTerminate() override;
  std::string localizedString(std::string_view key) override;
};

}  // namespace proofsheet
