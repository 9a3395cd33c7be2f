/*
 * Puts the maintenance kit behind the MediaMaintenance interface, so that the panels depend on the
 * interface alone. Each call is passed straight on to the shared kit, and mediaMaintenanceOf is
 * the way to get such an object. A null kit is accepted: questions then answer false, zero or
 * empty, and requests do nothing.
 */
#include "caretaker/settings/media_maintenance.h"

#include "servicekit/Servicekit2.h"

namespace caretaker {

namespace {

class ServicekitMediaMaintenance : public MediaMaintenance {
 public:
  explicit ServicekitMediaMaintenance(std::shared_ptr<servicekit::Servicekit2> kit)
      : kit_(std::move(kit)) {}
  // False without a kit, so the panels' update methods stop at the removed queue sheet before they
  // read any result.
  bool isPrinterIDValid() override { return kit_ && kit_->isPrinterIDValid(); }
  bool isPrinterDone() override { return kit_ && kit_->isPrinterDone(); }
  std::optional<std::string> lastAction() override {
    if (!kit_) return std::nullopt;
    // Entry 0 of the kit's history serves as the last action, which the panels compare to decide
    // what a notification means for them.
    return kit_->printerHistoryActionAtIndex(0);
  }
  void updatePrinterStatusWithRequests(std::int32_t requests) override {
    if (kit_) kit_->updatePrinterStatusWithRequests(requests);
  }
  platform::Value mediaParametersArray() override {
    return kit_ ? kit_->mediaParametersArray() : platform::Value();
  }
  bool checkMediaUpdate() override { return kit_ && kit_->checkMediaUpdate(); }
  bool isPopHeaderDifference() override { return kit_ && kit_->isPopHeaderDifference(); }
  bool updateMediaWithInformation(const platform::Value& information) override {
    return kit_ && kit_->updateMediaWithInformation(information);
  }
  std::uint32_t updateMediaResult() override { return kit_ ? kit_->updateMediaResult() : 0; }
  platform::Value correctMediaDictionary() override {
    return kit_ ? kit_->correctMediaDictionary() : platform::Value();
  }
  bool correctMediaWithCorrectMediaDictionary(const platform::Value& request) override {
    return kit_ && kit_->correctMediaWithCorrectMediaDictionary(request);
  }
  std::uint32_t correctMediaResult() override { return kit_ ? kit_->correctMediaResult() : 0; }

 private:
  std::shared_ptr<servicekit::Servicekit2> kit_;
};

}  // namespace

std::unique_ptr<MediaMaintenance> mediaMaintenanceOf(
    std::shared_ptr<servicekit::Servicekit2> maintenance) {
  return std::make_unique<ServicekitMediaMaintenance>(std::move(maintenance));
}

}  // namespace caretaker
