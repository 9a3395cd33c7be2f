// The memory of what peers send stays within the service's bound: a message
// builds no more than its size allows, the arguments of calls being served
// count until their replies are sent, a peer that stops reading its replies
// is sent no further calls' replies and has no further calls taken, and the
// memory comes back when the peer goes. With the options of the suite's
// services that every local user can reach (relayd's agent service and the
// privileged helper).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "memory_bound_support.h"
#include "platform/core/plist.h"
#include "platform/ipc/connection.h"
#include "platform/ipc/message_stream.h"
#include "platform/ipc/service.h"

namespace platform::testing {
namespace {

using namespace std::chrono_literals;

constexpr uid_t kNobody = 65534;

// 10,000 references to one shared identifier: 1,920,512 bytes of values
// (8 x 64 + 10,000 x 3 x 64) from a call of 1,920,512 / 32 = 60,016 bytes.
constexpr std::uint16_t kIdentifiers = 10000;

// A reply larger than a socket's send buffer (212,992 bytes by default):
// it cannot be sent to a peer that does not read.
constexpr std::size_t kReplyBytes = 1u << 20;

std::vector<std::uint8_t> framed(const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> frame;
  const auto n = static_cast<std::uint32_t>(body.size());
  for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<std::uint8_t>(n >> shift));
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

// A connection made as uid (its credentials are taken at connect).
UniqueFd connectAs(uid_t uid, const std::filesystem::path& socket) {
  if (::seteuid(uid) != 0) return UniqueFd();
  auto connected = connectToUnixSocket(socket);
  if (::seteuid(0) != 0) std::abort();
  return connected ? std::move(connected).value() : UniqueFd();
}

// A folder for a socket that an unprivileged peer can reach.
std::filesystem::path makeSocketFolder() {
  char folder[] = "/tmp/ipmXXXXXX";
  if (::mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp");
  ::chmod(folder, 0755);
  return folder;
}

// The call of a "big" method whose arguments build as much as a message may.
std::vector<std::uint8_t> boundReachingCall(std::uint16_t id) {
  return framed(
      sharedIdentifierCall(id, "big", kIdentifiers, paddingToReachTheBound("big", kIdentifiers)));
}

// Waits until one of the sockets has something to read: a reply has begun.
bool aReplyHasBegun(const std::vector<UniqueFd>& sockets) {
  std::vector<pollfd> fds;
  for (const UniqueFd& socket : sockets) fds.push_back({socket.get(), POLLIN, 0});
  return ::poll(fds.data(), fds.size(), 10000) > 0;
}

bool sendAll(int fd, const std::vector<std::uint8_t>& bytes) {
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Connects as uid and sends the first call. A peer of an earlier round that
// has gone may still count for a moment (its connection gives back its
// messages just before it ends), and the service then refuses the new one
// by closing it: connect again until one is served, for 10 s at most.
UniqueFd connectServedAs(uid_t uid, const std::filesystem::path& socket,
                         const std::vector<std::uint8_t>& firstCall) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    UniqueFd peer = connectAs(uid, socket);
    if (peer && sendAll(peer.get(), firstCall)) return peer;
  } while (std::chrono::steady_clock::now() < deadline);
  return UniqueFd();
}

TEST(MessageBound, SharedReferencesBuildUpToTheBoundAndNoMore) {
  const std::uint64_t builds = sharedIdentifierCallBuilds(kIdentifiers);
  ASSERT_EQ(builds, 8 * sizeof(Value) + 10000 * 3 * sizeof(Value));
  const std::uint32_t padding = paddingToReachTheBound("m", kIdentifiers);
  const struct {
    const char* name;
    std::uint32_t padding;
    bool accepted;
  } cases[] = {
      {"at the bound", padding, true},
      {"a byte short of it", padding - 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto message = sharedIdentifierCall(1, "m", kIdentifiers, c.padding);
    ASSERT_EQ(message.size(), 127 + 1 + kIdentifiers + c.padding);
    auto measured = messageBuiltBytes(message);
    auto parsed = parseMessage(message);
    if (c.accepted) {
      ASSERT_EQ(builds, kMostBuiltBytesPerMessageByte * message.size());
      ASSERT_TRUE(measured) << measured.message();
      EXPECT_EQ(*measured, builds);
      ASSERT_TRUE(parsed) << parsed.message();
      const Value* arguments = parsed->asDictionary()->find("arguments");
      ASSERT_NE(arguments, nullptr);
      const Array& identifiers = *arguments->asArray()->front().asArray();
      ASSERT_EQ(identifiers.size(), kIdentifiers);
      EXPECT_EQ(identifiers.back().asDictionary()->get("CF$UID").intValue(), 1);
    } else {
      const std::string bound =
          "values of more than " + std::to_string(kMostBuiltBytesPerMessageByte * message.size()) +
          " bytes once shared objects are expanded";
      EXPECT_FALSE(measured);
      EXPECT_NE(measured.message().find(bound), std::string::npos) << measured.message();
      EXPECT_FALSE(parsed);
      EXPECT_NE(parsed.message().find(bound), std::string::npos) << parsed.message();
    }
  }
}

// A service of the suite's options whose "big" calls answer kReplyBytes and
// record how much of the budget was in use while they ran.
class BoundedService {
 public:
  explicit BoundedService(ServiceOptions options) {
    folder_ = makeSocketFolder();
    budget_ = std::make_shared<ParseBudget>(options.maxBytesParsedAtOnce);
    options.connection.parseBudget = budget_;
    auto service = Service::listen(
        folder_ / "svc",
        [this](Connection&, const std::string& method, const Array&) -> Result<Value> {
          if (method != "big") return Value("ok");
          {
            std::lock_guard lock(lock_);
            ++bigCalls_;
            leastInUseDuringCalls_ = std::min(leastInUseDuringCalls_, budget_->inUse());
          }
          return Value(std::string(kReplyBytes, 'r'));
        },
        options);
    if (!service) throw std::runtime_error(service.message());
    service_ = std::move(service).value();
  }
  ~BoundedService() {
    service_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path socket() const { return folder_ / "svc"; }
  ParseBudget& budget() { return *budget_; }
  std::size_t bigCalls() {
    std::lock_guard lock(lock_);
    return bigCalls_;
  }
  std::size_t leastInUseDuringCalls() {
    std::lock_guard lock(lock_);
    return leastInUseDuringCalls_;
  }

  // Root calls and gets its answer.
  void expectRootAnswered() const {
    auto client = Connection::connect(folder_ / "svc", {});
    ASSERT_TRUE(client) << client.message();
    auto answer = client.value()->call("small", {}, 10s);
    ASSERT_TRUE(answer) << answer.message();
    EXPECT_EQ(answer->stringValue(), "ok");
  }

 private:
  std::filesystem::path folder_;
  std::shared_ptr<ParseBudget> budget_;
  std::mutex lock_;
  std::size_t bigCalls_ = 0;
  std::size_t leastInUseDuringCalls_ = SIZE_MAX;
  std::unique_ptr<Service> service_;
};

// Every connection one unprivileged user may hold sends three calls whose
// arguments build as much as a message may, and either reads its replies
// or stops reading. Each call takes its bytes and what it builds from the
// budget and keeps what it built until its reply has been sent: 60,016 +
// 1,920,512 bytes to take, of 4 MiB (4,194,304), so while no reply can be
// sent only two calls are taken ((4,194,304 - 60,016) / 1,920,512 = 2.15),
// whatever the number of peers.
TEST(ServiceMemory, CallsOfPeersThatReadOrStopReadingStayWithinTheBound) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to call as an unprivileged user";
  const std::size_t callBytes = boundReachingCall(1).size() - 4;
  const std::uint64_t builds = sharedIdentifierCallBuilds(kIdentifiers);
  constexpr std::size_t kCallsPerConnection = 3;

  for (const SuiteServiceOptions& suite : suiteServiceOptions()) {
    for (const bool peerReads : {true, false}) {
      SCOPED_TRACE(std::string(suite.name) + (peerReads ? ", peer reads" : ", peer stops reading"));
      BoundedService service(suite.options);
      const std::size_t capacity = service.budget().capacity();
      ASSERT_EQ(capacity, 4u << 20);

      std::vector<UniqueFd> peers;
      for (std::size_t n = 0; n < suite.options.maxConnectionsPerUser; ++n) {
        peers.push_back(connectAs(kNobody, service.socket()));
        ASSERT_TRUE(peers.back());
      }
      // Sent from threads: a peer that reads takes its replies meanwhile.
      std::vector<std::future<std::size_t>> replies;
      for (std::size_t n = 0; n < peers.size(); ++n) {
        const int fd = peers[n].get();
        replies.push_back(std::async(std::launch::async, [&, fd, n] {
          for (std::size_t k = 0; k < kCallsPerConnection; ++k) {
            if (!sendAll(fd, boundReachingCall(static_cast<std::uint16_t>(n * kCallsPerConnection + k))))
              return std::size_t{0};
          }
          std::size_t answered = 0;
          while (peerReads && answered < kCallsPerConnection) {
            auto reply = readMessageBytes(fd, 2 * kReplyBytes);
            if (!reply) break;
            auto message = parseMessage(*reply);
            if (message && message->asDictionary() &&
                message->asDictionary()->get("result").stringValue().size() == kReplyBytes)
              ++answered;
          }
          return answered;
        }));
      }

      if (peerReads) {
        for (auto& answered : replies) EXPECT_EQ(answered.get(), kCallsPerConnection);
        EXPECT_EQ(service.bigCalls(), peers.size() * kCallsPerConnection);
      } else {
        for (auto& sent : replies) sent.get();
        ASSERT_TRUE(aReplyHasBegun(peers));
        service.expectRootAnswered();
        // The calls taken hold what they built; no others were taken.
        EXPECT_GE(service.budget().inUse(), builds);
        EXPECT_GE(service.bigCalls(), 1u);
        EXPECT_LE(service.bigCalls(), (capacity - callBytes) / builds);
      }
      service.expectRootAnswered();
      EXPECT_GE(service.leastInUseDuringCalls(), builds)
          << "a call's arguments count while its handler runs";
      EXPECT_LE(service.budget().peakInUse(), capacity);

      // The peer goes: what its calls held comes back.
      peers.clear();
      EXPECT_TRUE(service.budget().waitUntilInUseAtMost(0, 10s)) << service.budget().inUse();
    }
  }
}

// The service program (memory_bound_service.cpp) with the options of one
// of the suite's services, started by the test and stopped with SIGTERM.
//
// It runs with stacks of 1 MiB and two malloc arenas: address space that is
// reserved but never becomes memory (8 MiB of stack per thread, 64 MiB per
// arena) would make a limit on address space a count of threads rather
// than a bound on memory. With allocatorAsInstalled, its allocator is set as
// the installed services set theirs (boundAllocatorOfUntrustedService).
class ServiceProcess {
 public:
  explicit ServiceProcess(const char* options, bool allocatorAsInstalled = false)
      : folder_(makeSocketFolder()) {
    std::vector<std::string> environment;
    if (!allocatorAsInstalled) environment.emplace_back("MALLOC_ARENA_MAX=2");
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (std::string_view(*entry).starts_with("MALLOC_ARENA_MAX=")) continue;
      environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string socket = (folder_ / "svc").string();
    int output[2];
    if (::pipe(output) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      ::dup2(output[1], STDOUT_FILENO);
      const rlimit stack{1u << 20, 1u << 20};
      ::setrlimit(RLIMIT_STACK, &stack);
      ::execle(MEMORY_BOUND_SERVICE, MEMORY_BOUND_SERVICE, options, socket.c_str(),
               static_cast<char*>(nullptr), envp.data());
      _exit(127);
    }
    ::close(output[1]);
    output_.reset(output[0]);
  }
  ~ServiceProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(folder_);
  }

  // Waits (up to 20 s) for its "READY".
  bool ready() {
    std::string line;
    char c = 0;
    pollfd readable{output_.get(), POLLIN, 0};
    while (line.find('\n') == std::string::npos) {
      if (::poll(&readable, 1, 20000) <= 0 || ::read(output_.get(), &c, 1) != 1) return false;
      line += c;
    }
    return line == "READY\n";
  }
  bool running() const {
    int status = 0;
    return ::waitpid(pid_, &status, WNOHANG) == 0;
  }
  // Stops it; its exit status (-1 when it did not exit by itself).
  int stop() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::filesystem::path socket() const { return folder_ / "svc"; }
  // Its resident memory (VmRSS) in bytes; 0 when unknown.
  std::int64_t residentBytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("VmRSS:")) return std::stoll(line.substr(6)) * 1024;
    return 0;
  }

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  UniqueFd output_;
};

// Under a limit on its address space of its idle footprint and what
// messages may build (its 4 MiB budget times 32), with every connection one
// unprivileged user may hold sending calls that reach the bound and not
// reading the replies: the service lives, answers root, and its heap comes
// back to what it was when the peer goes.
TEST(ServiceMemory, UnderAnAddressSpaceLimitTheServiceLivesAndAnswersRoot) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves terabytes of address space";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer reserves terabytes of address space";
#endif
#endif
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to call as an unprivileged user";
  for (const SuiteServiceOptions& suite : suiteServiceOptions()) {
    SCOPED_TRACE(suite.name);
    ServiceProcess service(suite.name);
    ASSERT_TRUE(service.ready());
    auto root = Connection::connect(service.socket(), {});
    ASSERT_TRUE(root) << root.message();
    auto limit = root.value()->call("limit", {}, 10s);
    ASSERT_TRUE(limit) << limit.message();
    const std::int64_t idle = limit->asDictionary()->get("idle").intValue();
    EXPECT_EQ(limit->asDictionary()->get("limit").intValue() - idle, (4 << 20) * 32);
    auto heapIdle = root.value()->call("heap", {}, 30s);
    ASSERT_TRUE(heapIdle) << heapIdle.message();

    std::vector<UniqueFd> peers;
    for (std::size_t n = 0; n < suite.options.maxConnectionsPerUser; ++n) {
      peers.push_back(connectAs(kNobody, service.socket()));
      ASSERT_TRUE(peers.back());
      for (std::uint16_t k = 0; k < 3; ++k) ASSERT_TRUE(sendAll(peers.back().get(), boundReachingCall(k)));
    }
    ASSERT_TRUE(aReplyHasBegun(peers));

    auto rootAgain = Connection::connect(service.socket(), {});
    ASSERT_TRUE(rootAgain) << rootAgain.message();
    auto answer = rootAgain.value()->call("small", {}, 10s);
    ASSERT_TRUE(answer) << answer.message();
    EXPECT_EQ(answer->stringValue(), "ok");
    EXPECT_TRUE(service.running());

    peers.clear();
    auto heapAfter = root.value()->call("heap", {}, 30s);
    ASSERT_TRUE(heapAfter) << heapAfter.message();
    // Beside what the budget counts, each connection may hold a message it
    // has read and not yet given up, and its own state (1 MiB at most).
    const std::int64_t readNotTaken =
        static_cast<std::int64_t>(suite.options.maxConnectionsPerUser * boundReachingCall(0).size());
    EXPECT_LE(heapAfter->intValue(), heapIdle->intValue() + readNotTaken + (1 << 20))
        << "idle heap " << heapIdle->intValue() << " bytes";
    root.value()->close();
    rootAgain.value()->close();
    EXPECT_EQ(service.stop(), 0);
  }
}

// Rounds of every connection one unprivileged user may hold sending calls
// that reach the bound and not reading the replies, then going: with the
// allocator set as the installed services set it, what the service keeps
// once the peers have gone stays under 8 MiB, however many rounds (with
// glibc's defaults it kept 11 to 33 MB after eight rounds, and relayd 37 MB
// in a hostile user's probe: every connection thread's arena kept what its
// replies had taken).
TEST(ServiceMemory, AfterRoundsOfPeersHoldingTheirRepliesLittleIsKept) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator keeps freed memory in quarantine";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer's allocator keeps freed memory in quarantine";
#endif
#endif
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to call as an unprivileged user";
  constexpr int kRounds = 8;
  constexpr std::int64_t kMostKept = 8 << 20;
  for (const SuiteServiceOptions& suite : suiteServiceOptions()) {
    SCOPED_TRACE(suite.name);
    ServiceProcess service(suite.name, /*allocatorAsInstalled=*/true);
    ASSERT_TRUE(service.ready());
    auto root = Connection::connect(service.socket(), {});
    ASSERT_TRUE(root) << root.message();
    ASSERT_TRUE(root.value()->call("heap", {}, 30s));
    const std::int64_t before = service.residentBytes();
    for (int round = 0; round < kRounds; ++round) {
      std::vector<UniqueFd> peers;
      for (std::size_t n = 0; n < suite.options.maxConnectionsPerUser; ++n) {
        peers.push_back(connectServedAs(kNobody, service.socket(), boundReachingCall(0)));
        ASSERT_TRUE(peers.back());
        for (std::uint16_t k = 1; k < 3; ++k)
          ASSERT_TRUE(sendAll(peers.back().get(), boundReachingCall(k)));
      }
      ASSERT_TRUE(aReplyHasBegun(peers));
      peers.clear();
      // Answers once no message of the peers is held any more.
      auto heap = root.value()->call("heap", {}, 30s);
      ASSERT_TRUE(heap) << heap.message();
    }
    // The service trims what it freed within a second or two of the peers'
    // going; watch its memory until then.
    std::int64_t kept = service.residentBytes() - before;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (kept > kMostKept && std::chrono::steady_clock::now() < deadline) {
      ASSERT_TRUE(root.value()->call("small", {}, 10s));
      kept = service.residentBytes() - before;
    }
    std::printf("%s: %.1f MB before, %.1f MB kept after %d rounds\n", suite.name, before / 1e6,
                kept / 1e6, kRounds);
    EXPECT_LE(kept, kMostKept) << "from " << before << " bytes";
    root.value()->close();
    EXPECT_EQ(service.stop(), 0);
  }
}

}  // namespace
}  // namespace platform::testing
