// The two change panels: "ChangeInkTank" (black, colour or all colour
// tanks) and "ChangeQKCartridge" (the cartridge). One row per function of
// the model list (an image button, its title and text); a button shows the
// guide sheet that tells the user how to make the change. Nothing is sent
// to the printer.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/FunctionViewController.h"

namespace caretaker {
class VQUtilityFunctionButtonInformation;
class VQUtilityFunctionTexts;
}  // namespace caretaker

namespace caretaker::supplies {

class ChangeGuideViewController
    : public FunctionViewController<VQUtilityFunctionButtonInformation, VQUtilityFunctionTexts> {
 public:
  // The guide of a function: message, OK and Cancel titles of the panel's
  // texts; printer image hidden, OK the default button. Its end drops it.
  void showChangeGuide(const std::string& function);
  // The function buttons made, in the model list's order.
  const std::vector<Button*>& functionButtons() const { return buttons_; }
  // Each time the panel is selected: the window fits the panel, whose rows
  // stand where the layout list puts them in the main view's height.
  void setupView() override { functionViewFit(); }

 protected:
  ChangeGuideViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                            std::shared_ptr<VQPrinterInformation> printerInfo,
                            std::shared_ptr<VQUtilityLocalize> localize, View* mainView);
  // The rows of the functions; guideOf gives the guide a function's button
  // opens (none: a button without action).
  void createUI(const platform::Array* functions,
                const std::function<std::optional<std::string>(const std::string&)>& guideOf);

 private:
  std::vector<Button*> buttons_;
};

class ChangeInkTankViewController : public ChangeGuideViewController {
 public:
  ChangeInkTankViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                              std::shared_ptr<VQPrinterInformation> printerInfo,
                              std::shared_ptr<VQUtilityLocalize> localize, View* mainView);
  // Black and colour by name (ignoring case); every other function opens
  // the all-colour guide.
  static std::string guideOfFunction(const std::string& function);
};

class ChangeQKCartridgeViewController : public ChangeGuideViewController {
 public:
  ChangeQKCartridgeViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                                  std::shared_ptr<VQPrinterInformation> printerInfo,
                                  std::shared_ptr<VQUtilityLocalize> localize, View* mainView);
  // Only "ZEPUtilityChangeCartridge" (ignoring case) has a guide.
  static std::optional<std::string> guideOfFunction(const std::string& function);
};

}  // namespace caretaker::supplies
