// The "Cleaning" panel's entry in the view creator.
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/maintenance/CleaningViewController.h"

namespace caretaker {

// Registers a factory under the key "Cleaning" that builds the panel's CleaningViewController when
// it is called, narrowing the general information and text objects to their cleaning types on the
// way.
void registerCleaningViews() {
  VQUtilityViewCreator::registerViewController(
      "Cleaning",
      [](std::shared_ptr<VQUtilityInformation> viewInfo,
         std::shared_ptr<VQPrinterInformation> printerInfo,
         std::shared_ptr<servicekit::Servicekit2> /*maintenance: the director sets it*/,
         std::shared_ptr<VQUtilityLocalize> localize,
         platform::ui::View* mainView) -> std::shared_ptr<ViewController> {
        // A dynamic_pointer_cast gives null when the object is of another type, and the
        // constructor then receives that null.
        return std::make_shared<CleaningViewController>(
            std::dynamic_pointer_cast<VQUtilityCleaningInformation>(viewInfo),
            std::move(printerInfo), std::dynamic_pointer_cast<VQUtilityLocalizeCleaning>(localize),
            mainView);
      });
}

}  // namespace caretaker
