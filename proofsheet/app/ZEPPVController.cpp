// The preview application's spine (ZEPPVController.h).
#include "ZEPPVController.h"

#include <cstdio>
#include <cstdlib>

#include "ZEPPVAlert.h"
#include "ZEPPVBundle.h"
#include "ZEPPVDocument.h"
#include "handover.h"
#include "pagekit/event_socket.h"
#include "platform/core/preferences.h"
#include "platform/graphics/background_drawing.h"
#include "platform/graphics/pdf_document.h"
#include "platform/ui/application.h"
#include "platform/ui/document.h"
#include "proofsheet/job_settings/cups_option.h"
#include "refusal_log.h"

namespace proofsheet {

namespace {

ZEPPVController* applicationObject = nullptr;

// The saved toolbar configuration of the preview window.
constexpr const char* kToolbarConfigurationKey = "NSToolbar Configuration KelvoLumaTRAVEPreview";
// The show-or-hide-toolbar item and its other title.
constexpr long kToolbarItemTag = 407;
constexpr long kHiddenToolbarTitleTag = 408;

bool toolbarIsHidden() {
  const platform::UserDefaults defaults(kProofsheetBundleID);
  const platform::Value configuration = defaults.object(kToolbarConfigurationKey);
  const platform::Dictionary* entries = configuration.asDictionary();
  if (entries == nullptr) return false;
  const platform::Value* shown = entries->find("TB Is Shown");
  return shown != nullptr && shown->isNumber() && shown->intValue() == 0;
}

// The request to quit ('aevt' 'quit'), asked as the Quit item asks.
constexpr platform::FourCharCode kCoreEventClass = platform::fourCharCode("aevt");
constexpr platform::FourCharCode kQuitEvent = platform::fourCharCode("quit");

std::string menuKey(long tag) { return "MB_" + std::to_string(tag); }

// The leading integer of a text ("2", "3 " -> 3; "abc" -> 0).
long long leadingInteger(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

platform::MainLoop& mainLoop() { return platform::ui::Application::shared().runLoop(); }

// The job's PDF read and opened as the layout will open it, with the
// preview copy turned as the job's options ask; the failure says why in
// the PDF reader's words (without the spool path they start with).
OpenedJobPdf openJobPdf(const std::string& path, const std::string& options) {
  OpenedJobPdf opened;
  auto document = platform::PdfDocument::open(path);
  if (!document.ok()) {
    opened.failure = document.message();
    if (opened.failure.starts_with(path + ": ")) opened.failure.erase(0, path.size() + 2);
    return opened;
  }
  opened.document = std::make_shared<const platform::PdfDocument>(std::move(document).value());
  const platform::Dictionary parsed = parseCupsOptions(options);
  const platform::Value* requested = parsed.find("orientation-requested");
  if (requested != nullptr && requested->isString()) {
    if (const auto orientation = ZEPPVCupsOption::orientationOfRequest(requested->stringValue()))
      opened.turned = ZEPPVData::TurnedCopy{*orientation,
                                            ZEPPVData::turnedCopy(opened.document, *orientation)};
  }
  return opened;
}

}  // namespace

ZEPPVController::ZEPPVController(ControllerOptions options)
    : options_(std::move(options)), alive_(std::make_shared<ZEPPVController*>(this)) {
  applicationObject = this;
  auto& center = platform::NotificationCenter::defaultCenter();
  previewObserver_ = platform::ScopedObserver(
      center, center.addObserver(kPreviewNotification, nullptr,
                                 [this](const platform::Notification& n) { notified(n); }));
}

ZEPPVController::~ZEPPVController() {
  newJobObserver_.reset();
  events_.reset();
  previewObserver_.reset();
  if (platform::ui::ApplicationRun::shared().delegate() == this)
    platform::ui::ApplicationRun::shared().setDelegate(nullptr);
  if (applicationObject == this) applicationObject = nullptr;
}

ZEPPVController* ZEPPVController::shared() { return applicationObject; }

std::mutex& ZEPPVController::scanLock() {
  static std::mutex withoutController;
  if (applicationObject != nullptr && applicationObject->spoolPdfScan_ != nullptr)
    return *applicationObject->spoolPdfScan_;
  return withoutController;
}

std::uint32_t ZEPPVController::osVersion() const { return packOSVersion(platform::osVersion()); }

bool ZEPPVController::launch() {
  // Before 11.0 the claim comes first: a second instance then ends before it
  // takes the job of its arguments.
  if (osVersion() < kNotificationHandOverVersion) {
    claimEventSocket();
    if (events_ == nullptr) return true;
  }
  if (!ZEPPVBundle::loadNibNamed("MainMenu", this)) return false;
  platform::ui::ApplicationRun::shared().finishLaunching();
  return true;
}

void ZEPPVController::awakeFromNib() {
  platform::ui::ApplicationRun::shared().setDelegate(this);
  std::optional<JobHandOver> argumentJob;
  if (osVersion() < kNotificationHandOverVersion) {
    auto handedOver = handOverFromArguments(options_.arguments);
    if (!handedOver)
      logRefusal(
          "a hand-over by arguments takes exactly four after the options (PROGRAM-DATA NAME "
          "OPTIONS PDF), " +
          std::to_string(options_.arguments.size() - 1) + " were given");
    argumentJob = withAcceptedPdf(std::move(handedOver), "arguments");
    if (!argumentJob) {
      endAtOnce();
      return;
    }
  }
  spoolPdfScan_ = std::make_unique<std::mutex>();
  localizedMenu();
  if (argumentJob) postPreview(*argumentJob);
}

void ZEPPVController::applicationWillFinishLaunching() {
  if (osVersion() < kNotificationHandOverVersion) return;  // the socket is served already
  // The observer's thread hands each job to the main loop.
  std::weak_ptr<ZEPPVController*> alive = alive_;
  auto observed = platform::DistributedNotificationObserver::observe(
      kNewJobNotification,
      [alive](const std::string&, const platform::Dictionary& userInfo,
              const platform::NotificationSender&) {
        mainLoop().post([alive, userInfo] {
          if (auto controller = alive.lock()) (*controller)->getNewJobNotification(userInfo);
        });
      });
  if (!observed.ok()) {
    std::fprintf(stderr, "Proofsheet: cannot observe new jobs: %s\n", observed.message().c_str());
    endAtOnce();
    return;
  }
  newJobObserver_ = std::move(*observed);
  claimEventSocket();
}

void ZEPPVController::claimEventSocket() {
  auto claimed = pagekit::claimEventSocket(kProofsheetBundleID,
                                          std::weak_ptr<ZEPPVController*>(alive_), logRefusal);
  if (!claimed.ok() || *claimed == nullptr) {
    if (!claimed.ok())
      std::fprintf(stderr, "Proofsheet: cannot open the event socket: %s\n",
                   claimed.message().c_str());
    endAtOnce();
    return;
  }
  events_ = std::move(*claimed);
}

void ZEPPVController::endAtOnce() {
  newJobObserver_.reset();
  if (options_.endAtOnce) options_.endAtOnce();
}

std::optional<JobHandOver> ZEPPVController::withAcceptedPdf(std::optional<JobHandOver> job,
                                                            std::string_view path) {
  if (!job) return std::nullopt;
  auto pdf = spoolPdfOrRefusal(job->pdfPath);
  if (!pdf.ok()) {
    logRefusal("refused the hand-over (by " + std::string(path) + ") of \"" + job->pdfPath +
               "\": " + pdf.message());
    return std::nullopt;
  }
  job->pdfPath = pdf->string();
  return job;
}

void ZEPPVController::getNewJobNotification(const platform::Dictionary& userInfo) {
  const platform::Value* object = userInfo.find(kNewJobObjectKey);
  if (object == nullptr || !object->isString()) return;
  if (auto job = withAcceptedPdf(handOverFromNotificationObject(object->stringValue()),
                                 kNewJobNotification))
    checkPrinterAndPost(*job);
}

void ZEPPVController::handleApplicationEvent(const platform::AppEvent& event) {
  if (event.eventClass == kCoreEventClass && event.eventID == kQuitEvent) {
    platform::ui::ApplicationRun::shared().terminate();
    return;
  }
  handleGetURLEvent(event);
}

void ZEPPVController::handleGetURLEvent(const platform::AppEvent& event) {
  // 'GURL' hands jobs over only before 11.0; later a start's events (the
  // item's probe) carry none.
  if (osVersion() >= kNotificationHandOverVersion) return;
  if (auto job = withAcceptedPdf(handOverFromEvent(event), "the event 'GURL'"))
    checkPrinterAndPost(*job);
}

void ZEPPVController::checkPrinterAndPost(const JobHandOver& job) {
  bool supported = false;
  {
    std::unique_ptr<JobSettings> settings = options_.makeJobSettings();
    const platform::Dictionary options = parseCupsOptions(job.options);
    const platform::Value* printerID = options.find("DestinationPrinterID");
    if (settings != nullptr && printerID != nullptr && printerID->isString() &&
        settings->createPrinterWithID(printerID->stringValue()))
      supported = settings->previewOption();
  }
  if (supported) {
    postPreview(job);
    return;
  }
  ZEPPVAlert::showAlert("AL_MSG_UNSUPPORTED", true, false);
  removeSpooledJob(job.pdfPath);
}

void ZEPPVController::postPreview(const JobHandOver& job) {
  platform::NotificationCenter::defaultCenter().post(kPreviewNotification, nullptr,
                                                     previewUserInfo(job));
}

void ZEPPVController::notified(const platform::Notification& notification) {
  auto job = handOverFromPreviewUserInfo(notification.userInfo);
  if (!job) return;
  // The PDF is read, opened and turned off the main thread when windows draw
  // in the background: a file of many objects or pages never holds up the
  // windows and menus. The job is taken in on the main loop once it is open,
  // from what was read here (the first page's boxes, the bytes, the turned
  // copy), without reading the file again.
  platform::BackgroundDrawing::start<OpenedJobPdf>(
      [path = job->pdfPath, options = job->options](const platform::DrawingTicket&) {
        return openJobPdf(path, options);
      },
      [alive = std::weak_ptr<ZEPPVController*>(alive_), job = *job](OpenedJobPdf opened) {
        if (auto controller = alive.lock()) (*controller)->takeIn(job, std::move(opened));
      });
}

void ZEPPVController::takeIn(const JobHandOver& handOver, OpenedJobPdf opened) {
  const JobHandOver* job = &handOver;
  // A job whose PDF cannot be read makes no preview (it would stay empty
  // and fail only on Print): the person is told which and why.
  if (!opened.document) {
    ZEPPVAlert::showAlert(
        "The job \"" + job->documentName + "\" cannot be previewed: " + opened.failure + ".",
        false, false);
    removeSpooledJob(job->pdfPath);
    return;
  }
  std::unique_ptr<JobSettings> settings = options_.makeJobSettings();
  if (settings == nullptr) return;
  const platform::Dictionary options = settings->cupsOptionToPrintSettings(job->options);
  // Reading the job may ask the application to quit (an unsupported printer
  // confirmed); granted, that ends the intake at once, and the dropped job
  // leaves nothing in the spool.
  if (platform::ui::ApplicationRun::shared().hasTerminated()) {
    removeSpooledJob(job->pdfPath);
    return;
  }
  settings->centerCheck(options);
  settings->rotateCheck(options);
  settings->noTBSpaceCheck(options);
  // The job's geometry from the document opened above: reading the file
  // again here would cost the main thread what the opening kept off it.
  if (opened.document->pageCount() > 0)
    settings->useFirstPageOf(job->pdfPath, opened.document->page(0));
  settings->initializeWithOptions(options, job->pdfPath);

  auto document = ZEPPVDocument::initWithCupsOption(std::move(settings));
  JobSettings& jobSettings = document->cupsOption();
  document->setPageNumber(static_cast<std::uint64_t>(opened.document->pageCount()));
  document->setDocumentPaperSize(jobSettings.documentPaperRect());
  document->setDocumentPageSize(jobSettings.documentPageRect());
  document->setHWMarginSize(jobSettings.hwMarginSize());
  document->setMaxCustomPaperHeight(jobSettings.maxCustomPaperHeight());
  document->setMinCustomPaperHeight(jobSettings.minCustomPaperHeight());
  if (const platform::Value* orientation = options.find("orientation-requested");
      orientation != nullptr && orientation->isString()) {
    if (const long long value = leadingInteger(orientation->stringValue()); value != 0) {
      document->setOrientationRequested(value);
      document->setPrintData(opened.document->bytes());
    }
  }
  document->setDocumentName(job->documentName);
  jobSettings.setJobTitle(job->documentName);
  const std::vector<std::string> refusedOptions = jobSettings.refusedOptions();
  document->setTakenInHandler(options_.documentTakenIn);
  document->setShowWindowHandler(options_.showWindow);
  document->makeWindowControllers();
  platform::ui::DocumentController::shared().addDocument(document);
  if (document->previewWindow_ != nullptr)
    platform::ui::ApplicationRun::shared().addWindow(document->previewWindow_);
  document->showWindows();
  document->addPDF(job->pdfPath, std::move(opened.document), std::move(opened.turned));
  if (!refusedOptions.empty()) {
    std::string text = "Options of the job \"" + job->documentName +
                       "\" are out of range and were not used (their defaults hold):";
    for (const std::string& option : refusedOptions) text += "\n" + option;
    ZEPPVAlert::showAlert(text, false, false);
  }
  // The search for spot colours may still be drawing the pages.
  document->previewData().afterSpotColourSearch([weak = std::weak_ptr<ZEPPVDocument>(document)] {
    auto searched = weak.lock();
    if (searched && searched->isShowSpotColorNotExistsAlertMessage())
      ZEPPVAlert::showAlert("AL_MSG_SPOTCOLOR_NOT_EXISTS", true, false);
  });
}

bool ZEPPVController::applicationShouldTerminateAfterLastWindowClosed() {
  if (options_.awaitingMoreJobs && options_.awaitingMoreJobs()) return false;
  return platform::ui::DocumentController::shared().documents().empty();
}

platform::ui::TerminateReply ZEPPVController::applicationShouldTerminate() {
  if (platform::ui::DocumentController::shared().documents().empty())
    return platform::ui::TerminateReply::Now;
  return ZEPPVAlert::showAlert("AL_MSG_QUIT", true, true) == 1000
             ? platform::ui::TerminateReply::Now
             : platform::ui::TerminateReply::Cancel;
}

void ZEPPVController::localizedMenu() {
  if (mainMenu_ == nullptr) return;
  const std::string applicationName = localizedString("MB_100");
  const bool toolbarHidden = toolbarIsHidden();
  for (const auto& top : mainMenu_->items()) {
    const std::shared_ptr<platform::ui::Menu>& submenu = top->submenu();
    if (submenu == nullptr) continue;
    // The menu bar shows the top-level item's title for its submenu.
    top->setTitle(localizedString(menuKey(top->tag())));
    for (const auto& item : submenu->items()) {
      if (item->tag() == 0) continue;
      const long tag =
          item->tag() == kToolbarItemTag && toolbarHidden ? kHiddenToolbarTitleTag : item->tag();
      std::string title = localizedString(menuKey(tag));
      if (const std::size_t at = title.find("%@"); at != std::string::npos)
        title.replace(at, 2, applicationName);
      item->setTitle(std::move(title));
    }
  }
}

}  // namespace proofsheet
