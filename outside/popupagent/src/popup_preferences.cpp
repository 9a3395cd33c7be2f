// Reading the popup agent's preferences.
#include "popup_preferences.h"

#include <suite/vendor.h>

#include "platform/core/paths.h"
#include "platform/core/preferences.h"

namespace popupagent {

namespace {
// Joined at compile time, so the vendor prefix has to be a string literal macro.
constexpr const char kDomain[] = SUITE_VENDOR_PREFIX ".popup";
}

PopupPreferences readPopupPreferences() {
  using platform::Preferences;
  platform::Dictionary settings;
  if (auto user = Preferences::copyDomain(kDomain, platform::PreferenceUser::Current))
    settings = std::move(user).value();
  auto allUsers = Preferences::readFile(
      platform::resolvePath(std::string("/Library/Preferences/") + kDomain + ".plist"));
  // The file for all users only fills keys the user's domain lacks: with a purge time of 30 there
  // and 60 here, 30 stays. If the user's domain cannot be read, settings is still empty and every
  // key comes from this file.
  if (allUsers)
    for (const auto& entry : *allUsers)
      if (!settings.contains(entry.key)) settings.set(entry.key, entry.value);
  PopupPreferences preferences;
  preferences.purgeMinutes = settings.get("LastAnswersPurgeTime").intValue();
  // An absent key leaves the default of PopupPreferences in place.
  if (const platform::Value& show = settings.get("ShowCostCenterNotifications"); !show.isNull())
    preferences.showCostCenterNotifications = show.boolValue();
  return preferences;
}

std::filesystem::path savedAnswersPath() {
  return platform::resolvePath(std::string("~/Library/Caches/") + kDomain + ".lastanswers");
}

}  // namespace popupagent
