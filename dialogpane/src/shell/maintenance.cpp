// The maintenance object maker and the alert catalogue's construction.
#include "dialogpane/alert_catalogue.h"
#include "dialogpane/maintenance.h"

namespace dialogpane {

namespace {
MaintenanceMaker& maker() {
  static MaintenanceMaker current;
  return current;
}
}  // namespace

void setMaintenanceMaker(MaintenanceMaker newMaker) { maker() = std::move(newMaker); }

std::shared_ptr<ZEPMaintenance> makeMaintenance(const std::string& queueName, std::int16_t modelID,
                                                int debugFlag) {
  return maker() ? maker()(queueName, modelID, debugFlag) : nullptr;
}

}  // namespace dialogpane

std::shared_ptr<ZEPAlert2> ZEPAlert2::initWithPrintCapabilities(
    std::shared_ptr<ZEPPrintCapabilities2> printCapabilities,
    std::shared_ptr<ZEPLocalizedString2> localizedString) {
  auto alert = std::make_shared<ZEPAlert2>();
  alert->printCapabilities_ = std::move(printCapabilities);
  alert->localizedString_ = std::move(localizedString);
  return alert;
}
