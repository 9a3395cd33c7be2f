// The popup agent's preferences, read at each request as the settings
// application (Relayconfig) writes them: the user's domain org.kelvo.popup
// over the all-users file "/Library/Preferences/org.kelvo.popup.plist" over
// the defaults (the user's values win key by key).
//
//   LastAnswersPurgeTime         minutes a saved answer is kept; 0: for ever (default 0)
//   ShowCostCenterNotifications  Boolean, or 0/1 in the all-users file (default true)
#pragma once

#include <cstdint>
#include <filesystem>

namespace popupagent {

struct PopupPreferences {
  std::int64_t purgeMinutes = 0;
  bool showCostCenterNotifications = true;
};

PopupPreferences readPopupPreferences();

// The saved answers: "~/Library/Caches/org.kelvo.popup.lastanswers".
std::filesystem::path savedAnswersPath();

}  // namespace popupagent
