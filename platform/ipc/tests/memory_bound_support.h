// What the memory-bound tests share with the service program they start
// (memory_bound_service.cpp): the options of the suite's two services that
// any local user may reach, and calls whose arguments build as much as a
// message may.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/ipc/service.h"

namespace platform::testing {

// The service options as relayd's listener (its agent service, with the
// daemon's default settings) and the privileged helper's main set them.
struct SuiteServiceOptions {
  const char* name;
  ServiceOptions options;
};

inline SuiteServiceOptions relaydAgentServiceOptions() {
  ServiceOptions options;
  options.socketMode = 0666;
  options.maxConnections = 256;
  options.maxConnectionsPerUser = 8;
  options.connection.replyTimeout = std::chrono::seconds(30);
  options.connection.idleTimeout = std::chrono::seconds(30);
  return {"relayd", options};
}

inline SuiteServiceOptions privilegedHelperOptions() {
  ServiceOptions options;
  options.socketMode = 0666;
  options.connection.idleTimeout = std::chrono::minutes(2);
  return {"helper", options};
}

inline std::vector<SuiteServiceOptions> suiteServiceOptions() {
  return {relaydAgentServiceOptions(), privilegedHelperOptions()};
}

// A call {"call": id, "method": method, "arguments": [[u, u, ..., u]]} in
// the binary form: `uids` references to one shared key identifier u (which
// reads as a dictionary {"CF$UID": 1}), and an unreferenced data object of
// `padding` bytes. Objects (1-byte references, 4-byte offsets):
//   0 the call dictionary    1 + 3 + 3 references              7 bytes
//   1 "call"  2 "method"  3 "arguments"                  5 + 7 + 10 bytes
//   4 the id (2-byte integer)                                    3 bytes
//   5 the method (up to 14 characters)             1 + its length bytes
//   6 the arguments array, one reference                         2 bytes
//   7 the array of identifiers: marker, 2-byte count, references 4 + uids
//   8 the key identifier                                         2 bytes
//   9 the padding: marker, 4-byte count, bytes               6 + padding
// then 10 offsets of 4 bytes and the 32-byte trailer, after the 8-byte
// header: 127 + method length + uids + padding bytes in all.
std::vector<std::uint8_t> sharedIdentifierCall(std::uint16_t id, const std::string& method,
                                               std::uint16_t uids, std::uint32_t padding);

// What a parse of that call builds, as PropertyListLimits::maxBuiltBytes
// counts it, worked out by hand: the call's Value, its three keys and three
// values (the id, the method and the arguments array), the array inside
// it, and for each reference a Value holding a dictionary of one entry, its
// key and its value: 8 x sizeof(Value) + uids x 3 x sizeof(Value) (a Value
// takes 64 bytes with libstdc++).
std::uint64_t sharedIdentifierCallBuilds(std::uint16_t uids);

// The padding that makes the call's size the least that lets it build what
// it builds (kMostBuiltBytesPerMessageByte per byte): the call reaches its
// bound.
std::uint32_t paddingToReachTheBound(const std::string& method, std::uint16_t uids);

}  // namespace platform::testing
