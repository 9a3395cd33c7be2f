// The settings domains behind the settings functions (internal): Printercore's
// own shared files and the platform's preference store, behind one locked
// read-modify-write.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/preferences.h"
#include "platform/core/value.h"

namespace printercore {

// Any user on the current host is kept in Printercore's own file.
inline bool isOwnFileDomain(platform::PreferenceUser user, platform::PreferenceHost host) {
  return user == platform::PreferenceUser::Any && host == platform::PreferenceHost::Current;
}

// Options of every shared file Printercore writes in the state folder: 0664
// in a setgid folder of the suite's group.
platform::PreferenceFileOptions sharedFileOptions(bool removeWhenEmpty);

// The own file of appID; none when appID cannot name a file.
std::optional<std::string> ownDomainFile(std::string_view appID);

// Read-modify-write of a whole domain under its lock; change returns false to
// leave the domain untouched. 0, -16001 for an appID that cannot name a file,
// -16005 (own file) or -16016 (platform store) when it cannot be written.
int updateSettingsDomain(std::string_view appID, platform::PreferenceUser user,
                         platform::PreferenceHost host,
                         const std::function<bool(platform::Dictionary&)>& change);

// The value of key in a domain; null when absent.
platform::Value copySettingsValue(std::string_view key, std::string_view appID,
                                  platform::PreferenceUser user, platform::PreferenceHost host);

// Sets (or, for a null value, removes) key in dictionary; empties are removed.
// False when nothing changed.
bool setOrRemove(platform::Dictionary& dictionary, std::string_view key,
                 const platform::Value& value);

}  // namespace printercore
