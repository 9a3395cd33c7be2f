// Stand-ins for the utility's windows in the launcher's tests: each records
// what the launcher asked of it (asks(), and one line to announce() per
// window shown) and shows a plain window that names its queue, or the
// printer list's queues.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "caretaker/app/utility_windows.h"

namespace caretaker {

class VQUtilityLauncher;

class StandInWindows : public UtilityWindowFactory {
 public:
  struct Options {
    // The queues of the suite the system has (the printer list's rows).
    std::function<std::vector<std::string>()> queueNames;
    // Told each line of what was asked ("show main window q611 at
    // PaperAllocation").
    std::function<void(const std::string&)> announce;
    // Told each window when it is shown (a renderer shows it on the screen).
    std::function<void(const std::shared_ptr<platform::ui::Window>&)> windowShown;
  };
  explicit StandInWindows(Options options);

  // The launcher told when a main window closes.
  void setLauncher(VQUtilityLauncher* launcher) { launcher_ = launcher; }

  std::shared_ptr<UtilityMainWindow> makeMainWindow(const VQUtilityPrinterModel& model,
                                                    const std::optional<std::string>& startFunction,
                                                    int debugMode) override;
  std::shared_ptr<UtilityPrinterList> makePrinterList(
      const std::optional<std::string>& masterSetupModelName) override;
  bool isQueueCountCorrect() override;

  // Everything asked so far, in order.
  const std::vector<std::string>& asks() const { return asks_; }
  void record(const std::string& ask);
  void shown(const std::shared_ptr<platform::ui::Window>& window);
  VQUtilityLauncher* launcher() const { return launcher_; }

 private:
  Options options_;
  VQUtilityLauncher* launcher_ = nullptr;
  std::vector<std::string> asks_;
};

}  // namespace caretaker
