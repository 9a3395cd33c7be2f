// kelvo-notification-spy UID NAME...: becomes the user UID (run as root),
// observes each NAME by every means the notification layer offers another
// user (the all-users observers, whoever the sender; its own user's), with
// no filter on the sender, and writes one line per notification heard on
// standard output: "<name>: <key>=<value> ...". It writes "listening" once
// it observes, and ends with "end" once each NAME got a notification whose
// "spy" is "end" (suitetest/notification_spy.h).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/ipc/distributed_notifications.h"

namespace {

constexpr const char* kUsage =
    "usage: kelvo-notification-spy UID NAME...\n"
    "Listens as the user UID (run as root) for the distributed notifications\n"
    "NAME..., by every means another user has, and prints each one heard, one\n"
    "line each, until every NAME got a notification whose \"spy\" is \"end\".\n"
    "A test peer: the tests of private notifications start it.\n";

void tell(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  if (std::fflush(stdout) != 0) std::_Exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc < 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const auto uid = static_cast<uid_t>(std::strtoul(argv[1], nullptr, 10));
  if (::setgid(uid) != 0 || ::setuid(uid) != 0) {
    std::fprintf(stderr, "kelvo-notification-spy: cannot become user %u\n", uid);
    return 1;
  }
  const std::vector<std::string> names(argv + 2, argv + argc);
  std::mutex lock;
  std::set<std::string> ended;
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
              if (ended.size() == names.size()) {
                tell("end");
                std::_Exit(0);
              }
              return;
            }
            std::string text = heard + ":";
            for (const auto& entry : info) text += " " + entry.key + "=" + entry.value.stringValue();
            for (char& c : text)
              if (c == '\n') c = '|';
            tell(text);
          },
          [](const platform::NotificationSender&) { return true; }, audience);
      // This user's observers may have nowhere to live (another user's
      // runtime folder under the test root); the all-users ones must.
      if (!observer && audience == platform::NotificationAudience::AllUsers) {
        std::fprintf(stderr, "kelvo-notification-spy: cannot observe %s: %s\n", name.c_str(),
                     observer.message().c_str());
        return 4;
      }
      if (observer) observers.push_back(std::move(*observer));
    }
  }
  tell("listening");
  for (;;) ::pause();
}
