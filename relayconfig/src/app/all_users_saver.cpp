// Running the all-users writer with administrator rights.
#include "all_users_saver.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "../writer/all_users_request.h"
#include "platform/core/sigpipe_block.h"

namespace relayconfig {

namespace {

std::filesystem::path writerBesideThisProgram() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path() / "relayconfig-allusers";
}

struct Outcome {
  int exitStatus = -1;  // 128 + signal for a killed program
  std::string errorText;
};

// Runs argv (argv[0] looked up in PATH) with input on standard input and
// standard error collected. The input fits in a pipe (at most a few KiB), so
// it is written whole before standard error is read.
platform::Result<Outcome> runWithInput(const std::vector<std::string>& argv,
                                       const platform::Data& input) {
  int in[2];
  int err[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return platform::Result<Outcome>::failure(std::strerror(errno));
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return platform::Result<Outcome>::failure(std::strerror(errno));
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::execvp(args[0], args.data());
    const char* why = std::strerror(errno);
    [[maybe_unused]] auto ignored = ::write(STDERR_FILENO, why, std::strlen(why));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(err[1]);
  if (pid < 0) {
    ::close(in[1]);
    ::close(err[0]);
    return platform::Result<Outcome>::failure(std::strerror(errno));
  }
  std::size_t written = 0;
  // A writer (or pkexec) that ended before reading, as when the
  // authentication is dismissed at once, closes the pipe: the write then
  // fails with EPIPE instead of ending the application with SIGPIPE.
  const platform::SigpipeBlock noSigpipe;
  while (written < input.size()) {
    const ssize_t n = ::write(in[1], input.data() + written, input.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the program ended early; its status tells why
    written += static_cast<std::size_t>(n);
  }
  ::close(in[1]);
  Outcome outcome;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(err[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (outcome.errorText.size() < 4096) outcome.errorText.append(buffer, static_cast<size_t>(n));
  }
  ::close(err[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

// The first line of a program's error text.
std::string firstLine(const std::string& text) {
  const std::string line = text.substr(0, text.find('\n'));
  return line.empty() ? "no reason given" : line;
}

}  // namespace

AllUsersSaver::AllUsersSaver(AllUsersSaverOptions options) : options_(std::move(options)) {
  if (options_.writer.empty()) options_.writer = writerBesideThisProgram();
}

platform::Status AllUsersSaver::save(std::int32_t purgeTime,
                                     bool showCostCenterNotifications) const {
  using platform::Status;
  auto request = encodeAllUsersRequest({purgeTime, showCostCenterNotifications});
  if (!request) return Status::failure(request.message());
  const bool direct = options_.rootShortcut && ::geteuid() == 0;
  std::vector<std::string> argv;
  if (!direct) argv.push_back(options_.pkexec);
  argv.push_back(options_.writer.string());
  auto outcome = runWithInput(argv, *request);
  if (!outcome) return Status::failure("The writer could not be started: " + outcome.message());
  if (outcome->exitStatus == 0) return Status::success();
  if (!direct && outcome->exitStatus == 126)
    return Status::failure("The administrator authentication was dismissed.");
  if (!direct && outcome->exitStatus == 127)
    return Status::failure("Not authorised to change the settings for all users.");
  return Status::failure("The settings for all users could not be written: " +
                         firstLine(outcome->errorText));
}

}  // namespace relayconfig
