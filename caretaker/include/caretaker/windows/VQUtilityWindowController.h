// VQUtilityWindowController: the main window of one print queue (nib
// "MainWindow", built in code): a pop-up of the functions (panels) the
// printer offers on this connection and a box that shows the current
// function's view. The function views come from the window's functions
// object (the director, window_director.h); without one the box stays
// empty.
//
// The controller is its window's window controller: function views and
// their sheets reach it (and through it the director) from their window
// (WindowLinks.h), and fit the window to their height against the frames
// the window and the box had when it was built.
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
#include "caretaker/WindowLinks.h"
#include "platform/ui/box.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/window.h"
#include "platform/ui/window_controller.h"
#include "platform/ui/window_delegate.h"

namespace servicekit {
class Servicekit2;
}

namespace caretaker {

// The director as the main window sees it.
class MainWindowFunctions {
 public:
  virtual ~MainWindowFunctions() = default;
  // Before the first panel: the box content and the offered panels.
  virtual void prepareViews(platform::ui::View& boxContent,
                            const std::vector<std::string>& panels) = 0;
  // After prepareViews: whether the panel got a view. A panel without one
  // (a name the program has no view for) is left out of the pop-up.
  virtual bool hasViewForPanel(const std::string& /*panel*/) const { return true; }
  // After the views: the status sheet's notifier.
  virtual void prepareNotifier() {}
  // Shows the panel's view in the box content (an unknown panel: none).
  virtual void changePanel(platform::ui::View& boxContent, const std::string& panel) = 0;
  // The maintenance object reports a job running on the printer.
  virtual bool isPrinterWorking() const = 0;
  // Requests for the views of "MediaSetting", "PowerSetting", "TestPrint";
  // nothing when the view is absent.
  virtual void startMediaUpdate(bool isNewLaunch) = 0;
  virtual void startAutoPowerSetting() = 0;
  virtual void startMasterSetUpAlignment(int function) = 0;
  // The window is closing: running status work stops, the queue's
  // notifications are no longer heard.
  virtual void windowWillClose() {}
  // What the views and the launcher reach through the window: the director
  // and the queue's maintenance object (none: null).
  virtual DirectorLink* director() const { return nullptr; }
  virtual std::shared_ptr<servicekit::Servicekit2> maintenance() const { return nullptr; }
};

// Makes a window's functions object; none (or an empty maker) gives a main
// window without function views.
using MainWindowFunctionsMaker = std::function<std::unique_ptr<MainWindowFunctions>(
    const VQUtilityPrinterModel& model, platform::ui::Window& window, int debugMode)>;

class VQUtilityWindowController : public platform::ui::WindowController,
                                  public platform::ui::WindowDelegate,
                                  public MainWindowLink {
 public:
  // Told when the window closes: queue name and model name.
  using Closed = std::function<void(const std::string& queueName, const std::string& modelName)>;

  VQUtilityWindowController(VQUtilityPrinterModel model, std::optional<std::string> startFunction,
                            int debugMode, const MainWindowFunctionsMaker& makeFunctions,
                            Closed closed);
  ~VQUtilityWindowController() override;

  // The window (the platform controller's window() gives the same one as
  // a plain pointer).
  const std::shared_ptr<platform::ui::Window>& window() const { return window_; }
  platform::ui::PopUpButton& popUpButton() const { return *popUpButton_; }
  platform::ui::View& boxContent() const { return *mainBox_; }
  const std::vector<std::string>& popUpFunctions() const { return popUpFunctions_; }
  long currentPopUpTag() const { return currentPopUpTag_; }
  const VQUtilityPrinterModel& printerModel() const { return model_; }
  const VQPrinterInformation& printerInformation() const { return *information_; }
  // The functions object (the director); null without one.
  MainWindowFunctions* functions() const { return functions_.get(); }

  // ---- MainWindowLink: the frames as built, the director.
  platform::ui::Rect zep_defaultWindowRect() const override { return defaultWindowRect_; }
  platform::ui::Rect zep_defaultViewRect() const override { return defaultViewRect_; }
  DirectorLink* zep_director() const override;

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
  // Builds the window's content; called once by the constructor (there is
  // no nib to load it from).
  void awakeFromNib() override;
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
  platform::ui::Rect defaultWindowRect_;
  platform::ui::Rect defaultViewRect_;
};

}  // namespace caretaker
