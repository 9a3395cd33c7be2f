// The main window with its own director: the views registered with the view
// creator appear in the window's box, are set up on each selection and fit
// the window; each window has its own maintenance object posting under its
// queue's name; launch requests reach the panel's view when it takes them;
// closing stops the director's status work.
#include <gtest/gtest.h>

#include <filesystem>

#include "../test_bundle.h"
#include "caretaker/LaunchRequestViews.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/windows/window_director.h"
#include "platform/ui/application_run.h"
#include "servicekit/Servicekit2.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

using caretaker::VQUtilityPrinterModel;
using caretaker::VQUtilityViewCreator;
using caretaker::VQUtilityWindowController;
namespace ui = platform::ui;

// The height of the tests' function view: taller than the window's box.
constexpr double kViewHeight = 520;

// A function view of the tests' own: it records its set-ups and the
// requests it takes, and fits the window on each set-up as real views do.
class FittingView : public caretaker::ViewController,
                    public caretaker::MediaUpdateStarter,
                    public caretaker::AutoPowerSettingStarter,
                    public caretaker::MasterSetUpAlignmentStarter {
 public:
  FittingView(std::string panel, std::vector<std::string>& log, ui::View* mainView,
              std::shared_ptr<servicekit::Servicekit2> maintenance)
      : ViewController(nullptr, nullptr, nullptr, mainView),
        panel_(std::move(panel)),
        log_(log),
        madeWith_(std::move(maintenance)) {
    setZep_functionView(
        ui::View::make(ui::Rect{{0, 0}, {mainView->bounds().width(), kViewHeight}}));
  }
  void setupView() override {
    log_.push_back(panel_ + " setup");
    functionViewFit();
  }
  void startMediaUpdateWithIsNewLaunch(bool isNewLaunch) override {
    log_.push_back(panel_ + (isNewLaunch ? " media update (new window)" : " media update"));
  }
  void startAutoPowerSetting() override { log_.push_back(panel_ + " auto power"); }
  void startMasterSetUpAlignmentWithFunction(int function) override {
    log_.push_back(panel_ + " master setup " + std::to_string(function));
  }
  const std::shared_ptr<servicekit::Servicekit2>& madeWith() const { return madeWith_; }

 private:
  std::string panel_;
  std::vector<std::string>& log_;
  std::shared_ptr<servicekit::Servicekit2> madeWith_;
};

// "InkLevel" and the other panels of 611's list stay unregistered: they
// have no function view and are not offered.
// "MediaSetting" is offered only with the developer folder.
constexpr const char* kRegisteredPanels[] = {"Cleaning", "TestPrint", "PowerSetting",
                                             "MediaSetting"};

class MainWindowDirector : public ::testing::Test {
 protected:
  void SetUp() override {
    caretakertest::useInstalledBundle();
    for (const char* panel : kRegisteredPanels) {
      VQUtilityViewCreator::registerViewController(
          panel, [this, panel](auto, auto, std::shared_ptr<servicekit::Servicekit2> maintenance,
                               auto, ui::View* mainView) {
            auto view = std::make_shared<FittingView>(panel, log_, mainView, maintenance);
            views_[panel] = view.get();
            return view;
          });
    }
  }
  void TearDown() override {
    for (const char* panel : kRegisteredPanels)
      VQUtilityViewCreator::registerViewController(panel, nullptr);
    ui::ApplicationRun::shared().reset();
  }

  static VQUtilityPrinterModel model611(const std::string& queue) {
    VQUtilityPrinterModel model;
    model.zep_queName = queue;
    model.zep_printerName = "Studio 611";
    model.zep_modelName = "KLV-S1000";
    model.zep_printerURI = "usb://Kelvo/S1000";
    model.zep_modelNumber = 611;
    model.zep_controlType = "PrinterControlTypeCommandFilter";
    return model;
  }
  std::unique_ptr<VQUtilityWindowController> make(const std::string& queue,
                                                  std::optional<std::string> start = std::nullopt) {
    auto controller = std::make_unique<VQUtilityWindowController>(
        model611(queue), std::move(start), 0, caretaker::windowDirectorMaker(),
        [](const std::string&, const std::string&) {});
    ui::ApplicationRun::shared().addWindow(controller->window());
    return controller;
  }
  static bool boxShows(const VQUtilityWindowController& window, const FittingView* view) {
    const auto& shown = window.boxContent().subviews();
    return view != nullptr && shown.size() == 1 && shown.front() == view->zep_functionView();
  }

  suitetest::TempRoot root_{"caretaker-window-director"};
  std::vector<std::string> log_;
  std::map<std::string, FittingView*> views_;
};

TEST_F(MainWindowDirector, TheStartPanelsViewIsShownSetUpAndFitsTheWindow) {
  auto window = make("q611");
  caretaker::VQUtilityDirector* director = caretaker::directorOfMainWindow(*window);
  ASSERT_NE(director, nullptr);
  // Every offered panel with a registered view got one, made with the
  // window's maintenance object and told its window and director.
  ASSERT_EQ(views_.size(), 3u);
  for (const auto& [panel, view] : views_) {
    EXPECT_EQ(view->madeWith(), director->zep_printerMaintenance()) << panel;
    EXPECT_EQ(view->zep_printerMaintenance(), director->zep_printerMaintenance()) << panel;
    EXPECT_EQ(view->zep_window(), window->window().get()) << panel;
    EXPECT_EQ(view->zep_director(), director) << panel;
  }
  EXPECT_EQ(log_, std::vector<std::string>{"Cleaning setup"});
  EXPECT_TRUE(boxShows(*window, views_["Cleaning"]));
  EXPECT_EQ(director->zep_currentViewController(), views_["Cleaning"]);
  EXPECT_NE(director->zep_printerNotifier(), nullptr);

  // The views reach the window's controller and director through the window.
  EXPECT_EQ(caretaker::mainWindowLinkOf(window->window().get()), window.get());
  EXPECT_EQ(caretaker::directorOfWindow(window->window().get()), director);

  // The nib's window is 480 high, its box 418 (the pop-up 6 from the top
  // and 26 high, 10 above the box, which keeps 20 to the bottom): a view of
  // 520 makes the window 480 + (520 - 418) = 582 high, its top edge kept,
  // the pop-up still 6 from the top and the box as high as the view.
  EXPECT_EQ(window->zep_defaultWindowRect().height(), 480);
  EXPECT_EQ(window->zep_defaultViewRect().height(), 418);
  const ui::Rect frame = window->window()->frame();
  EXPECT_EQ(frame.height(), 582);
  EXPECT_EQ(frame.maxY(), window->zep_defaultWindowRect().maxY());
  EXPECT_EQ(frame.width(), 640);
  EXPECT_EQ(frame.height() - window->popUpButton().frame().maxY(), 6);
  EXPECT_EQ(window->boxContent().frame().height(), kViewHeight);
}

TEST_F(MainWindowDirector, ThePopUpOffersOnlyPanelsWithAViewAndSwitchesTheBoxBetweenThem) {
  auto window = make("q611", "TestPrint");
  EXPECT_TRUE(boxShows(*window, views_["TestPrint"]));
  // 611's list also names InkLevel, MediaInformation, CustomSetting,
  // SilentMode and AccountSetting, which have no view here: an entry for
  // them would show an empty box, so they are not offered (tag = index).
  EXPECT_EQ(window->popUpButton().itemTitles(),
            (std::vector<std::string>{"Cleaning", "Test Print", "Power Settings"}));
  window->selectView(2);
  EXPECT_TRUE(boxShows(*window, views_["PowerSetting"]));
  window->selectView(0);
  EXPECT_TRUE(boxShows(*window, views_["Cleaning"]));
  window->selectFunction("cleaning");  // the same view again: set up again
  EXPECT_TRUE(boxShows(*window, views_["Cleaning"]));
  EXPECT_EQ(log_, (std::vector<std::string>{"TestPrint setup", "PowerSetting setup",
                                             "Cleaning setup", "Cleaning setup"}));
}

TEST_F(MainWindowDirector, EachWindowHasItsOwnMaintenanceObjectUnderItsQueuesName) {
  auto first = make("q611");
  auto second = make("q611-office");
  const auto& firstKit = caretaker::directorOfMainWindow(*first)->zep_printerMaintenance();
  const auto& secondKit = caretaker::directorOfMainWindow(*second)->zep_printerMaintenance();
  ASSERT_NE(firstKit, nullptr);
  ASSERT_NE(secondKit, nullptr);
  EXPECT_NE(firstKit, secondKit);
  EXPECT_EQ(firstKit->notificationName(), "ZEPUtilityWindowUpdateq611");
  EXPECT_EQ(secondKit->notificationName(), "ZEPUtilityWindowUpdateq611-office");
  EXPECT_EQ(firstKit->notificationCenter(), &platform::NotificationCenter::defaultCenter());
  EXPECT_EQ(first->functions()->maintenance(), firstKit);
}

TEST_F(MainWindowDirector, LaunchRequestsReachThePanelsViewWhenItTakesThem) {
  auto window = make("q611");
  log_.clear();
  window->startAutoPowerSetting();
  window->startMasterSetUpAlignmentWithFunction(3);
  // 611 offers no "MediaSetting" here (no media updates, no developer
  // folder): the request finds no view.
  window->startMediaUpdateWithIsNewLaunch(true);
  EXPECT_EQ(log_,
            (std::vector<std::string>{"PowerSetting auto power", "TestPrint master setup 3"}));
}

TEST_F(MainWindowDirector, AMediaUpdateRequestReachesTheMediaSettingViewWhenItIsOffered) {
  suitetest::ScopedEnvironment version("KELVO_OS_VERSION", "10.7.0");
  std::filesystem::create_directories(caretaker::developerFolderPath());
  auto window = make("q611");
  ASSERT_EQ(views_.count("MediaSetting"), 1u);
  log_.clear();
  window->startMediaUpdateWithIsNewLaunch(true);
  window->startMediaUpdateWithIsNewLaunch(false);
  EXPECT_EQ(log_, (std::vector<std::string>{"MediaSetting media update (new window)",
                                            "MediaSetting media update"}));
}

TEST_F(MainWindowDirector, ClosingTheWindowStopsTheDirectorsStatusWork) {
  auto window = make("q611");
  caretaker::VQUtilityDirector* director = caretaker::directorOfMainWindow(*window);
  ASSERT_NE(director->zep_printerNotifier(), nullptr);
  ui::ApplicationRun::shared().closeWindow(*window->window());
  EXPECT_EQ(director->zep_printerNotifier(), nullptr);
}

}  // namespace
