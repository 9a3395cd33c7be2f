// Where the popup client's settings and saved answers live, and reading and
// writing them as the settings application does.
//
//   the user's settings     the user's preference domain org.kelvo.popup
//   all users' settings     "/Library/Preferences/org.kelvo.popup.plist"
//   saved answers           "~/Library/Caches/org.kelvo.popup.lastanswers"
//
// (original paths, mapped by platform::resolvePath).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace relayconfig {

// The all-users settings: the property list file with its ".plist" (true),
// or without it (false), the form preference-writing tools take.
std::string globalPrefsUrl(bool withExtension);

// The all-users file merged under the user's domain: each all-users key the
// user's domain lacks is added; the user's own values win. A missing,
// unreadable or damaged file counts as empty (the preference store sets a
// damaged file aside and reports it).
platform::Dictionary readMergedSettings();

// Writes both values into the user's domain (the interval as an integer,
// the other as a Boolean), other keys kept; fails, saying why, when the
// domain cannot be written (no usable configuration folder, a full disk).
platform::Status writeUserSettings(std::int32_t purgeTime, bool showCostCenterNotifications);

// The cache of saved answers on this system; empty when there is no usable
// home folder.
std::filesystem::path savedAnswersCachePath();

}  // namespace relayconfig
