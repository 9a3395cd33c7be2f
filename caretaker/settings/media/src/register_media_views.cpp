/*
 * Registers one factory for each of two media panels with the view creator, keyed by panel name,
 * so that asking the creator for "MediaSetting" or "MediaInformation" builds the matching
 * controller. Both factories ignore the service object and move their shared pointers on into the
 * constructor.
 */
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/settings/MediaInformationController.h"
#include "caretaker/settings/MediaSettingViewController.h"
#include "caretaker/settings/media_views.h"

namespace caretaker {

// Call this before a panel is requested by name; the two strings must match the names callers pass
// to the creator exactly.
void registerMediaViews() {
  VQUtilityViewCreator::registerViewController(
      "MediaSetting", [](std::shared_ptr<VQUtilityInformation> viewInfo,
                         std::shared_ptr<VQPrinterInformation> printerInfo,
                         std::shared_ptr<servicekit::Servicekit2> /*maintenance*/,
                         std::shared_ptr<VQUtilityLocalize> localize, platform::ui::View* mainView) {
        return std::make_shared<MediaSettingViewController>(
            std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView);
      });
  VQUtilityViewCreator::registerViewController(
      "MediaInformation", [](std::shared_ptr<VQUtilityInformation> viewInfo,
                             std::shared_ptr<VQPrinterInformation> printerInfo,
                             std::shared_ptr<servicekit::Servicekit2> /*maintenance*/,
                             std::shared_ptr<VQUtilityLocalize> localize,
                             platform::ui::View* mainView) {
        return std::make_shared<MediaInformationController>(
            std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView);
      });
}

}  // namespace caretaker
