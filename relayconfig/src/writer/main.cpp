// relayconfig-allusers: writes the popup client's settings for all users.
// The settings application starts it through pkexec (or directly when it
// runs as root itself) and hands it the two values on standard input; see
// all_users_request.h and --help.
#include <suite/vendor.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "all_users_request.h"

namespace {

constexpr const char kUsage[] =
    "usage: relayconfig-allusers [--help]\n"
    "\n"
    "Writes the popup client's settings for all users of this machine: the keys\n"
    "\"LastAnswersPurgeTime\" and \"ShowCostCenterNotifications\" of the all-users file\n"
    "/Library/Preferences/" SUITE_VENDOR_PREFIX
    ".popup.plist (other keys are kept).\n"
    "\n"
    "The values come on standard input as a property list (at most 4096 bytes) holding\n"
    "a dictionary with exactly those two keys: an integer, 0 or 1 to 10080, and a\n"
    "Boolean. Runs only as root: started by root, or through pkexec by the settings\n"
    "application under the polkit action " SUITE_VENDOR_PREFIX
    ".relayconfig.save-all-users.\n"
    "\n"
    "Exit status: 0 written; 1 refused or failed, with one line on standard error;\n"
    "2 usage.\n";

int refuse(const std::string& why) {
  std::fprintf(stderr, "relayconfig-allusers: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Root only, and not through a set-user-ID bit: the real user must be root
  // too (pkexec runs its program with both).
  if (geteuid() != 0 || getuid() != 0) return refuse("must be run as root (through pkexec)");
  if (const char* caller = std::getenv("PKEXEC_UID")) {
    unsigned long uid = 0;
    const std::string_view text(caller);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), uid);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
      return refuse("PKEXEC_UID is not a user ID");
  }

  std::vector<std::uint8_t> input;
  std::uint8_t buffer[1024];
  while (input.size() <= relayconfig::kMaxRequestBytes) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return refuse(std::string("cannot read the request: ") + std::strerror(errno));
    }
    input.insert(input.end(), buffer, buffer + n);
  }
  auto settings = relayconfig::parseAllUsersRequest(input);
  if (!settings) return refuse("refused: " + settings.message());
  if (auto written = relayconfig::writeAllUsersSettings(*settings); !written)
    return refuse(written.message());
  return 0;
}
