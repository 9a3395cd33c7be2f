// The printer-information field end to end: a queue of sample model 352
// whose tables give it the paper-information display (supplies 27 and 28,
// the printer's bins 1 and 2) over a USB device URI, the simulated printer
// with plain A4 in bin 1 and plain Letter in bin 2, the installed command
// filter under a private scheduler, and the panel's maintenance object the
// real Servicekit2. Opening the disclosure sends the status job; once
// Servicekit2 holds the printer's report, one tick of the panel's clock
// shows it. Real time for the printer and the filter, so labelled slow.
#include <gtest/gtest.h>

#include <chrono>

#include "dialogpane/panel_factory.h"
#include "dialogpane/quality_media_pde.h"
#include "dialogpane/servicekit_maintenance.h"
#include "platform/core/plist.h"
#include "platform/printing/dialog_host.h"
#include "platform/ui/application.h"
#include "platform/ui/testing.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "suitetest/command_table_variants.h"
#include "suitetest/fixture_files.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/temp_root.h"

namespace {

using namespace std::chrono_literals;
using platform::Array;
using platform::Dictionary;
using platform::Value;

constexpr const char* kQueue = "kelvo352";

// Model 352's scenario with two sheets loaded: plain A4 in bin 1 and plain
// Letter in bin 2.
std::filesystem::path writeScenario(const std::filesystem::path& folder) {
  auto read = platform::readPropertyListFile(PRINTER_INFO_SIM_SCENARIO_352);
  EXPECT_TRUE(read.ok()) << read.message();
  Value scenario = read.ok() ? *read : Value(Dictionary{});
  auto sheet = [](const char* bin, const char* size, int width) {
    return Value(Dictionary{{"Bin", Value(bin)},
                            {"CustomType", Value("")},
                            {"Type", Value("stationery")},
                            {"Size", Value(size)},
                            {"Detection", Value(1)},
                            {"Length", Value(0)},
                            {"Width", Value(width)},
                            {"OptionBin", Value(0)}});
  };
  scenario.asDictionary()->set("Feeders",
                               Value(Array{sheet("inputbin_p1", "iso_a4_210x297mm", 21000),
                                           sheet("inputbin_p2", "na_letter_8.5x11in", 21590)}));
  std::filesystem::create_directories(folder);
  const auto path = folder / "model-352-two-sheets.plist";
  EXPECT_TRUE(platform::writePropertyListFile(path, scenario).ok());
  return path;
}

TEST(PrinterInfoUnderCupsd, TheFieldNamesWhatThePrintersFeedersHold) {
  suitetest::TempRoot root;
  suitetest::SimPrinterQueue chain;
  ASSERT_NO_FATAL_FAILURE(chain.startPrinterAndScheduler(
      servicekit::test::maintenanceChainOptions(writeScenario(root.path() / "scenario"))));

  // The queue setup tool's PPD for the model, with the committed tables that
  // give the paper-information display and the printer's USB address.
  const auto generated = chain.runQueueSetup({"-ppdgen", "KLV-L6200"});
  ASSERT_EQ(generated.exitStatus, 0) << generated.err;
  suitetest::PPDVariant variant;
  variant.lines["KLVQNameTblPath"] = suitetest::writeTables(
      root.path() / "tables", suitetest::tableVariant("352-paper-information"));
  variant.lines["KLVQDeviceURI"] = ": \"" + chain.printer().deviceURI("usb") + "\"";
  const auto ppd = root.path() / "kelvo352.ppd";
  suitetest::writeTextFile(ppd, suitetest::applyPPDVariant(generated.out, variant));
  ASSERT_NO_FATAL_FAILURE(chain.addPrinterQueue(kQueue, ppd));

  // The panel's maintenance object is the queue's Servicekit2; the test
  // listens to its notifications to know when the printer's report is in
  // (the panel itself only polls).
  std::shared_ptr<dialogpane::ServicekitMaintenance> maintenance;
  servicekit::test::NotificationLog log;
  dialogpane::setMaintenanceMaker([&](const std::string& queue, std::int16_t modelID,
                                      int debugFlag) -> std::shared_ptr<ZEPMaintenance> {
    auto kit = servicekit::Servicekit2::initWithQueName(queue, modelID, debugFlag);
    if (kit == nullptr) return nullptr;
    log.attach(*kit);
    maintenance = std::make_shared<dialogpane::ServicekitMaintenance>(std::move(kit));
    return maintenance;
  });

  auto clock = std::make_shared<platform::ManualClock>();
  auto loop = std::make_shared<platform::MainLoop>(clock);
  platform::ui::Application::shared().reset();
  platform::ui::Application::shared().setRunLoop(loop);

  auto host = platform::PrintDialogHost::openQueue(kQueue);
  ASSERT_TRUE(host.ok()) << host.message();
  std::shared_ptr<platform::PrintDialogHost> dialog = std::move(host).value();
  PDEPlugIn2 plugIn;
  auto panels = plugIn.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, dialog);
  ASSERT_TRUE(panels && !panels->empty());
  auto panel = std::dynamic_pointer_cast<QualityMediaPDE2>(panels->front());
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->panelView(), nullptr);
  panel->willShow();
  ASSERT_NE(maintenance, nullptr) << "the panel made its maintenance object";

  ASSERT_TRUE(platform::ui::click(*panel->outlets().printerInfoDisclosureButton));
  ASSERT_EQ(panel->pollingStatus(), 1);
  // Servicekit2's report: the status job runs through the scheduler, the
  // command filter and the printer, and ends.
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain.diagnostics();
  ASSERT_FALSE(maintenance->mediaParametersArray().isNull()) << chain.diagnostics();

  clock->advance(2s);
  loop->runPending();
  EXPECT_EQ(panel->pollingStatus(), 0);
  // Supply 27 (bin 1, A4; "Rear Tray" in the generated PPD) first, then 28
  // ("Cassette"); bin 2 is the report's last entry, so no break after it.
  const std::string shown = panel->outlets().printerInfoField->string();
  const std::string expected =
      "Rear Tray Media Type:Plain Paper\rRear Tray Paper Size:A4\r"
      "Cassette Media Type:Plain Paper\rCassette Paper Size:Letter";
  EXPECT_EQ(shown, expected) << chain.diagnostics();

  panel->printWindowWillClose(false);
  dialogpane::setMaintenanceMaker(nullptr);
  platform::ui::Application::shared().reset();
}

}  // namespace
