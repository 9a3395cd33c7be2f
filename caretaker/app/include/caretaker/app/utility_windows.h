// The windows the launcher opens, as the launcher sees them. The main
// window (one per print queue, with its functions) and the printer list
// implement these (caretaker/windows/utility_window_factory.h); the
// launcher's tests use stand-ins that record what was asked.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "caretaker/VQUtilityPrinterModel.h"
#include "platform/ui/window.h"

namespace caretaker {

// The maintenance object of a main window, as the quit flow asks it about
// the privileged helper tool.
class UtilityMaintenance {
 public:
  virtual ~UtilityMaintenance() = default;
  virtual bool isRunningHelperTool() = 0;
  virtual void terminateHelperTool() = 0;
};

// Debug modes of a main window: every launch by an event uses normal.
inline constexpr int kDebugModeNormal = 0;

class UtilityMainWindow {
 public:
  virtual ~UtilityMainWindow() = default;
  virtual platform::ui::Window& window() = 0;
  // Shows the window; a window with no function to show shows its
  // not-supported sheet instead, which closes it.
  virtual void showWindow() = 0;
  // Switches to the function (only with no sheet attached and the printer
  // not working).
  virtual void changeFunction(const std::string& functionName) = 0;
  // The follow-ups of application requests and master setups.
  virtual void startMediaUpdateWithIsNewLaunch(bool isNewLaunch) = 0;
  virtual void startAutoPowerSetting() = 0;
  virtual void startMasterSetUpAlignmentWithFunction(int function) = 0;
  // The window's maintenance object; null when it has none.
  virtual std::shared_ptr<UtilityMaintenance> maintenanceObject() = 0;
};

class UtilityPrinterList {
 public:
  virtual ~UtilityPrinterList() = default;
  virtual platform::ui::Window& window() = 0;
  virtual void showWindow() = 0;
  // The "ZEPQueueNone" alert on the list, when the system has no printer of
  // the suite.
  virtual void showQueueNoneAlert() = 0;
};

// Makes the windows; the launcher keeps them.
class UtilityWindowFactory {
 public:
  virtual ~UtilityWindowFactory() = default;
  // A main window for the model's queue at startFunction (none: its first
  // function); null when it cannot be made.
  virtual std::shared_ptr<UtilityMainWindow> makeMainWindow(
      const VQUtilityPrinterModel& model, const std::optional<std::string>& startFunction,
      int debugMode) = 0;
  // The printer list; for a master setup restricted to the model name.
  virtual std::shared_ptr<UtilityPrinterList> makePrinterList(
      const std::optional<std::string>& masterSetupModelName) = 0;
  // Whether the system has a printer of the suite.
  virtual bool isQueueCountCorrect() = 0;
};

}  // namespace caretaker
