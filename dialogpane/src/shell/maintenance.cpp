// The maintenance object maker.
#include "dialogpane/maintenance.h"

namespace dialogpane {

namespace {
// A static inside the function is constructed on first use, so a maker can be installed during
// static initialization too.
MaintenanceMaker& maker() {
  static MaintenanceMaker current;
  return current;
}
}  // namespace

void setMaintenanceMaker(MaintenanceMaker newMaker) { maker() = std::move(newMaker); }

std::shared_ptr<ZEPMaintenance> makeMaintenance(const std::string& queueName, std::int16_t modelID,
                                                int debugFlag) {
  // Until a maker is installed, this answers null.
  return maker() ? maker()(queueName, modelID, debugFlag) : nullptr;
}

}  // namespace dialogpane
