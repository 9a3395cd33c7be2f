// What the panels use of their maintenance object (the maintenance
// framework's Servicekit2 for the queue): the printer's loaded media for the
// quality/media panel's printer-information field, cancelling that request
// when the dialog closes, the queue's marker attributes at print time, and
// the clear coat panel's form requests.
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
#include <vector>

#include "platform/core/value.h"

class ZEPMaintenance {
 public:
  virtual ~ZEPMaintenance() = default;
  virtual void setJobTitle(std::optional<std::string> title) = 0;
  // Whether the jobs sent from now on leave the queue's job history once
  // completed (the requests a panel sends of its own accord when it opens).
  virtual void setRemovesCompletedJobs(bool /*removes*/) {}
  virtual void updatePrinterStatusWithRequests(std::int32_t requests) = 0;
  // Null until the media report has arrived.
  virtual platform::Value mediaParametersArray() const = 0;
  virtual void cancelJob() = 0;
  virtual bool isMarkerAttributeExists() = 0;
  // The clear coat panel's requests: the queue's state (3 idle, 4
  // processing, 5 stopped; 0 unknown) and job count, a refresh of the PPD's
  // form list, and a job deleting the printer's forms of these identifiers
  // (false when it was not sent).
  virtual std::int32_t printerState() { return 0; }
  virtual std::int32_t jobCount() { return 0; }
  virtual bool updatePPD() { return false; }
  virtual bool deleteClearCoatFiles(const std::vector<std::string>& /*identifiers*/) {
    return false;
  }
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
