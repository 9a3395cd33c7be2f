// What the all-users writer accepts on its standard input: a property list
// (binary, as the application sends it) of at most kMaxRequestBytes holding
// a dictionary with exactly the keys "LastAnswersPurgeTime" (an integer, 0
// or within the stepper's bounds) and "ShowCostCenterNotifications" (a
// Boolean); and how it writes them into the any-user domain.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace relayconfig {

inline constexpr std::size_t kMaxRequestBytes = 4096;

struct AllUsersSettings {
  std::int32_t purgeTime = 0;
  bool showCostCenterNotifications = true;
};

// The request's values, or why it is refused.
platform::Result<AllUsersSettings> parseAllUsersRequest(std::span<const std::uint8_t> bytes);
// The request as the application sends it.
platform::Result<platform::Data> encodeAllUsersRequest(const AllUsersSettings& settings);

// Writes both values into the any-user, any-host domain of the popup client
// (the file "/Library/Preferences/<domain>.plist"), both as integers, other
// keys kept, through the preference store's locked, atomic writer.
platform::Status writeAllUsersSettings(const AllUsersSettings& settings);

}  // namespace relayconfig
