/*
 * Finds the console user by scanning the seat record line by line for the active uid and turning
 * that number into a user name; a failure on the way gives nothing.
 */
#include "daemon/console_user.h"

#include <charconv>
#include <string_view>

#include "platform/core/file_io.h"
#include "platform/core/paths.h"
#include "platform/ipc/unix_socket.h"

namespace relayd {

std::optional<std::string> ConsoleUserName() {
  auto record = platform::readFile(platform::resolvePath("/run/systemd/seats/seat0"), 64 * 1024);
  if (!record) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(record->data()), record->size());
  constexpr std::string_view kActiveUid = "ACTIVE_UID=";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline runs to the end of the text.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (line.starts_with(kActiveUid)) {
      const std::string_view digits = line.substr(kActiveUid.size());
      uid_t uid = 0;
      const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), uid);
      // The whole rest of the line must be a number: 1000 passes, while an empty value, 1000x or a
      // number too big for uid_t gives nothing.
      if (error != std::errc() || rest != digits.data() + digits.size()) return std::nullopt;
      std::string name = platform::userNameForUid(uid);
      if (name.empty()) return std::nullopt;
      return name;
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace relayd
