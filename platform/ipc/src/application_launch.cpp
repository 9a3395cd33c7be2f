// Starting an application on behalf of another program (application_launch.h).
#include "platform/ipc/application_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>

#include "platform/core/paths.h"

extern char** environ;

namespace platform {

// Uses a file other than the claim's ".lock", so holding it does not make isRunning report the
// application as running. A wait that runs out is a failure here, not an empty success.
Result<FileLock> acquireLaunchLock(const std::string& bundleID, std::chrono::milliseconds wait) {
  auto runtime = userRuntimeDir();
  if (!runtime.ok()) return Result<FileLock>::failure(runtime.message());
  auto folder = OpenFolder::open(*runtime);
  if (!folder.ok()) return Result<FileLock>::failure(folder.message());
  return FileLock::acquireWithin(*folder, bundleID + ".launch.lock", 0600, wait);
}

// Gives the program its own session and no output; its input is the given descriptor, or /dev/null
// when that is negative. It remains a child of this process, so the caller still has to reap the
// returned pid.
Result<pid_t> startDetached(const std::vector<std::string>& arguments, int standardInput) {
  if (arguments.empty()) return Result<pid_t>::failure("no program to start");
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (standardInput >= 0)
    posix_spawn_file_actions_adddup2(&files, standardInput, STDIN_FILENO);
  else
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  for (int fd : {STDOUT_FILENO, STDERR_FILENO})
    posix_spawn_file_actions_addopen(&files, fd, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::vector<char*> argv;
  // The pointers borrow from arguments, which outlives the call; the cast only fits the C
  // signature.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Does not search PATH, so the first argument must be a path. Errors come back as the return
  // value, not in errno.
  const int error = posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (error != 0)
    return Result<pid_t>::failure("cannot start " + arguments[0] + ": " + std::strerror(error));
  return pid;
}

}  // namespace platform
