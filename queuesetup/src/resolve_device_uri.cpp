// Resolution of an mdns or dnssd device URI through libcups.
//
// libcups's backend resolution reads DEVICE_URI before its argument, writes
// DEBUG:, STATE: and INFO: lines to standard error and keeps its answer in
// thread-local storage, and it may wait on the network far longer than the
// tool may. So it runs in a child process: DEVICE_URI unset, standard error
// on /dev/null, the answer sent back through a pipe. The tool waits for the
// answer at most the limit; a child still busy then is killed and reaped.
#include <cups/backend.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "queuesetup/query.h"

namespace queuesetup {

namespace {

constexpr auto kResolutionLimit = std::chrono::seconds(5);

std::optional<std::string> resolveWithLibcups(const char* uri) {
  char* arguments[] = {const_cast<char*>(uri), nullptr};
  const char* resolved = cupsBackendDeviceURI(arguments);
  if (resolved == nullptr) return std::nullopt;
  return std::string(resolved);
}

[[noreturn]] void runResolverChild(int answer, const char* uri,
                                   const AutoSetupURIResolver& resolver) {
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) ::dup2(null, STDERR_FILENO);
  ::unsetenv("DEVICE_URI");
  const std::optional<std::string> resolved = resolver(uri);
  if (!resolved) ::_exit(1);
  for (std::size_t sent = 0; sent < resolved->size();) {
    const ssize_t n = ::write(answer, resolved->data() + sent, resolved->size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(1);
    sent += static_cast<std::size_t>(n);
  }
  ::_exit(0);
}

}  // namespace

int AutoSetupResolveDeviceURIWith(const char* uri, char* buffer, std::size_t size,
                                  const AutoSetupURIResolver& resolver,
                                  std::chrono::milliseconds limit) {
  if (buffer != nullptr && size > 0) std::memset(buffer, 0, size);
  if (uri == nullptr || buffer == nullptr || size == 0) return -1;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return -1;
  }
  if (child == 0) {
    ::close(ends[0]);
    runResolverChild(ends[1], uri, resolver);
  }
  ::close(ends[1]);

  // Read the answer until the child closes its end or the limit passes.
  std::string answer;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wanted{ends[0], POLLIN, 0};
    const int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char chunk[1024];
    const ssize_t n = ::read(ends[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended = n == 0;
      break;
    }
    answer.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(ends[0]);
  if (!ended) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty()) return -1;
  const std::size_t copied = std::min(answer.size(), size - 1);
  std::memcpy(buffer, answer.data(), copied);
  return 0;
}

int AutoSetupResolveDeviceURI(const char* uri, char* buffer, std::size_t size) {
  return AutoSetupResolveDeviceURIWith(uri, buffer, size, resolveWithLibcups, kResolutionLimit);
}

}  // namespace queuesetup
