// The supply panels' view makers.
#include "caretaker/supplies/supply_views.h"

#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/supplies/BatteryLevelViewController.h"
#include "caretaker/supplies/ChangeGuideViewControllers.h"
#include "caretaker/supplies/InkCartridgeViewController.h"
#include "caretaker/supplies/InkLevelViewController.h"
#include "caretaker/supplies/RemainingInkLevelSettingViewController.h"

namespace caretaker {

// Ties six panel names to the code that builds each panel's controller. Each entry hands
// VQUtilityViewCreator a name and a lambda that captures nothing, so no controller is built here;
// one comes into being when its lambda is called with the panel's information, printer,
// maintenance object, texts and main view. The lambdas share one parameter list, and each returns
// a shared pointer to its own controller class. The call belongs before the first request for one
// of these panels by name, as in the SetUp of the change panels' tests.
void registerSupplyViews() {
  // The name is a plain string key, so it has to match the spelling callers ask for; the compiler
  // cannot catch a mistyped one.
  VQUtilityViewCreator::registerViewController(
      "InkLevel", [](std::shared_ptr<VQUtilityInformation> viewInfo,
                     std::shared_ptr<VQPrinterInformation> printerInfo,
                     std::shared_ptr<servicekit::Servicekit2> maintenance,
                     std::shared_ptr<VQUtilityLocalize> localize, platform::ui::View* mainView) {
        // The constructor takes the texts before the maintenance object, the reverse of the
        // lambda's own order. The shared pointers arrive by value and are moved on, which saves a
        // reference count change; mainView is a raw pointer, so no ownership passes with it.
        return std::make_shared<supplies::InkLevelViewController>(
            std::move(viewInfo), std::move(printerInfo), std::move(localize),
            std::move(maintenance), mainView);
      });
  // The maintenance object stays in the parameter list because the signature is shared, although
  // this controller is built without it; its commented-out name avoids an unused-parameter
  // warning.
  VQUtilityViewCreator::registerViewController(
      "BatteryLevel",
      [](std::shared_ptr<VQUtilityInformation> viewInfo,
         std::shared_ptr<VQPrinterInformation> printerInfo,
         std::shared_ptr<servicekit::Servicekit2> /*maintenance*/,
         std::shared_ptr<VQUtilityLocalize> localize, platform::ui::View* mainView) {
        return std::make_shared<supplies::BatteryLevelViewController>(
            std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView);
      });
  VQUtilityViewCreator::registerViewController(
      "ChangeInkTank",
      [](std::shared_ptr<VQUtilityInformation> viewInfo,
         std::shared_ptr<VQPrinterInformation> printerInfo,
         std::shared_ptr<servicekit::Servicekit2> /*maintenance*/,
         std::shared_ptr<VQUtilityLocalize> localize, platform::ui::View* mainView) {
        return std::make_shared<supplies::ChangeInkTankViewController>(
            std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView);
      });
  VQUtilityViewCreator::registerViewController(
      "ChangeQKCartridge",
      [](std::shared_ptr<VQUtilityInformation> viewInfo,
         std::shared_ptr<VQPrinterInformation> printerInfo,
         std::shared_ptr<servicekit::Servicekit2> /*maintenance*/,
         std::shared_ptr<VQUtilityLocalize> localize, platform::ui::View* mainView) {
        return std::make_shared<supplies::ChangeQKCartridgeViewController>(
            std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView);
      });
  VQUtilityViewCreator::registerViewController(
      "InkCartridge",
      [](std::shared_ptr<VQUtilityInformation> viewInfo,
         std::shared_ptr<VQPrinterInformation> printerInfo,
         std::shared_ptr<servicekit::Servicekit2> /*maintenance*/,
         std::shared_ptr<VQUtilityLocalize> localize, platform::ui::View* mainView) {
        return std::make_shared<supplies::InkCartridgeViewController>(
            std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView);
      });
  VQUtilityViewCreator::registerViewController(
      "RemainingInkLevelSetting",
      [](std::shared_ptr<VQUtilityInformation> viewInfo,
         std::shared_ptr<VQPrinterInformation> printerInfo,
         std::shared_ptr<servicekit::Servicekit2> /*maintenance*/,
         std::shared_ptr<VQUtilityLocalize> localize, platform::ui::View* mainView) {
        return std::make_shared<supplies::RemainingInkLevelSettingViewController>(
            std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView);
      });
}

}  // namespace caretaker
