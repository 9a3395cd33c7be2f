// Saving the settings for all users: the all-users writer program
// (relayconfig-allusers) run with administrator rights. An application
// running as root starts it directly; any other asks pkexec, which
// authenticates an administrator under the polkit action
// "org.kelvo.relayconfig.save-all-users". The values travel as a binary
// property list on the writer's standard input, never in its arguments.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/result.h"

namespace relayconfig {

struct AllUsersSaverOptions {
  // The writer; empty: "relayconfig-allusers" beside this program.
  std::filesystem::path writer;
  // Looked up in PATH.
  std::string pkexec = "pkexec";
  // An application running as root starts the writer without pkexec.
  bool rootShortcut = true;
};

class AllUsersSaver {
 public:
  explicit AllUsersSaver(AllUsersSaverOptions options = {});
  // Writes both values; fails, saying why, when authorisation was dismissed
  // (pkexec's 126) or refused (127), or the writer failed.
  platform::Status save(std::int32_t purgeTime, bool showCostCenterNotifications) const;

 private:
  AllUsersSaverOptions options_;
};

}  // namespace relayconfig
