// Reading and writing the popup client's settings.
#include "popup_settings_store.h"

#include <cstdio>

#include "platform/core/paths.h"
#include "platform/core/preferences.h"
#include "popup_settings.h"

namespace relayconfig {

using platform::Dictionary;
using platform::PreferenceHost;
using platform::Preferences;
using platform::PreferenceUser;

std::string globalPrefsUrl(bool withExtension) {
  std::string path = std::string("/Library/Preferences/") + kPopupDomain;
  if (withExtension) path += ".plist";
  return path;
}

Dictionary readMergedSettings() {
  Dictionary allUsers;
  // A failed read is reported on standard error and leaves allUsers empty, so the merge goes on
  // with the user's values alone.
  if (auto read = Preferences::readFile(platform::resolvePath(globalPrefsUrl(true))))
    allUsers = std::move(read).value();
  else
    std::fprintf(stderr, "Relayconfig: %s\n", read.message().c_str());
  Dictionary merged;
  if (auto user = Preferences::copyDomain(kPopupDomain, PreferenceUser::Current))
    merged = std::move(user).value();
  else
    std::fprintf(stderr, "Relayconfig: %s\n", user.message().c_str());
  // With an interval of 30 in the user's domain, and 60 and a switch of 0 in the file, the result
  // holds 30 and 0.
  for (const auto& entry : allUsers)
    if (!merged.contains(entry.key)) merged.set(entry.key, entry.value);
  return merged;
}

platform::Status writeUserSettings(std::int32_t purgeTime, bool showCostCenterNotifications) {
  return Preferences::updateDomain(kPopupDomain, PreferenceUser::Current, PreferenceHost::Any,
                                   [&](Dictionary& domain) {
                                     // Just these two keys are touched in the dictionary handed
                                     // in, which is how the others survive.
                                     domain.set(kPurgeTimeKey, purgeTime);
                                     // Goes in as a Boolean, while writeAllUsersSettings stores 1
                                     // or 0, so merged settings can hold either type.
                                     domain.set(kShowCostCenterKey, showCostCenterNotifications);
                                   });
}

std::filesystem::path savedAnswersCachePath() { return platform::resolvePath(kSavedAnswersCache); }

}  // namespace relayconfig
