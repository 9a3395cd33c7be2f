// relayd end to end: the daemon on a loopback port in a temporary root,
// agents registered over its local service, the test client playing the
// print-release server.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "platform/core/preferences.h"
#include "platform/ipc/message_stream.h"
#include "platform/ipc/unix_socket.h"
#include "relayd/agent_client.h"
#include "relayd/agent_protocol.h"
#include "suitetest/relay_client.h"
#include "suitetest/relayd_daemon_fixture.h"

namespace relayd::testing {
namespace {

using namespace std::chrono_literals;
using platform::Dictionary;
using platform::Result;
using suitetest::MessageRequest;
using suitetest::QuestionRequest;
using suitetest::RelayClient;

// A forked child, ended (SIGTERM) and reaped however the test leaves.
struct ChildProcess {
  explicit ChildProcess(pid_t child) : pid(child) {}
  pid_t pid = -1;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { end(); }
  void end() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
  }
};

// An in-process agent that records what it is shown and answers questions
// with a fixed text (optionally waiting for a gate first).
class RecordingAgent {
 public:
  explicit RecordingAgent(std::string user, std::string answer = "yes") : user_(std::move(user)) {
    AgentHandlers handlers;
    handlers.showNotification = [this](const Dictionary& request) { record(request); };
    handlers.responseForNotification = [this,
                                        answer](const Dictionary& request) -> Result<Dictionary> {
      record(request);
      gate().wait_for(30s);
      Dictionary reply = request;
      reply.set("Did Timeout", 0);
      reply.set("Dialog Result", 1);
      reply.set("Response Value", answer);
      return reply;
    };
    gate_ = open_.get_future().share();
    open_.set_value();
    auto client = AgentClient::connect(user_, handlers);
    if (!client) throw std::runtime_error(client.message());
    client_ = std::move(client).value();
  }
  // Makes questions wait until release().
  void holdQuestions() {
    std::lock_guard lock(lock_);
    held_ = std::promise<void>();
    gate_ = held_.get_future().share();
  }
  void release() { held_.set_value(); }

  AgentClient& client() { return *client_; }
  std::vector<Dictionary> seen() {
    std::lock_guard lock(lock_);
    return seen_;
  }
  bool waitForRequests(std::size_t count) {
    std::unique_lock lock(lock_);
    return arrived_.wait_for(lock, 10s, [&] { return seen_.size() >= count; });
  }

 private:
  std::shared_future<void> gate() {
    std::lock_guard lock(lock_);
    return gate_;
  }
  void record(const Dictionary& request) {
    std::lock_guard lock(lock_);
    seen_.push_back(request);
    arrived_.notify_all();
  }

  std::string user_;
  std::unique_ptr<AgentClient> client_;
  std::promise<void> open_;
  std::promise<void> held_;
  std::shared_future<void> gate_;
  std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<Dictionary> seen_;
};

const std::vector<std::uint8_t> kSessionKey = {1, 2,  3,  4,  5,  6,  7,  8,
                                               9, 10, 11, 12, 13, 14, 15, 16};

class DaemonTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(daemon_.start()); }
  DaemonFixture daemon_;
};

TEST_F(DaemonTest, MessageAndQuestionReachTheAgentPlainAndEncrypted) {
  RecordingAgent agent("alice", "fourty-two");
  ASSERT_TRUE(agent.client().registerAgent());
  for (bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted ? "encrypted" : "plain");
    const auto key = encrypted ? std::optional(kSessionKey) : std::nullopt;
    const std::size_t before = agent.seen().size();

    MessageRequest message;
    message.message = "Job released \xE2\x9C\x93";  // UTF-8 text arrives as sent
    auto shown = suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(), message, key);
    ASSERT_TRUE(shown) << shown.message() << daemon_.log();
    EXPECT_EQ(shown->verb, "NotifyMessageBox");
    EXPECT_EQ(shown->code, 83);
    EXPECT_FALSE(shown->didTimeout) << "a message that wants no response gets no reply fields";

    QuestionRequest question;
    question.message = "Cost centre?";
    question.answerType = 4;
    question.listValues = {"A", "", "B"};
    auto answered = suitetest::sendQuestionTo(daemon_.port(), daemon_.secrets(), question, key);
    ASSERT_TRUE(answered) << answered.message() << daemon_.log();
    EXPECT_EQ(answered->didTimeout, 0);
    EXPECT_EQ(answered->dialogResult, 1);
    EXPECT_EQ(answered->responseValue, "fourty-two");
    if (encrypted) {
      EXPECT_EQ(answered->totalLength % 16, 13u) << "header plus whole blocks";
    }

    const auto seen = agent.seen();
    ASSERT_EQ(seen.size(), before + 2);
    EXPECT_EQ(seen[before].get("Request Type").stringValue(), "Message");
    EXPECT_EQ(seen[before].get("Message").stringValue(), message.message);
    EXPECT_FALSE(seen[before].get("Response Wanted").boolValue());
    const Dictionary& asked = seen[before + 1];
    EXPECT_EQ(asked.get("Request Type").stringValue(), "Question");
    EXPECT_EQ(asked.get("Style").intValue(), 1);
    ASSERT_NE(asked.get("List Values").asArray(), nullptr);
    EXPECT_EQ(*asked.get("List Values").asArray(), (platform::Array{"A", "B"}));
  }
}

TEST_F(DaemonTest, SessionIdsRouteRequestsAndTheActiveUserTakesTheRest) {
  RecordingAgent a("a");
  RecordingAgent b("b");
  auto first = a.client().registerAgent();
  auto second = b.client().registerAgent();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, 2);
  EXPECT_EQ(*second, 3);
  EXPECT_EQ(*a.client().sessionIdForUsername("b"), 3);
  EXPECT_EQ(*a.client().sessionIdForUsername("nobody-here"), 0);

  struct Route {
    std::uint32_t sessionId;
    RecordingAgent* expected;
  } routes[] = {{0, &b}, {2, &a}, {3, &b}, {1, &b}};
  for (const Route& route : routes) {
    const std::size_t before = route.expected->seen().size();
    MessageRequest message;
    message.message = "to " + std::to_string(route.sessionId);
    message.sessionId = route.sessionId;
    ASSERT_TRUE(suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(), message));
    EXPECT_EQ(route.expected->seen().size(), before + 1) << route.sessionId;
  }

  // Unregistering the active user leaves requests for 0 or 1 without an agent;
  // the server still gets a plain success reply.
  ASSERT_TRUE(b.client().unregisterAgent());
  QuestionRequest question;
  question.sessionId = 1;
  auto reply = suitetest::sendQuestionTo(daemon_.port(), daemon_.secrets(), question);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->code, 83);
  EXPECT_FALSE(reply->didTimeout);
  // A new registration gets a fresh id; the old one of the same user finds nothing.
  EXPECT_EQ(*a.client().registerAgent(), 4);
  MessageRequest stale;
  stale.sessionId = 2;
  const std::size_t before = a.seen().size();
  ASSERT_TRUE(suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(), stale));
  EXPECT_EQ(a.seen().size(), before);
}

TEST_F(DaemonTest, SlowAgentOnOneConnectionDoesNotDelayAnother) {
  RecordingAgent slow("slow");
  RecordingAgent fast("fast");
  const auto slowSession = slow.client().registerAgent();
  const auto fastSession = fast.client().registerAgent();
  ASSERT_TRUE(slowSession && fastSession);
  slow.holdQuestions();

  QuestionRequest question;
  question.sessionId = static_cast<std::uint32_t>(*slowSession);
  auto pending = std::async(std::launch::async, [&] {
    return suitetest::sendQuestionTo(daemon_.port(), daemon_.secrets(), question);
  });
  ASSERT_TRUE(slow.waitForRequests(1));  // the slow agent now holds its connection

  MessageRequest message;
  message.sessionId = static_cast<std::uint32_t>(*fastSession);
  auto quick = suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(), message);
  ASSERT_TRUE(quick) << quick.message();
  EXPECT_EQ(fast.seen().size(), 1u);
  EXPECT_EQ(pending.wait_for(0s), std::future_status::timeout)
      << "the question is still with the slow agent";

  slow.release();
  auto answered = pending.get();
  ASSERT_TRUE(answered) << answered.message();
  EXPECT_EQ(answered->responseValue, "yes");
}

TEST_F(DaemonTest, AgentThatFailsStillGivesTheServerASuccessReply) {
  AgentHandlers failing;
  failing.responseForNotification = [](const Dictionary&) -> Result<Dictionary> {
    return Result<Dictionary>::failure("the window could not be shown");
  };
  auto agent = AgentClient::connect("failing", failing);
  ASSERT_TRUE(agent);
  ASSERT_TRUE(agent.value()->registerAgent());
  QuestionRequest question;
  auto reply = suitetest::sendQuestionTo(daemon_.port(), daemon_.secrets(), question);
  ASSERT_TRUE(reply);
  // The request dictionary stands in for the reply: no timeout, result 0, no text.
  EXPECT_EQ(reply->didTimeout, 0);
  EXPECT_EQ(reply->dialogResult, 0);
  EXPECT_FALSE(reply->responseValue);
  EXPECT_TRUE(daemon_.waitForLog(
      "Exception caught attempting to display notification: the window could not be shown"));
}

// Each bad peer ends only its own connection, with a log line; the daemon
// keeps serving.
TEST_F(DaemonTest, BadPeersEndOnlyTheirOwnConnection) {
  struct Case {
    const char* name;
    std::function<void(RelayClient&, const suitetest::Challenge&)> misbehave;
    const char* logged;
  } cases[] = {
      {"garbage",
       [](RelayClient& c, const suitetest::Challenge&) {
         c.sendRaw(std::vector<std::uint8_t>(64, 0xEE));
       },
       "Exception: Packet length"},
      {"header length below 13",
       [](RelayClient& c, const suitetest::Challenge&) {
         c.sendRaw({'N', 'T', 'C', 'O', 'M', 5, 0, 0, 0, 1, 0, 0, 0});
       },
       "Exception: Packet length 5 outside 13"},
      {"truncated packet",
       [](RelayClient& c, const suitetest::Challenge&) {
         c.sendRaw({'N', 'T', 'C', 'O', 'M', 40, 0, 0, 0, 1, 0, 0, 0, 10, 8});
         c.finishSending();
       },
       "Exception: "},
      {"wrong verb",
       [](RelayClient& c, const suitetest::Challenge&) { c.sendMessage(MessageRequest{}); },
       "Exception: Unexpected verb received: NotifyMessageBox"},
      {"wrong answer",
       [](RelayClient& c, const suitetest::Challenge& ch) {
         c.sendConnect(ch, c.secrets().AnswerFor(ch.challenge) + 1);
       },
       "Exception: Packet contained bad authentication value."},
      {"key shorter than 16 bytes",
       [](RelayClient& c, const suitetest::Challenge& ch) {
         c.sendConnect(ch, c.secrets().AnswerFor(ch.challenge),
                       std::vector<std::uint8_t>(15, 0x42));
       },
       "Exception: Packet contains malformed encryption key"},
      {"empty wrapped key",
       [](RelayClient& c, const suitetest::Challenge& ch) {
         c.sendConnectWithWrappedKey(c.secrets().AnswerFor(ch.challenge), {});
       },
       "Exception: Packet contains malformed encryption key"},
      {"key not below the modulus",
       [](RelayClient& c, const suitetest::Challenge& ch) {
         c.sendConnectWithWrappedKey(c.secrets().AnswerFor(ch.challenge), ch.modulus);
       },
       "Exception: Packet contains malformed encryption key"},
      {"string without its zero",
       [](RelayClient& c, const suitetest::Challenge&) {
         c.sendRaw({'N', 'T', 'C', 'O', 'M', 20, 0, 0, 0, 1, 0, 0, 0, 10, 2, 0, 0, 0, 'C', 'X'});
       },
       "Exception: String field without its terminating zero"},
      {"verb holding a line end",
       [](RelayClient& c, const suitetest::Challenge&) {
         STComEncodePacket forged("NotifyMessageBox\nrelayd: forged line", c.secrets().keys);
         c.sendPacket(forged);
       },
       "Exception: Unexpected verb received: NotifyMessageBox\\x0Arelayd: forged line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t logStart = daemon_.logSize();
    auto client = RelayClient::connect(daemon_.port(), daemon_.secrets());
    ASSERT_TRUE(client);
    auto challenge = client->readAuthenticate();
    ASSERT_TRUE(challenge) << challenge.message();
    c.misbehave(*client, *challenge);
    auto reply = client->readReply();
    EXPECT_FALSE(reply) << "the daemon answered " << reply->verb;
    EXPECT_TRUE(client->peerClosed());
    EXPECT_TRUE(daemon_.waitForLog(c.logged, logStart)) << daemon_.log(logStart);
  }
  EXPECT_THAT(daemon_.log(), ::testing::Not(::testing::HasSubstr("\nrelayd: forged line")));
  RecordingAgent agent("after");
  ASSERT_TRUE(agent.client().registerAgent());
  auto reply = suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(), MessageRequest{});
  ASSERT_TRUE(reply) << reply.message();
  EXPECT_EQ(agent.seen().size(), 1u);
}

// A peer that goes silent is dropped after the receive time-out; one that
// keeps the conversation going too slowly, after the conversation time-out
// (here far shorter than the receive time-out, so only it can end the
// conversation).
TEST(DaemonTimeouts, SilentOrSlowPeersAreDropped) {
  struct Case {
    const char* name;
    platform::Dictionary preferences;
    std::vector<std::uint8_t> sentAfterTheChallenge;
    const char* logged;
  } cases[] = {
      {"silent", {{"Receive Timeout", 1}}, {}, "Receive timed out"},
      {"part of a packet, then silence",
       {{"Conversation Timeout", 1}},
       {'N', 'T', 'C', 'O', 'M', 40, 0, 0},
       "Conversation timed out before the handshake and request were complete"},
      // The handshake's own deadline, far shorter than the conversation's
      // (60 s) and the receive time-out (30 s).
      {"part of CONNECT, then silence",
       {{"Handshake Timeout", 1}},
       {'N', 'T', 'C', 'O', 'M', 40, 0, 0},
       "Handshake timed out before the challenge was answered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DaemonFixture daemon;
    for (const auto& [key, value] : c.preferences) daemon.setPreference(key, value);
    ASSERT_TRUE(daemon.start());
    auto client = RelayClient::connect(daemon.port(), daemon.secrets(), 20s);
    ASSERT_TRUE(client);
    ASSERT_TRUE(client->readAuthenticate());
    if (!c.sentAfterTheChallenge.empty()) {
      ASSERT_TRUE(client->sendRaw(c.sentAfterTheChallenge));
    }
    EXPECT_TRUE(client->peerClosed());
    EXPECT_TRUE(
        daemon.waitForLog(std::string("Exception: Cannot read from the connection: ") + c.logged))
        << daemon.log();
    EXPECT_TRUE(suitetest::sendMessageTo(daemon.port(), daemon.secrets(), MessageRequest{}));
  }
}

TEST_F(DaemonTest, ClientWithOtherSecretsFailsTheChallenge) {
  ProtocolSecrets wrong = daemon_.secrets();
  wrong.challengeAddend += 1;
  auto reply = suitetest::sendMessageTo(daemon_.port(), wrong, MessageRequest{});
  EXPECT_FALSE(reply);
  EXPECT_TRUE(daemon_.waitForLog("Packet contained bad authentication value.")) << daemon_.log();
}

TEST_F(DaemonTest, OnlyTheAgentsOwnUserOrRootMayRegister) {
#ifndef POPUPAGENT_PATH
  GTEST_SKIP() << "the stand-in agent is not part of this build";
#else
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run an agent as another user";
  const uid_t nobody = 65534;
  const std::string socket = agentServiceSocketPath().string();
  struct Case {
    const char* user;
    uid_t runAs;
    int exitStatus;
  } cases[] = {
      {"nobody", nobody, 0},  // its own name
      {"root", nobody, 3},    // someone else's: refused
      {"someone", 0, 0},      // root may register anyone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runProgram({POPUPAGENT_PATH, "--user", c.user, "--socket", socket, "--register-only"},
                         c.runAs),
              c.exitStatus)
        << c.user;
  }
  // The refused call changed nothing: "root" has no session, the others do.
  RecordingAgent probe("probe");
  EXPECT_EQ(*probe.client().sessionIdForUsername("root"), 0);
  EXPECT_EQ(*probe.client().sessionIdForUsername("nobody"), 2);
  EXPECT_EQ(*probe.client().sessionIdForUsername("someone"), 3);
#endif
}

TEST_F(DaemonTest, RunningAgentsRegisterAgainWhenTheDaemonRestarts) {
  RecordingAgent agent("carol");
  ASSERT_TRUE(agent.client().registerAgent());
  ASSERT_TRUE(agent.client().reregisterOnDaemonStart());
  daemon_.stop();
  const std::size_t logStart = daemon_.logSize();
  ASSERT_TRUE(daemon_.start());
  ASSERT_TRUE(daemon_.waitForLog("Registering proxy for user carol", logStart)) << daemon_.log();
  auto reply = suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(), MessageRequest{});
  ASSERT_TRUE(reply);
  EXPECT_EQ(agent.seen().size(), 1u);
}

// Requests without a session are meant for the person at the machine: where
// the login manager names the console user, only that user's agent gets
// them, whoever registered last.
TEST_F(DaemonTest, ConsoleUserGetsTheRequestsWithoutASession) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to register agents of other users";
  const std::filesystem::path seat = daemon_.root() / "other/run/systemd/seats/seat0";
  std::filesystem::create_directories(seat.parent_path());
  RecordingAgent console("root");  // the console user of the seat record below
  RecordingAgent other("mallory");
  ASSERT_TRUE(console.client().registerAgent());
  ASSERT_TRUE(other.client().registerAgent());  // registered last: the active user

  auto send = [&](std::uint32_t sessionId) {
    MessageRequest message;
    message.sessionId = sessionId;
    auto reply = suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(), message);
    ASSERT_TRUE(reply) << reply.message();
  };
  std::ofstream(seat) << "# This is private data. Do not parse.\nSTATE=active\nACTIVE_UID=0\n";
  send(0);
  send(1);
  EXPECT_EQ(console.seen().size(), 2u);
  EXPECT_EQ(other.seen().size(), 0u);

  // The console user without an agent: nobody else is shown the request.
  ASSERT_TRUE(console.client().unregisterAgent());
  send(0);
  EXPECT_EQ(other.seen().size(), 0u);

  // Where the platform does not know the console user, the active user's agent.
  std::filesystem::remove(seat);
  send(0);
  EXPECT_EQ(other.seen().size(), 1u);
}

// An agent that stops reading cannot hold the daemon: the call's deadline
// covers sending the request, the server still gets its reply in time, and
// later calls to that agent fail at once.
TEST(DaemonAgents, AgentThatStopsReadingDoesNotBlockTheDaemon) {
  DaemonFixture daemon;
  daemon.setPreference("Agent Call Timeout", 1);
  ASSERT_TRUE(daemon.start());
  auto stuck = platform::connectToUnixSocket(agentServiceSocketPath());
  ASSERT_TRUE(stuck) << stuck.message();
  ASSERT_TRUE(platform::writeMessage(
      stuck->get(), platform::Value(Dictionary{{"call", 1},
                                               {"method", "registerAgentForUsername"},
                                               {"arguments", platform::Array{"stuck"}}})));
  ASSERT_TRUE(daemon.waitForLog("Registering proxy for user stuck"));
  // Large messages fill the agent's socket buffer within a few requests.
  MessageRequest message;
  message.message.assign(300 * 1024, 'x');
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    auto reply = suitetest::sendMessageTo(daemon.port(), daemon.secrets(), message);
    ASSERT_TRUE(reply) << reply.message();
    EXPECT_EQ(reply->code, 83);
  }
  EXPECT_TRUE(daemon.waitForLog("the other end stopped reading")) << daemon.log();
}

// Unauthenticated connections from one address are capped; answering the
// challenge frees the slot.
TEST(DaemonAgents, UnauthenticatedConnectionsPerAddressAreCapped) {
  DaemonFixture daemon;
  daemon.setPreference("Maximum Unauthenticated Per Address", 2);
  ASSERT_TRUE(daemon.start());
  std::vector<RelayClient> waiting;
  std::vector<suitetest::Challenge> challenges;
  for (int n = 0; n < 2; ++n) {
    auto client = RelayClient::connect(daemon.port(), daemon.secrets());
    ASSERT_TRUE(client);
    auto challenge = client->readAuthenticate();
    ASSERT_TRUE(challenge) << challenge.message();
    challenges.push_back(*challenge);
    waiting.push_back(std::move(client).value());
  }
  auto refused = RelayClient::connect(daemon.port(), daemon.secrets());
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->readAuthenticate());
  EXPECT_TRUE(daemon.waitForLog("Too many unauthenticated connections from 127.0.0.1"));

  RelayClient& first = waiting.front();
  ASSERT_TRUE(first.sendConnect(challenges.front(),
                                daemon.secrets().AnswerFor(challenges.front().challenge)));
  auto connected = first.readReply();
  ASSERT_TRUE(connected) << connected.message();
  EXPECT_EQ(connected->verb, "CONNECT");
  EXPECT_TRUE(suitetest::sendMessageTo(daemon.port(), daemon.secrets(), MessageRequest{}))
      << daemon.log();
}

// Where the system refuses a new thread (a task limit), only the connection
// that needed it is closed, with a log line: a server's connection, a new
// agent connection, a call on an agent connection. The daemon goes on.
TEST(DaemonAgents, ThreadThatCannotStartEndsOnlyItsConnection) {
  DaemonFixture daemon;
  const std::filesystem::path limit = daemon.root() / "thread-limit";
  daemon.setEnvironment("LD_PRELOAD", THREAD_LIMIT_SHIM_PATH);
  daemon.setEnvironment("THREAD_LIMIT_FILE", limit.string());
  ASSERT_TRUE(daemon.start());
  RecordingAgent early("early");
  ASSERT_TRUE(early.client().sessionIdForUsername("early"));  // served before the limit
  std::ofstream(limit) << "";

  auto client = RelayClient::connect(daemon.port(), daemon.secrets());
  ASSERT_TRUE(client);
  EXPECT_FALSE(client->readAuthenticate());
  EXPECT_TRUE(daemon.waitForLog("Cannot start a thread for the new connection"));

  auto late = AgentClient::connect("late", AgentHandlers{});
  if (late) {
    EXPECT_FALSE(late.value()->registerAgent());
  }
  EXPECT_TRUE(daemon.waitForLog("Agent service: Cannot start a thread for a new connection"));

  EXPECT_FALSE(early.client().registerAgent());
  EXPECT_TRUE(daemon.waitForLog("Agent service: Closing a connection: cannot start a thread"));

  std::filesystem::remove(limit);
  RecordingAgent after("after");
  ASSERT_TRUE(after.client().registerAgent());
  auto reply = suitetest::sendMessageTo(daemon.port(), daemon.secrets(), MessageRequest{});
  ASSERT_TRUE(reply) << reply.message() << daemon.log();
  EXPECT_EQ(after.seen().size(), 1u);
}

// SIGTERM ends the daemon within its stop bound whatever its threads are
// doing: an agent question waiting for the user, a server half-way through
// its handshake, an agent connection's reader taking in a large message.
TEST(DaemonStop, StopsPromptlyWhateverItsThreadsAreDoing) {
  DaemonFixture daemon;
  ASSERT_TRUE(daemon.start());
  RecordingAgent agent("busy");
  ASSERT_TRUE(agent.client().registerAgent());
  agent.holdQuestions();
  auto question = std::async(std::launch::async, [&] {
    return suitetest::sendQuestionTo(daemon.port(), daemon.secrets(), QuestionRequest{});
  });
  ASSERT_TRUE(agent.waitForRequests(1));
  auto halfway = RelayClient::connect(daemon.port(), daemon.secrets());
  ASSERT_TRUE(halfway);
  ASSERT_TRUE(halfway->readAuthenticate());

  platform::Array many(100000, platform::Value(std::int64_t{7}));
  auto large = platform::connectToUnixSocket(agentServiceSocketPath());
  ASSERT_TRUE(large);
  ASSERT_TRUE(platform::writeMessage(large->get(), platform::Value(std::move(many))));

  EXPECT_LT(daemon.stop(), 8s) << daemon.log();
  agent.release();
  question.wait();
}

TEST(DaemonStart, PortThatCannotBeBoundIsAnError) {
  // Hold a loopback port, then ask relayd for it.
  const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(holder, 1), 0);
  socklen_t length = sizeof address;
  ::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);

  DaemonFixture daemon;
  daemon.setPreference("Notify Client Port",
                       std::to_string(ntohs(address.sin_port)));  // a text holding a port
  EXPECT_EQ(daemon.runExpectingExit(), 1);
  EXPECT_THAT(daemon.log(), ::testing::HasSubstr("Cannot start: Cannot bind port"));
  ::close(holder);
}

// The secrets decide how the daemon starts: on its own secrets without a
// warning, not at all without the file (the published defaults would let
// anyone answer the challenge), whether or not its folder or the settings
// are there, nor from a folder that others could change.
TEST(DaemonStart, SecretsFileAndItsFolder) {
  const std::string missing = SecretsFilePath().string() + " is missing";
  const auto withoutSecretsFolder = [](DaemonFixture& d) {
    d.withoutSecretsFile();
    d.alterSettingsFile([](const std::filesystem::path&) {
      std::filesystem::remove_all(SecretsFilePath().parent_path());
    });
  };
  struct Case {
    const char* name;
    std::function<void(DaemonFixture&)> prepare;
    int exitStatus;  // -1: runs
    const char* logged;
  } cases[] = {
      {"no secrets file", [](DaemonFixture& d) { d.withoutSecretsFile(); }, 1, missing.c_str()},
      {"no secrets file nor its folder", withoutSecretsFolder, 1, missing.c_str()},
      // The settings' defaults would listen on 0.0.0.0:28201.
      {"no secrets nor settings folder",
       [](DaemonFixture& d) {
         d.withoutSecretsFile();
         d.alterSettingsFile([](const std::filesystem::path& settings) {
           std::filesystem::remove_all(SecretsFilePath().parent_path());
           std::filesystem::remove_all(settings.parent_path());
         });
       },
       1, missing.c_str()},
      {"own secrets", [](DaemonFixture&) {}, -1, nullptr},
      {"folder the group may change",
       [](DaemonFixture&) {
         std::filesystem::create_directories(SecretsFilePath().parent_path());
         ::chmod(SecretsFilePath().parent_path().c_str(), 0775);
       },
       1, "may be changed by others; the secrets file must be in a folder only root can change"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DaemonFixture daemon;
    c.prepare(daemon);
    if (c.exitStatus >= 0) {
      EXPECT_EQ(daemon.runExpectingExit(), c.exitStatus);
      EXPECT_THAT(daemon.log(), ::testing::Not(::testing::HasSubstr("Listening on port")));
    } else {
      ASSERT_TRUE(daemon.start());
      EXPECT_TRUE(suitetest::sendMessageTo(daemon.port(), daemon.secrets(), MessageRequest{}));
      daemon.stop();
    }
    if (c.logged) {
      EXPECT_THAT(daemon.log(), ::testing::HasSubstr(c.logged));
    } else {
      EXPECT_THAT(daemon.log(), ::testing::Not(::testing::HasSubstr("default secrets")));
    }
  }
}

// A settings file that cannot be used keeps the daemon from starting, so it
// never listens wider than the file asked (the defaults take every
// interface); the file is left as it is, to be mended, and the log says how.
TEST(DaemonStart, SettingsFileThatCannotBeUsedIsNotStartedOn) {
  // The mode the settings folder wants: 0664 in a shared (setgid) folder,
  // as the tests' is, 0600 in a private one.
  std::string wrongMode;
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> alter;
    const char* reason;
  } cases[] = {
      {"readable by everyone",
       [&](const std::filesystem::path& file) {
         ::chmod(file.c_str(), 0644);
         struct stat folder {};
         ASSERT_EQ(::stat(file.parent_path().c_str(), &folder), 0);
         wrongMode =
             (folder.st_mode & S_ISGID)
                 ? "the file's mode is 0644, not 0664, the mode of files in this shared folder"
                 : "the file's mode is 0644, not 0600, the mode of files in this private folder";
       },
       nullptr},
      {"another user's",
       [](const std::filesystem::path& file) { ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0); },
       "the file belongs to another user"},
      // Whoever may write in the folder could remove the file instead.
      {"in a folder everyone may write",
       [](const std::filesystem::path& file) {
         ASSERT_EQ(::chmod(file.parent_path().c_str(), 02777), 0);
       },
       "preferences may be changed by others; the settings file must be in a folder only root"},
      {"in a folder of another user's",
       [](const std::filesystem::path& file) {
         struct stat folder {};
         ASSERT_EQ(::stat(file.parent_path().c_str(), &folder), 0);
         ASSERT_EQ(::chown(file.parent_path().c_str(), 65534, folder.st_gid), 0);
         ASSERT_EQ(::chmod(file.parent_path().c_str(), folder.st_mode & 07777), 0);
       },
       "preferences may be changed by others; the settings file must be in a folder only root"},
      {"not a property list",
       [](const std::filesystem::path& file) {
         std::ofstream(file, std::ios::trunc) << "Notify Client Port = 28201\n";
         ::chmod(file.c_str(), 0600);
       },
       "org.kelvo.notify.plist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DaemonFixture daemon;  // loopback only, port of the system's choice
    daemon.alterSettingsFile(c.alter);
    EXPECT_EQ(daemon.runExpectingExit(), 78);
    EXPECT_THAT(daemon.log(), ::testing::HasSubstr(c.reason ? c.reason : wrongMode.c_str()));
    EXPECT_THAT(daemon.log(),
                ::testing::HasSubstr("Not starting, rather than listen on the defaults"));
    EXPECT_THAT(daemon.log(), ::testing::Not(::testing::HasSubstr("Listening on port")));
    // Left where it is, and nothing set aside that a later start would miss.
    const std::filesystem::path file = platform::Preferences::domainFile(
        "org.kelvo.notify", platform::PreferenceUser::Any, platform::PreferenceHost::Any);
    EXPECT_TRUE(std::filesystem::exists(file));
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
      EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
          << entry.path();
  }
}

#ifdef POPUPAGENT_PATH
TEST_F(DaemonTest, StandInAgentAnswersFromItsScript) {
  const std::filesystem::path script = daemon_.root() / "answers";
  std::ofstream(script) << "# two questions\nanswer first\ntimeout\n";
  const std::filesystem::path output = daemon_.root() / "agent.out";
  ChildProcess agent(::fork());
  if (agent.pid == 0) {
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, STDOUT_FILENO);
    ::execl(POPUPAGENT_PATH, "popupagent", "--user", "dave", "--script", script.c_str(), "--answer",
            "later", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_TRUE(daemon_.waitForLog("Registering proxy for user dave"));
  // Three different questions: the agent answers a question it was asked
  // before from its saved answers, not from the script.
  const struct {
    const char* question;
    std::optional<std::string> text;
    std::uint16_t didTimeout;
  } expected[] = {{"one", "first", 0}, {"two", std::nullopt, 1}, {"three", "later", 0}};
  for (const auto& e : expected) {
    QuestionRequest question;
    question.message = e.question;
    auto reply =
        suitetest::sendQuestionTo(daemon_.port(), daemon_.secrets(), question, kSessionKey);
    ASSERT_TRUE(reply) << reply.message();
    EXPECT_EQ(reply->responseValue, e.text);
    EXPECT_EQ(reply->didTimeout, e.didTimeout);
  }
  MessageRequest message;
  message.message = "Printed on the plotter";
  ASSERT_TRUE(suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(), message));
  agent.end();
  std::ifstream shown(output);
  std::string text((std::istreambuf_iterator<char>(shown)), std::istreambuf_iterator<char>());
  EXPECT_THAT(text, ::testing::HasSubstr("message: Printed on the plotter"));
}
#endif

}  // namespace
}  // namespace relayd::testing
