// The loaded extension asks the printer through the maintenance framework:
// when the bundle is loaded, the panels' maintenance objects become
// Servicekit2 objects for their queues (in-process tests of the library
// install fakes instead).
#include <dlfcn.h>

#include "dialogpane/maintenance.h"
#include "servicekit/Servicekit2.h"

namespace {

class ServicekitMaintenance final : public ZEPMaintenance {
 public:
  explicit ServicekitMaintenance(std::shared_ptr<servicekit::Servicekit2> kit)
      : kit_(std::move(kit)) {}
  void setJobTitle(std::optional<std::string> title) override { kit_->setJobTitle(title); }
  void updatePrinterStatusWithRequests(std::int32_t requests) override {
    kit_->updatePrinterStatusWithRequests(requests);
  }
  platform::Value mediaParametersArray() const override { return kit_->mediaParametersArray(); }
  void cancelJob() override { kit_->cancelJob(); }
  bool isMarkerAttributeExists() override { return kit_->isMarkerAttributeExists(); }

 private:
  std::shared_ptr<servicekit::Servicekit2> kit_;
};

// No notification name or centre is set: the panel polls the report. The
// maker is this module's code held by the library's process-wide maker, so
// once it is installed the module stays loaded (a host that closes the
// extension would otherwise leave the maker pointing at unloaded code).
std::shared_ptr<ZEPMaintenance> makeServicekitMaintenance(const std::string& queueName,
                                                          std::int16_t modelID, int debugFlag) {
  auto kit = servicekit::Servicekit2::initWithQueName(queueName, modelID, debugFlag);
  if (kit == nullptr) return nullptr;
  return std::make_shared<ServicekitMaintenance>(std::move(kit));
}

const bool kMakerInstalled = [] {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&makeServicekitMaintenance), &info) != 0 &&
      info.dli_fname != nullptr)
    ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  dialogpane::setMaintenanceMaker(&makeServicekitMaintenance);
  return true;
}();

}  // namespace
