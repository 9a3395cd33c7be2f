// The backend's side-channel answers for arbitrary requests and arbitrary
// control-channel replies: the first byte picks the command and the scheme,
// the rest is split into the request data and the printer's reply text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sideband.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto command = static_cast<cups_sc_command_t>(1 + data[0] % CUPS_SC_CMD_MAX);
  const auto scheme = static_cast<simbackend::BackendScheme>((data[0] >> 4) % 4);
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = rest.find('|');
  const std::string request = rest.substr(0, split);
  const std::string reply = split == std::string::npos ? std::string() : rest.substr(split + 1);
  const simbackend::ControlChannel control = [&](const std::string&) -> std::optional<std::string> {
    if (reply == "ERR") return std::nullopt;
    return reply;
  };
  const auto answer = simbackend::answerSideband(command, request, scheme, 3, control);
  if (answer.data.size() > simbackend::kMaxSidebandData) __builtin_trap();
  return 0;
}
