// The launcher's windows.
#include "caretaker/windows/utility_window_factory.h"

#include "caretaker/app/VQUtilityLauncher.h"
#include "caretaker/command_job_queue_check.h"
#include "caretaker/report_once.h"
#include "platform/ui/application_run.h"
#include "servicekit/Servicekit2.h"

namespace caretaker {
namespace {

namespace ui = platform::ui;

// A main window's maintenance object as the quit flow asks it; it keeps the
// object, which the launcher may hold after the window is gone.
class WindowMaintenance : public UtilityMaintenance {
 public:
  // The kit must not be null, because terminateHelperTool goes straight through the pointer;
  // maintenanceObject returns early rather than wrap a null one.
  explicit WindowMaintenance(std::shared_ptr<servicekit::Servicekit2> kit) : kit_(std::move(kit)) {}
  // Asked of the class, not of kit_, so the answer does not depend on which window's object is
  // questioned.
  bool isRunningHelperTool() override { return servicekit::Servicekit2::isRunningHelperTool(); }
  void terminateHelperTool() override { kit_->terminateHelperTool(); }

 private:
  std::shared_ptr<servicekit::Servicekit2> kit_;
};

// Puts one VQUtilityWindowController behind the launcher's main window interface and tells the
// owner what was asked of it. The close callback holds this and owner_ is a reference, so the
// UtilityWindows must outlive the window object and the object must stay at its address.
class MainWindow : public UtilityMainWindow {
 public:
  MainWindow(const UtilityWindows& owner, const VQUtilityPrinterModel& model,
             const std::optional<std::string>& startFunction, int debugMode,
             const MainWindowFunctionsMaker& functions)
      : owner_(owner),
        queueName_(model.zep_queName.value_or("")),
        controller_(model, startFunction, debugMode, functions,
                    [this](const std::string& queue, const std::string& modelName) {
                      owner_.record("closed main window " + queue);
                      // The launcher is looked up when the window closes, not when it is built,
                      // and may be null; the close is then just recorded. Telling it comes last,
                      // so nothing here touches this object afterwards.
                      if (VQUtilityLauncher* launcher = owner_.launcher())
                        launcher->removeMainWindowWithQueueName(queue, modelName);
                    }) {
    // The window joins the run at construction, so one that was made but not yet shown is already
    // registered.
    ui::ApplicationRun::shared().addWindow(controller_.window());
  }

  ui::Window& window() override { return *controller_.window(); }
  void showWindow() override {
    // The other requests are recorded before they are carried out; here the record and the owner's
    // hook come after the controller's showWindow, so the hook receives a window that has already
    // been told to show.
    controller_.showWindow();
    owner_.record("show main window " + queueName_);
    owner_.shown(controller_.window());
  }
  void changeFunction(const std::string& name) override {
    owner_.record("change function " + queueName_ + " to " + name);
    controller_.changeFunction(name);
  }
  void startMediaUpdateWithIsNewLaunch(bool isNew) override {
    // The flag reaches the controller unchanged; here it just picks the wording of the record.
    owner_.record("start media update " + queueName_ + (isNew ? " (new window)" : " (open window)"));
    controller_.startMediaUpdateWithIsNewLaunch(isNew);
  }
  void startAutoPowerSetting() override {
    owner_.record("start auto power " + queueName_);
    controller_.startAutoPowerSetting();
  }
  void startMasterSetUpAlignmentWithFunction(int function) override {
    owner_.record("start master setup " + queueName_ + " function " + std::to_string(function));
    controller_.startMasterSetUpAlignmentWithFunction(function);
  }
  // The director's maintenance object; none without a director.
  std::shared_ptr<UtilityMaintenance> maintenanceObject() override {
    MainWindowFunctions* functions = controller_.functions();
    auto kit = functions != nullptr ? functions->maintenance() : nullptr;
    if (!kit) return nullptr;
    // Repeated calls make separate wrappers around the window's one kit.
    return std::make_shared<WindowMaintenance>(std::move(kit));
  }

 private:
  const UtilityWindows& owner_;
  std::string queueName_;
  // Declared last, so owner_ is bound before the controller receives a callback that uses it.
  VQUtilityWindowController controller_;
};

// Serves both the plain list and the master-setup list; whether a model name was given decides the
// kind once, at construction.
class PrinterList : public UtilityPrinterList {
 public:
  PrinterList(const UtilityWindows& owner, const PrinterSelectEnvironment& environment,
              const std::optional<std::string>& masterSetupModelName)
      : owner_(owner),
        what_(masterSetupModelName ? "master-setup printer list " + *masterSetupModelName
                                   : std::string("printer list")) {
    // Kept as a bool that the callback copies, since the parameter is a reference that may be gone
    // by the time the list closes.
    const bool isMasterSetup = masterSetupModelName.has_value();
    // The launcher drops the list when told; the calls come from the list's
    // own window, which the run still holds.
    VQUtilityPrinterSelect::Closed closed{
        [this, isMasterSetup](const std::vector<VQUtilityPrinterModel>& chosen, int debugMode) {
          if (VQUtilityLauncher* launcher = owner_.launcher())
            launcher->printerSelectWindowClose(chosen, isMasterSetup, debugMode);
        },
        [this] {
          // Must come before the launcher is told: what_ belongs to this object, which the
          // launcher may drop during that call.
          owner_.record("closed " + what_);
          if (VQUtilityLauncher* launcher = owner_.launcher()) launcher->printerSelectCanceled();
        }};
    // One branch runs, so closed is moved from once, and the model name is read where it is known
    // to be set.
    if (isMasterSetup)
      list_ = VQUtilityMasterSetupPrinterList::make(environment, std::move(closed), *masterSetupModelName);
    else
      list_ = VQUtilityPrinterSelect::make(environment, std::move(closed));
    // Has to follow the choice above, as list_ is null until then.
    ui::ApplicationRun::shared().addWindow(list_->window());
  }

  ui::Window& window() override { return *list_->window(); }
  void showWindow() override {
    list_->showWindow();
    owner_.record("show " + what_);
    owner_.shown(list_->window());
  }
  void showQueueNoneAlert() override {
    // Announced as a person reads it on the list.
    owner_.record("alert: " + VQUtilityPrinterSelect::alertMessageTextWithKey(kQueueNone));
    list_->showPrinterAlertDialogWithKey(kQueueNone);
  }

 private:
  const UtilityWindows& owner_;
  std::string what_;
  std::shared_ptr<VQUtilityPrinterSelect> list_;
};

}  // namespace

UtilityWindows::UtilityWindows(Options options) : options_(std::move(options)) {}

// With no announce set this does nothing, so callers need not check first.
void UtilityWindows::record(const std::string& ask) const {
  if (options_.announce) options_.announce(ask);
}

void UtilityWindows::shown(const std::shared_ptr<ui::Window>& window) const {
  if (options_.windowShown) options_.windowShown(window);
}

std::shared_ptr<UtilityMainWindow> UtilityWindows::makeMainWindow(
    const VQUtilityPrinterModel& model, const std::optional<std::string>& startFunction,
    int debugMode) {
  // Queue Q1 with no start function and debug 0 is recorded as "make main window Q1 at (first)
  // debug 0", followed by the cdr value.
  record("make main window " + model.zep_queName.value_or("") + " at " +
         startFunction.value_or("(first)") + " debug " + std::to_string(debugMode) + " cdr " +
         std::to_string(model.zep_cdrSupport));
  // A queue whose PPD lost what command jobs need opens all the same (its
  // status may still be read); what it lacks is said once, and a request
  // that cannot reach the printer is refused with the reason.
  for (const std::string& lack : commandJobQueueLacks(model)) reportOnce(lack);
  return std::make_shared<MainWindow>(*this, model, startFunction, debugMode, options_.functions);
}

std::shared_ptr<UtilityPrinterList> UtilityWindows::makePrinterList(
    const std::optional<std::string>& masterSetupModelName) {
  return std::make_shared<PrinterList>(*this, options_.environment, masterSetupModelName);
}

bool UtilityWindows::isQueueCountCorrect() {
  // Correct here means not zero: one listed printer is enough. The printers are asked for on every
  // call, so the answer follows queues that come and go.
  return !kelvoPrinterListArray(options_.environment.printers(), options_.environment.printerModel)
              .empty();
}

}  // namespace caretaker
