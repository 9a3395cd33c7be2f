// The panels' maintenance objects as Servicekit2 objects for their queues:
// the extension bundle installs this maker when it is loaded (in-process
// tests of the library install fakes, or this maker, themselves).
#include "dialogpane/servicekit_maintenance.h"

namespace {

// No notification name or centre is set: the panel polls the report.
std::shared_ptr<ZEPMaintenance> makeServicekitMaintenance(const std::string& queueName,
                                                          std::int16_t modelID, int debugFlag) {
  auto kit = servicekit::Servicekit2::initWithQueName(queueName, modelID, debugFlag);
  if (kit == nullptr) return nullptr;
  return std::make_shared<dialogpane::ServicekitMaintenance>(std::move(kit));
}

}  // namespace

namespace dialogpane {

bool ServicekitMaintenance::deleteClearCoatFiles(const std::vector<std::string>& identifiers) {
  platform::Array uuids;
  for (const std::string& identifier : identifiers) uuids.push_back(platform::Value(identifier));
  return kit_->deleteClearCoatFiles(platform::Value(std::move(uuids)));
}

void useServicekitMaintenance() { setMaintenanceMaker(&makeServicekitMaintenance); }

}  // namespace dialogpane
