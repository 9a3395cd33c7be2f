// Another user listening for the suite's distributed notifications, as a
// hostile user of the machine would: a process running as that user
// (kelvo-notification-spy) observes each name by every means the
// notification layer offers another user (the all-users observers, whoever
// the sender; its own user's), with no filter on the sender. The test then
// acts as its own user and, at the end, asks the spy what it heard.
//
// How the end is known without waiting for a time: stop() posts one
// all-users notification "end" to each name; datagrams to one socket arrive
// in order, so once the spy has heard every "end", whatever was sent to it
// before has arrived too. A spy that says nothing for a minute is taken for
// stuck: start() fails and stop() answers what it heard so far with a last
// line saying so, so that a fault shows as a failure, never a hang.
//
// The spy is a program of its own: the test process has threads when it
// starts the spy, and a child forked from it may safely do nothing but exec.
// A test that includes this header links suitetest_notification_spy; it
// must run as root (to start the spy as another user) under a KELVO_ROOT.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/ipc/distributed_notifications.h"

namespace suitetest {

class NotificationSpy {
 public:
  // Starts the spy as uid, listening for names; answers once it listens.
  static platform::Result<std::unique_ptr<NotificationSpy>> start(uid_t uid,
                                                                  std::vector<std::string> names) {
    using R = platform::Result<std::unique_ptr<NotificationSpy>>;
    // Everything the child needs is made before the fork.
    const std::string uidText = std::to_string(uid);
    std::vector<char*> argv{const_cast<char*>(SUITETEST_NOTIFICATION_SPY),
                            const_cast<char*>(uidText.c_str())};
    for (std::string& name : names) argv.push_back(name.data());
    argv.push_back(nullptr);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return R::failure("cannot make a pipe");
    const pid_t child = ::fork();
    if (child < 0) return R::failure("cannot fork");
    if (child == 0) {
      if (::dup2(ends[1], STDOUT_FILENO) < 0) ::_exit(126);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(ends[1]);
    std::unique_ptr<NotificationSpy> spy(new NotificationSpy(child, ends[0], std::move(names)));
    const std::string first = spy->readLine();
    if (first != "listening")
      return R::failure("the spy did not start listening" + (first.empty() ? "" : ": " + first));
    return spy;
  }

  // Ends the spy and answers what it heard before the end: one line per
  // notification, "<name>: <userInfo as text>".
  std::vector<std::string> stop() {
    for (const std::string& name : names_)
      platform::postDistributedNotification(name, {{"spy", "end"}},
                                            platform::NotificationAudience::AllUsers);
    std::vector<std::string> heard;
    for (std::string line; !(line = readLine()).empty() && line != "end";) heard.push_back(line);
    if (stuck_) heard.push_back("(the spy said nothing for a minute)");
    end();
    return heard;
  }

  ~NotificationSpy() {
    end();
    ::close(fd_);
  }

 private:
  NotificationSpy(pid_t pid, int fd, std::vector<std::string> names)
      : pid_(pid), fd_(fd), names_(std::move(names)) {}

  void end() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // A line from the spy; empty when it ended or said nothing for a minute.
  std::string readLine() {
    std::string line;
    char c = 0;
    for (;;) {
      pollfd ready{fd_, POLLIN, 0};
      const int polled = ::poll(&ready, 1, static_cast<int>(kQuietLimit.count()));
      if (polled < 0 && errno == EINTR) continue;
      if (polled == 0) stuck_ = true;
      if (polled <= 0 || ::read(fd_, &c, 1) != 1) return {};
      if (c == '\n') return line;
      line += c;
    }
  }

  static constexpr std::chrono::milliseconds kQuietLimit{60'000};
  pid_t pid_;
  int fd_;
  std::vector<std::string> names_;
  bool stuck_ = false;
};

}  // namespace suitetest
