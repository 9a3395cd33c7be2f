// The event socket each application claims at launch: the events other
// processes send for its bundle ID (a job handed over, a document to open)
// arrive on the main loop and reach the application's controller while it
// lives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/result.h"
#include "platform/ipc/application_events.h"
#include "platform/ui/application.h"

namespace pagekit {

// Claims bundleID's socket for the controller `alive` points at (a
// controller gone drops the event); a sender whose connection was closed
// (a malformed or hostile message) is reported to `report` as
// "event socket: <problem>". Answers as ApplicationEvents::claim: null when
// another live process holds the claim.
template <class Controller>
platform::Result<std::unique_ptr<platform::ApplicationEvents>> claimEventSocket(
    const std::string& bundleID, std::weak_ptr<Controller*> alive,
    std::function<void(const std::string& line)> report) {
  platform::ApplicationEvents::Options options;
  options.loop = &platform::ui::Application::shared().runLoop();
  options.reportProblem = [report = std::move(report)](const std::string& problem) {
    report("event socket: " + problem);
  };
  return platform::ApplicationEvents::claim(
      bundleID,
      [alive = std::move(alive)](const platform::AppEvent& event) {
        if (auto controller = alive.lock()) (*controller)->handleApplicationEvent(event);
      },
      options);
}

}  // namespace pagekit
