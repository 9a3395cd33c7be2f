// The printer-settings panels the program offers, registered with the view
// creator by name.
#include "printer_settings/register_views.h"

#include "caretaker/VQUtilityViewCreator.h"
#include "printer_settings/CustomSettingViewController.h"
#include "printer_settings/AccountSettingViewController.h"
#include "printer_settings/ICCProfileDLViewController.h"
#include "printer_settings/PaperSourceAndInkUsage.h"
#include "printer_settings/PowerSettingViewController.h"
#include "printer_settings/SilentModeViewController.h"

namespace caretaker {

namespace {
// A maker of a view class that takes the creator's arguments but the
// maintenance object (the director hands that over later).
template <class Panel>
VQUtilityViewCreator::ViewControllerMaker makerOf() {
  // The lambda captures nothing, so the maker depends only on the type Panel. Panel must derive
  // from ViewController and have a constructor taking these four arguments in this order.
  return [](std::shared_ptr<VQUtilityInformation> viewInfo,
            std::shared_ptr<VQPrinterInformation> printerInfo,
            std::shared_ptr<servicekit::Servicekit2> /*maintenance*/,
            std::shared_ptr<VQUtilityLocalize> localize,
            platform::ui::View* mainView) -> std::shared_ptr<ViewController> {
    // The three shared pointers are moved on to the panel, while mainView stays a plain pointer
    // whose ownership does not pass here.
    return std::make_shared<Panel>(std::move(viewInfo), std::move(printerInfo),
                                   std::move(localize), mainView);
  };
}
}  // namespace

// Has to run before a panel is requested by name. It only hands over makers; a panel is built when
// its maker is called.
void registerPrinterSettingViews() {
  // The string is the key the creator finds the maker by, so it must match the requested name
  // exactly. The lambda does the same as makerOf would for this class.
  VQUtilityViewCreator::registerViewController(
      "CustomSetting",
      [](std::shared_ptr<VQUtilityInformation> viewInfo,
         std::shared_ptr<VQPrinterInformation> printerInfo,
         std::shared_ptr<servicekit::Servicekit2> /*maintenance*/,
         std::shared_ptr<VQUtilityLocalize> localize,
         platform::ui::View* mainView) -> std::shared_ptr<ViewController> {
        return std::make_shared<settings::CustomSettingViewController>(
            std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView);
      });
  VQUtilityViewCreator::registerViewController(
      "SilentMode",
      [](std::shared_ptr<VQUtilityInformation> viewInfo,
         std::shared_ptr<VQPrinterInformation> printerInfo,
         std::shared_ptr<servicekit::Servicekit2> /*maintenance*/,
         std::shared_ptr<VQUtilityLocalize> localize,
         platform::ui::View* mainView) -> std::shared_ptr<ViewController> {
        return std::make_shared<settings::SilentModeViewController>(
            std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView);
      });
  VQUtilityViewCreator::registerViewController(
      "PowerSetting",
      [](std::shared_ptr<VQUtilityInformation> viewInfo,
         std::shared_ptr<VQPrinterInformation> printerInfo,
         std::shared_ptr<servicekit::Servicekit2> /*maintenance*/,
         std::shared_ptr<VQUtilityLocalize> localize,
         platform::ui::View* mainView) -> std::shared_ptr<ViewController> {
        // This constructor builds its rows at once, so the view information, printer and main view
        // must already be usable. The maintenance object is not there yet, which is why the
        // panel's methods test for it before each use.
        return std::make_shared<settings::PowerSettingViewController>(
            std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView);
      });
  // This and the next two panels need nothing beyond the common four arguments, so makerOf
  // supplies the maker. A new panel with the same constructor can be added in the same way.
  VQUtilityViewCreator::registerViewController(
      "PaperSourceSetting", makerOf<settings::PaperSourceSettingViewController>());
  VQUtilityViewCreator::registerViewController(
      "InkUsageControl", makerOf<settings::InkUsageControlViewController>());
  VQUtilityViewCreator::registerViewController(
      "AccountSetting", makerOf<settings::AccountSettingViewController>());
  // Written out in full but equal in effect to makerOf: the maintenance argument is accepted,
  // because the maker's signature demands it, and then dropped.
  VQUtilityViewCreator::registerViewController(
      "ICCProfileDL",
      [](std::shared_ptr<VQUtilityInformation> viewInfo,
         std::shared_ptr<VQPrinterInformation> printerInfo,
         std::shared_ptr<servicekit::Servicekit2> /*maintenance*/,
         std::shared_ptr<VQUtilityLocalize> localize,
         platform::ui::View* mainView) -> std::shared_ptr<ViewController> {
        return std::make_shared<settings::ICCProfileDLViewController>(
            std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView);
      });
}

}  // namespace caretaker
