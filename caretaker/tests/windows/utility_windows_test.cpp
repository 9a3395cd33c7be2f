// The program's windows with the launcher: a choice in the printer list
// opens the queue's main window (the launcher drops the list while it
// reports), closing the last main window leaves the launcher and quits, a
// launch while the list's alert is up keeps that alert, and an application
// request reaches the view of the window's own director.
#include <gtest/gtest.h>

#include "../test_bundle.h"
#include "caretaker/LaunchRequestViews.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/app/VQUtilityLauncher.h"
#include "caretaker/app/launch_events.h"
#include "caretaker/windows/utility_window_factory.h"
#include "launch_fixtures.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/button.h"
#include "platform/ui/sheet.h"
#include "platform/ui/testing.h"
#include "platform/ui/text_field.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/temp_root.h"

namespace {

using namespace caretakertest;

using platform::ui::Application;
using platform::ui::ApplicationRun;

// The program's windows on a system whose queues are `printers`, each with
// the record `printerModel` gives; every function is offered, no developer
// folder, no keys held; each announced line goes to `announced`.
caretaker::UtilityWindows::Options windowsOptions(
    std::vector<platform::PrinterDescription> printers,
    std::function<
        std::optional<caretaker::VQUtilityPrinterModel>(const platform::PrinterDescription&)>
        printerModel,
    std::vector<std::string>& announced) {
  caretaker::UtilityWindows::Options options;
  options.environment.printers = [printers] { return printers; };
  options.environment.printerModel = std::move(printerModel);
  options.environment.supportsFunction = [](const caretaker::VQUtilityPrinterModel&) {
    return true;
  };
  options.environment.hasDeveloperFolder = [] { return false; };
  options.environment.modifierFlags = [] { return 0u; };
  options.announce = [&announced](const std::string& line) { announced.push_back(line); };
  return options;
}

// The launcher with the program's windows, wired as the program wires
// them, after the first launch (an open event without parameters).
struct LaunchedUtility {
  LaunchedUtility(caretaker::UtilityWindows::Options options, caretaker::LaunchPrinters& printers)
      : windows(std::move(options)), launcher(windows, printers) {
    windows.setLauncher(&launcher);
    ApplicationRun::shared().setDelegate(&launcher);
    launcher.handleAppEvent(openEvent());
    ApplicationRun::shared().finishLaunching();
  }
  caretaker::UtilityWindows windows;
  caretaker::VQUtilityLauncher launcher;
};

TEST(UtilityWindows, AChoiceOpensTheMainWindowAndTheLastCloseQuits) {
  caretakertest::useInstalledBundle();
  Application::shared().reset();
  ApplicationRun::shared().reset();
  suitetest::TempRoot root("caretaker-utility-windows");
  const std::string ppd =
      suitetest::writePPDVariant(root.path(), "q611.ppd", "kelvo-klv-s1000-pro.ppd",
                                 {{{"KLVQDeviceURI", ": \"" + kURI611 + "\""}}})
          .string();
  FakeQueue queue{"q611", kURI611, true, "KLV-S1000 Pro", 1};
  FakeLaunchPrinters printers{{queue}};

  platform::PrinterDescription printer;
  printer.id = "q611";
  printer.info = "Studio 611";
  printer.deviceURI = kURI611;
  printer.makeAndModel = "Kelvo KLV-S1000 Pro";
  std::vector<std::string> announced;
  LaunchedUtility utility(windowsOptions(
                              {printer},
                              [&](const platform::PrinterDescription&) {
                                caretaker::VQUtilityPrinterModel model = modelOf(queue, 1);
                                model.zep_ppdFilePath = ppd;
                                model.zep_printerName = "Studio 611";
                                return std::optional<caretaker::VQUtilityPrinterModel>(model);
                              },
                              announced),
                          printers);
  caretaker::VQUtilityLauncher& launcher = utility.launcher;
  ASSERT_NE(launcher.printerList(), nullptr);
  platform::ui::Window& list = launcher.printerList()->window();
  auto* table = platform::ui::find<platform::ui::TableView>(*list.contentView(), "SelectTableView");
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(platform::ui::clickRow(*table, 0));
  ASSERT_TRUE(platform::ui::click(
      *platform::ui::find<platform::ui::Button>(*list.contentView(), "maintenanceButton")));
  EXPECT_EQ(launcher.printerList(), nullptr);
  ASSERT_EQ(launcher.windowEntries().size(), 1u);
  EXPECT_EQ(launcher.windowEntries()[0].queueName, "q611");
  EXPECT_FALSE(ApplicationRun::shared().hasTerminated());

  ApplicationRun::shared().closeWindow(launcher.windowEntries()[0].windowController->window());
  // While a privileged helper runs (another program's, on a shared
  // machine) the launcher answers the quit on its main loop.
  if (ApplicationRun::shared().isAwaitingTerminateReply())
    Application::shared().runLoop().runUntil(
        [] { return !ApplicationRun::shared().isAwaitingTerminateReply(); },
        std::chrono::seconds(10));
  EXPECT_TRUE(launcher.windowEntries().empty());
  EXPECT_TRUE(ApplicationRun::shared().hasTerminated());
  EXPECT_EQ(announced, (std::vector<std::string>{
                           "show printer list", "make main window q611 at (first) debug 0 cdr 1",
                           "show main window q611", "closed main window q611"}));
  ApplicationRun::shared().reset();
}

TEST(UtilityWindows, ASecondLaunchWhileTheNoPrinterAlertIsUpKeepsTheFirstAlert) {
  caretakertest::useInstalledBundle();
  Application::shared().reset();
  ApplicationRun::shared().reset();
  FakeLaunchPrinters printers{{}};
  // A system without a queue of the suite.
  std::vector<std::string> announced;
  LaunchedUtility utility(windowsOptions(
                              {},
                              [](const platform::PrinterDescription&) {
                                return std::optional<caretaker::VQUtilityPrinterModel>();
                              },
                              announced),
                          printers);
  caretaker::VQUtilityLauncher& launcher = utility.launcher;
  ASSERT_NE(launcher.printerList(), nullptr);
  platform::ui::Window& list = launcher.printerList()->window();
  platform::ui::Window* alert = list.attachedSheet();
  ASSERT_NE(alert, nullptr);
  auto* message =
      platform::ui::find<platform::ui::TextField>(*alert->contentView(), "alertMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->stringValue(), "No printer that this utility supports is set up.");

  // The second launch asks for the alert again: the window holds one sheet,
  // so the first alert stays and the second is dropped.
  launcher.handleAppEvent(openEvent());
  // The announcement is the alert's text, as a person reads it.
  const std::string alertLine = "alert: No printer that this utility supports is set up.";
  EXPECT_EQ(announced,
            (std::vector<std::string>{"show printer list", alertLine, "show printer list", alertLine}));
  ASSERT_EQ(list.attachedSheet(), alert);
  EXPECT_EQ(message->stringValue(), "No printer that this utility supports is set up.");
  // One press of its button ends it; no second alert follows.
  ASSERT_TRUE(platform::ui::click(
      *platform::ui::find<platform::ui::Button>(*alert->contentView(), "alertButton1000")));
  EXPECT_EQ(list.attachedSheet(), nullptr);
  ApplicationRun::shared().reset();
}

// The tests' power setting view: it records its set-ups and the auto power
// requests it takes.
class PowerView : public caretaker::ViewController, public caretaker::AutoPowerSettingStarter {
 public:
  PowerView(std::vector<std::string>& log, platform::ui::View* mainView)
      : ViewController(nullptr, nullptr, nullptr, mainView), log_(log) {
    setZep_functionView(platform::ui::View::make(mainView->bounds()));
  }
  void setupView() override { log_.push_back("setup"); }
  void startAutoPowerSetting() override { log_.push_back("auto power"); }

 private:
  std::vector<std::string>& log_;
};

// The fake queues' records as model 611's.
class Model611Printers : public FakeLaunchPrinters {
 public:
  using FakeLaunchPrinters::FakeLaunchPrinters;
  std::optional<caretaker::VQUtilityPrinterModel> printerModel(
      const platform::PrinterDescription& printer) override {
    auto model = FakeLaunchPrinters::printerModel(printer);
    if (model) model->zep_modelNumber = 611;
    return model;
  }
};

TEST(UtilityWindows, AnAutoPowerRequestReachesThePowerViewOnlyWithoutASheet) {
  caretakertest::useInstalledBundle();
  Application::shared().reset();
  ApplicationRun::shared().reset();
  std::vector<std::string> log;
  caretaker::VQUtilityViewCreator::registerViewController(
      "PowerSetting", [&log](auto, auto, auto, auto, platform::ui::View* mainView) {
        return std::make_shared<PowerView>(log, mainView);
      });
  Model611Printers printers{{FakeQueue{"q611", kURI611, true, "KLV-S1000 Pro", 1}}};
  caretaker::UtilityWindows windows{caretaker::UtilityWindows::Options{}};
  caretaker::VQUtilityLauncher launcher(windows, printers);
  windows.setLauncher(&launcher);
  ApplicationRun::shared().setDelegate(&launcher);
  const AppEvent request = openEvent(
      {{platform::kDirectObjectKeyword, requestRecord("q611", caretaker::kAutoPowerRequest)}});

  // A new window at the power setting, whose view opens its auto power sheet.
  launcher.handleAppEvent(request);
  ApplicationRun::shared().finishLaunching();
  ASSERT_EQ(launcher.windowEntries().size(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"setup", "auto power"}));
  // Again while a sheet is up: the window is shown, nothing more.
  log.clear();
  platform::ui::Window& window = launcher.windowEntries()[0].windowController->window();
  auto sheet = std::make_shared<platform::ui::Alert>();
  sheet->addButtonWithTitle("OK");
  ASSERT_TRUE(platform::ui::beginSheetModalForWindow(sheet, window, [](long) {}));
  launcher.handleAppEvent(request);
  EXPECT_EQ(log, std::vector<std::string>{});
  // The window's maintenance object is its director's.
  EXPECT_NE(launcher.windowEntries()[0].windowController->maintenanceObject(), nullptr);

  caretaker::VQUtilityViewCreator::registerViewController("PowerSetting", nullptr);
  ApplicationRun::shared().reset();
}

}  // namespace
