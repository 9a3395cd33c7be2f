// What the quality/media panel uses of its maintenance object (the
// maintenance framework's Servicekit2 for the queue): the printer's loaded
// media for the printer-information field, cancelling that request when the
// dialog closes, and the queue's marker attributes at print time.
//
// The panel makes its object through the maker set here. The extension
// bundle wires in the maintenance framework (useServicekitMaintenance) when
// it is loaded; without a maker there is none (the panel then has no
// maintenance object, as when its initialisation fails).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/value.h"

class ZEPMaintenance {
 public:
  virtual ~ZEPMaintenance() = default;
  virtual void setJobTitle(std::optional<std::string> title) = 0;
  virtual void updatePrinterStatusWithRequests(std::int32_t requests) = 0;
  // Null until the media report has arrived.
  virtual platform::Value mediaParametersArray() const = 0;
  virtual void cancelJob() = 0;
  virtual bool isMarkerAttributeExists() = 0;
};

namespace dialogpane {
using MaintenanceMaker = std::function<std::shared_ptr<ZEPMaintenance>(
    const std::string& queueName, std::int16_t modelID, int debugFlag)>;
// Replaces the maker (null: none).
void setMaintenanceMaker(MaintenanceMaker maker);
// The maker of Servicekit2 objects (the maintenance framework).
void useServicekitMaintenance();
// The object for a queue, or null.
std::shared_ptr<ZEPMaintenance> makeMaintenance(const std::string& queueName, std::int16_t modelID,
                                                int debugFlag);
}  // namespace dialogpane
