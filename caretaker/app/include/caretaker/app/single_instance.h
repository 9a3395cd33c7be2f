// One Caretaker per user: the first process claims the utility's bundle
// identifier and serves its launch events; a later one hands its event to
// it, waiting at most kForwardTimeout for the answer, and ends. When the
// owner vanishes between the claim's look and the hand-over, the later
// process claims itself; it tries this a bounded number of times.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/result.h"
#include "platform/ipc/application_events.h"

namespace caretaker {

inline constexpr std::chrono::milliseconds kForwardTimeout{5000};
inline constexpr int kClaimAttempts = 5;

struct InstanceClaim {
  // Set when this process is the owner; null when the event was handed over.
  std::unique_ptr<platform::ApplicationEvents> events;
  bool forwarded() const { return events == nullptr; }
};

// Claims bundleID (events go to handler on the main loop) or hands event
// to its owner. Fails for an unsafe runtime folder (the message names it),
// an owner that did not take the event in time, or when neither worked
// within kClaimAttempts.
platform::Result<InstanceClaim> claimOrForward(const std::string& bundleID,
                                               platform::ApplicationEvents::Handler handler,
                                               const platform::AppEvent& event,
                                               platform::ApplicationEvents::Options options = {});

}  // namespace caretaker
