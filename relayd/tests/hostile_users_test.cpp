// What a hostile local user can still do to relayd: send the agent socket
// property lists that would build far more than they weigh, hold its
// connections, fill the TCP slots with peers that never authenticate, and
// make it log a line per refused connection. Each case holds the daemon to
// its bound; attackers run as an unprivileged user where the daemon tells
// users apart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "suitetest/relayd_daemon_fixture.h"
#include "platform/ipc/message_stream.h"
#include "platform/ipc/unix_socket.h"
#include "relayd/agent_client.h"
#include "relayd/agent_protocol.h"
#include "suitetest/event_wait.h"
#include "suitetest/relay_client.h"

namespace relayd::testing {
namespace {

using namespace std::chrono_literals;
using platform::Dictionary;
using platform::Result;

constexpr uid_t kNobody = 65534;
constexpr uid_t kDaemonUser = 1;  // the "daemon" account: a second unprivileged user

// A forked child that runs body as another user. It reports to the test by
// writing single bytes to `report`; `released` reads end-of-file once the
// test lets it go. Its return value is its exit status.
class ChildAs {
 public:
  ChildAs(uid_t uid, const std::function<int(int report, int released)>& body) {
    int toTest[2];
    int fromTest[2];
    if (::pipe(toTest) != 0 || ::pipe(fromTest) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      ::close(toTest[0]);
      ::close(fromTest[1]);
      if (::setgid(uid) != 0 || ::setuid(uid) != 0) _exit(126);
      _exit(body(toTest[1], fromTest[0]));
    }
    ::close(toTest[1]);
    ::close(fromTest[0]);
    reports_ = toTest[0];
    release_ = fromTest[1];
  }
  ~ChildAs() {
    release();
    if (pid_ > 0) {
      const suitetest::ProcessEndWatch end(pid_);
      if (!end.waitForEnd(suitetest::deadlineIn(30s))) ::kill(pid_, SIGKILL);
    }
    finish();
    ::close(reports_);
  }
  ChildAs(const ChildAs&) = delete;
  ChildAs& operator=(const ChildAs&) = delete;

  // Waits for the child's next report byte; nothing when it ended or 30 s passed.
  std::optional<std::uint8_t> nextReport() {
    if (!suitetest::waitForReadable({reports_}, suitetest::deadlineIn(30s))) return std::nullopt;
    std::uint8_t byte = 0;
    if (::read(reports_, &byte, 1) != 1) return std::nullopt;
    return byte;
  }
  void release() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
  }
  // Waits for the child's end; its exit status (-1 when killed).
  int finish() {
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int reports_ = -1;
  int release_ = -1;
  int status_ = -1;
};

// In the child: true once the test has let it go.
bool released(int fd) {
  pollfd ended{fd, POLLIN, 0};
  return ::poll(&ended, 1, 0) > 0;
}

// Blocks until the other end hangs up (true) or 20 s pass.
bool hangsUp(int fd) {
  const timeval limit{20, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  char byte = 0;
  ssize_t n = 0;
  while ((n = ::recv(fd, &byte, 1, 0)) > 0) {
  }
  return n == 0;
}

// The agent socket message of a binary property list of `outer` references
// to an array of `inner` references to one true (2-byte offsets, 1-byte
// references): 8 + (4 + outer) + (4 + inner) + 1 + 3 x 2 + 32 bytes, and
// 1 + outer x (1 + inner) values once its shared objects are copied.
std::vector<std::uint8_t> sharedArrayMessage(std::uint16_t outer, std::uint16_t inner) {
  const auto be16 = [](std::vector<std::uint8_t>& out, std::size_t n) {
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    out.push_back(static_cast<std::uint8_t>(n));
  };
  std::vector<std::uint8_t> list = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
  const std::size_t inner0 = 8 + 4 + outer;
  const std::size_t true0 = inner0 + 4 + inner;
  list.insert(list.end(), {0xAF, 0x11});
  be16(list, outer);
  list.insert(list.end(), outer, 1);
  list.insert(list.end(), {0xAF, 0x11});
  be16(list, inner);
  list.insert(list.end(), inner, 2);
  list.push_back(0x09);
  const std::size_t table = list.size();
  for (std::size_t offset : {std::size_t{8}, inner0, true0}) be16(list, offset);
  std::vector<std::uint8_t> trailer(32, 0);
  trailer[6] = 2;   // offset size
  trailer[7] = 1;   // reference size
  trailer[15] = 3;  // objects
  trailer[30] = static_cast<std::uint8_t>(table >> 8);
  trailer[31] = static_cast<std::uint8_t>(table);
  list.insert(list.end(), trailer.begin(), trailer.end());
  std::vector<std::uint8_t> message;
  be16(message, 0);
  be16(message, list.size());
  message.insert(message.end(), list.begin(), list.end());
  return message;
}

// An agent whose questions wait until the test opens its gate.
class GatedAgent {
 public:
  explicit GatedAgent(const std::string& user) {
    AgentHandlers handlers;
    handlers.showNotification = [this](const Dictionary&) { arrived(); };
    handlers.responseForNotification = [this](const Dictionary& request) -> Result<Dictionary> {
      arrived();
      gate_.wait_for(30s);
      Dictionary reply = request;
      reply.set("Did Timeout", 0);
      reply.set("Dialog Result", 1);
      return reply;
    };
    auto client = AgentClient::connect(user, handlers);
    if (!client || !client.value()->registerAgent()) throw std::runtime_error("no agent");
    client_ = std::move(client).value();
  }
  ~GatedAgent() { open(); }
  void open() {
    std::call_once(opened_, [this] { open_.set_value(); });
  }
  bool waitForRequests(std::size_t count) {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, 20s, [&] { return seen_ >= count; });
  }

 private:
  void arrived() {
    std::lock_guard lock(lock_);
    ++seen_;
    changed_.notify_all();
  }
  std::promise<void> open_;
  std::shared_future<void> gate_ = open_.get_future().share();
  std::once_flag opened_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::size_t seen_ = 0;
  std::unique_ptr<AgentClient> client_;
};

// Lines of the log that begin with text.
std::size_t linesWith(const std::string& log, const std::string& text) {
  const std::string line = "relayd: " + text;
  std::size_t count = 0;
  for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
    ++count;
  return count;
}

// The sum of the counts in the log's "Held back N more "<kind>" log lines".
std::uint64_t heldBack(const std::string& log, const std::string& kind) {
  const std::regex line("Held back ([0-9]+) more \"" + kind + "\" log lines");
  std::uint64_t sum = 0;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
       ++it) {
    sum += std::stoull((*it)[1].str());
  }
  return sum;
}

class HostileLocalUsers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run attackers as other users";
  }
};

// The shape of the attack on the agent socket: 3,145 bytes that stand for
// 1 + 1000 x (1 + 2090) = 2,091,001 values, under the limit of 2^21 values
// per list. Built, each value takes at least 40 bytes (a value can hold a
// std::string, 32 bytes, and says which kind it holds): over 83 MB per
// message, 8 at once over 650 MB. Read with the bound by size, the list is
// refused before anything is built: the daemon's peak memory grows by less
// than one such message would take. And the daemon stops cleanly (no
// forced exit, so the sanitizers' leak check still runs) in the middle of
// the attack.
TEST_F(HostileLocalUsers, PropertyListBombsNeitherGrowTheDaemonNorHoldUpItsStop) {
  DaemonFixture daemon;
  ASSERT_TRUE(daemon.start());
  GatedAgent probe("probe");
  const long peakBefore = daemon.peakResidentKilobytes();
  ASSERT_GT(peakBefore, 0);

  const std::vector<std::uint8_t> bomb = sharedArrayMessage(1000, 2090);
  ASSERT_EQ(bomb.size(), 4u + 3145u);
  const std::string socket = agentServiceSocketPath().string();
  // Rounds of 8 at once (the connections one user may have) until let go.
  ChildAs attacker(kNobody, [&](int report, int release) {
    while (!released(release)) {
      std::vector<platform::UniqueFd> connections;
      for (int n = 0; n < 8; ++n) {
        auto connection = platform::connectToUnixSocket(socket);
        if (!connection) return 1;
        if (::send(connection->get(), bomb.data(), bomb.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(bomb.size()))
          return 2;
        connections.push_back(std::move(connection).value());
      }
      for (const auto& connection : connections) {
        if (!hangsUp(connection.get())) return 3;
      }
      const std::uint8_t round = 1;
      if (::write(report, &round, 1) != 1) return 4;
    }
    return 0;
  });
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(attacker.nextReport()) << "status " << attacker.finish() << "\n" << daemon.log();
  }
  EXPECT_TRUE(daemon.waitForLog(
      "Agent service: Closing a connection of uid 65534: message: damaged binary property list: "
      "more than 3145 bytes of objects once shared objects are expanded"))
      << daemon.log();
  const long grownKilobytes = daemon.peakResidentKilobytes() - peakBefore;
  EXPECT_LT(grownKilobytes, 48 * 1024) << "from " << peakBefore << " kB";

  // Still serving, under attack.
  auto reply =
      suitetest::sendMessageTo(daemon.port(), daemon.secrets(), suitetest::MessageRequest{});
  ASSERT_TRUE(reply) << reply.message();
  EXPECT_TRUE(probe.waitForRequests(1));

  const std::size_t logStart = daemon.logSize();
  daemon.stop();  // fails the test unless the daemon ends with status 0
  EXPECT_THAT(daemon.log(logStart), ::testing::Not(::testing::HasSubstr("exiting anyway")));
}

// One user holding every agent connection would make every other user's
// registration fail: each user may hold only so many.
TEST_F(HostileLocalUsers, OneUserCannotTakeEveryAgentConnection) {
#ifndef POPUPAGENT_PATH
  GTEST_SKIP() << "the stand-in agent is not part of this build";
#else
  DaemonFixture daemon;
  daemon.setPreference("Maximum Agent Connections", 6);
  daemon.setPreference("Maximum Agent Connections Per User", 3);
  ASSERT_TRUE(daemon.start());
  const std::string socket = agentServiceSocketPath().string();
  // Opens 10 connections and holds them; reports how many were answered.
  ChildAs hog(kNobody, [&](int report, int release) {
    std::vector<platform::UniqueFd> connections;
    std::uint8_t answered = 0;
    for (int n = 0; n < 10; ++n) {
      auto connection = platform::connectToUnixSocket(socket);
      if (!connection) continue;
      const timeval limit{10, 0};
      ::setsockopt(connection->get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      const platform::Value call(Dictionary{{"call", 1},
                                            {"method", std::string(method::kSessionId)},
                                            {"arguments", platform::Array{"nobody"}}});
      if (platform::writeMessage(connection->get(), call) &&
          platform::readMessage(connection->get())) {
        ++answered;
      }
      connections.push_back(std::move(connection).value());
    }
    if (::write(report, &answered, 1) != 1) return 1;
    char ignored = 0;
    return static_cast<int>(::read(release, &ignored, 1));  // holds them until let go
  });
  const auto answered = hog.nextReport();
  ASSERT_TRUE(answered);
  EXPECT_EQ(*answered, 3) << "the connections one user may hold";
  EXPECT_TRUE(daemon.waitForLog("Refusing a connection of uid 65534: it has 3 open already"))
      << daemon.log();

  EXPECT_EQ(runProgram({POPUPAGENT_PATH, "--user", "daemon", "--socket", socket, "--register-only"},
                       kDaemonUser),
            0)
      << "another user's agent registers while the first holds its connections\n"
      << daemon.log();
  hog.release();
  EXPECT_EQ(hog.finish(), 0);
#endif
}

// A connection without a registered agent that stays silent is closed; a
// registered agent, connected earlier and as silent since, is kept.
TEST_F(HostileLocalUsers, IdleAgentConnectionsAreClosedButRegisteredAgentsStay) {
  DaemonFixture daemon;
  daemon.setPreference("Agent Idle Timeout", 1);
  ASSERT_TRUE(daemon.start());
  GatedAgent registered("kept");
  auto silent = platform::connectToUnixSocket(agentServiceSocketPath());
  ASSERT_TRUE(silent);
  EXPECT_TRUE(hangsUp(silent->get()));
  EXPECT_TRUE(daemon.waitForLog("Agent service: Closing a connection of uid 0: idle for 1000 ms"))
      << daemon.log();
  auto reply =
      suitetest::sendMessageTo(daemon.port(), daemon.secrets(), suitetest::MessageRequest{});
  ASSERT_TRUE(reply) << reply.message();
  EXPECT_TRUE(registered.waitForRequests(1));
}

// Peers from other loopback addresses (any local user may use any of
// 127.0.0.0/8) that never answer the challenge cannot keep the
// print-release server out: a new connection displaces the oldest of them.
// Authenticated conversations are never displaced.
TEST_F(HostileLocalUsers, UnauthenticatedPeersNeverHoldEverySlot) {
  DaemonFixture daemon;
  daemon.setPreference("Maximum Connections", 4);
  ASSERT_TRUE(daemon.start());
  GatedAgent agent("server-user");

  std::vector<suitetest::RelayClient> silent;
  for (const char* source : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.2"}) {
    auto client = suitetest::RelayClient::connect(daemon.port(), daemon.secrets(), 20s, source);
    ASSERT_TRUE(client) << client.message();
    ASSERT_TRUE(client->readAuthenticate()) << source;
    silent.push_back(std::move(client).value());
  }
  // Every slot is taken by a peer that has not authenticated.
  auto served = suitetest::sendMessageTo(daemon.port(), daemon.secrets(), {});
  ASSERT_TRUE(served) << served.message() << daemon.log();
  EXPECT_TRUE(silent[0].peerClosed()) << "the oldest silent peer made room";
  EXPECT_TRUE(daemon.waitForLog(
      "All 4 connections are taken; closing the oldest unauthenticated one (from 127.0.0.2)"));

  // Four questions held by the agent take every slot, displacing the three
  // silent peers left; a fifth connection then finds no one to displace.
  // Each question is asked once the one before has reached the agent, so it
  // has answered the challenge: a question still unauthenticated would
  // itself be the oldest unauthenticated peer when the next one connects.
  std::vector<std::future<Result<suitetest::Reply>>> questions;
  for (int n = 1; n <= 4; ++n) {
    questions.push_back(std::async(std::launch::async, [&] {
      return suitetest::sendQuestionTo(daemon.port(), daemon.secrets(), {});
    }));
    ASSERT_TRUE(agent.waitForRequests(1 + n)) << n << "\n" << daemon.log();
  }
  for (std::size_t n = 1; n < silent.size(); ++n) EXPECT_TRUE(silent[n].peerClosed()) << n;
  auto refused = suitetest::RelayClient::connect(daemon.port(), daemon.secrets());
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->readAuthenticate());
  EXPECT_TRUE(daemon.waitForLog("Too many connections; closing the new one"));
  agent.open();
  for (auto& question : questions) {
    auto answered = question.get();
    EXPECT_TRUE(answered) << answered.message();
  }
}

// Each refused connection would write its lines; past a burst, they are
// counted instead, and the counts reach the log by the daemon's stop: the
// lines written and the lines held back add up to the connections.
TEST_F(HostileLocalUsers, RefusedConnectionsAreLoggedAtALimitedRate) {
  DaemonFixture daemon;
  daemon.setPreference("Maximum Unauthenticated Per Address", 1);
  // The holder stays unauthenticated for the whole test.
  daemon.setPreference("Handshake Timeout", 120);
  daemon.setPreference("Conversation Timeout", 120);
  daemon.setPreference("Receive Timeout", 120);
  ASSERT_TRUE(daemon.start());
  auto holder = suitetest::RelayClient::connect(daemon.port(), daemon.secrets());
  ASSERT_TRUE(holder);
  ASSERT_TRUE(holder->readAuthenticate());
  constexpr std::size_t kRefused = 300;
  for (std::size_t n = 0; n < kRefused; ++n) {
    auto client = suitetest::RelayClient::connect(daemon.port(), daemon.secrets());
    ASSERT_TRUE(client);
    ASSERT_FALSE(client->readAuthenticate()) << n;
  }
  daemon.stop();
  const std::string log = daemon.log();
  const std::size_t refusals =
      linesWith(log, "Too many unauthenticated connections from 127.0.0.1; closing the new one");
  EXPECT_LT(refusals, kRefused);
  EXPECT_EQ(refusals + heldBack(log, "Too many unauthenticated connections"), kRefused);
  // The holder's connection and the refused ones.
  EXPECT_EQ(linesWith(log, "New notify connection incoming") +
                heldBack(log, "New notify connection incoming"),
            1 + kRefused);
}

// A local user who calls in a loop for another user's name makes the daemon
// refuse each call with a line; the lines of agents' calls pass one limiter (a burst of
// 100, then 5 a second), so while the calls go on the log grows by no more
// than that and one line of the count held back. By the daemon's stop the
// lines written and the lines held back add up to the calls.
TEST_F(HostileLocalUsers, AgentCallLinesAreLoggedAtALimitedRate) {
  constexpr double kBurst = 100;
  constexpr double kPerSecond = 5;
  constexpr std::uint8_t kRounds = 4;
  constexpr std::size_t kCallsPerRound = 250;
  // The limiter fills from the daemon's start and lines keep coming until
  // the log is read: the time allowed runs from before the start to after
  // the reading, so the bound holds however slowly the machine runs.
  const auto started = std::chrono::steady_clock::now();
  DaemonFixture daemon;
  ASSERT_TRUE(daemon.start());
  const std::string socket = agentServiceSocketPath().string();
  const std::string otherUsersName(1000, 'v');
  const std::size_t logStart = daemon.logSize();
  // Rounds of calls sent at once, each round's answers read before the
  // next; reports how many of each round were refused as not permitted
  // (calls beyond the 16 a connection serves at once are refused as too
  // many, without a line).
  ChildAs caller(kNobody, [&](int report, int) {
    auto connection = platform::connectToUnixSocket(socket);
    if (!connection) return 1;
    const timeval limit{20, 0};
    ::setsockopt(connection->get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    for (std::uint8_t round = 1; round <= kRounds; ++round) {
      for (std::size_t n = 0; n < kCallsPerRound; ++n) {
        const platform::Value call(
            Dictionary{{"call", static_cast<std::int64_t>(n + 1)},
                       {"method", std::string(method::kRegisterAgent)},
                       {"arguments", platform::Array{otherUsersName}}});
        if (!platform::writeMessage(connection->get(), call)) return 2;
      }
      std::uint8_t notPermitted = 0;
      for (std::size_t n = 0; n < kCallsPerRound; ++n) {
        auto reply = platform::readMessage(connection->get());
        if (!reply || !reply->asDictionary()) return 3;
        if (reply->asDictionary()->get("error").stringValue() == kNotPermitted) ++notPermitted;
      }
      if (::write(report, &notPermitted, 1) != 1) return 4;
    }
    return 0;
  });
  std::size_t notPermitted = 0;
  for (std::uint8_t round = 1; round <= kRounds; ++round) {
    const auto refused = caller.nextReport();
    ASSERT_TRUE(refused) << "status " << caller.finish() << "\n" << daemon.log();
    notPermitted += *refused;
  }
  EXPECT_EQ(caller.finish(), 0);

  const std::string during = daemon.log(logStart);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The agent calls' lines and the count held back; the daemon's own
  // start-up lines may still arrive after logStart and are not limited.
  const std::size_t lines = linesWith(during, "Refused registerAgentForUsername for user vvv") +
                            linesWith(during, "Held back");
  EXPECT_LE(lines, kBurst + kPerSecond * seconds + 1) << "in " << seconds << " s:\n" << during;

  daemon.stop();
  const std::string log = daemon.log(logStart);
  const std::size_t refusals = linesWith(log, "Refused registerAgentForUsername for user vvv");
  EXPECT_GE(notPermitted, kBurst + 1);
  EXPECT_EQ(refusals + heldBack(log, "Agent calls"), notPermitted);
}

}  // namespace
}  // namespace relayd::testing

namespace relayd::testing {
namespace {

// The abstract name of this process's own observer of relayd's "started"
// notification: the kernel's list of Unix sockets (which every user may
// read, names and inodes) beside this process's descriptors.
std::string ownStartedObserverName() {
  std::set<std::string> ownSockets;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target.starts_with("socket:[")) ownSockets.insert(target.substr(8, target.size() - 9));
  }
  std::ifstream list("/proc/net/unix");
  for (std::string line; std::getline(list, line);) {
    const std::size_t at = line.find(" @kelvo-dn/");
    if (at == std::string::npos) continue;
    std::istringstream fields(line.substr(0, at));
    std::string field;
    for (int column = 0; column < 7 && fields >> field; ++column) {
    }
    if (ownSockets.contains(field)) return line.substr(at + 2);
  }
  return {};
}

// Another user binds 2,000 observer names of relayd's "started" beside the
// agents' (sorting before them) and never reads: the daemon's post at its
// restart still reaches the real agent, which registers again, and the
// observers it could not reach are logged with their user.
TEST_F(HostileLocalUsers, ObserversAnotherUserSquatsDoNotKeepAgentsFromHearingARestart) {
  DaemonFixture daemon;
  ASSERT_TRUE(daemon.start());
  auto agent = AgentClient::connect("carol", AgentHandlers{});
  ASSERT_TRUE(agent) << agent.message();
  ASSERT_TRUE((*agent)->registerAgent());
  ASSERT_TRUE((*agent)->reregisterOnDaemonStart());
  const std::string observer = ownStartedObserverName();
  ASSERT_FALSE(observer.empty());
  const std::string prefix = observer.substr(0, observer.rfind('/') + 1);

  constexpr int kSquatted = 2000;
  ChildAs squatter(kNobody, [&](int report, int released) {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, kSquatted + 64);
    ::setrlimit(RLIMIT_NOFILE, &files);
    std::vector<platform::UniqueFd> taken;
    for (int n = 0; n < kSquatted; ++n) {
      char tag[17];
      std::snprintf(tag, sizeof tag, "%016d", n);
      const std::string name = prefix + tag;
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path + 1, name.data(), name.size());
      platform::UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
      if (!socket ||
          ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address),
                 static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())) != 0)
        return 1;
      taken.push_back(std::move(socket));
    }
    const std::uint8_t bound = 1;
    if (::write(report, &bound, 1) != 1) return 2;
    suitetest::waitForReadable({released}, suitetest::deadlineIn(60s));
    return 0;
  });
  ASSERT_EQ(squatter.nextReport(), std::optional<std::uint8_t>(1));

  daemon.stop();
  const std::size_t logStart = daemon.logSize();
  ASSERT_TRUE(daemon.start());
  EXPECT_TRUE(daemon.waitForLog("Registering proxy for user carol", logStart)) << daemon.log(logStart);
  EXPECT_TRUE(daemon.waitForLog("observer(s) of user 65534", logStart)) << daemon.log(logStart);
  squatter.release();
  EXPECT_EQ(squatter.finish(), 0);
}

}  // namespace
}  // namespace relayd::testing
