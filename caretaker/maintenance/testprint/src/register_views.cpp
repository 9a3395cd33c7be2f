// The test-print view's maker for the view creator.
#include "caretaker/testprint/register.h"

#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/testprint/TestPrintViewController.h"

namespace caretaker::testprint {

void registerTestPrintViews() {
  // Registration stores just the maker under "TestPrint", so it has to run before the view creator
  // is asked for that name.
  VQUtilityViewCreator::registerViewController(
      "TestPrint",
      [](std::shared_ptr<VQUtilityInformation> viewInfo,
         std::shared_ptr<VQPrinterInformation> printerInfo,
         std::shared_ptr<servicekit::Servicekit2> /*maintenance: the director sets it*/,
         std::shared_ptr<VQUtilityLocalize> localize,
         platform::ui::View* mainView) -> std::shared_ptr<ViewController> {
        // The maker moves its shared pointers into the new controller and drops the service kit
        // argument. The main view goes in as a plain pointer, so nothing here takes ownership of
        // it.
        return std::make_shared<TestPrintViewController>(std::move(viewInfo),
                                                         std::move(printerInfo),
                                                         std::move(localize), mainView);
      });
}

}  // namespace caretaker::testprint
