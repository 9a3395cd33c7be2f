// The backend's answers to the CUPS side channel, from what the simulated
// printer says on its control channel.
//
// Schemes differ as the printers' own backends do: the network backend
// answers GET_STATE with the printer's status packet and GET_BIDI with the
// 388-byte session record; the ipp backend answers SNMP_GET from the
// printer's SNMP objects; every other request gets the standard answer.
#pragma once

#include <cups/sidechannel.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace simbackend {

enum class BackendScheme { Usb, Network, Ipp, Other };

BackendScheme schemeFromName(std::string_view scheme);

struct SidebandReply {
  cups_sc_status_t status = CUPS_SC_STATUS_NOT_IMPLEMENTED;
  std::string data;
};

// Sends one control line and returns the text after "OK" (without the
// space), or nothing when the printer answered "ERR" or not at all.
using ControlChannel = std::function<std::optional<std::string>(const std::string& line)>;

// The largest answer a filter's buffers take.
inline constexpr std::size_t kMaxDeviceId = 1024;
inline constexpr std::size_t kMaxSidebandData = 65540;
// The longest object identifier passed on to the printer.
inline constexpr std::size_t kMaxObjectIdentifier = 128;

// `request` holds the request's data (SNMP_GET: the object identifier,
// usually with its terminating zero); `link` is the backend's link number at
// the printer.
SidebandReply answerSideband(cups_sc_command_t command, std::string_view request,
                             BackendScheme scheme, int link, const ControlChannel& control);

}  // namespace simbackend
