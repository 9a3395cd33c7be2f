// What the media views ask of their queue's maintenance object, as one
// interface: the program answers it with the window's Servicekit2, tests
// with scripted answers (the update and correction results a printer or
// the privileged helper gives only in rare states).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/value.h"

namespace servicekit {
class Servicekit2;
}

namespace caretaker {

class MediaMaintenance {
 public:
  virtual ~MediaMaintenance() = default;
  virtual bool isPrinterIDValid() = 0;
  virtual bool isPrinterDone() = 0;
  // The last request's action (history index 0); none without one.
  virtual std::optional<std::string> lastAction() = 0;
  virtual void updatePrinterStatusWithRequests(std::int32_t requests) = 0;
  virtual platform::Value mediaParametersArray() = 0;
  virtual bool checkMediaUpdate() = 0;
  virtual bool isPopHeaderDifference() = 0;
  virtual bool updateMediaWithInformation(const platform::Value& information) = 0;
  virtual std::uint32_t updateMediaResult() = 0;
  virtual platform::Value correctMediaDictionary() = 0;
  virtual bool correctMediaWithCorrectMediaDictionary(const platform::Value& request) = 0;
  virtual std::uint32_t correctMediaResult() = 0;
};

// The interface over a maintenance object (none: every answer empty or NO).
std::unique_ptr<MediaMaintenance> mediaMaintenanceOf(
    std::shared_ptr<servicekit::Servicekit2> maintenance);

}  // namespace caretaker
