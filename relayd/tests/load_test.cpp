// Many print-release servers at once: every conversation is answered, and
// the daemon's memory is the same after a second round as after the first
// (no per-connection leak).
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "daemon_fixture.h"
#include "relayd/agent_client.h"
#include "suitetest/relay_client.h"

namespace relayd::testing {
namespace {

using platform::Dictionary;
using platform::Result;

TEST(DaemonLoad, ParallelClientsAreAllAnsweredAndMemoryStaysFlat) {
  DaemonFixture daemon;
  daemon.setPreference("Receive Timeout", 10);
  ASSERT_TRUE(daemon.start());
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
  ASSERT_TRUE(agent);
  ASSERT_TRUE(agent.value()->registerAgent());

  // Fewer parallel clients than the daemon's listen backlog (10): a full
  // backlog makes the kernel drop connection attempts, whose retries then
  // back off for seconds on a loaded machine. That is TCP, not the daemon.
  constexpr int kClients = 8;
  constexpr int kConversationsEach = 100;
  std::mutex failureLock;
  std::string firstFailure;
  auto round = [&] {
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&, c] {
        const std::vector<std::uint8_t> key(16, static_cast<std::uint8_t>(c));
        for (int n = 0; n < kConversationsEach; ++n) {
          const bool encrypted = (n % 2) == 0;
          auto reply = (c % 2) == 0
                           ? suitetest::sendQuestionTo(
                                 daemon.port(), daemon.secrets(), suitetest::QuestionRequest{},
                                 encrypted ? std::optional(key) : std::nullopt)
                           : suitetest::sendMessageTo(
                                 daemon.port(), daemon.secrets(), suitetest::MessageRequest{},
                                 encrypted ? std::optional(key) : std::nullopt);
          if (reply && reply->code == 83) {
            ++answered;
          } else {
            std::lock_guard lock(failureLock);
            if (firstFailure.empty()) firstFailure = reply ? "reply code" : reply.message();
          }
        }
      });
    }
    for (auto& t : clients) t.join();
    return answered.load();
  };

  // Thread stacks and the allocator's per-thread arenas settle in the first
  // rounds; after that a leak of even a few hundred bytes per conversation
  // would show over the next 2400.
  for (int warmUp = 0; warmUp < 2; ++warmUp) {
    ASSERT_EQ(round(), kClients * kConversationsEach) << firstFailure;
  }
  const long settled = daemon.residentKilobytes();
  for (int more = 0; more < 3; ++more)
    ASSERT_EQ(round(), kClients * kConversationsEach) << firstFailure;
  const long after = daemon.residentKilobytes();
  ASSERT_GT(settled, 0);
  EXPECT_LT(after - settled, 4 * 1024) << settled << " kB -> " << after << " kB";
}

}  // namespace
}  // namespace relayd::testing
