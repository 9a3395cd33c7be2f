// One Caretaker per user.
#include "caretaker/app/single_instance.h"

namespace caretaker {

platform::Result<InstanceClaim> claimOrForward(const std::string& bundleID,
                                               platform::ApplicationEvents::Handler handler,
                                               const platform::AppEvent& event,
                                               platform::ApplicationEvents::Options options) {
  using Claimed = platform::Result<InstanceClaim>;
  std::string lastProblem;
  for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
    auto claim = platform::ApplicationEvents::claim(bundleID, handler, options);
    if (!claim) return claim.status();
    if (*claim) return InstanceClaim{std::move(claim).value()};
    const platform::Status sent = platform::ApplicationEvents::send(bundleID, event, kForwardTimeout);
    if (sent) return InstanceClaim{};
    lastProblem = sent.message();
    // An owner that still holds its claim and did not answer is not
    // replaced; one that has gone leaves the claim to this process.
    if (platform::ApplicationEvents::isRunning(bundleID)) return Claimed::failure(lastProblem);
  }
  return Claimed::failure("could neither claim " + bundleID + " nor hand the launch over: " +
                          lastProblem);
}

}  // namespace caretaker
