#include "scheduler_events.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "ipp_client.h"

namespace suitetest {
namespace fs = std::filesystem;
using platform::Result;
using platform::Status;

namespace {

constexpr const char* kScheme = "testevents";

// Pipe numbers, unique in this process: waits of several threads on one
// scheduler each read their own pipe.
std::atomic<unsigned> nextPipeNumber{1};

// The notifier: the wait's number is the last part of the recipient URI.
// Opening the pipe for reading and writing never blocks (not even when the
// wait is over and nobody reads any more) and, with the pipe gone, fails
// instead of making a file: the folder is root's. cat ends when cupsd closes
// its standard input, which it does when the subscription is cancelled.
std::string notifierScript(const fs::path& eventsFolder) {
  return "#!/bin/sh\n"
         "n=${1##*/}\n"
         "case $n in ''|*[!0-9]*) exit 1 ;; esac\n"
         "exec cat 1<>\"" +
         eventsFolder.string() + "/$n\"\n";
}

}  // namespace

Status installEventNotifier(const fs::path& serverBin, const fs::path& eventsFolder) {
  const fs::path notifier = serverBin / "notifier" / kScheme;
  std::ofstream out(notifier, std::ios::trunc);
  out << notifierScript(eventsFolder);
  out.close();
  // cupsd runs helpers that only root can change.
  if (!out || chown(notifier.c_str(), 0, 0) != 0 || chmod(notifier.c_str(), 0755) != 0)
    return Status::failure("cannot install the event notifier " + notifier.string());
  return {};
}

Result<std::unique_ptr<SchedulerEvents>> SchedulerEvents::subscribe(
    const fs::path& socket, const fs::path& eventsFolder, const std::string& printerUri,
    std::initializer_list<const char*> events) {
  std::unique_ptr<SchedulerEvents> watch(new SchedulerEvents());
  watch->socket_ = socket;
  const unsigned number = nextPipeNumber++;
  watch->pipePath_ = eventsFolder / std::to_string(number);
  // The notifier runs as lp: the pipe is lp's alone.
  const passwd* lp = getpwnam("lp");
  if (!lp || mkfifo(watch->pipePath_.c_str(), 0600) != 0 ||
      chown(watch->pipePath_.c_str(), lp->pw_uid, lp->pw_gid) != 0) {
    return Result<std::unique_ptr<SchedulerEvents>>::failure(
        "cannot make the event pipe " + watch->pipePath_.string() + ": " + std::strerror(errno));
  }
  // Read and write: with a writer of our own the pipe never reports its end
  // when a notifier closes it, and opening does not wait for one.
  watch->pipe_ = open(watch->pipePath_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (watch->pipe_ < 0) {
    return Result<std::unique_ptr<SchedulerEvents>>::failure(
        "cannot open " + watch->pipePath_.string() + ": " + std::strerror(errno));
  }

  ipp::Connection http = ipp::connectTo(socket);
  if (!http)
    return Result<std::unique_ptr<SchedulerEvents>>::failure("cannot connect to " +
                                                             socket.string());
  ipp::Message request = ipp::newRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, printerUri);
  const std::string recipient = std::string(kScheme) + "://localhost/" + std::to_string(number);
  ippAddString(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_URI, "notify-recipient-uri", nullptr,
               recipient.c_str());
  std::vector<const char*> names(events);
  ippAddStrings(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events",
                static_cast<int>(names.size()), nullptr, names.data());
  auto response = ipp::send(http.get(), std::move(request), "/",
                            "Create-Printer-Subscriptions on " + printerUri);
  if (!response) return response.status();
  ipp_attribute_t* id =
      ippFindAttribute(response->get(), "notify-subscription-id", IPP_TAG_INTEGER);
  if (!id) {
    return Result<std::unique_ptr<SchedulerEvents>>::failure(
        "cupsd answered Create-Printer-Subscriptions without a subscription");
  }
  watch->subscriptionId_ = ippGetInteger(id, 0);
  return watch;
}

SchedulerEvents::~SchedulerEvents() {
  if (subscriptionId_ > 0) {
    if (ipp::Connection http = ipp::connectTo(socket_)) {
      ipp::Message request = ipp::newRequest(IPP_OP_CANCEL_SUBSCRIPTION, "ipp://localhost/");
      ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id",
                    subscriptionId_);
      // A scheduler that is gone has no subscription left either.
      (void)ipp::send(http.get(), std::move(request), "/", "Cancel-Subscription");
    }
  }
  if (pipe_ >= 0) close(pipe_);
  std::error_code ignored;
  if (!pipePath_.empty()) fs::remove(pipePath_, ignored);
}

bool SchedulerEvents::waitForEvent(Deadline deadline) {
  if (!waitForReadable({pipe_}, deadline)) return false;
  char buffer[4096];
  while (read(pipe_, buffer, sizeof buffer) > 0) {
  }
  return true;
}

}  // namespace suitetest
