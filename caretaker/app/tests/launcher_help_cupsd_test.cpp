// The Help entry of a model opens its web manual page for the window's
// queue, whose PPD (fetched from a private scheduler) gives the page's
// version values, in the manual language of the application's localisation.
#include <gtest/gtest.h>

#include "caretaker/app/VQUtilityLauncher.h"
#include "caretaker/app/launch_events.h"
#include "launch_fixtures.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/scoped_environment.h"
#include "test_bundle.h"

namespace caretakertest {
namespace {

using platform::ui::Application;
using platform::ui::ApplicationRun;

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

TEST(LauncherHelpPage, TheEntryOpensTheModelsManualForTheQueueInTheApplicationsLanguage) {
  auto cupsd = suitetest::PrivateCupsd::start();
  ASSERT_TRUE(cupsd.ok()) << cupsd.message();
  // The fixture PPD: FileVersion "10.2.1.0", KLVQDEVPDRInfo 2.
  const auto ppd = suitetest::writePPDVariant((*cupsd)->root(), "q611.ppd",
                                              "kelvo-klv-s1000-pro.ppd", suitetest::PPDVariant{});
  ASSERT_TRUE((*cupsd)->addQueue("q611", ppd, "file:///dev/null").ok());
  useInstalledBundle();
  Application::shared().reset();
  ApplicationRun::shared().reset();
  Model611Printers printers{{FakeQueue{"q611", kURI611, true, "KLV-S1000 Pro"}}};
  RecordingWindows windows;
  caretaker::VQUtilityLauncher launcher(windows, printers);
  ApplicationRun::shared().setDelegate(&launcher);
  ApplicationRun::shared().finishLaunching();
  launcher.handleAppEvent(openEvent({{caretaker::kPrinterKeyword, EventDescriptor::text("q611")}}));
  ASSERT_EQ(launcher.helpMenu()->numberOfItems(), 1);

  // German is the bundle's "German" localisation, code "DE"; model 611's top
  // page anchor is PDG_MAINTENANCE, a newer model's maintenance page.
  const std::string base = "https://manual.kelvo.example/go2.cgi?";
  const struct {
    const char* language;
    std::string address;
  } cases[] = {
      {"de", base + "FNC=PD_HELP&OSV=M&DEV=KLV-S1000%20Pro&TYP=CUPS&SFV=10.2.1&CTV=1.0&LNG=DE"
                    "&CTN=PPG%2Fdg-maintenance.html&PDR=2"},
      {"en", base + "FNC=PD_HELP&OSV=M&DEV=KLV-S1000%20Pro&TYP=CUPS&SFV=10.2.1&CTV=1.0&LNG=EN"
                    "&CTN=PPG%2Fdg-maintenance.html&PDR=2"},
  };
  for (const auto& c : cases) {
    suitetest::ScopedEnvironment language("LANGUAGE", c.language);
    EXPECT_TRUE(launcher.helpMenu()->itemAtIndex(0)->sendAction());
    ASSERT_FALSE(Application::shared().openedURLs().empty());
    EXPECT_EQ(Application::shared().openedURLs().back(), c.address) << c.language;
  }
  EXPECT_EQ(Application::shared().openedURLs().size(), 2u);
  ApplicationRun::shared().reset();
  Application::shared().reset();
}

}  // namespace
}  // namespace caretakertest
