#include "status_follower.h"

#include <printerio/TQKStatusNotification.h>
#include <suite/vendor.h>

#include <algorithm>
#include <iostream>

namespace orderpress2 {
namespace {

const std::string& connectionLostReason() {
  static const std::string reason = std::string(SUITE_VENDOR_PREFIX) + "-communication-error";
  return reason;
}

// A status report the printer manager writes once it has read the
// printer's status.
bool isPrinterReport(std::string_view line) {
  static const std::string report = std::string("STATE: +") + SUITE_VENDOR_PREFIX + ".vqprinter.";
  return line.starts_with(report) || line.starts_with("ATTR: marker-");
}

}  // namespace

StatusFollower::StatusFollower(std::int16_t modelID, std::string deviceURI,
                               std::chrono::seconds giveUpTime, std::function<void()> giveUp)
    : reasons_(printerio::ZEPReadQueueStateReasons()),
      storedStates_(systemReadsStoredStates()
                        ? std::make_unique<StoredStateWriter>(modelID, std::move(deviceURI))
                        : nullptr),
      watch_(platform::steadyClock(), giveUpTime, std::move(giveUp)),
      relay_([this](std::string_view line) { follow(line); }) {}

void StatusFollower::follow(std::string_view line) {
  if (reasons_.apply(line) && storedStates_) storedStates_->store(reasons_.reasons());
  const auto& now = reasons_.reasons();
  watch_.update(isPrinterReport(line),
                std::find(now.begin(), now.end(), connectionLostReason()) != now.end());
}

void StatusFollower::clearConnectionLost() {
  std::cerr << ("STATE: -" + connectionLostReason() + "\n") << std::flush;
}

}  // namespace orderpress2
