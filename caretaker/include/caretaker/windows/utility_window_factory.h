// The launcher's windows: the printer list and the main windows, made by
// VQUtilityPrinterSelect and VQUtilityWindowController and registered with
// the application run; their closing is reported to the launcher.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "caretaker/app/utility_windows.h"
#include "caretaker/windows/VQUtilityPrinterSelect.h"
#include "caretaker/windows/VQUtilityWindowController.h"
#include "caretaker/windows/window_director.h"

namespace caretaker {

class VQUtilityLauncher;

class UtilityWindows : public UtilityWindowFactory {
 public:
  struct Options {
    // What the printer list asks of the system.
    PrinterSelectEnvironment environment = PrinterSelectEnvironment::system();
    // The main windows' functions objects: each window's director; empty:
    // none.
    MainWindowFunctionsMaker functions = windowDirectorMaker();
    // Told one line for each thing the launcher asks ("show main window
    // q611"), the program's record of its launches.
    std::function<void(const std::string&)> announce;
    // Told each window when it is shown (a renderer shows it on the screen).
    std::function<void(const std::shared_ptr<platform::ui::Window>&)> windowShown;
  };
  explicit UtilityWindows(Options options);

  // The launcher told when a window closes; set before the first window.
  void setLauncher(VQUtilityLauncher* launcher) { launcher_ = launcher; }

  std::shared_ptr<UtilityMainWindow> makeMainWindow(const VQUtilityPrinterModel& model,
                                                    const std::optional<std::string>& startFunction,
                                                    int debugMode) override;
  std::shared_ptr<UtilityPrinterList> makePrinterList(
      const std::optional<std::string>& masterSetupModelName) override;
  bool isQueueCountCorrect() override;

  void shown(const std::shared_ptr<platform::ui::Window>& window) const;
  void record(const std::string& ask) const;
  VQUtilityLauncher* launcher() const { return launcher_; }

 private:
  Options options_;
  VQUtilityLauncher* launcher_ = nullptr;
};

}  // namespace caretaker
