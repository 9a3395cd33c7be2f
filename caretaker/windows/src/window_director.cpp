// A main window's director, as the window's functions object.
#include "caretaker/windows/window_director.h"

#include "caretaker/LaunchRequestViews.h"
#include "servicekit/Servicekit2.h"

namespace caretaker {
namespace {

namespace ui = platform::ui;

// Joins a main window to its VQUtilityDirector in both directions. The window's calls arrive
// through MainWindowFunctions and go on to the director, while the director gets this object as
// its DirectedWindowController and asks it for the window. Media update, auto power and alignment
// requests skip the director's own methods and go to a panel's view, found by viewOf.
// windowDirectorMaker supplies the function that builds one such object per window, and
// directorOfMainWindow finds the director again from the window's controller.
class WindowDirector : public MainWindowFunctions, public DirectedWindowController {
 public:
  // The director receives this while construction is still under way; window_ is declared before
  // director_, so directorWindow already has its answer if asked that early.
  WindowDirector(const VQUtilityPrinterModel& model, ui::Window& window, int debugMode,
                 VQUtilityDirector::Parts parts)
      : window_(window),
        director_(VQUtilityDirector::make(model, this, debugMode, std::move(parts))) {}

  VQUtilityDirector& utilityDirector() { return *director_; }

  // ---- DirectedWindowController: the status sheet goes on the window.
  ui::Window* directorWindow() const override { return &window_; }

  // ---- MainWindowFunctions.
  void prepareViews(ui::View& boxContent, const std::vector<std::string>& panels) override {
    director_->prepareViews(&boxContent, panels);
  }
  bool hasViewForPanel(const std::string& panel) const override {
    // The key alone counts, so a panel stored with a null view passes here although viewOf gives
    // null for it.
    return director_->zep_viewControllerDic().contains(panel);
  }
  void prepareNotifier() override { director_->prepareNotifier(); }
  void changePanel(ui::View& boxContent, const std::string& panel) override {
    director_->changePanel(&boxContent, panel);
  }
  bool isPrinterWorking() const override {
    const auto& maintenance = director_->zep_printerMaintenance();
    // Without a maintenance object the printer counts as not working.
    return maintenance && maintenance->isPrinterWorking();
  }
  void startMediaUpdate(bool isNewLaunch) override {
    // When viewOf finds no taker the request is dropped silently, as in the two methods below.
    if (auto* view = viewOf<MediaUpdateStarter>("MediaSetting"))
      view->startMediaUpdateWithIsNewLaunch(isNewLaunch);
  }
  void startAutoPowerSetting() override {
    if (auto* view = viewOf<AutoPowerSettingStarter>("PowerSetting")) view->startAutoPowerSetting();
  }
  void startMasterSetUpAlignment(int function) override {
    if (auto* view = viewOf<MasterSetUpAlignmentStarter>("TestPrint"))
      view->startMasterSetUpAlignmentWithFunction(function);
  }
  void windowWillClose() override { director_->windowWillClose(); }
  // A borrowed pointer, good while this object lives; maintenance() by contrast shares ownership.
  DirectorLink* director() const override { return director_.get(); }
  std::shared_ptr<servicekit::Servicekit2> maintenance() const override {
    return director_->zep_printerMaintenance();
  }

 private:
  // The panel's view when it takes the request; null when the panel has no
  // view or its view does not.
  template <class Request>
  Request* viewOf(std::string_view panel) const {
    const auto& views = director_->zep_viewControllerDic();
    const auto found = views.find(panel);
    return found != views.end() ? dynamic_cast<Request*>(found->second.get()) : nullptr;
  }

  ui::Window& window_;  // the main window; outlives its functions object
  std::shared_ptr<VQUtilityDirector> director_;
};

}  // namespace

MainWindowFunctionsMaker windowDirectorMaker(VQUtilityDirector::Parts parts) {
  // The parts are captured by value and copied for each call, so one maker can serve several
  // windows.
  return [parts](const VQUtilityPrinterModel& model, ui::Window& window, int debugMode) {
    return std::make_unique<WindowDirector>(model, window, debugMode, parts);
  };
}

VQUtilityDirector* directorOfMainWindow(const VQUtilityWindowController& window) {
  // The cast gives null for a missing functions object as well as for one of another kind.
  auto* functions = dynamic_cast<WindowDirector*>(window.functions());
  return functions != nullptr ? &functions->utilityDirector() : nullptr;
}

}  // namespace caretaker
