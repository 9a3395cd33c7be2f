// The command filter's command files: any bytes are either refused with a
// message or give commands whose keys and values keep to their characters,
// and every accepted command maps to a request or a refusal.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "command_file.h"
#include "manager_requests.h"

namespace {

bool safe(std::string_view text) {
  for (char c : text) {
    if (c <= ' ' || c == '"' || c == '/' || c == '\\' || c == ';' || c == '=' ||
        static_cast<unsigned char>(c) >= 0x7F)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const orderpress2::CommandFile file = orderpress2::parseCommandFile(text);
  if (file.error) {
    if (!file.commands.empty() || file.error->empty()) std::abort();
    return 0;
  }
  if (file.commands.empty()) std::abort();
  for (const orderpress2::CommandLine& command : file.commands) {
    if (!orderpress2::isKnownKeyword(command.keyword)) std::abort();
    for (const auto& [key, value] : command.fields) {
      if (key.empty() || !safe(key) || !value.isString() || !safe(*value.asString())) std::abort();
    }
    const auto mapped = orderpress2::managerRequestFor(command, "ana");
    if (!mapped.request && mapped.error.empty()) std::abort();
  }
  return 0;
}
