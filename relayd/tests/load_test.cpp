// Many print-release servers at once: a burst of simultaneous conversations
// is served in full, and the daemon's memory does not grow with the number
// of conversations (no per-connection leak).
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "suitetest/relayd_daemon_fixture.h"
#include "relayd/agent_client.h"
#include "suitetest/relay_client.h"

namespace relayd::testing {
namespace {

using platform::Dictionary;
using platform::Result;

class DaemonLoad : public ::testing::Test {
 protected:
  void startWithAgent() {
    ASSERT_TRUE(daemon_.start());
    AgentHandlers handlers;
    handlers.showNotification = [](const Dictionary&) {};
    handlers.responseForNotification = [](const Dictionary& request) -> Result<Dictionary> {
      Dictionary reply = request;
      reply.set("Did Timeout", 0);
      reply.set("Dialog Result", 1);
      reply.set("Response Value", "ok");
      return reply;
    };
    auto agent = AgentClient::connect("load", handlers);
    ASSERT_TRUE(agent) << agent.message();
    agent_ = std::move(agent).value();
    ASSERT_TRUE(agent_->registerAgent());
  }

  // One conversation; client c alternates questions and messages, n plain
  // and encrypted.
  bool converse(int c, int n) {
    const std::vector<std::uint8_t> key(16, static_cast<std::uint8_t>(c));
    const auto sessionKey = (n % 2) == 0 ? std::optional(key) : std::nullopt;
    auto reply = (c % 2) == 0 ? suitetest::sendQuestionTo(daemon_.port(), daemon_.secrets(),
                                                          suitetest::QuestionRequest{}, sessionKey)
                              : suitetest::sendMessageTo(daemon_.port(), daemon_.secrets(),
                                                         suitetest::MessageRequest{}, sessionKey);
    if (reply && reply->code == 83) return true;
    std::lock_guard lock(failureLock_);
    if (firstFailure_.empty()) firstFailure_ = reply ? "reply code" : reply.message();
    return false;
  }

  // clients threads at once, each with conversationsEach conversations in a
  // row, all released together; answers how many were served.
  int round(int clients, int conversationsEach) {
    std::atomic<int> served{0};
    std::latch ready(clients);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        ready.arrive_and_wait();
        for (int n = 0; n < conversationsEach; ++n) served += converse(c, n) ? 1 : 0;
      });
    }
    for (auto& t : threads) t.join();
    return served.load();
  }

  DaemonFixture daemon_;
  std::unique_ptr<AgentClient> agent_;
  std::mutex failureLock_;
  std::string firstFailure_;
};

// Far more servers at once than a short listen queue holds (and fewer than
// the unauthenticated connections one address may have, 128 by default).
TEST_F(DaemonLoad, BurstOfSimultaneousConversationsIsAllServed) {
  startWithAgent();
  constexpr int kServers = 120;
  EXPECT_EQ(round(kServers, 1), kServers) << firstFailure_ << daemon_.log();
}

TEST_F(DaemonLoad, MemoryDoesNotGrowWithTheNumberOfConversations) {
  // relayd keeps two allocator arenas (boundAllocatorOfUntrustedService):
  // memory freed by one connection thread is reused by the next, so what
  // remains is what was never freed.
  startWithAgent();
  constexpr int kClients = 8;
  constexpr int kConversationsEach = 100;
  constexpr int kRound = kClients * kConversationsEach;
  // Thread stacks and the allocator settle in the first rounds.
  for (int warmUp = 0; warmUp < 2; ++warmUp)
    ASSERT_EQ(round(kClients, kConversationsEach), kRound) << firstFailure_;
  const long settled = daemon_.residentKilobytes();
  constexpr int kMeasuredRounds = 5;
  for (int more = 0; more < kMeasuredRounds; ++more)
    ASSERT_EQ(round(kClients, kConversationsEach), kRound) << firstFailure_;
  const long after = daemon_.residentKilobytes();
  ASSERT_GT(settled, 0);
  // 4000 conversations: a leak of 150 bytes each would add 600 kB.
  const long grownBytesPerConversation = (after - settled) * 1024 / (kMeasuredRounds * kRound);
  EXPECT_LT(grownBytesPerConversation, 150) << settled << " kB -> " << after << " kB";
}

}  // namespace
}  // namespace relayd::testing
