#include "platform/ipc/distributed_notifications.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

// Each test runs under its own KELVO_ROOT, so parallel tests never hear each other.
class NotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/dnXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    root_ = folder;
    setenv("KELVO_ROOT", root_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("KELVO_ROOT");
    std::filesystem::remove_all(root_);
  }

  struct Inbox {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::pair<std::string, Dictionary>> received;
    std::vector<NotificationSender> senders;

    NotificationCallback callback() {
      return [this](const std::string& name, const Dictionary& info,
                    const NotificationSender& sender) {
        std::lock_guard guard(lock);
        received.emplace_back(name, info);
        senders.push_back(sender);
        arrived.notify_all();
      };
    }
    bool waitFor(std::size_t count) {
      std::unique_lock guard(lock);
      return arrived.wait_for(guard, 5s, [&] { return received.size() >= count; });
    }
  };

  std::filesystem::path root_;
};

TEST_F(NotificationTest, ReachesEveryObserverOfTheNameOnly) {
  Inbox first;
  Inbox second;
  Inbox other;
  auto a = DistributedNotificationObserver::observe("org.kelvo.test.started", first.callback());
  auto b = DistributedNotificationObserver::observe("org.kelvo.test.started", second.callback());
  auto c = DistributedNotificationObserver::observe("org.kelvo.test.other", other.callback());
  ASSERT_TRUE(a && b && c) << a.message();

  auto reached = postDistributedNotification("org.kelvo.test.started", Dictionary{{"port", 5}});
  ASSERT_TRUE(reached) << reached.message();
  EXPECT_EQ(*reached, 2u);
  ASSERT_TRUE(first.waitFor(1));
  ASSERT_TRUE(second.waitFor(1));
  EXPECT_EQ(first.received[0].first, "org.kelvo.test.started");
  EXPECT_EQ(first.received[0].second.get("port").intValue(), 5);
  EXPECT_EQ(first.senders[0].pid, ::getpid());
  EXPECT_TRUE(other.received.empty());
}

TEST_F(NotificationTest, AnotherRootDoesNotHearIt) {
  Inbox inbox;
  auto observer =
      DistributedNotificationObserver::observe("org.kelvo.test.started", inbox.callback());
  ASSERT_TRUE(observer);
  setenv("KELVO_ROOT", (root_ / "elsewhere").c_str(), 1);
  auto reached = postDistributedNotification("org.kelvo.test.started");
  ASSERT_TRUE(reached);
  EXPECT_EQ(*reached, 0u);
}

TEST_F(NotificationTest, SendersOutsideTheFilterAreDropped) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to post as another user";
  Inbox inbox;
  auto observer =
      DistributedNotificationObserver::observe("org.kelvo.test.started", inbox.callback());
  ASSERT_TRUE(observer);
  // A notification from an unprivileged user is dropped; root's arrives.
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(2);
    auto posted =
        postDistributedNotification("org.kelvo.test.started", Dictionary{{"from", "nobody"}});
    _exit(posted && *posted == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(postDistributedNotification("org.kelvo.test.started", Dictionary{{"from", "root"}}));
  // Datagrams to one socket arrive in order: had the first been accepted, it
  // would be the first received.
  ASSERT_TRUE(inbox.waitFor(1));
  std::lock_guard guard(inbox.lock);
  ASSERT_EQ(inbox.received.size(), 1u);
  EXPECT_EQ(inbox.received[0].second.get("from").stringValue(), "root");
}

}  // namespace
}  // namespace platform
