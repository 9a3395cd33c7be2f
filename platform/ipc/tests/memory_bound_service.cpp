// A service with the options of relayd's agent service or the privileged
// helper ("relayd" or "helper"), for the test that runs it under a limit on
// its address space (memory_bound_limit_test.cpp). Usage:
//   memory_bound_service relayd|helper <socket path>
// Prints "READY" once it serves; ends (status 0) on SIGTERM. Calls:
//   "big"    answers a text of 1 MiB
//   "small"  answers "ok"
//   "limit"  limits its address space to what it takes now (its idle
//            footprint) plus what messages may build: its budget times
//            kMostBuiltBytesPerMessageByte; answers {"idle", "limit"}
//   "heap"   once no message but this call's own small one is held, the
//            bytes of its heap in use
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "memory_bound_support.h"
#include "platform/ipc/message_stream.h"
#include "platform/ipc/service.h"

namespace {

using platform::Dictionary;
using platform::Result;
using platform::Value;

// The address space the process takes now, from /proc/self/statm.
std::int64_t addressSpaceBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t pages = 0;
  statm >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "usage: platform_ipc_memory_bound_service relayd|helper <socket>\n"
        "A test peer: serves on SOCKET with the memory limits of relayd or the helper.\n");
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: platform_ipc_memory_bound_service relayd|helper <socket>\n");
    return 2;
  }
  platform::boundAllocatorOfUntrustedService();  // as the services it stands in for
  platform::ServiceOptions options;
  bool known = false;
  for (const auto& suite : platform::testing::suiteServiceOptions()) {
    if (std::strcmp(suite.name, argv[1]) == 0) {
      options = suite.options;
      known = true;
    }
  }
  if (!known) return 2;
  auto budget = std::make_shared<platform::ParseBudget>(options.maxBytesParsedAtOnce);
  options.connection.parseBudget = budget;
  options.connection.reportProblem = [](const std::string& problem) {
    std::fprintf(stderr, "memory_bound_service: %s\n", problem.c_str());
  };

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // every thread started later inherits it

  auto service = platform::Service::listen(
      argv[2],
      [&](platform::Connection&, const std::string& method,
          const platform::Array&) -> Result<Value> {
        if (method == "big") return Value(std::string(1u << 20, 'r'));
        if (method == "limit") {
          const std::int64_t idle = addressSpaceBytes();
          const std::int64_t limit =
              idle + static_cast<std::int64_t>(budget->capacity() *
                                               platform::kMostBuiltBytesPerMessageByte);
          const rlimit bound{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
          if (::setrlimit(RLIMIT_AS, &bound) != 0)
            return Result<Value>::failure(std::string("setrlimit: ") + std::strerror(errno));
          return Value(Dictionary{{"idle", idle}, {"limit", limit}});
        }
        if (method == "heap") {
          // This call holds a few hundred bytes; any other, far more.
          if (!budget->waitUntilInUseAtMost(64 * 1024, std::chrono::seconds(20)))
            return Result<Value>::failure("messages are still held");
          return Value(static_cast<std::int64_t>(::mallinfo2().uordblks));
        }
        return Value("ok");
      },
      options);
  if (!service) {
    std::fprintf(stderr, "memory_bound_service: %s\n", service.message().c_str());
    return 1;
  }
  std::printf("READY\n");
  std::fflush(stdout);
  int received = 0;
  while (sigwait(&signals, &received) != 0) {
  }
  return 0;
}
