// The privileged helper: a service on a Unix-domain socket, open to local
// users, that saves what the maintenance framework prepared once the caller
// proved to be an administrator (helper_requests.h).
//
// Usage (as root): <identifier> [--admin-group NAME] [--grant-seconds N]
//                               [--profile-bytes N] [--socket PATH]
//
// --profile-bytes bounds what the helper keeps in its profile folders
// (256 MiB unless given).
//
// It listens on "/var/tmp/<identifier>.socket" through the path table (the
// runtime folder), or on the socket a service manager hands over (LISTEN_FDS:
// started on the first connection), prints "READY <socket>" and serves until
// SIGTERM or a "terminateHelper" request.
#include <signal.h>
#include <suite/vendor.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "helper_requests.h"
#include "platform/core/paths.h"
#include "platform/ipc/service.h"

namespace {

const std::string kIdentifier = std::string(SUITE_VENDOR_PREFIX) + ".vq.print.utility.helper";

void printUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: %s [--admin-group NAME] [--grant-seconds N] [--profile-bytes N]\n"
               "       %*s [--socket PATH]\n"
               "       %s --help\n"
               "The privileged helper of the printer utility. Runs as root only.\n",
               kIdentifier.c_str(), static_cast<int>(kIdentifier.size()), "", kIdentifier.c_str());
}

int usage() {
  printUsage(stderr);
  return 2;
}

// The listening socket a service manager passed (descriptor 3), if any.
bool handedASocket() {
  const char* fds = std::getenv("LISTEN_FDS");
  const char* pid = std::getenv("LISTEN_PID");
  return fds != nullptr && pid != nullptr && std::string(fds) == "1" &&
         std::atol(pid) == static_cast<long>(::getpid());
}

}  // namespace

int main(int argc, char** argv) {
  platform::boundAllocatorOfUntrustedService();
  privhelper::HelperSettings settings = privhelper::defaultSettings();
  std::filesystem::path socket = platform::resolvePath("/var/tmp/" + kIdentifier + ".socket");
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    printUsage(stdout);
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (option == "--admin-group") {
      settings.adminGroup = value;
    } else if (option == "--grant-seconds") {
      char* end = nullptr;
      const long seconds = std::strtol(value.c_str(), &end, 10);
      if (end == value.c_str() || *end != '\0' || seconds < 1 || seconds > 3600)
        return usage();
      settings.grantLifetime = std::chrono::seconds(seconds);
    } else if (option == "--profile-bytes") {
      char* end = nullptr;
      const unsigned long long bytes = std::strtoull(value.c_str(), &end, 10);
      if (end == value.c_str() || *end != '\0' || value.front() == '-') return usage();
      settings.maxStoredProfileBytes = bytes;
    } else if (option == "--socket") {
      socket = value;
    } else {
      return usage();
    }
  }
  if (::geteuid() != 0) {
    std::fprintf(stderr, "%s: runs as root only\n", argv[0]);
    return 1;
  }

  // The signals that end the helper are taken by this thread alone.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  privhelper::HelperRequests requests(settings);
  std::shared_ptr<platform::Connection> terminating;
  std::mutex terminatingLock;
  const platform::CallHandler handler = [&](platform::Connection& connection,
                                            const std::string& function,
                                            const platform::Array& arguments) {
    privhelper::Caller caller{connection.peer().uid, connection.peer().gid,
                              connection.shared_from_this()};
    platform::Value answer = requests.handle(
        caller, function, arguments.empty() ? platform::Value() : arguments.front());
    if (function == "terminateHelper" && requests.terminateRequested()) {
      {
        std::lock_guard lock(terminatingLock);
        terminating = connection.shared_from_this();
      }
      ::kill(::getpid(), SIGUSR1);
    }
    return platform::Result<platform::Value>(std::move(answer));
  };

  // Open to local users, within the service's limits per user and in all.
  platform::ServiceOptions options;
  options.socketMode = 0666;
  options.connection.idleTimeout = std::chrono::minutes(2);
  options.connection.reportProblem = [&](const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", argv[0], problem.c_str());
  };
  platform::Result<std::unique_ptr<platform::Service>> service =
      platform::Result<std::unique_ptr<platform::Service>>::failure("not started");
  if (handedASocket()) {
    service = platform::Service::adopt(platform::UniqueFd(3), socket, handler, options);
  } else {
    if (const auto folder = platform::prepareSocketFolder(socket.parent_path(), 0755); !folder) {
      std::fprintf(stderr, "%s: %s\n", argv[0], folder.message().c_str());
      return 1;
    }
    service = platform::Service::listen(socket, handler, options);
  }
  if (!service) {
    std::fprintf(stderr, "%s: %s\n", argv[0], service.message().c_str());
    return 1;
  }
  std::printf("READY %s\n", socket.c_str());
  std::fflush(stdout);

  for (;;) {
    int received = 0;
    if (sigwait(&signals, &received) != 0) continue;
    if (received != SIGUSR1) break;
    // "terminateHelper": its answer goes out on the asking connection,
    // then the helper ends (at the latest a second later).
    std::shared_ptr<platform::Connection> asking;
    {
      std::lock_guard lock(terminatingLock);
      asking = std::move(terminating);
    }
    if (asking) asking->waitUntilClosed(std::chrono::seconds(1));
    break;
  }
  service.value().reset();
  return 0;
}
