// The panels' maintenance object over the maintenance framework: each
// operation goes to the queue's Servicekit2 object.
#pragma once

#include <memory>

#include "dialogpane/maintenance.h"
#include "servicekit/Servicekit2.h"

namespace dialogpane {

// Forwards the panels' maintenance calls to one shared Servicekit2 object and keeps no other
// state, so each inline method's result is whatever the kit answers at that moment. The inline
// methods follow the pointer without testing it, so the constructor must be given a non-null kit.
class ServicekitMaintenance final : public ZEPMaintenance {
 public:
  explicit ServicekitMaintenance(std::shared_ptr<servicekit::Servicekit2> kit)
      : kit_(std::move(kit)) {}
  void setJobTitle(std::optional<std::string> title) override { kit_->setJobTitle(title); }
  void setRemovesCompletedJobs(bool removes) override { kit_->setRemovesCompletedJobs(removes); }
  void updatePrinterStatusWithRequests(std::int32_t requests) override {
    kit_->updatePrinterStatusWithRequests(requests);
  }
  platform::Value mediaParametersArray() const override { return kit_->mediaParametersArray(); }
  void cancelJob() override { kit_->cancelJob(); }
  bool isMarkerAttributeExists() override { return kit_->isMarkerAttributeExists(); }
  std::int32_t printerState() override { return kit_->printerState(); }
  std::int32_t jobCount() override { return kit_->jobCount(); }
  bool updatePPD() override { return kit_->updatePPD(); }
  bool deleteClearCoatFiles(const std::vector<std::string>& identifiers) override;
  // Ownership stays with the shared pointer: the reference is good only while this object or
  // another holder keeps the kit alive.
  servicekit::Servicekit2& kit() const { return *kit_; }

 private:
  std::shared_ptr<servicekit::Servicekit2> kit_;
};

}  // namespace dialogpane
