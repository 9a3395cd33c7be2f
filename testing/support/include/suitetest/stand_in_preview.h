// A stand-in for a running print preview (Proofsheet) inside a test's
// process: it serves the preview's event socket and observes the new-job
// notification, so the preview's PDF-workflow item hands the jobs it keeps
// to the test (and starts no preview of its own). Each job arrives as the
// notification's object, "<job folder>\n<name>\n<options>\n<PDF>"; the
// test's spool is left as the item made it.
//
// Header only: a test that includes it links platform_ipc and suite_vendor.
#pragma once

#include <suite/vendor.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/main_loop.h"
#include "platform/core/result.h"
#include "platform/ipc/application_events.h"
#include "platform/ipc/distributed_notifications.h"

namespace suitetest {

class StandInPreview {
 public:
  // Serves and observes for the KELVO_ROOT this process has; fails when
  // another preview runs there already.
  static platform::Result<std::unique_ptr<StandInPreview>> start() {
    using R = platform::Result<std::unique_ptr<StandInPreview>>;
    std::unique_ptr<StandInPreview> preview(new StandInPreview());
    auto events = platform::ApplicationEvents::claim(
        SUITE_VENDOR_PREFIX ".Proofsheet", [](const platform::AppEvent&) {},
        {.loop = &preview->loop_, .reportProblem = {}});
    if (!events.ok()) return R::failure(events.message());
    if (*events == nullptr) return R::failure("a print preview runs already");
    preview->events_ = std::move(*events);
    StandInPreview* self = preview.get();
    auto observer = platform::DistributedNotificationObserver::observe(
        "tQXPreviewNewJobNotification",
        [self](const std::string&, const platform::Dictionary& info,
               const platform::NotificationSender&) {
          const platform::Value* object = info.find("object");
          std::lock_guard lock(self->mutex_);
          self->objects_.push_back(object != nullptr ? object->stringValue() : std::string());
          self->arrived_.notify_all();
        });
    if (!observer.ok()) return R::failure(observer.message());
    preview->observer_ = std::move(*observer);
    return preview;
  }

  // The objects of the jobs handed over, once there are count of them or
  // the limit has passed (then what came).
  std::vector<std::string> waitForJobs(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, limit, [&] { return objects_.size() >= count; });
    return objects_;
  }

  // An object's four lines.
  static std::vector<std::string> linesOf(const std::string& object) {
    std::vector<std::string> lines;
    std::istringstream in(object);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  ~StandInPreview() {
    observer_.reset();
    events_.reset();
  }

 private:
  StandInPreview() = default;
  platform::MainLoop loop_;
  std::unique_ptr<platform::ApplicationEvents> events_;
  std::unique_ptr<platform::DistributedNotificationObserver> observer_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> objects_;
};

}  // namespace suitetest
