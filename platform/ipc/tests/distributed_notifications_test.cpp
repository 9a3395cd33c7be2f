#include "platform/ipc/distributed_notifications.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "suitetest/notification_spy.h"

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

constexpr NotificationAudience kAudiences[] = {NotificationAudience::ThisUser,
                                               NotificationAudience::AllUsers};

TEST_F(NotificationTest, ReachesEveryObserverOfTheNameOnly) {
  for (const NotificationAudience audience : kAudiences) {
    SCOPED_TRACE(audience == NotificationAudience::ThisUser ? "this user" : "all users");
    Inbox first;
    Inbox second;
    Inbox other;
    Inbox otherAudience;
    auto a = DistributedNotificationObserver::observe("org.kelvo.test.started", first.callback(),
                                                      {}, audience);
    auto b = DistributedNotificationObserver::observe("org.kelvo.test.started", second.callback(),
                                                      {}, audience);
    auto c = DistributedNotificationObserver::observe("org.kelvo.test.other", other.callback(), {},
                                                      audience);
    auto d = DistributedNotificationObserver::observe(
        "org.kelvo.test.started", otherAudience.callback(), {},
        audience == NotificationAudience::ThisUser ? NotificationAudience::AllUsers
                                                   : NotificationAudience::ThisUser);
    ASSERT_TRUE(a && b && c && d) << a.message();

    auto reached =
        postDistributedNotification("org.kelvo.test.started", Dictionary{{"port", 5}}, audience);
    ASSERT_TRUE(reached) << reached.message();
    EXPECT_EQ(*reached, 2u);
    ASSERT_TRUE(first.waitFor(1));
    ASSERT_TRUE(second.waitFor(1));
    EXPECT_EQ(first.received[0].first, "org.kelvo.test.started");
    EXPECT_EQ(first.received[0].second.get("port").intValue(), 5);
    EXPECT_EQ(first.senders[0].pid, ::getpid());
    EXPECT_TRUE(other.received.empty());
    EXPECT_TRUE(otherAudience.received.empty());
  }
}

TEST_F(NotificationTest, AnotherRootDoesNotHearIt) {
  for (const NotificationAudience audience : kAudiences) {
    Inbox inbox;
    auto observer = DistributedNotificationObserver::observe("org.kelvo.test.started",
                                                             inbox.callback(), {}, audience);
    ASSERT_TRUE(observer);
    setenv("KELVO_ROOT", (root_ / "elsewhere").c_str(), 1);
    auto reached = postDistributedNotification("org.kelvo.test.started", {}, audience);
    ASSERT_TRUE(reached);
    EXPECT_EQ(*reached, 0u);
    setenv("KELVO_ROOT", root_.c_str(), 1);
  }
}

TEST_F(NotificationTest, SendersOutsideTheFilterAreDropped) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to post as another user";
  Inbox inbox;
  auto observer = DistributedNotificationObserver::observe(
      "org.kelvo.test.started", inbox.callback(), {}, NotificationAudience::AllUsers);
  ASSERT_TRUE(observer);
  // A notification from an unprivileged user is dropped; root's arrives.
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(2);
    auto posted = postDistributedNotification(
        "org.kelvo.test.started", Dictionary{{"from", "nobody"}}, NotificationAudience::AllUsers);
    _exit(posted && *posted == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(postDistributedNotification("org.kelvo.test.started", Dictionary{{"from", "root"}},
                                          NotificationAudience::AllUsers));
  // Datagrams to one socket arrive in order: had the first been accepted, it
  // would be the first received.
  ASSERT_TRUE(inbox.waitFor(1));
  std::lock_guard guard(inbox.lock);
  ASSERT_EQ(inbox.received.size(), 1u);
  EXPECT_EQ(inbox.received[0].second.get("from").stringValue(), "root");
}

// Another user, listening by every means it has and taking anything, hears
// what is posted to all users and nothing of what is posted to this user's
// observers, who hear it.
TEST_F(NotificationTest, AnotherUserHearsOnlyWhatIsPostedToAllUsers) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
  Inbox own;
  auto observer = DistributedNotificationObserver::observe("org.kelvo.test.job", own.callback());
  ASSERT_TRUE(observer) << observer.message();
  auto spy = suitetest::NotificationSpy::start(65534, {"org.kelvo.test.job"});
  ASSERT_TRUE(spy) << spy.message();
  auto secret = postDistributedNotification("org.kelvo.test.job", Dictionary{{"password", "1234"}});
  ASSERT_TRUE(secret) << secret.message();
  EXPECT_EQ(*secret, 1u);
  ASSERT_TRUE(postDistributedNotification("org.kelvo.test.job", Dictionary{{"state", "public"}},
                                          NotificationAudience::AllUsers));
  EXPECT_EQ((*spy)->stop(), std::vector<std::string>{"org.kelvo.test.job: state=public"});
  ASSERT_TRUE(own.waitFor(1));
  EXPECT_EQ(own.received[0].second.get("password").stringValue(), "1234");
}

// A post to this user's observers goes only to sockets of the user's own:
// one of another owner's in the notification folder (which only root could
// have put there) hears nothing.
TEST_F(NotificationTest, ThisUsersPostPassesOverSocketsOfAnotherOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a socket another owner";
  Inbox own;
  auto observer = DistributedNotificationObserver::observe("org.kelvo.test.job", own.callback());
  ASSERT_TRUE(observer) << observer.message();
  // The folder the observer's socket is in, and a name a listener of the
  // notification would have there.
  std::filesystem::path folder;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
    if (entry.path().filename() == "notifications") folder = entry.path();
  ASSERT_FALSE(folder.empty());
  std::string ownName;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    ownName = entry.path().filename().string();
  const std::filesystem::path foreign =
      folder / (ownName.substr(0, ownName.find('.') + 1) + "other");
  UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, foreign.c_str());
  ASSERT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);

  auto reached =
      postDistributedNotification("org.kelvo.test.job", Dictionary{{"state", "private"}});
  ASSERT_TRUE(reached) << reached.message();
  EXPECT_EQ(*reached, 1u);
  ASSERT_TRUE(own.waitFor(1));
  char datagram[256];
  EXPECT_LT(::recv(socket.get(), datagram, sizeof datagram, MSG_DONTWAIT), 0);
}

// An observer's address cannot be foreseen: another user who learnt the
// addresses of running observers from the kernel's socket list and took
// those a new process would have had, by its process id, keeps it from
// observing no name.
TEST_F(NotificationTest, AddressesAnotherUserTookFirstDoNotKeepAnObserverFromStarting) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  Inbox inbox;
  auto running = DistributedNotificationObserver::observe(
      "org.kelvo.test.started", inbox.callback(), {}, NotificationAudience::AllUsers);
  ASSERT_TRUE(running);
  // The abstract address of the running observer, as everyone may read it.
  std::string address;
  {
    std::ifstream list("/proc/net/unix");
    for (std::string line; std::getline(list, line);)
      if (const auto at = line.find("@kelvo-dn/"); at != std::string::npos)
        address = line.substr(at + 1);
  }
  ASSERT_FALSE(address.empty());
  const std::string prefix = address.substr(0, address.rfind('/') + 1);

  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  const pid_t observerProcess = ::fork();
  if (observerProcess == 0) {
    char byte = 0;
    if (::read(go[0], &byte, 1) != 1) _exit(3);
    for (const NotificationAudience audience : kAudiences)
      if (!DistributedNotificationObserver::observe("org.kelvo.test.started", {}, {}, audience))
        _exit(1);
    _exit(0);
  }
  // Nobody takes the addresses that process would have had, by its process
  // id and a count of its observers (256 of them, far more than this test
  // process ever made).
  std::vector<UniqueFd> taken;
  ASSERT_EQ(::seteuid(65534), 0);
  for (int sequence = 0; sequence < 256; ++sequence) {
    const std::string name =
        prefix + std::to_string(observerProcess) + "." + std::to_string(sequence);
    sockaddr_un bound{};
    bound.sun_family = AF_UNIX;
    std::memcpy(bound.sun_path + 1, name.data(), name.size());
    UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    EXPECT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&bound),
                     static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
              0);
    taken.push_back(std::move(socket));
  }
  ASSERT_EQ(::seteuid(0), 0);
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(observerProcess, &status, 0), observerProcess);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace platform
