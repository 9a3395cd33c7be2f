// Waiting on the private scheduler's own event delivery.
//
// A wait subscribes to the events it cares about (Create-Printer-
// Subscriptions) with a recipient of the scheme "testevents", whose notifier
// the private scheduler installs in its ServerBin. cupsd starts that notifier
// as user lp with the recipient URI testevents://localhost/<n> and writes each
// event to its standard input as an IPP message; the notifier passes the bytes
// on to the named pipe <root>/events/<n>, which the wait reads. The wait only
// needs to know that something happened: it then asks for the state again.
// cupsd does not honour notify-wait in Get-Notifications, so pulling events
// would mean polling.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/core/result.h"
#include "suitetest/event_wait.h"

namespace suitetest {

// Writes the "testevents" notifier into `serverBin`/notifier; its pipes live
// in `eventsFolder`.
platform::Status installEventNotifier(const std::filesystem::path& serverBin,
                                      const std::filesystem::path& eventsFolder);

class SchedulerEvents {
 public:
  // Subscribes to `events` (cupsd's names, e.g. "job-state-changed", or
  // "all") of the printer `printerUri`, or of every printer and job with
  // "ipp://localhost/". The scheduler's folder holds the notifier's pipes.
  static platform::Result<std::unique_ptr<SchedulerEvents>> subscribe(
      const std::filesystem::path& socket, const std::filesystem::path& eventsFolder,
      const std::string& printerUri, std::initializer_list<const char*> events);

  // Cancels the subscription (cupsd then ends the notifier) and removes the pipe.
  ~SchedulerEvents();
  SchedulerEvents(const SchedulerEvents&) = delete;
  SchedulerEvents& operator=(const SchedulerEvents&) = delete;

  // Waits until cupsd delivered an event since the last call, or until the
  // deadline; answers whether one came. What came is consumed.
  bool waitForEvent(Deadline deadline);

 private:
  SchedulerEvents() = default;

  std::filesystem::path socket_;
  std::filesystem::path pipePath_;
  int pipe_ = -1;
  int subscriptionId_ = 0;
};

}  // namespace suitetest
