// relayd end to end: the daemon on a loopback port in a temporary root,
// agents registered over its local service, the test client playing the
// print-release server.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "daemon_fixture.h"
#include "relayd/agent_client.h"
#include "suitetest/relay_client.h"

namespace relayd::testing {
namespace {

using namespace std::chrono_literals;
using platform::Dictionary;
using platform::Result;
using suitetest::MessageRequest;
using suitetest::QuestionRequest;
using suitetest::RelayClient;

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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto client = RelayClient::connect(daemon_.port(), daemon_.secrets());
    ASSERT_TRUE(client);
    auto challenge = client->readAuthenticate();
    ASSERT_TRUE(challenge) << challenge.message();
    c.misbehave(*client, *challenge);
    EXPECT_TRUE(client->peerClosed());
    EXPECT_TRUE(daemon_.waitForLog(c.logged)) << daemon_.log();
  }
  RecordingAgent agent("after");
  ASSERT_TRUE(agent.client().registerAgent());
  auto reply = suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(), MessageRequest{});
  ASSERT_TRUE(reply) << reply.message();
  EXPECT_EQ(agent.seen().size(), 1u);
}

TEST_F(DaemonTest, SilentPeerIsDroppedAfterTheReceiveTimeout) {
  auto client = RelayClient::connect(daemon_.port(), daemon_.secrets());
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->readAuthenticate());
  EXPECT_TRUE(client->peerClosed());  // the test's receive time-out is 1 second
  EXPECT_TRUE(daemon_.waitForLog("Exception: Cannot read from the connection: Receive timed out"));
  EXPECT_TRUE(suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(), MessageRequest{}));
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
  ASSERT_TRUE(daemon_.start());
  ASSERT_TRUE(daemon_.waitForLog("Registering proxy for user carol")) << daemon_.log();
  auto reply = suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(), MessageRequest{});
  ASSERT_TRUE(reply);
  EXPECT_EQ(agent.seen().size(), 1u);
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

#ifdef POPUPAGENT_PATH
TEST_F(DaemonTest, StandInAgentAnswersFromItsScript) {
  const std::filesystem::path script = daemon_.root() / "answers";
  std::ofstream(script) << "# two questions\nanswer first\ntimeout\n";
  const std::filesystem::path output = daemon_.root() / "agent.out";
  const pid_t agent = ::fork();
  if (agent == 0) {
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, STDOUT_FILENO);
    ::execl(POPUPAGENT_PATH, "popupagent", "--user", "dave", "--script", script.c_str(), "--answer",
            "later", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_TRUE(daemon_.waitForLog("Registering proxy for user dave"));
  const struct {
    std::optional<std::string> text;
    std::uint16_t didTimeout;
  } expected[] = {{"first", 0}, {std::nullopt, 1}, {"later", 0}};
  for (const auto& e : expected) {
    auto reply = suitetest::sendQuestionTo(daemon_.port(), daemon_.secrets(), QuestionRequest{},
                                           kSessionKey);
    ASSERT_TRUE(reply) << reply.message();
    EXPECT_EQ(reply->responseValue, e.text);
    EXPECT_EQ(reply->didTimeout, e.didTimeout);
  }
  MessageRequest message;
  message.message = "Printed on the plotter";
  ASSERT_TRUE(suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(), message));
  ::kill(agent, SIGTERM);
  int status = 0;
  ::waitpid(agent, &status, 0);
  std::ifstream shown(output);
  std::string text((std::istreambuf_iterator<char>(shown)), std::istreambuf_iterator<char>());
  EXPECT_THAT(text, ::testing::HasSubstr("message: Printed on the plotter"));
}
#endif

}  // namespace
}  // namespace relayd::testing
