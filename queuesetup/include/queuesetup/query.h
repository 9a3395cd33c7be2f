// The printer query of queue mode.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/value.h"
#include "queuesetup/context.h"

namespace queuesetup {

// Asks the printer at the device URI for its identity and capabilities and
// fills what it can; the caller ignores the status.
int AutoSetupQueryDevice(const char* deviceURI, AutoSetupDeviceQueryResult* result,
                         std::int16_t modelID, AutoSetupDeviceInfo* deviceInfo,
                         std::optional<platform::Data>* mediaCapability, bool requestMedia,
                         bool checkOptionBin, bool identityOnly);

// The service scheme an mdns or dnssd URI stands for ("ipp", "lpd",
// "riousbprint", "socket"), or empty.
std::string AutoSetupServiceScheme(std::string_view uri);

}  // namespace queuesetup
