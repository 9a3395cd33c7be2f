/*
 * Runs each relayed line through the reasons list, has the list stored when it changed and a
 * writer exists, then tells the watch which of two keywords stand in it.
 */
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

// Set by the printer manager while another client keeps the printer.
const std::string& printerBusyReason() {
  static const std::string reason = std::string(SUITE_VENDOR_PREFIX) + "-printer-busy-error";
  return reason;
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
  // apply() comes first in the condition so that the list stays current even where storedStates_
  // is null.
  if (reasons_.apply(line) && storedStates_) storedStates_->store(reasons_.reasons());
  const auto& now = reasons_.reasons();
  const auto stands = [&now](const std::string& reason) {
    return std::find(now.begin(), now.end(), reason) != now.end();
  };
  // Reached for an unchanged list too, so the watch hears the present state after every line.
  watch_.update(stands(connectionLostReason()), stands(printerBusyReason()));
}

void StatusFollower::clearGivenUpReasons() {
  // While the relay stands in for standard error these lines come back through follow(), which
  // takes both reasons out of reasons_ as well.
  std::cerr << ("STATE: -" + connectionLostReason() + "\nSTATE: -" + printerBusyReason() + "\n")
            << std::flush;
}

}  // namespace orderpress2
