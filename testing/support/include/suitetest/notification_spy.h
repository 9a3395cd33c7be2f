// Another user listening for the suite's distributed notifications, as a
// hostile user of the machine would: a process running as that user
// observes each name by every means the notification layer offers another
// user (the all-users observers, whoever the sender; its own user's), with no
// filter on the sender. The test then acts as its own user and, at the end,
// asks the spy what it heard.
//
// How the end is known without waiting for a time: stop() posts one
// all-users notification "end" to each name; datagrams to one socket arrive
// in order, so once the spy has heard every "end", whatever was sent to it
// before has arrived too.
//
// Header only: a test that includes it links platform_ipc. The test must run
// as root (to start the spy as another user) under a KELVO_ROOT.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <set>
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
    int ends[2];
    if (::pipe(ends) != 0) return R::failure("cannot make a pipe");
    const pid_t child = ::fork();
    if (child < 0) return R::failure("cannot fork");
    if (child == 0) {
      ::close(ends[0]);
      if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
      listen(ends[1], names);
    }
    ::close(ends[1]);
    std::unique_ptr<NotificationSpy> spy(new NotificationSpy(child, ends[0], std::move(names)));
    if (spy->readLine() != "listening") return R::failure("the spy did not start listening");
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
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return heard;
  }

  ~NotificationSpy() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(fd_);
  }

 private:
  NotificationSpy(pid_t pid, int fd, std::vector<std::string> names)
      : pid_(pid), fd_(fd), names_(std::move(names)) {}

  // The spy's process: observes, tells each notification on out, and ends
  // once every name's "end" came.
  [[noreturn]] static void listen(int out, const std::vector<std::string>& names) {
    std::mutex lock;
    std::set<std::string> ended;
    bool done = false;
    const auto tell = [out](const std::string& line) {
      const std::string text = line + "\n";
      if (::write(out, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(3);
    };
    std::vector<std::unique_ptr<platform::DistributedNotificationObserver>> observers;
    for (const std::string& name : names) {
      for (const auto audience :
           {platform::NotificationAudience::AllUsers, platform::NotificationAudience::ThisUser}) {
        auto observer = platform::DistributedNotificationObserver::observe(
            name,
            [&](const std::string& heard, const platform::Dictionary& info,
                const platform::NotificationSender&) {
              std::lock_guard guard(lock);
              if (info.get("spy").stringValue() == "end") {
                ended.insert(heard);
                if (ended.size() == names.size() && !done) {
                  done = true;
                  tell("end");
                  ::_exit(0);
                }
                return;
              }
              std::string text = heard + ":";
              for (const auto& entry : info)
                text += " " + entry.key + "=" + entry.value.stringValue();
              for (char& c : text)
                if (c == '\n') c = '|';
              tell(text);
            },
            [](const platform::NotificationSender&) { return true; }, audience);
        // This user's observers may have nowhere to live (another user's
        // runtime folder under the test root); the all-users ones must.
        if (!observer && audience == platform::NotificationAudience::AllUsers) ::_exit(4);
        if (observer) observers.push_back(std::move(*observer));
      }
    }
    tell("listening");
    for (;;) ::pause();
  }

  // A line from the spy; empty when it ended.
  std::string readLine() {
    std::string line;
    char c = 0;
    while (::read(fd_, &c, 1) == 1) {
      if (c == '\n') return line;
      line += c;
    }
    return {};
  }

  pid_t pid_;
  int fd_;
  std::vector<std::string> names_;
};

}  // namespace suitetest
