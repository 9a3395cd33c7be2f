// The printer-settings panels end to end: model 611, 650 and 352 queues set
// up in queue mode under a private scheduler, the simulated printers behind
// them (each on a loopback address of its own), the panels asking the
// printer and applying through the command filter, and the scheduler's PPD
// read back.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "platform/core/bundle.h"
#include "platform/core/plist.h"
#include "platform/core/system.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/matrix.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "printer_settings/AccountSettingViewController.h"
#include "printer_settings/CustomSettingViewController.h"
#include "printer_settings/ICCProfileDLViewController.h"
#include "printer_settings/PaperSourceAndInkUsage.h"
#include "printer_settings/PowerSettingViewController.h"
#include "printer_settings/SilentModeViewController.h"
#include "printer_settings/register_views.h"
#include "printercore/manual_urls.h"
#include "printercore/settings.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "suitetest/fixture_files.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace {
namespace printer_settings_cupsd {

using caretaker::GuidanceSheetController;
using caretaker::GuidanceSheetPresenter;
using caretaker::GuidanceSheetRequest;
using caretaker::VQPrinterInformation;
using caretaker::VQUtilityPrinterModel;
using caretaker::settings::CustomSettingViewController;
using platform::ui::Button;
using platform::ui::PopUpButton;
using platform::ui::Slider;
using servicekit::Servicekit2;

constexpr const char* kQueue = "settings611";
constexpr const char* kQueue650 = "settings650";
constexpr const char* kQueue352 = "settings352";

// The system version this process emulates while it lives.
struct EmulatedSystem {
  explicit EmulatedSystem(const platform::OSVersion& version) { platform::setOSVersion(version); }
  ~EmulatedSystem() { platform::resetOSVersion(); }
  EmulatedSystem(const EmulatedSystem&) = delete;
  EmulatedSystem& operator=(const EmulatedSystem&) = delete;
};

// The utility after an update: the installed bundle's resources under an
// Info.plist whose short version string is `shortVersion`; the main bundle
// until it goes, then the installed one again.
class UpdatedUtility {
 public:
  UpdatedUtility(const std::filesystem::path& folder, const std::string& shortVersion) {
    const std::filesystem::path installed = CARETAKER_BUNDLE_DIR;
    const auto contents = folder / "Caretaker.app" / "Contents";
    std::filesystem::create_directories(contents);
    auto info = platform::readPropertyListFile(installed / "Contents" / "Info.plist");
    EXPECT_TRUE(info.ok()) << info.message();
    platform::Dictionary dictionary = info.ok() && info->asDictionary() != nullptr
                                          ? *info->asDictionary()
                                          : platform::Dictionary{};
    dictionary.set("CFBundleShortVersionString", platform::Value(shortVersion));
    EXPECT_TRUE(
        platform::writePropertyListFile(contents / "Info.plist", platform::Value(dictionary)));
    std::filesystem::create_directory_symlink(installed / "Contents" / "Resources",
                                              contents / "Resources");
    auto bundle = platform::Bundle::open(folder / "Caretaker.app");
    EXPECT_TRUE(bundle.ok()) << bundle.message();
    if (bundle.ok()) platform::Bundle::setMainBundle(*bundle);
  }
  ~UpdatedUtility() { caretakertest::useInstalledBundle(); }
  UpdatedUtility(const UpdatedUtility&) = delete;
  UpdatedUtility& operator=(const UpdatedUtility&) = delete;
};

// Answers every sheet with OK at once.
class OKPresenter : public GuidanceSheetPresenter {
 public:
  std::shared_ptr<GuidanceSheetController> showGuidance(GuidanceSheetRequest request) override {
    ++shown;
    if (request.didEnd) request.didEnd(nullptr, 1);
    return nullptr;
  }
  int shown = 0;
};

// Answers as the director of a main window of the printer's queue does.
class QueueDirector : public caretaker::DirectorLink {
 public:
  explicit QueueDirector(const VQPrinterInformation& printer)
      : model_(printer.modelID()), remote_(printer.isRemote()), simplex_(printer.isSimplex()) {}
  void notify(const platform::Notification*, caretaker::ViewController&) override {}
  std::int32_t modelID() const override { return model_; }
  bool printerIsRemote_10_7() const override { return remote_; }
  bool printerIsRemoteInteractive() const override { return remote_ && !simplex_; }

 private:
  std::int32_t model_;
  bool remote_, simplex_;
};

class PrinterSettingsUnderCupsd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    chain_ = new suitetest::SimPrinterQueue();
    auto options = servicekit::test::maintenanceChainOptions(CARETAKER_SIM_SCENARIO_611);
    options.schemes = {"usb"};
    ASSERT_NO_FATAL_FAILURE(chain_->startPrinterAndScheduler(options));
    // The other printers on loopback addresses of their own, so that their
    // ports are their own.
    printer650_ = chain_->startAnotherPrinter(CARETAKER_SIM_SCENARIO_650, "127.0.0.2");
    ASSERT_NE(printer650_, nullptr);
    printer352_ = chain_->startAnotherPrinter(CARETAKER_SIM_SCENARIO_352, "127.0.0.3");
    ASSERT_NE(printer352_, nullptr);
    const struct {
      const char* queue;
      const char* modelName;
      const suitetest::SimPrinter* printer;
    } queues[] = {{kQueue, "KLV-S1000 Pro", nullptr},
                  {kQueue650, "KLV-T1000 Pro", printer650_},
                  {kQueue352, "KLV-L6200", printer352_}};
    for (const auto& q : queues) {
      ASSERT_NO_FATAL_FAILURE(chain_->addGeneratedQueue(q.queue, q.modelName, q.printer));
      const auto queueMode = chain_->setUpQueueFromPrinter(q.queue, "usb", q.printer);
      ASSERT_EQ(queueMode.exitStatus, 0) << q.queue << ": " << queueMode.err;
    }
  }
  static void TearDownTestSuite() {
    delete chain_;
    chain_ = nullptr;
    printer650_ = printer352_ = nullptr;
  }
  void SetUp() override {
    caretakertest::useInstalledBundle();
    platform::ui::Application::shared().reset();
    GuidanceSheetPresenter::setCurrent(&presenter_);
    caretaker::registerPrinterSettingViews();
  }
  void TearDown() override {
    GuidanceSheetPresenter::setCurrent(nullptr);
    platform::ui::Application::shared().reset();
  }

  // The queue's record as the utility reads it.
  static VQUtilityPrinterModel record(const char* queue = kQueue) {
    const auto lookup = caretaker::printerModelWithQueName(queue);
    EXPECT_TRUE(lookup.model.has_value()) << lookup.reason << "\n" << chain_->diagnostics();
    return lookup.model.value_or(VQUtilityPrinterModel{});
  }
  static std::string setting(const std::string& name, suitetest::SimPrinter* printer = nullptr) {
    auto answer = (printer != nullptr ? *printer : chain_->printer()).ctl("GET setting." + name);
    return answer.ok() ? *answer : answer.message();
  }

  // A panel of the queue, as the director makes it.
  template <class Panel = CustomSettingViewController>
  std::shared_ptr<Panel> panel(std::shared_ptr<Servicekit2> kit, const char* name = "CustomSetting",
                               const char* queue = kQueue) {
    const auto printer = std::make_shared<VQPrinterInformation>(record(queue));
    auto view =
        std::dynamic_pointer_cast<Panel>(caretaker::VQUtilityViewCreator::viewControllerWithPanel(
            name, caretaker::VQUtilityViewCreator::viewInformationWithPanel(name, ""), printer, kit,
            caretaker::VQUtilityViewCreator::localizeInformationWithPanel(name, printer->modelID()),
            mainView_.get()));
    if (view) view->setZep_printerMaintenance(std::move(kit));
    return view;
  }
  // Waits for the request's end and hands the panel its notification, as
  // the director does on the main loop.
  void finishRequest(caretaker::ViewController& view) {
    ASSERT_TRUE(log_.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
    const auto received = log_.received();
    view.update(platform::Notification{log_.name(), view.zep_printerMaintenance().get(),
                                       received.back()});
    log_.clear();
  }
  template <class Control>
  static Control* control(const CustomSettingViewController& view, std::string_view key) {
    const auto found = view.zep_controlsDictionary().find(key);
    return found == view.zep_controlsDictionary().end()
               ? nullptr
               : dynamic_cast<Control*>(found->second.get());
  }

  // Apply of the custom panel with the auto power off pop-up at index,
  // confirmed, to the request's end.
  void applyAutoPowerOff(CustomSettingViewController& view, int index) {
    auto* minutes = control<PopUpButton>(view, "ZEPUtilitySetAutoPowerOff");
    ASSERT_NE(minutes, nullptr);
    minutes->selectItemAtIndex(index);
    view.zep_sendButton()->performClick();
    ASSERT_NO_FATAL_FAILURE(finishRequest(view));
  }
  // The ICC profile download panel of the queue in a window, and a press
  // of its row's button.
  std::shared_ptr<caretaker::settings::ICCProfileDLViewController> iccPanel(const char* queue) {
    auto view =
        panel<caretaker::settings::ICCProfileDLViewController>(nullptr, "ICCProfileDL", queue);
    if (!window_) window_ = std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
    if (view) view->setZep_window(window_.get());
    return view;
  }
  static void pressICCButton(caretaker::settings::ICCProfileDLViewController& view) {
    auto* button =
        dynamic_cast<Button*>(view.zep_functionView()->viewWithIdentifier("ICCProfileDL"));
    ASSERT_NE(button, nullptr);
    button->performClick();
  }
  // The information sheet shown, ended with OK, its box ticked when asked.
  static void answerICCSheet(caretaker::settings::ICCProfileDLViewController& view, bool tickBox) {
    const auto sheet = view.zep_guidanceSheet();
    ASSERT_NE(sheet, nullptr) << "the information sheet";
    auto* box = dynamic_cast<Button*>(sheet->zep_controlsDictionary().at("CheckBox").get());
    ASSERT_NE(box, nullptr);
    if (tickBox) box->performClick();
    EXPECT_EQ(box->state(), tickBox ? 1 : 0);
    ASSERT_NE(sheet->zep_okButton(), nullptr);
    sheet->zep_okButton()->performClick();
    EXPECT_EQ(view.zep_guidanceSheet(), nullptr);
  }
  static const std::vector<std::string>& openedPages() {
    return platform::ui::Application::shared().openedURLs();
  }
  // The ICC profile download page of 611's printer (model "KLV-S1000 Pro").
  static std::string iccPage(const char* system, int pdr) {
    return "https://" + ZEPUtilsManualRedirectHost() + "/go.cgi?FNC=ICCP&OSV=M" + system +
           "&RES=" + std::to_string(pdr) + "&KLM_SEP=0&mdl=KLV-S1000+Pro";
  }

  // The name of the user this test runs as (whose jobs the command filter
  // keeps account IDs for).
  static std::string thisUser() {
    const passwd* self = getpwuid(geteuid());
    return self != nullptr ? self->pw_name : std::string();
  }

  // The utility's per-user and shared settings written in this process stay
  // in the test's own folder, not the machine's.
  suitetest::TempRoot root_{"printer-settings"};
  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  OKPresenter presenter_;
  std::shared_ptr<platform::ui::Window> window_;  // the ICC panel's, made with it
  servicekit::test::NotificationLog log_;
  std::shared_ptr<platform::ui::View> mainView_ =
      platform::ui::View::make(platform::ui::makeRect(0, 0, 520, 300));
  static suitetest::SimPrinterQueue* chain_;
  static suitetest::SimPrinter* printer650_;
  static suitetest::SimPrinter* printer352_;
};
suitetest::SimPrinterQueue* PrinterSettingsUnderCupsd::chain_ = nullptr;
suitetest::SimPrinter* PrinterSettingsUnderCupsd::printer650_ = nullptr;
suitetest::SimPrinter* PrinterSettingsUnderCupsd::printer352_ = nullptr;

TEST_F(PrinterSettingsUnderCupsd, CustomPanelShowsThePrinterAndAppliesSixtyMinutes) {
  auto kit = Servicekit2::initWithQueName(kQueue, 611, 0);
  log_.attach(*kit);
  auto view = panel(kit);
  ASSERT_NE(view, nullptr);

  // Set-up asks the printer: auto power off 30, dry level 2, paper gap on.
  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  auto* minutes = control<PopUpButton>(*view, "ZEPUtilitySetAutoPowerOff");
  auto* dryLevel = control<Slider>(*view, "ZEPUtilitySetDryLevel");
  auto* paperGap = control<Button>(*view, "ZEPUtilitySetPaperGap");
  ASSERT_TRUE(minutes && dryLevel && paperGap);
  EXPECT_EQ(minutes->titleOfSelectedItem(), "30 minutes");
  EXPECT_EQ(dryLevel->value(), 2);
  EXPECT_EQ(paperGap->state(), 1);

  // Apply with 60 minutes: the printer's setting B, the scheduler's PPD.
  minutes->selectItemAtIndex(3);
  view->zep_sendButton()->performClick();
  EXPECT_EQ(presenter_.shown, 1);
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilitySetCustomSettings");
  EXPECT_EQ(setting("B"), "OK 60");
  const auto ppd = record().zep_ppdFilePath;
  ASSERT_TRUE(ppd);
  EXPECT_EQ(caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQUTILAutoPowerOff", *ppd),
            60);
  // Values the XML command does not carry reach the PPD alone.
  EXPECT_EQ(caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQUTILDryLevel", *ppd), 2);

  // The next status shows 60.
  minutes->selectItemAtIndex(0);
  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(minutes->titleOfSelectedItem(), "1 hour");
}

// The quiet mode set from the panel reaches the printer (its setting J 0
// off, 1 on, 2 by time; its hours as four digits) and reads back: on as
// the on row, a range 22:30 to 06:15 as those times.
TEST_F(PrinterSettingsUnderCupsd, QuietModeRoundTrip) {
  auto kit = Servicekit2::initWithQueName(kQueue, 611, 0);
  log_.attach(*kit);
  auto view = panel<caretaker::settings::SilentModeViewController>(kit, "SilentMode");
  ASSERT_NE(view, nullptr);
  platform::ui::Matrix& rows = *view->zep_radioButton();

  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(rows.selectedRow(), 0) << "the scenario's quiet mode is off";

  ASSERT_TRUE(rows.clickCell(1, 0));
  view->zep_sendButton()->performClick();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilitySetSilentMode");
  EXPECT_EQ(setting("J"), "OK 1");
  ASSERT_TRUE(rows.clickCell(0, 0));
  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(rows.selectedRow(), 1);

  ASSERT_TRUE(rows.clickCell(2, 0));
  ASSERT_TRUE(view->zep_startTimePicker()->typeTime(22, 30));
  ASSERT_TRUE(view->zep_endTimePicker()->typeTime(6, 15));
  view->zep_sendButton()->performClick();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(setting("J"), "OK 2");
  EXPECT_EQ(setting("KS"), "OK 2230");
  EXPECT_EQ(setting("KE"), "OK 0615");
  ASSERT_TRUE(rows.clickCell(0, 0));
  ASSERT_TRUE(view->zep_startTimePicker()->setTime(1, 0));
  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(rows.selectedRow(), 2);
  EXPECT_EQ(view->zep_startTimePicker()->timeText(), "22:30");
  EXPECT_EQ(view->zep_endTimePicker()->timeText(), "06:15");
}

// Model 650's check-box layout: the printer's 30 minutes tick the box; the
// box unticked sends 0, which the printer and the scheduler's PPD keep.
TEST_F(PrinterSettingsUnderCupsd, CheckBoxOffSendsZeroOn650) {
  auto kit = Servicekit2::initWithQueName(kQueue650, 650, 0);
  log_.attach(*kit);
  auto view = panel(kit, "CustomSetting", kQueue650);
  ASSERT_NE(view, nullptr);
  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  auto* box = control<Button>(*view, "ZEPUtilitySetAutoPowerOff");
  auto* minutes = control<PopUpButton>(*view, "ZEPUtilitySetAutoPower");
  ASSERT_TRUE(box && minutes);
  EXPECT_EQ(box->state(), 1);
  EXPECT_EQ(minutes->titleOfSelectedItem(), "30 minutes");
  EXPECT_TRUE(minutes->isEnabled());

  box->performClick();
  EXPECT_EQ(box->state(), 0);
  EXPECT_FALSE(minutes->isEnabled());
  view->zep_sendButton()->performClick();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilitySetCustomSettings");
  EXPECT_EQ(setting("B", printer650_), "OK 0");
  const auto ppd = record(kQueue650).zep_ppdFilePath;
  ASSERT_TRUE(ppd);
  EXPECT_EQ(caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQUTILAutoPowerOff", *ppd),
            0);
}

// Model 352's feeder Bin2 goes out as a setting job (the command filter has
// no command for it, so the printer gets an empty job), the scheduler's PPD
// keeps it, and the panel shows it the next time.
TEST_F(PrinterSettingsUnderCupsd, PaperSourceBin2GoesOutAsASettingJob) {
  using caretaker::settings::PaperSourceSettingViewController;
  auto kit = Servicekit2::initWithQueName(kQueue352, 352, 0);
  log_.attach(*kit);
  auto view = panel<PaperSourceSettingViewController>(kit, "PaperSourceSetting", kQueue352);
  ASSERT_NE(view, nullptr);
  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(view->zep_radioMatrix()->selectedRow(), 0) << "the model's default, nothing stored";

  const auto marked = printer352_->ctl("MARK paper-source");
  ASSERT_TRUE(marked.ok()) << marked.message();
  const std::size_t eventsBefore = std::strtoull(marked->c_str() + 3, nullptr, 10);
  ASSERT_TRUE(view->zep_radioMatrix()->clickCell(1, 0));
  view->zep_applyButton()->performClick();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilitySetPlainPaperFeeder");
  // The job reached the printer empty: a job opened and ended, no command
  // inside.
  const auto events = printer352_->events();
  std::vector<std::string> operations;
  std::string logged;
  for (std::size_t i = eventsBefore; i < events.size(); ++i) {
    logged += events[i] + "\n";
    const auto at = events[i].find(" ev=xml op=");
    if (at == std::string::npos) continue;
    const std::string rest = events[i].substr(at + 11);
    operations.push_back(rest.substr(0, rest.find(' ')));
  }
  EXPECT_EQ(operations, (std::vector<std::string>{"StartJob", "EndJob"})) << logged;
  const auto ppd = record(kQueue352).zep_ppdFilePath;
  ASSERT_TRUE(ppd);
  EXPECT_EQ(
      caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQUTILPaperSourceSetting", *ppd),
      1);

  auto again = panel<PaperSourceSettingViewController>(kit, "PaperSourceSetting", kQueue352);
  ASSERT_NE(again, nullptr);
  again->setupView();
  EXPECT_EQ(again->zep_radioMatrix()->selectedRow(), 1);
  ASSERT_NO_FATAL_FAILURE(finishRequest(*again));
}

// Account IDs for the user at the console (the test's own user: the
// command filter keeps IDs for the job's user only): Apply with both fields
// stores the list in the scheduler's PPD, and the panel shows it again.
TEST_F(PrinterSettingsUnderCupsd, AccountIDsAreStoredForTheConsoleUser) {
  using caretaker::settings::AccountSettingViewController;
  const std::string user = thisUser();
  ASSERT_FALSE(user.empty());
  suitetest::ScopedEnvironment console("KELVO_CONSOLE_USER", user);
  auto kit = Servicekit2::initWithQueName(kQueue, 611, 0);
  log_.attach(*kit);
  auto view = panel<AccountSettingViewController>(kit, "AccountSetting");
  ASSERT_NE(view, nullptr);
  view->setupView();
  ASSERT_EQ(view->zep_accountIDInfoArray().size(), 2u);
  EXPECT_TRUE(view->zep_accountIDInfoArray()[0].inputField->typeKeystrokes("AB12"));
  EXPECT_TRUE(view->zep_accountIDInfoArray()[1].inputField->typeKeystrokes("cd34"));
  view->zep_applyButton()->performClick();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  const auto ppd = record().zep_ppdFilePath;
  ASSERT_TRUE(ppd);
  EXPECT_EQ(caretaker::VQUtilityPPDManager::accountIDArrayWithUserID(user, *ppd),
            (std::vector<std::string>{"AB12", "cd34"}));

  auto again = panel<AccountSettingViewController>(kit, "AccountSetting");
  ASSERT_NE(again, nullptr);
  again->setupView();
  EXPECT_EQ(again->zep_accountIDInfoArray()[0].inputField->stringValue(), "AB12");
  EXPECT_EQ(again->zep_accountIDInfoArray()[1].inputField->stringValue(), "cd34");
}

// A queue of another computer: its PPD is not read at set-up (the model's
// default shows), and the status answer brings the server's settings in;
// prevent paper jam, which the printer does not report, comes from there.
TEST_F(PrinterSettingsUnderCupsd, RemoteQueueTakesTheServersSettings) {
  constexpr const char* kRemote = "settingsremote611";
  suitetest::TempRoot folder("settings-remote-ppd");
  const auto ppd = folder.path() / "remote611.ppd";
  suitetest::writeTextFile(
      ppd, suitetest::applyPPDVariant(
               suitetest::readTextFile(chain_->cupsd().storedPpdPath(kQueue)),
               {{{"KLVQUTILPreventPaperJam", std::nullopt}}, "*KLVQUTILPreventPaperJam: 1\n"}));
  auto& cupsd = chain_->cupsd();
  ASSERT_TRUE(cupsd.addQueue(kRemote, ppd, chain_->printer().deviceURI("usb")).ok());
  const auto marked = cupsd.markQueueRemote(kRemote);
  ASSERT_TRUE(marked.ok()) << marked.message() << cupsd.errorLogText();

  auto kit = Servicekit2::initWithQueName(kRemote, 611, 0);
  log_.attach(*kit);
  auto view = panel(kit, "CustomSetting", kRemote);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->zep_printerInformation()->isRemote());
  QueueDirector director(*view->zep_printerInformation());
  view->setZep_director(&director);
  auto* jam = control<Button>(*view, "ZEPUtilitySetPreventPaperJam");
  ASSERT_NE(jam, nullptr);
  view->setupView();
  EXPECT_EQ(jam->state(), 0) << "the model's default: the PPD is not read";
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(jam->state(), 1);
  EXPECT_EQ(view->zep_customSettingDictionary().get("ZEPUtilitySetPreventPaperJam"),
            platform::Value(1));
}

// A model 611 queue with another driver's PPD (its PC file name does not
// begin with KLVQ) takes the direct path. There the set-up's status read
// ends with the printer's settings, which the panels show (auto power off
// 30 minutes; the quiet mode it has, then on once set); Apply of the custom
// settings and of the quiet mode reaches the printer and writes nothing
// into the scheduler's PPD, and account IDs are refused, nothing stored.
TEST_F(PrinterSettingsUnderCupsd, DirectPathAppliesWithoutPPDWritesAndRefusesAccountIDs) {
  using caretaker::settings::AccountSettingViewController;
  constexpr const char* kForeign = "settingsforeign611";
  // The queue-mode PPD (it names the printer) with another PC file name
  // and no applied values.
  suitetest::TempRoot folder("settings-foreign-ppd");
  const auto foreignPPD = folder.path() / "foreign611.ppd";
  suitetest::writeTextFile(
      foreignPPD,
      suitetest::applyPPDVariant(suitetest::readTextFile(chain_->cupsd().storedPpdPath(kQueue)),
                                 {{{"PCFileName", ": \"GENKLV1.PPD\""},
                                   {"KLVQUTILAutoPowerOff", std::nullopt},
                                   {"KLVQUTILSilentMode", std::nullopt},
                                   {"KLVQUTILAccountID00", std::nullopt},  // the stored IDs' block
                                   {"KLVQUTILAccountID01", std::nullopt}}}));
  ASSERT_NO_FATAL_FAILURE(chain_->addPrinterQueue(kForeign, foreignPPD));
  auto kit = Servicekit2::initWithQueName(kForeign, 611, 0);
  log_.attach(*kit);
  ASSERT_FALSE(kit->receiver().usesCommandJobs());

  auto view = panel(kit, "CustomSetting", kForeign);
  ASSERT_NE(view, nullptr);
  log_.clear();
  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_TRUE(kit->isPrinterDone());
  auto* minutes = control<PopUpButton>(*view, "ZEPUtilitySetAutoPowerOff");
  ASSERT_NE(minutes, nullptr);
  EXPECT_EQ(minutes->titleOfSelectedItem(), "30 minutes") << "the printer's B";
  ASSERT_NO_FATAL_FAILURE(applyAutoPowerOff(*view, 1));  // 15 minutes
  EXPECT_EQ(setting("B"), "OK 15");
  const auto stored = chain_->cupsd().storedPpdPath(kForeign);
  EXPECT_EQ(caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQUTILAutoPowerOff",
                                                                      stored.string()),
            std::nullopt);

  auto quiet = panel<caretaker::settings::SilentModeViewController>(kit, "SilentMode", kForeign);
  ASSERT_NE(quiet, nullptr);
  platform::ui::Matrix& rows = *quiet->zep_radioButton();
  // The rows are the printer's J: 0 off, 1 on, 2 by time (whatever an
  // earlier test of this printer left).
  const std::string quietMode = setting("J");
  ASSERT_TRUE(quietMode.starts_with("OK ")) << quietMode;
  quiet->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*quiet));
  EXPECT_EQ(rows.selectedRow(), std::stoi(quietMode.substr(3))) << "the printer's quiet mode";
  ASSERT_TRUE(rows.clickCell(1, 0));  // on
  quiet->zep_sendButton()->performClick();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*quiet));
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilitySetSilentMode");
  EXPECT_EQ(setting("J"), "OK 1");
  ASSERT_TRUE(rows.clickCell(0, 0));
  quiet->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*quiet));
  EXPECT_EQ(rows.selectedRow(), 1) << "read back from the printer";
  EXPECT_EQ(caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQUTILSilentMode",
                                                                      stored.string()),
            std::nullopt);

  const std::string user = thisUser();
  ASSERT_FALSE(user.empty());
  suitetest::ScopedEnvironment console("KELVO_CONSOLE_USER", user);
  platform::Array ids{platform::Value("AB12"), platform::Value("cd34")};
  EXPECT_FALSE(kit->setAccountIDArray(platform::Value(ids), user));
  auto accounts = panel<AccountSettingViewController>(kit, "AccountSetting", kForeign);
  ASSERT_NE(accounts, nullptr);
  accounts->zep_accountIDInfoArray()[0].inputField->typeKeystrokes("AB12");
  accounts->zep_applyButton()->performClick();
  EXPECT_EQ(caretaker::VQUtilityPPDManager::accountIDArrayWithUserID(user, stored.string()),
            std::nullopt);
}

// On a system before 10.7 Apply sends the settings without the PPD-save
// flag: the printer takes 120 minutes, the scheduler's PPD keeps what it
// had, and the panel keeps the applied values in the shared per-printer
// object "CustomSetting".
TEST_F(PrinterSettingsUnderCupsd, LegacyApplyKeepsTheSharedObjectNotThePPD) {
  EmulatedSystem legacy({10, 6, 8});
  auto kit = Servicekit2::initWithQueName(kQueue, 611, 0);
  log_.attach(*kit);
  auto view = panel(kit);
  ASSERT_NE(view, nullptr);
  view->setupView();
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  const auto ppd = record().zep_ppdFilePath;
  ASSERT_TRUE(ppd);
  const auto ppdBefore =
      caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQUTILAutoPowerOff", *ppd);

  ASSERT_NO_FATAL_FAILURE(applyAutoPowerOff(*view, 4));  // 120 minutes
  EXPECT_EQ(setting("B"), "OK 120");
  EXPECT_EQ(caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQUTILAutoPowerOff",
                                                                      *record().zep_ppdFilePath),
            ppdBefore);
  const auto uri = VQPrinterInformation(record()).deviceURI();
  ASSERT_TRUE(uri);
  const platform::Value shared =
      QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(611, *uri, "CustomSetting");
  ASSERT_NE(shared.asDictionary(), nullptr) << "nothing stored for " << *uri;
  EXPECT_EQ(shared.asDictionary()->get("AutoPowerOff"), platform::Value("120"));
}

// The ICC profile button of 611's queue from 10.7: the queue setup tool put
// the printer's PDR value (3) into the queue's PPD. The first press shows
// the information sheet; Cancel opens nothing, OK without the box opens the
// page and asks again next time, OK with the box ticked opens the page and
// from then on the button opens it at once, until the utility's short
// version string changes. The user's choices start empty.
TEST_F(PrinterSettingsUnderCupsd, ICCButtonSkipsTheSheetUntilTheShortVersionChanges) {
  suitetest::TempRoot choices("icc-choices");
  EmulatedSystem system({10, 15, 2});
  const auto ppd = record().zep_ppdFilePath;
  ASSERT_TRUE(ppd);
  ASSERT_EQ(caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQDEVPDRInfo", *ppd), 3);
  const std::string page = iccPage("10.15.2", 3);

  auto view = iccPanel(kQueue);
  ASSERT_NE(view, nullptr);
  ASSERT_NO_FATAL_FAILURE(pressICCButton(*view));
  ASSERT_NE(view->zep_guidanceSheet(), nullptr);
  view->zep_guidanceSheet()->zep_cancelButton()->performClick();
  EXPECT_TRUE(openedPages().empty());

  ASSERT_NO_FATAL_FAILURE(pressICCButton(*view));
  ASSERT_NO_FATAL_FAILURE(answerICCSheet(*view, /*tickBox=*/false));
  EXPECT_EQ(openedPages(), std::vector<std::string>{page});
  ASSERT_NO_FATAL_FAILURE(pressICCButton(*view));
  ASSERT_NO_FATAL_FAILURE(answerICCSheet(*view, /*tickBox=*/true));
  EXPECT_EQ(openedPages().size(), 2u);

  // A panel made again (the next window of the queue) skips the sheet.
  view = iccPanel(kQueue);
  ASSERT_NE(view, nullptr);
  ASSERT_NO_FATAL_FAILURE(pressICCButton(*view));
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
  EXPECT_EQ(openedPages(), (std::vector<std::string>{page, page, page}));

  {
    // The updated utility asks again, and skips once ticked.
    UpdatedUtility updated(choices.path() / "update", "1.0.1");
    auto newer = iccPanel(kQueue);
    ASSERT_NE(newer, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressICCButton(*newer));
    ASSERT_NO_FATAL_FAILURE(answerICCSheet(*newer, /*tickBox=*/true));
    ASSERT_NO_FATAL_FAILURE(pressICCButton(*newer));
    EXPECT_EQ(newer->zep_guidanceSheet(), nullptr);
    EXPECT_EQ(openedPages().size(), 5u);
  }
  // Before 10.7 the choice is the printer's: none stored for it yet.
  EmulatedSystem legacy({10, 6, 8});
  auto older = iccPanel(kQueue);
  ASSERT_NE(older, nullptr);
  ASSERT_NO_FATAL_FAILURE(pressICCButton(*older));
  EXPECT_NE(older->zep_guidanceSheet(), nullptr);
}

// Before 10.7 the queue setup tool keeps the printer's PDR value in its
// device information rather than in the PPD, and the skip choice is kept
// for the printer (its device URI), whatever the utility's version. This
// process shares the tool's state folder to read it.
TEST_F(PrinterSettingsUnderCupsd, ICCButtonBefore10_7KeepsTheChoiceForThePrinter) {
  constexpr const char* kLegacy = "settingslegacy611";
  suitetest::ScopedEnvironment state("KELVO_ROOT", chain_->environment().at("KELVO_ROOT"));
  suitetest::ScopedEnvironment toolSystem("KELVO_OS_VERSION", "10.6.8");
  EmulatedSystem system({10, 6, 8});
  ASSERT_NO_FATAL_FAILURE(chain_->addGeneratedQueue(kLegacy, "KLV-S1000 Pro"));
  const auto queueMode = chain_->setUpQueueFromPrinter(kLegacy);
  ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
  const auto ppd = record(kLegacy).zep_ppdFilePath;
  ASSERT_TRUE(ppd);
  ASSERT_EQ(caretaker::VQUtilityPPDManager::savedNumberFromPPDWithKey("KLVQDEVPDRInfo", *ppd),
            std::nullopt)
      << "before 10.7 the tool writes no PDR value into the PPD";
  const std::string page = iccPage("10.6.8", 3);

  auto view = iccPanel(kLegacy);
  ASSERT_NE(view, nullptr);
  ASSERT_NO_FATAL_FAILURE(pressICCButton(*view));
  ASSERT_NO_FATAL_FAILURE(answerICCSheet(*view, /*tickBox=*/true));
  EXPECT_EQ(openedPages(), std::vector<std::string>{page});
  EXPECT_FALSE(view->checkBoxShowOnceValueFromContainer()) << "nothing kept for the version";

  UpdatedUtility updated(chain_->printer().workFolder() / "icc-legacy-update", "1.0.1");
  auto newer = iccPanel(kLegacy);
  ASSERT_NE(newer, nullptr);
  ASSERT_NO_FATAL_FAILURE(pressICCButton(*newer));
  EXPECT_EQ(newer->zep_guidanceSheet(), nullptr) << "an update keeps the printer's choice";
  EXPECT_EQ(openedPages(), (std::vector<std::string>{page, page}));
}

// An 'APWR' launch on a duplex queue asks the printer first: the auto power
// sheet opens with its answer (the printer's auto power off set to 30
// first, whatever ran before), and OK with 60 minutes, confirmed, reaches
// the printer.
TEST_F(PrinterSettingsUnderCupsd, AutoPowerSheetOpensFromThePrintersAnswer) {
  using caretaker::settings::AutoPowerSheetController;
  using caretaker::settings::PowerSettingViewController;
  ASSERT_TRUE(chain_->printer().ctl("SET setting.B 30").ok());
  auto kit = Servicekit2::initWithQueName(kQueue, 611, 0);
  log_.attach(*kit);
  auto view = panel<PowerSettingViewController>(kit, "PowerSetting");
  ASSERT_NE(view, nullptr);
  platform::ui::Window window(platform::ui::Size{640, 480});
  view->setZep_window(&window);
  view->startFromAppAutoPowerSetting();
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr) << "no sheet before the printer answers";
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  auto* sheet = dynamic_cast<AutoPowerSheetController*>(view->zep_guidanceSheet().get());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->zep_settingDictionary().get("ZEPUtilityAutoPowerOff"), platform::Value(30));
  ASSERT_NE(sheet->zep_autoPowerOffPopUp(), nullptr);
  EXPECT_EQ(sheet->zep_autoPowerOffPopUp()->titleOfSelectedItem(), "30 minutes");

  sheet->zep_autoPowerOffPopUp()->selectItemAtIndex(3);  // 60 minutes
  sheet->closeSheetWithOK();
  EXPECT_EQ(presenter_.shown, 1) << "the apply question";
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(setting("B"), "OK 60");
}

// Power off from the power panel reaches the printer: it goes off. (Last:
// the printer is switched on again for whatever runs after.)
TEST_F(PrinterSettingsUnderCupsd, PowerOffReachesThePrinter) {
  using caretaker::settings::PowerSettingViewController;
  auto kit = Servicekit2::initWithQueName(kQueue, 611, 0);
  log_.attach(*kit);
  auto view = panel<PowerSettingViewController>(kit, "PowerSetting");
  ASSERT_NE(view, nullptr);
  view->setupView();
  ASSERT_TRUE(chain_->printer().mark("power-off").ok());
  view->powerOff();
  EXPECT_EQ(presenter_.shown, 1);
  ASSERT_NO_FATAL_FAILURE(finishRequest(*view));
  EXPECT_EQ(kit->printerHistoryActionAtIndex(0), "ZEPUtilityPowerOff");
  const auto off = chain_->printer().waitFor("ev=power mode=off");
  EXPECT_TRUE(off.ok()) << off.message() << "\n" << chain_->diagnostics();
  EXPECT_TRUE(chain_->printer().ctl("POWER on").ok());
}

}  // namespace printer_settings_cupsd
}  // namespace
