// The clear coat panel's form list end to end: a queue the queue setup tool
// set up for the simulated special-ink model 611, the installed command
// filter under a private scheduler with three saved forms in its state
// folder, and the panel's maintenance object the real Servicekit2. Opened
// on the idle printer whose queue reports marker levels, the panel sends
// the PPD refresh; once it has run, the panel lists the printer's forms.
// Deleting two chosen forms sends one deletion job whose filter removes
// exactly those. Printing with a chosen form, and registering a new one,
// give the job the form's identifier with clear-ink mode 4, or the new
// name with mode 3, at a filter that captures the options. Real time for
// the printer and the filter, so labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "clear_coat/clear_print_pde.h"
#include "dialogpane/panel_factory.h"
#include "dialogpane/servicekit_maintenance.h"
#include "platform/core/plist.h"
#include "platform/printing/dialog_host.h"
#include "platform/printing/job_submission.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"
#include "platform/ui/table_view.h"
#include "platform/ui/testing.h"
#include "printercore/forms.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/servicekit_keys.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/panel_lookup.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;

constexpr const char* kClearFormsQueue = "kelvo611";
constexpr char kPoster[] = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
constexpr char kBanner[] = "0E984725-C51C-4BF4-9960-E1C80E27ABA0";
constexpr char kCard[] = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";

Value savedForm(const std::string& name, double unixTime) {
  return Value(Dictionary{{"FormName", Value(name)},
                          {"DateModified", Value(platform::Date::fromUnixTime(unixTime))},
                          {"Pages", Value(1)},
                          {"PaperSize", Value(13)},
                          {"Borderless", Value(true)},
                          {"AmountOfExtension", Value(3)}});
}

// The model's forms file and form files in the filter's state folder, owned
// by the scheduler's filter user so that a deletion can change them.
fs::path writeSavedForms(const fs::path& stateRoot) {
  {
    // Written as the filter writes them, below its root.
    const suitetest::ScopedEnvironment filtersRoot("KELVO_ROOT", stateRoot.string());
    EXPECT_EQ(ZEPUtilCreateFormFileFolder(611), 0);
    const Value forms[] = {savedForm("Poster", 1700000000), savedForm("Banner", 1800000000),
                           savedForm("Card", 1600000000)};
    const char* identifiers[] = {kPoster, kBanner, kCard};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(ZEPUtilSaveFormItem(611, identifiers[i], forms[i].asDictionary()), 0);
      suitetest::writeTextFile(fs::path(*ZEPUtilCreateFormFileFolderPath(611)) / identifiers[i],
                               "form", 0664);
    }
  }
  // The scheduler's filter user owns the filter's state.
  if (const passwd* lp = ::getpwnam("lp")) {
    for (const auto& entry : fs::recursive_directory_iterator(stateRoot / "state")) {
      EXPECT_EQ(::lchown(entry.path().c_str(), lp->pw_uid, lp->pw_gid), 0) << entry.path();
    }
  }
  return stateRoot / "state/QKPrinter/FormFiles";
}

std::vector<std::string> rowNames(platform::ui::TableView& table) {
  std::vector<std::string> names;
  for (long row = 0; row < table.numberOfRows(); ++row)
    names.push_back(table.displayText(row, table.columnWithIdentifier("name")));
  return names;
}

TEST(ClearFormListUnderCupsd, RefreshListDeleteAndTheFormsAJobCarries) {
  suitetest::TempRoot root;
  suitetest::SimPrinterQueue chain;
  ASSERT_NO_FATAL_FAILURE(chain.startPrinterAndScheduler(
      servicekit::test::maintenanceChainOptions(CLEAR_FORMS_SIM_SCENARIO_611)));
  ASSERT_NO_FATAL_FAILURE(chain.addGeneratedQueue(kClearFormsQueue, "KLV-S1000 Pro"));
  const fs::path formFiles = writeSavedForms(chain.install().stateRoot());

  // The queue reports marker levels once an ink-level request has run.
  {
    auto kit = servicekit::Servicekit2::initWithQueName(kClearFormsQueue, 611, 0);
    ASSERT_NE(kit, nullptr);
    servicekit::test::NotificationLog inks("InkLevels");
    inks.attach(*kit);
    kit->updatePrinterStatusWithRequests(servicekit::kStatusRequestInkLevels);
    ASSERT_TRUE(inks.waitForCode(servicekit::kZEPPMStatusEnded)) << chain.diagnostics();
    ASSERT_TRUE(kit->isMarkerAttributeExists()) << chain.diagnostics();
  }

  servicekit::test::NotificationLog log;
  std::shared_ptr<servicekit::Servicekit2> panelKit;
  dialogpane::setMaintenanceMaker([&](const std::string& queue, std::int16_t modelID,
                                      int debugFlag) -> std::shared_ptr<ZEPMaintenance> {
    auto kit = servicekit::Servicekit2::initWithQueName(queue, modelID, debugFlag);
    if (kit == nullptr) return nullptr;
    log.attach(*kit);
    panelKit = kit;
    return std::make_shared<dialogpane::ServicekitMaintenance>(std::move(kit));
  });
  auto script = std::make_shared<platform::ui::ScriptedPresenter>();
  platform::ui::Application::shared().reset();
  platform::ui::Application::shared().setPresenter(script);

  auto host = platform::PrintDialogHost::openQueue(kClearFormsQueue);
  ASSERT_TRUE(host.ok()) << host.message();
  std::shared_ptr<platform::PrintDialogHost> dialog = std::move(host).value();
  PDEPlugIn2 plugIn;
  auto panels = plugIn.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, dialog);
  ASSERT_TRUE(panels.has_value());
  auto panel = dialogpanetest::panelOfKind<ClearPrintPDE2>(*panels);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panelKit, nullptr) << "the panel made its maintenance object";

  // The constructor's PPD refresh runs through the filter, which writes the
  // saved forms into the queue's PPD; the refresh job has left the queue's
  // history by the time its end is told (the person's list of jobs holds
  // their documents only).
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain.diagnostics();
  auto refresh = chain.cupsd().jobAttributes(panelKit->receiver().zep_receiverCF2().utilityJobID());
  EXPECT_FALSE(refresh.ok()) << "the form-list refresh is still in the queue's history";
  panel->currentSettings()->setValue(Value(std::int16_t{3}), "KLVQClearCoatArea");
  panel->currentSettings()->setValue(Value(std::int16_t{2}), "KLVQClearCustomMode");
  panel->ticket()->updateFromCurrentSettings();
  ASSERT_NE(panel->panelView(), nullptr);
  panel->willShow();
  platform::ui::TableView* table = panel->outlets().formTableView;
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(rowNames(*table), (std::vector<std::string>{"Banner", "Card", "Poster"}))
      << chain.diagnostics();

  // Banner and Poster chosen and deleted: one job, which removes exactly
  // their files and entries.
  log.clear();
  ASSERT_TRUE(platform::ui::clickRow(*table, 0));
  platform::ui::withModifiers(platform::ui::ModifierFlag::Command,
                              [&] { ASSERT_TRUE(platform::ui::clickRow(*table, 2)); });
  script->expectAlert().answer(1000);
  panel->deleteFormWithCFF(nullptr);
  EXPECT_EQ(rowNames(*table), (std::vector<std::string>{"Card"}));
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain.diagnostics();
  auto deletion =
      chain.cupsd().jobAttributes(panelKit->receiver().zep_receiverCF2().utilityJobID());
  ASSERT_TRUE(deletion.ok()) << deletion.message();
  EXPECT_EQ((*deletion)["job-name"], std::vector<std::string>{"Delete Forms"});
  auto saved = platform::readPropertyListFile(formFiles / "KLV-S1000 Pro.plist");
  ASSERT_TRUE(saved.ok()) << saved.message();
  EXPECT_EQ(saved->asDictionary()->keys(), (std::vector<std::string>{kCard}));
  EXPECT_FALSE(fs::exists(formFiles / "KLV-S1000 Pro" / kPoster));
  EXPECT_FALSE(fs::exists(formFiles / "KLV-S1000 Pro" / kBanner));
  EXPECT_TRUE(fs::exists(formFiles / "KLV-S1000 Pro" / kCard));
  const std::vector<int> codes = log.codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), servicekit::kZEPPMStatusEnded), 1);

  // Printing with the remaining form, then registering a new one: the
  // options each job carries, at a filter that captures them (a second
  // queue of the same PPD).
  auto capture = suitetest::OptionsCapture::install(chain.cupsd());
  ASSERT_TRUE(capture.ok()) << capture.message();
  const suitetest::PPDVariant captured = suitetest::optionsCaptureVariant();
  const fs::path capturePPD = root.path() / "capture.ppd";
  suitetest::writeTextFile(
      capturePPD,
      suitetest::applyPPDVariant(
          suitetest::readTextFile(chain.cupsd().storedPpdPath(kClearFormsQueue)), captured));
  ASSERT_TRUE(chain.cupsd().addQueue("capture611", capturePPD, "file:///dev/null").ok());
  const fs::path document = root.path() / "document.pdf";
  suitetest::writeTextFile(document, "%PDF-1.4\n%%EOF\n");
  // What the panel's Print step writes into the job's settings. (The
  // dialog's save step that follows validates the settings again: model
  // 611's sample media take no clear coat, so a real Print turns it off.)
  const auto printed = [&]() -> std::map<std::string, std::string> {
    EXPECT_TRUE(panel->shouldPrint());
    auto job =
        platform::PMPrinterSubmitJob("capture611", *dialog->printSettings(),
                                     dialog->pageFormat().get(), document, "application/pdf");
    EXPECT_TRUE(job.ok()) << job.message();
    if (!job.ok()) return {};
    auto state = chain.cupsd().waitForJobState(*job, {IPP_JSTATE_COMPLETED});
    EXPECT_TRUE(state.ok()) << state.message() << chain.diagnostics();
    return capture->options();
  };

  // The generated PPD has no custom-mode option to choose from: the mode
  // is set as a stored setting.
  const auto useCustomMode = [&](std::int16_t mode) {
    panel->currentSettings()->setValue(Value(mode), "KLVQClearCustomMode");
    panel->ticket()->updateFromCurrentSettings();
    panel->updateUI();
    panel->restoreSelectedForms();
  };
  useCustomMode(1);
  ASSERT_TRUE(platform::ui::clickRow(*table, 0));  // Card
  auto options = printed();
  EXPECT_EQ(options["KLVQClearInkMode"], "4");
  EXPECT_EQ(options["KLVQClearFormID"], kCard);

  useCustomMode(2);
  panel->outlets().formNameField->setStringValue("Flyer");
  options = printed();
  EXPECT_EQ(options["KLVQClearInkMode"], "3");
  EXPECT_EQ(options["KLVQClearFormName"], "Flyer");

  panel->printWindowWillClose(false);
  panel.reset();
  panels.reset();
  dialogpane::setMaintenanceMaker(nullptr);
  platform::ui::Application::shared().reset();
}

}  // namespace
