// VQUtilityWindowController: the main window of one print queue (nib
// "MainWindow", built in code): a pop-up of the functions (panels) the
// printer offers on this connection and a box that shows the current
// function's view. The function views come from the window's functions
// object (the director); without one the box stays empty.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "platform/ui/box.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/window.h"
#include "platform/ui/window_delegate.h"

namespace caretaker {

// The director as the main window sees it.
class MainWindowFunctions {
 public:
  virtual ~MainWindowFunctions() = default;
  // Before the first panel: the box content and the offered panels.
  virtual void prepareViews(platform::ui::View& boxContent,
                            const std::vector<std::string>& panels) = 0;
  // Shows the panel's view in the box content (an unknown panel: none).
  virtual void changePanel(platform::ui::View& boxContent, const std::string& panel) = 0;
  // The maintenance object reports a job running on the printer.
  virtual bool isPrinterWorking() const = 0;
  // Requests for the views of "MediaSetting", "PowerSetting", "TestPrint";
  // nothing when the view is absent.
  virtual void startMediaUpdate(bool isNewLaunch) = 0;
  virtual void startAutoPowerSetting() = 0;
  virtual void startMasterSetUpAlignment(int function) = 0;
};

// Makes a window's functions object; none (or an empty maker) gives a main
// window without function views.
using MainWindowFunctionsMaker = std::function<std::unique_ptr<MainWindowFunctions>(
    const VQUtilityPrinterModel& model, platform::ui::Window& window, int debugMode)>;

class VQUtilityWindowController : public platform::ui::WindowDelegate {
 public:
  // Told when the window closes: queue name and model name.
  using Closed = std::function<void(const std::string& queueName, const std::string& modelName)>;

  VQUtilityWindowController(VQUtilityPrinterModel model, std::optional<std::string> startFunction,
                            int debugMode, const MainWindowFunctionsMaker& makeFunctions,
                            Closed closed);
  ~VQUtilityWindowController() override;

  const std::shared_ptr<platform::ui::Window>& window() const { return window_; }
  platform::ui::PopUpButton& popUpButton() const { return *popUpButton_; }
  platform::ui::View& boxContent() const { return *mainBox_; }
  const std::vector<std::string>& popUpFunctions() const { return popUpFunctions_; }
  long currentPopUpTag() const { return currentPopUpTag_; }
  const VQUtilityPrinterModel& printerModel() const { return model_; }
  const VQPrinterInformation& printerInformation() const { return *information_; }

  // Shows the window; with no function to offer, the not-supported sheet.
  void showWindow();
  void selectView(long tag);
  // The panel named so ignoring case; nothing when none is offered.
  void selectFunction(const std::string& name);
  // selectFunction, unless a sheet is up or the printer is working.
  void changeFunction(const std::string& name);
  void startMediaUpdateWithIsNewLaunch(bool isNewLaunch);
  void startAutoPowerSetting();
  void startMasterSetUpAlignmentWithFunction(int function);
  bool isNotSupportPrinterFunctions() const { return popUpFunctions_.empty(); }
  void showNotSupportPrinterFunctionsSheet();

  void windowWillClose(platform::ui::Window& window) override;

 private:
  void zepSetDebugParameterWithPrinterModel();
  void awakeFromNib();
  long zepMainWindowPopUpButtonWithStartIndex();
  bool isGuarded() const;
  void changeTo(long tag);

  VQUtilityPrinterModel model_;
  std::optional<std::string> startFunction_;
  int debugMode_;
  Closed closed_;
  std::unique_ptr<VQPrinterInformation> information_;
  std::unique_ptr<MainWindowFunctions> functions_;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::PopUpButton> popUpButton_;
  std::shared_ptr<platform::ui::Box> mainBox_;
  std::vector<std::string> popUpFunctions_;
  long currentPopUpTag_ = 0;
};

}  // namespace caretaker
