/*
 * Builds the two names both ends must agree on, socket path and start notification, from one
 * shared prefix.
 */
#include "relayd/agent_protocol.h"

#include "platform/core/paths.h"

namespace relayd {

std::filesystem::path agentServiceSocketPath() {
  return platform::resolvePath("/var/tmp/relayd/" + std::string(kVendorPrefix) + ".relayd");
}

std::string startedNotificationName() { return std::string(kVendorPrefix) + ".relayd.started"; }

}  // namespace relayd
