// How a status travels inside the device-mode libraries: as a token, a
// string equal to the status's name, that an item operation stores in its
// status slot or raises. No token means success; at the end of a call the
// token becomes the number the exported function answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace optionhub {

// An item operation's status slot: empty on entry, a token when it failed.
using StatusToken = std::optional<std::string>;

inline constexpr std::string_view kRetOK = "QDM_RET_OK";
inline constexpr std::string_view kRetNotSupported = "QDM_RET_NOTSUPPORTED";
inline constexpr std::string_view kRetBadParameter = "QDM_RET_BADPARAMETER";
inline constexpr std::string_view kRetNotAvailable = "QDM_RET_NOTAVAILABLE";

inline StatusToken token(std::string_view name) { return std::string(name); }

// The number of a token: none or "QDM_RET_OK" 0, "QDM_RET_NOTSUPPORTED" 2,
// "QDM_RET_BADPARAMETER" 3, "QDM_RET_NOTAVAILABLE" 4, any other string 3.
std::int32_t statusOfToken(const StatusToken& token);

// A failure raised inside an item operation that carries its status token
// (the "string exception" of the dispatchers). Any other exception counts
// as a bad parameter.
struct RaisedStatusToken {
  std::string token;
};

}  // namespace optionhub
