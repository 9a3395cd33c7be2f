// The program's windows with the launcher: a choice in the printer list
// opens the queue's main window (the launcher drops the list while it
// reports), and closing the last main window leaves the launcher and quits;
// an application request reaches the view of the window's own director.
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
#include "platform/ui/sheet.h"
#include "platform/ui/testing.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/temp_root.h"

namespace {

using namespace caretakertest;

using platform::ui::Application;
using platform::ui::ApplicationRun;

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

  caretaker::UtilityWindows::Options options;
  options.environment.printers = [] {
    platform::PrinterDescription printer;
    printer.id = "q611";
    printer.info = "Studio 611";
    printer.deviceURI = kURI611;
    printer.makeAndModel = "Kelvo KLV-S1000 Pro";
    return std::vector<platform::PrinterDescription>{printer};
  };
  options.environment.printerModel = [&](const platform::PrinterDescription&) {
    caretaker::VQUtilityPrinterModel model = modelOf(queue, 1);
    model.zep_ppdFilePath = ppd;
    model.zep_printerName = "Studio 611";
    return std::optional<caretaker::VQUtilityPrinterModel>(model);
  };
  options.environment.supportsFunction = [](const caretaker::VQUtilityPrinterModel&) { return true; };
  options.environment.hasDeveloperFolder = [] { return false; };
  options.environment.modifierFlags = [] { return 0u; };
  std::vector<std::string> announced;
  options.announce = [&](const std::string& line) { announced.push_back(line); };
  caretaker::UtilityWindows windows(std::move(options));
  caretaker::VQUtilityLauncher launcher(windows, printers);
  windows.setLauncher(&launcher);
  ApplicationRun::shared().setDelegate(&launcher);

  launcher.handleAppEvent(openEvent());
  ApplicationRun::shared().finishLaunching();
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
  EXPECT_TRUE(launcher.windowEntries().empty());
  EXPECT_TRUE(ApplicationRun::shared().hasTerminated());
  EXPECT_EQ(announced, (std::vector<std::string>{
                           "show printer list", "make main window q611 at (first) debug 0 cdr 1",
                           "show main window q611", "closed main window q611"}));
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
