/*
 * Checks how application events travel from a sender to the one process that has claimed a bundle
 * ID. The tests claim the ID under a temporary root, send from threads, from the test itself or as
 * raw bytes from a forked child, and then run the main loop to see what was delivered. Sending and
 * delivery are separate steps: a send can succeed while the event still waits for the loop.
 * Refusals are checked by sending a good event afterwards, since what arrives then shows that
 * nothing bad was queued before it. The file system is checked too: modes, leftover sockets, locks
 * and files that must stay untouched.
 */
#include "platform/ipc/application_events.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/main_loop.h"
#include "platform/core/file_io.h"
#include "platform/ipc/message_stream.h"
#include "platform/ipc/service.h"
#include "platform/ipc/unix_socket.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::AppEvent;
using platform::ApplicationEvents;
using platform::EventDescriptor;
using platform::fourCharCode;

// Waiting ends as soon as the condition holds, so a high bound costs a passing run nothing.
constexpr auto kGenerous = 20s;  // only ever reached when something is broken
// Serves as both uid and gid of the child that plays the other user, and is looked for in the
// reported problem.
constexpr uid_t kNobody = 65534;
const std::string kBundleID = "org.kelvo.events-test";

// Every test under its own root: the runtime folder is <root>/home/run.
class ApplicationEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the pattern has to be a modifiable string.
    std::string pattern = (fs::temp_directory_path() / "kelvo-app-events-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    const char* previous = std::getenv("KELVO_ROOT");
    // Kept as an optional, so that TearDown can tell a variable that was unset from one that was
    // set, and restore either.
    if (previous != nullptr) previousRoot_ = previous;
    ::setenv("KELVO_ROOT", root_.c_str(), 1);
  }
  void TearDown() override {
    if (previousRoot_) {
      ::setenv("KELVO_ROOT", previousRoot_->c_str(), 1);
    } else {
      ::unsetenv("KELVO_ROOT");
    }
    std::error_code ignored;
    // The error code overload does not throw, so a failed clean-up does not turn into a test
    // failure.
    fs::remove_all(root_, ignored);
  }

  fs::path runFolder() const { return root_ / "home" / "run"; }
  // The lock file lies beside it, with ".lock" in place of ".events".
  fs::path socketPath() const { return runFolder() / (kBundleID + ".events"); }

  // Claims kBundleID, delivering to delivered_ on loop_.
  std::unique_ptr<ApplicationEvents> claim() {
    ApplicationEvents::Options options;
    options.loop = &loop_;
    // Takes the lock because a problem may be reported from another thread than the one that reads
    // the list.
    options.reportProblem = [this](const std::string& problem) {
      std::lock_guard lock(problemsLock_);
      problems_.push_back(problem);
    };
    auto claimed = ApplicationEvents::claim(
        kBundleID, [this](const AppEvent& event) { delivered_.push_back(event); }, options);
    EXPECT_TRUE(claimed.ok()) << claimed.message();
    // Null stands for a failed claim and for an ID that is already taken; the tests check for it
    // before going on.
    return claimed.ok() ? std::move(claimed).value() : nullptr;
  }

  // Runs the loop until count events have been delivered.
  void deliverUntil(std::size_t count) {
    // Returns on the condition or on the time-out; the check after it tells the two apart and also
    // catches events beyond count. A failed ASSERT leaves only this helper, not the test that
    // called it.
    loop_.runUntil([&] { return delivered_.size() >= count; }, kGenerous);
    ASSERT_EQ(delivered_.size(), count);
  }

  // Returns a copy, so the caller can look through it without holding the lock.
  std::vector<std::string> problems() {
    std::lock_guard lock(problemsLock_);
    return problems_;
  }

  fs::path root_;
  std::optional<std::string> previousRoot_;
  // The claims keep a pointer to this loop. They are locals of the test bodies, so they end before
  // the fixture does.
  platform::MainLoop loop_;
  // Has no lock: it is filled while the loop runs, and the loop runs on the test's own thread.
  std::vector<AppEvent> delivered_;
  std::mutex problemsLock_;
  std::vector<std::string> problems_;
};

// An open-application event naming a queue and a request, as a launcher sends it.
AppEvent openApplication(const std::string& queue, const char (&request)[5]) {
  AppEvent event{fourCharCode("aevt"), fourCharCode("oapp"), {}};
  EventDescriptor requestCode;
  requestCode.type = fourCharCode("type");
  const platform::FourCharCode code = fourCharCode(request);
  requestCode.bytes.resize(sizeof code);
  // The code goes in as its bytes in memory, in the byte order of this machine.
  std::memcpy(requestCode.bytes.data(), &code, sizeof code);
  event.params[platform::kDirectObjectKeyword] = EventDescriptor::ofRecord(
      {{fourCharCode("QueN"), EventDescriptor::text(queue)}, {fourCharCode("ReqT"), requestCode}});
  return event;
}

AppEvent getURL(const std::string& url) {
  return AppEvent{fourCharCode("GURL"),
                  fourCharCode("GURL"),
                  {{platform::kDirectObjectKeyword, EventDescriptor::text(url)}}};
}

// A direct object of nested lists: depth 1 is the text itself.
AppEvent nested(int depth) {
  EventDescriptor descriptor = EventDescriptor::text("inner");
  // Wraps once for each level above the first: a depth of 4 puts the text inside three lists.
  for (int level = 1; level < depth; ++level) descriptor = EventDescriptor::ofList({descriptor});
  return AppEvent{fourCharCode("aevt"), fourCharCode("odoc"),
                  {{platform::kDirectObjectKeyword, descriptor}}};
}

AppEvent listOf(std::size_t items) {
  std::vector<EventDescriptor> list;
  // The items differ, so a lost or reordered one would show when the events are compared.
  for (std::size_t i = 0; i < items; ++i) list.push_back(EventDescriptor::int32(int(i)));
  return AppEvent{fourCharCode("aevt"), fourCharCode("odoc"),
                  {{platform::kDirectObjectKeyword, EventDescriptor::ofList(list)}}};
}

AppEvent recordOf(std::size_t fields) {
  // The keys count up from 'fl00', so no two fields share one and the record really has the number
  // of fields asked for.
  std::map<platform::FourCharCode, EventDescriptor> record;
  for (std::size_t i = 0; i < fields; ++i)
    record[fourCharCode("fl00") + platform::FourCharCode(i)] = EventDescriptor::int32(int(i));
  return AppEvent{fourCharCode("aevt"), fourCharCode("odoc"),
                  {{platform::kDirectObjectKeyword, EventDescriptor::ofRecord(record)}}};
}

AppEvent parametersOf(std::size_t count) {
  AppEvent event{fourCharCode("aevt"), fourCharCode("odoc"), {}};
  // Distinct keywords again: a repeated one would overwrite its entry and leave the event with
  // fewer parameters than count.
  for (std::size_t i = 0; i < count; ++i)
    event.params[fourCharCode("pa00") + platform::FourCharCode(i)] = EventDescriptor::int32(1);
  return event;
}

// A 'utf8' direct object of the given size: the message is a few dozen
// bytes larger.
AppEvent textOf(std::size_t bytes) {
  return AppEvent{fourCharCode("aevt"), fourCharCode("odoc"),
                  {{platform::kDirectObjectKeyword, EventDescriptor::text(std::string(bytes, 'x'))}}};
}

// Sends three events from threads while the loop stands still, then runs the loop and compares
// what was delivered. The end of the test drops the claim and checks that its traces are gone.
TEST_F(ApplicationEventsTest, EventsOfTwoSendersArriveOnTheLoopInOrder) {
  auto owner = claim();
  ASSERT_NE(owner, nullptr);
  EXPECT_TRUE(ApplicationEvents::isRunning(kBundleID));
  // Whoever starts second finds the claim taken.
  auto second = ApplicationEvents::claim(kBundleID, [](const AppEvent&) {});
  ASSERT_TRUE(second.ok()) << second.message();
  // A claim held elsewhere is no error: the result is ok and holds a null pointer.
  EXPECT_EQ(*second, nullptr);

  const std::vector<AppEvent> sent = {openApplication("Kelvo_PX", "MDUP"), getURL("file:///a.pdf"),
                                      openApplication("Kelvo_QX", "SLMD")};
  // Sender one, sender two, sender one again, each done before the next.
  for (std::size_t i = 0; i < sent.size(); ++i) {
    platform::Status status;
    std::thread sender(
        [&] { status = ApplicationEvents::send(kBundleID, sent[i], std::chrono::seconds(5)); });
    // Joining before the next send fixes the order. It also shows that send does not wait for
    // delivery, since the loop is not running yet.
    sender.join();
    ASSERT_TRUE(status.ok()) << status.message();
  }
  EXPECT_TRUE(delivered_.empty()) << "delivered on the loop only";
  deliverUntil(sent.size());
  EXPECT_EQ(delivered_, sent);
  EXPECT_EQ(platform::fourCharCodeText(delivered_[0].eventID), "oapp");

  // The socket only its user may open, in a folder only its user may enter.
  struct stat info {};
  ASSERT_EQ(::lstat(socketPath().c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::lstat(runFolder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Ending the claim has to free the ID and remove the socket file; a later send then fails.
  owner.reset();
  EXPECT_FALSE(ApplicationEvents::isRunning(kBundleID));
  EXPECT_FALSE(fs::exists(socketPath()));
  EXPECT_FALSE(ApplicationEvents::send(kBundleID, sent[0], std::chrono::seconds(5)).ok());
}

// A forked child claims the ID and is killed, so none of its clean-up runs. The test then checks
// that the leftover socket neither counts as a running owner nor stops a new claim.
TEST_F(ApplicationEventsTest, ADeadOwnerIsReplaced) {
  // Tells the parent when the child has its claim, so the checks do not start too early.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::MainLoop childLoop;
    ApplicationEvents::Options options;
    options.loop = &childLoop;
    auto claimed = ApplicationEvents::claim(kBundleID, [](const AppEvent&) {}, options);
    // An ID already taken gives an ok result with a null pointer, so both are tested.
    const char answer = claimed.ok() && *claimed ? 'y' : 'n';
    (void)::write(ready[1], &answer, 1);
    ::pause();  // until killed
    ::_exit(0);
  }
  ::close(ready[1]);
  char answer = 0;
  // The parent has closed its own write end, so a child that dies early ends this read with 0
  // instead of blocking it.
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(answer, 'y');
  EXPECT_TRUE(ApplicationEvents::isRunning(kBundleID));

  ::kill(child, SIGKILL);
  int status = 0;
  // Waiting for the child makes sure it is gone, and its lock released, before the checks.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Its socket stays behind; its lock went with it.
  EXPECT_TRUE(fs::exists(fs::symlink_status(socketPath())));
  EXPECT_FALSE(ApplicationEvents::isRunning(kBundleID));
  const platform::Status toNobody =
      ApplicationEvents::send(kBundleID, getURL("file:///lost"), std::chrono::seconds(5));
  EXPECT_FALSE(toNobody.ok());
  EXPECT_NE(toNobody.message().find("is not running"), std::string::npos) << toNobody.message();

  // The new claim has to get past the socket file left by the child.
  auto owner = claim();
  ASSERT_NE(owner, nullptr);
  const AppEvent event = getURL("file:///b.pdf");
  const platform::Status sent = ApplicationEvents::send(kBundleID, event, std::chrono::seconds(5));
  ASSERT_TRUE(sent.ok()) << sent.message();
  deliverUntil(1);
  EXPECT_EQ(delivered_[0], event);
}

// Holds the lock by hand to play an owner that has not opened its socket yet, waits until the
// sender is seen opening the lock file, and only then starts to serve. Watching the folder
// replaces a sleep of guessed length.
TEST_F(ApplicationEventsTest, ASenderWaitsForAnOwnerThatIsStillStarting) {
  // The owner has its lock but serves nothing yet.
  fs::create_directories(runFolder());
  fs::permissions(runFolder(), fs::perms::owner_all);
  // Taken before the watch is set, so this opening of the lock file is not mistaken for the
  // sender's.
  auto lock = platform::FileLock::tryAcquire(runFolder() / (kBundleID + ".lock"));
  ASSERT_TRUE(lock.ok()) << lock.message();
  // The sender, finding no socket, looks at the lock (opens it): seen here.
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // Set before the sender starts; an opening that came earlier would be missed and the wait would
  // time out.
  ASSERT_GE(::inotify_add_watch(watch, runFolder().c_str(), IN_OPEN), 0);

  const AppEvent event = getURL("file:///late.pdf");
  platform::Status sent;
  // Gets the long time-out, since it has to last until the service below is up.
  std::thread sender([&] { sent = ApplicationEvents::send(kBundleID, event, kGenerous); });
  bool lookedAtLock = false;
  alignas(inotify_event) char buffer[4096];
  while (!lookedAtLock) {
    pollfd readable{watch, POLLIN, 0};
    ASSERT_EQ(::poll(&readable, 1, 20000), 1) << "the sender never looked at the lock";
    const ssize_t got = ::read(watch, buffer, sizeof buffer);
    ASSERT_GT(got, 0);
    // One read can return several changes of different sizes: each is a fixed part followed by len
    // bytes of name.
    for (ssize_t at = 0; at < got;) {
      const auto* change = reinterpret_cast<const inotify_event*>(buffer + at);
      // len is 0 when the folder itself was opened. The name is padded with NULs, so it is read as
      // a C string.
      if (change->len > 0 && std::string(change->name) == kBundleID + ".lock") lookedAtLock = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + change->len);
    }
  }
  ::close(watch);

  // Now the owner serves; the sender's next try reaches it.
  std::mutex receivedLock;
  std::vector<AppEvent> received;
  auto service = platform::Service::listen(
      socketPath(),
      [&](platform::Connection&, const std::string& method,
          const platform::Array& arguments) -> platform::Result<platform::Value> {
        // Stands in for a real owner: a single call named "event" with one argument is what it
        // takes as a delivery.
        if (method != "event" || arguments.size() != 1)
          return platform::Result<platform::Value>::failure("not an event");
        auto decoded = platform::decodeAppEvent(arguments[0]);
        if (!decoded) return decoded.status();
        std::lock_guard guard(receivedLock);
        received.push_back(*decoded);
        // An empty answer is a success, so the waiting send returns ok.
        return platform::Value();
      });
  ASSERT_TRUE(service.ok()) << service.message();
  // Joined before received is read, so the send has its answer by then.
  sender.join();
  EXPECT_TRUE(sent.ok()) << sent.message();
  std::lock_guard guard(receivedLock);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], event);
}

// The bytes of a call of "event" as a sender writes them.
std::string eventCallBytes(const AppEvent& event) {
  int pair[2];
  EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  platform::Dictionary call{{"call", 1},
                            {"method", "event"},
                            {"arguments", platform::Array{platform::encodeAppEvent(event)}}};
  EXPECT_TRUE(platform::writeMessage(pair[0], platform::Value(std::move(call))).ok());
  ::close(pair[0]);
  std::string bytes;
  char buffer[4096];
  // Ends when read returns 0, which it does because the writing end has been closed.
  for (ssize_t got; (got = ::read(pair[1], buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  ::close(pair[1]);
  return bytes;
}

// Opens folder and socket to everyone, then has a child under another uid write a well-formed
// event. File modes no longer stop it, so the refusal has to come from the check of who is
// calling.
TEST_F(ApplicationEventsTest, AnotherUsersEventIsRefusedEvenWhenTheSocketIsOpenToIt) {
  ASSERT_EQ(::geteuid(), 0u) << "the test switches a child to another user";
  auto owner = claim();
  ASSERT_NE(owner, nullptr);
  // Loosened by mistake: the folder and socket let every user connect.
  for (const fs::path& folder : {root_, root_ / "home"}) ::chmod(folder.c_str(), 0755);
  ::chmod(runFolder().c_str(), 0711);
  ::chmod(socketPath().c_str(), 0666);
  const std::string call = eventCallBytes(getURL("file:///foreign"));

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child drops its group before its user, because once it is no longer root it may not change
  // the group. It reports through its exit code, since a failed expectation in it would not reach
  // the parent.
  if (child == 0) {
    // Only system calls from here: the message was made before the fork.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(10);
    auto socket = platform::connectToUnixSocket(socketPath());
    if (!socket) ::_exit(11);
    // A short write counts as a failure: a partial message would not show that a complete event is
    // refused.
    if (::write(socket->get(), call.data(), call.size()) != ssize_t(call.size())) ::_exit(12);
    // The service closes the connection: the read ends.
    char buffer[256];
    for (;;) {
      pollfd readable{socket->get(), POLLIN, 0};
      if (::poll(&readable, 1, 20000) <= 0) ::_exit(13);
      const ssize_t got = ::read(socket->get(), buffer, sizeof buffer);
      if (got == 0) ::_exit(0);
      // A reset is also a hang-up: the service may close with bytes of ours still unread.
      if (got < 0) ::_exit(errno == ECONNRESET ? 0 : 14);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 setuid, 11 connect, 12 write, 13 not closed, 14 read";

  ::chmod(runFolder().c_str(), 0700);
  const AppEvent own = getURL("file:///own");
  const platform::Status sent = ApplicationEvents::send(kBundleID, own, std::chrono::seconds(5));
  ASSERT_TRUE(sent.ok()) << sent.message();
  // Exactly one event may arrive. The foreign one was sent first, so it would come first or make
  // the count two.
  deliverUntil(1);
  EXPECT_EQ(delivered_[0], own) << "the foreign event was delivered";
  const auto reported = problems();
  ASSERT_FALSE(reported.empty());
  // The report has to name the uid that was refused.
  EXPECT_NE(reported.front().find("uid " + std::to_string(kNobody)), std::string::npos)
      << reported.front();
}

// Sends events on both sides of several limits and records which should be taken. The accepted
// ones must then arrive complete and in order, with nothing from the refused ones between them.
TEST_F(ApplicationEventsTest, BadInputClosesTheConnectionAndDeliversNothing) {
  auto owner = claim();
  ASSERT_NE(owner, nullptr);
  // taken says whether send should succeed, and so whether the event belongs in the expected list.
  struct Case {
    const char* what;
    AppEvent event;
    bool taken;
  } cases[] = {
      {"descriptors 4 levels deep", nested(4), true},
      {"descriptors 5 levels deep", nested(5), false},
      {"a list of 64 items", listOf(64), true},
      {"a list of 65 items", listOf(65), false},
      {"a record of 64 fields", recordOf(64), true},
      {"a record of 65 fields", recordOf(65), false},
      {"65 parameters", parametersOf(65), false},
      {"a message just under 64 KiB", textOf(64 * 1024 - 200), true},
      {"a message over 64 KiB", textOf(64 * 1024), false},
  };
  std::vector<AppEvent> taken;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::Status sent =
        ApplicationEvents::send(kBundleID, c.event, std::chrono::seconds(5));
    // EXPECT and not ASSERT, so one wrong case does not hide the results of those after it.
    EXPECT_EQ(sent.ok(), c.taken) << sent.message();
    if (c.taken) taken.push_back(c.event);
  }
  // An event sent last arrives last: whatever was refused before it is not
  // on its way.
  const AppEvent last = getURL("file:///last");
  ASSERT_TRUE(ApplicationEvents::send(kBundleID, last, std::chrono::seconds(5)).ok());
  taken.push_back(last);
  deliverUntil(taken.size());
  EXPECT_EQ(delivered_, taken);
  // The table has five refused cases: depth 5, 65 list items, 65 fields, 65 parameters and the
  // text of 65536 bytes, which fills 64 KiB before anything is added around it.
  EXPECT_EQ(problems().size(), 5u) << "one closed connection per refused event";
}

// Puts a plain file where the socket belongs. The claim must fail, name the path in its message
// and leave the content as it was.
TEST_F(ApplicationEventsTest, AForeignFileAtTheSocketPathIsKeptAndTheClaimRefused) {
  fs::create_directories(runFolder());
  fs::permissions(runFolder(), fs::perms::owner_all);
  std::ofstream(socketPath()) << "not a socket";
  auto claimed = ApplicationEvents::claim(kBundleID, [](const AppEvent&) {});
  ASSERT_FALSE(claimed.ok());
  EXPECT_NE(claimed.message().find(socketPath().string()), std::string::npos) << claimed.message();
  std::stringstream kept;
  kept << std::ifstream(socketPath()).rdbuf();
  EXPECT_EQ(kept.str(), "not a socket");
  // A refused claim holds nothing.
  EXPECT_FALSE(ApplicationEvents::isRunning(kBundleID));
}

// A runtime folder open to others (as one another user made first would be)
// is never used nor changed: the claim and a later send both go to the
// user's replacement folder, and the event arrives.
TEST_F(ApplicationEventsTest, AnUnsafeRuntimeFolderIsLeftAloneAndReplaced) {
  // Made before the claim, so that the claim finds the folder already there with mode 0777.
  fs::create_directories(runFolder());
  ::chmod(runFolder().c_str(), 0777);
  auto claimed = claim();
  ASSERT_NE(claimed, nullptr);
  // Succeeds only if the sender settles on the same replacement folder as the claim did.
  ASSERT_TRUE(
      ApplicationEvents::send(kBundleID, getURL("file:///x"), std::chrono::seconds(5)).ok());
  deliverUntil(1);
  // Empty means that neither a lock nor a socket was put there, and the mode is still the 0777 set
  // above.
  EXPECT_TRUE(fs::is_empty(runFolder()));
  EXPECT_EQ(fs::status(runFolder()).permissions(), fs::perms::all);
}

}  // namespace
