/*
 * Runs a cleaning view against a scripted printing system, so a test can click through sheets and
 * read back what was sent. SetUp installs the system and makes one maintenance object, which the
 * views from makeView share along with the main window. Clicks go to the sheet the view holds at
 * that moment; sent jobs are read from the system, and ended jobs are counted in the log. The view
 * learns of an end only when the test passes it endedNotification.
 */
#include "cleaning_fixture.h"

#include <fstream>

#include "caretaker/VQUtilityPrinterModel.h"
#include "platform/ui/application.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "test_bundle.h"

namespace cleaningtest {

using caretaker::CleaningViewController;
using caretaker::GuidanceSheetController;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in SentRequest's
// namespace.
void PrintTo(const SentRequest& request, std::ostream* out) {
  *out << "{\"" << request.line << "\", title \"" << request.title << "\"}";
}

namespace {

constexpr const char* kQueue = "cleaning";
constexpr const char* kURI = "usb://Kelvo/KLV-S1000%20Pro?serial=CLEAN";

// Every job completes in its first polling cycle.
servicekit::test::ScriptedCycle completed() {
  servicekit::test::ScriptedCycle cycle;
  cycle.jobState = servicekit::kJobStateCompleted;
  cycle.printerState = 3;
  return cycle;
}

std::string writeQueuePPD(const std::filesystem::path& folder) {
  const auto path = folder / "queue.ppd";
  // The stream's destructor flushes and closes the file on return, so the caller gets the path of
  // a complete PPD.
  std::ofstream ppd(path);
  ppd << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
         "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"KLVQ611.ppd\"\n"
         "*Manufacturer: \"Kelvo\"\n*Product: \"(KLV-S1000 Pro)\"\n"
         "*ModelName: \"Kelvo KLV-S1000 Pro\"\n*ShortNickName: \"Kelvo KLV-S1000 Pro\"\n"
         "*NickName: \"Kelvo KLV-S1000 Pro\"\n*PSVersion: \"(3010.000) 0\"\n"
         // The suite's command filter, which command jobs need.
         "*cupsFilter: \"application/vnd.cups-command 0 Orderpress2\"\n";
  return path.string();
}

}  // namespace

void CleaningTest::SetUp() {
  caretakertest::useInstalledBundle();
  platform::ui::Application::shared().reset();
  installed_.emplace(system_);
  system_->addQueue(kQueue, kURI, true, writeQueuePPD(root_.path()));
  system_->setScript([](int) { return completed(); });
  // The kit is made for 611 whatever model a test later gives makeView.
  kit_ = servicekit::Servicekit2::initWithQueName(kQueue, 611, 0);
  log_.attach(*kit_);
  mainWindow_->makeKeyAndOrderFront();
  CleaningViewController::setHelpOpener(
      [this](const std::optional<std::string>& anchor, const caretaker::VQPrinterInformation&) {
        helpAnchors_.push_back(anchor);
      });
}

void CleaningTest::TearDown() {
  // The opener captures this fixture but is set on the class, so it must be cleared before the
  // fixture is destroyed.
  CleaningViewController::setHelpOpener(nullptr);
  kit_.reset();
  installed_.reset();
  platform::ui::Application::shared().reset();
}

std::shared_ptr<caretaker::VQPrinterInformation> CleaningTest::printerInformation(
    const ModelFacts& facts) {
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = facts.model;
  record.zep_controlType = facts.controlType;
  record.zep_isSimplex = facts.simplex;
  auto information = std::make_shared<caretaker::VQPrinterInformation>(record);
  if (facts.change) {
    // value_or yields a copy, empty when the model has no list, so the change takes effect only
    // through setInformation.
    platform::Dictionary list = information->information().value_or(platform::Dictionary{});
    facts.change(list);
    information->setInformation(std::move(list));
  }
  return information;
}

std::unique_ptr<CleaningViewController> CleaningTest::makeView(const ModelFacts& facts) {
  auto information = printerInformation(facts);
  auto view = std::make_unique<CleaningViewController>(
      std::make_shared<caretaker::VQUtilityCleaningInformation>(), information,
      std::make_shared<caretaker::VQUtilityLocalizeCleaning>(facts.model),
      mainWindow_->contentView());
  view->setZep_window(mainWindow_.get());
  view->setZep_printerMaintenance(kit_);
  mainWindow_->contentView()->addSubview(view->zep_functionView());
  return view;
}

// The pointer does not own the sheet; fetch it again after a click, which may replace or end the
// sheet.
GuidanceSheetController* CleaningTest::sheet(CleaningViewController& view) const {
  return view.zep_guidanceSheet().get();
}

// A failed ASSERT leaves only this helper; the calling test runs on unless it checks for fatal
// failures.
void CleaningTest::clickOK(CleaningViewController& view) {
  GuidanceSheetController* shown = sheet(view);
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->isShown());
  ASSERT_TRUE(shown->zep_okButton()->isEnabled());
  shown->zep_okButton()->performClick();
}

void CleaningTest::clickCancel(CleaningViewController& view) {
  GuidanceSheetController* shown = sheet(view);
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->isShown());
  shown->zep_cancelButton()->performClick();
}

std::vector<SentRequest> CleaningTest::sentRequests() const {
  std::vector<SentRequest> requests;
  for (const auto& job : system_->receivedJobs()) {
    std::string line = job.document;
    const std::string header = "#CUPS-COMMAND\n";
    // Strips the header and one final newline: "#CUPS-COMMAND\nClean all\n" becomes "Clean all".
    if (line.starts_with(header)) line.erase(0, header.size());
    if (line.ends_with("\n")) line.pop_back();
    requests.push_back({line, job.title});
  }
  return requests;
}

// The count is the total since SetUp, so a test's second request needs 2; on a timeout the test
// fails but still gets the requests received.
std::vector<SentRequest> CleaningTest::waitForRequests(std::size_t count) {
  EXPECT_TRUE(log_.waitForCount(servicekit::kZEPPMStatusEnded, count));
  return sentRequests();
}

platform::Notification CleaningTest::endedNotification() const {
  return platform::Notification{log_.name(), kit_.get(),
                                platform::Dictionary{{servicekit::ZEPPMStatusCodeKey,
                                                      servicekit::kZEPPMStatusEnded}}};
}

}  // namespace cleaningtest
