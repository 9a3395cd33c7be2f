// The popup client's two settings as the settings application and its
// all-users writer share them: the preference domain, the keys and the
// bounds of the purge interval.
#pragma once

#include <suite/vendor.h>

#include <cstdint>

namespace relayconfig {

// The popup client's preference domain (the user's domain, and the name of
// the all-users file "/Library/Preferences/<domain>.plist").
inline constexpr const char kPopupDomain[] = SUITE_VENDOR_PREFIX ".popup";
// The client's cache of saved answers, in the user's Caches folder.
inline constexpr const char kSavedAnswersCache[] =
    "~/Library/Caches/" SUITE_VENDOR_PREFIX ".popup.lastanswers";

inline constexpr const char kPurgeTimeKey[] = "LastAnswersPurgeTime";
inline constexpr const char kShowCostCenterKey[] = "ShowCostCenterNotifications";

// The stepper's bounds of the purge interval (the client's unit; the stand-in
// agent counts minutes, so at most a week). 0, "never purge", is stored
// when purging is off.
inline constexpr std::int32_t kMinPurgeTime = 1;
inline constexpr std::int32_t kMaxPurgeTime = 10080;
// The interval shown while none is set.
inline constexpr std::int32_t kDefaultPurgeTime = 60;

}  // namespace relayconfig
