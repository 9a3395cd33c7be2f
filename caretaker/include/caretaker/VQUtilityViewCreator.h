// VQUtilityViewCreator: the function views of the main window by panel
// name ("Cleaning", "TestPrint", "InkLevel", ...), each with its layout
// list and its texts. Panel names are compared exactly; any other name
// gives nothing. Panels whose view class is not part of the program yet
// give their layout and texts but no view controller: the window then
// shows no function view for them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityInformation.h"
#include "caretaker/VQUtilityLocalize.h"
#include "caretaker/ViewController.h"
#include "platform/ui/view.h"

namespace servicekit {
class Servicekit2;
}

namespace caretaker {

class VQUtilityViewCreator {
 public:
  // Makes one panel's view controller from what the director hands it.
  using ViewControllerMaker = std::function<std::shared_ptr<ViewController>(
      std::shared_ptr<VQUtilityInformation> viewInfo,
      std::shared_ptr<VQPrinterInformation> printerInfo,
      std::shared_ptr<servicekit::Servicekit2> maintenance,
      std::shared_ptr<VQUtilityLocalize> localize, platform::ui::View* mainView)>;

  // The function view libraries (cleaning, test print, ink, settings) are
  // registered by the program at start, so the director does not link
  // them. A later registration for a panel replaces the earlier one; an
  // empty maker removes it.
  static void registerViewController(const std::string& panel, ViewControllerMaker maker);

  // The panel's layout list; the model name is not used.
  static std::shared_ptr<VQUtilityInformation> viewInformationWithPanel(std::string_view panel,
                                                                        std::string_view model);
  // The panel's texts for the model.
  static std::shared_ptr<VQUtilityLocalize> localizeInformationWithPanel(std::string_view panel,
                                                                         std::int64_t modelID);
  // The panel's view controller (only the ink level view gets the
  // maintenance object at creation).
  static std::shared_ptr<ViewController> viewControllerWithPanel(
      std::string_view panel, std::shared_ptr<VQUtilityInformation> viewInfo,
      std::shared_ptr<VQPrinterInformation> printerInfo,
      std::shared_ptr<servicekit::Servicekit2> maintenance,
      std::shared_ptr<VQUtilityLocalize> localize, platform::ui::View* mainView);
};

}  // namespace caretaker
