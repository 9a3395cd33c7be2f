// The preview document (ZEPPVDocument.h).
#include "ZEPPVDocument.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "ZEPPVAlert.h"
#include "ZEPPVBundle.h"
#include "ZEPPVController.h"
#include "ZEPPVPDFScanner.h"
#include "handover.h"
#include "platform/core/preferences.h"
#include "platform/core/system.h"
#include "platform/graphics/background_drawing.h"
#include "platform/ui/application.h"
#include "proofsheet/proof_job_options.h"

namespace proofsheet {

namespace fs = std::filesystem;

namespace {

// Counts the scan threads of all documents in the process. addPDF raises it before it starts a
// thread, and the thread lowers it as it ends, so runningScans() cannot read 0 while a started
// scan is still at work.
std::atomic<int> scansRunning{0};

// Built on the first call and shared from then on, so loadConfiguration and saveConfiguration of
// every document work on the same defaults object.
platform::UserDefaults& previewDefaults() {
  static platform::UserDefaults defaults(kProofsheetBundleID);
  return defaults;
}

// "TITLE_COLON" filled with the text of key ("Unit:").
std::string labelText(std::string_view key) {
  std::string format = localizedString("TITLE_COLON");
  const std::string text = localizedString(key);
  // Only the first placeholder is filled: the format "%@ :" with the text "Unit" gives "Unit :". A
  // format without one is appended to the text instead, so ":" still gives "Unit:".
  const std::size_t at = format.find("%@");
  if (at == std::string::npos) return text + format;
  return format.replace(at, 2, text);
}

}  // namespace

ZEPPVDocument::ZEPPVDocument()
    : unitMode_(isMetric() ? 0 : 1), previewData_(std::make_unique<ZEPPVData>()) {
  // The data model gets the address of the page host, a member of this document. That works here
  // because every member, pageHost_ included, is constructed before the constructor's body runs.
  previewData_->initializeFromDocument(&pageHost_);
  addAction("showConfiguration:", [this](Object*) { showConfiguration(); });
  addAction("selectunitMode:", [this](Object*) { selectunitMode(); });
  addAction("selectIccProfileMode:", [this](Object*) { selectIccProfileMode(); });
}

ZEPPVDocument::~ZEPPVDocument() = default;

// The way to make a usable document: the constructor alone leaves cupsOption_ null, and
// cupsOption() dereferences it unchecked. The shared_ptr made here is also what shared_from_this
// and weak_from_this need later in addPDF and contentDetected.
std::shared_ptr<ZEPPVDocument> ZEPPVDocument::initWithCupsOption(
    std::unique_ptr<JobSettings> settings) {
  if (settings == nullptr) return nullptr;
  auto document = std::make_shared<ZEPPVDocument>();
  document->cupsOption_ = std::move(settings);
  return document;
}

bool ZEPPVDocument::isMetric() { return platform::currentLocale().usesMetricSystem; }

void ZEPPVDocument::makeWindowControllers() { ZEPPVBundle::loadNibNamed(windowNibName(), this); }

void ZEPPVDocument::awakeFromNib() {
  Document::awakeFromNib();
  // Must come before the ruler is set below, so that a saved unit replaces the one the constructor
  // took from the locale. The document name must be set before the nib is loaded, since the
  // display name is taken from it here.
  loadConfiguration();
  localizedConfiguration();
  setDisplayName(documentName_);
  if (controller != nullptr) {
    controller->initializeFromDocument(*this);
    controller->setRulerUnits(unitMode_);
  }
}

void ZEPPVDocument::localizedConfiguration() {
  if (configPanel_ != nullptr) configPanel_->setTitle(localizedString("PR_TITLE"));
  if (unitLabel_ != nullptr) unitLabel_->setStringValue(labelText("PR_TXT_UNIT"));
  if (colorMatchingIccProfileField_ != nullptr)
    colorMatchingIccProfileField_->setStringValue(labelText("PR_PROFILE_TITLE"));
  // The tags are also the stored modes: showConfiguration selects a cell by unitMode_ or
  // iccProfileMode_, and the select actions store the chosen cell's tag. Unit tag 1 is therefore
  // inches both here and in the saved configuration.
  const auto title = [](platform::ui::Matrix* matrix, long tag, std::string_view key) {
    if (matrix == nullptr) return;
    if (platform::ui::Cell* cell = matrix->cellWithTag(tag)) cell->setTitle(localizedString(key));
  };
  title(unitMatrix_, 0, "PR_OPT_MM");
  title(unitMatrix_, 1, "PR_OPT_INCH");
  title(iccProfileMatrix_, 0, "PR_PROFILE_AUTO");
  title(iccProfileMatrix_, 1, "PR_PROFILE_ANY");
  // Everything after this check only mirrors the panel for right-to-left layouts; other layouts
  // keep the alignment they have from the nib.
  if (platform::ui::Application::shared().userInterfaceLayoutDirection() !=
      platform::ui::LayoutDirection::RightToLeft)
    return;
  for (platform::ui::TextField* label : {unitLabel_, colorMatchingIccProfileField_})
    if (label != nullptr) label->setAlignment(platform::ui::TextAlignment::Left);
  for (platform::ui::Matrix* matrix : {unitMatrix_, iccProfileMatrix_}) {
    if (matrix == nullptr) continue;
    for (const auto& cell : matrix->cells()) {
      cell->setImagePosition(platform::ui::CellImagePosition::ImageRight);
      cell->setAlignment(platform::ui::TextAlignment::Right);
    }
  }
}

namespace {

platform::PdfDocument::Bytes fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Null means the file could not be opened; an empty file gives a non-null buffer of no bytes.
  if (!file) return nullptr;
  return std::make_shared<const platform::Data>(std::istreambuf_iterator<char>(file),
                                                std::istreambuf_iterator<char>());
}

}  // namespace

PMRect ZEPPVDocument::PageHost::hwMarginSize() const {
  const HardwareMargins margins = document_.cupsOption().hwMarginSize();
  // PMRect is filled by position, in the order top, left, bottom, right. The margins come from the
  // job settings, not from the document's own hwMarginSize_.
  return PMRect{margins.top, margins.left, margins.bottom, margins.right};
}

ZEPPVCupsOption* ZEPPVDocument::PageHost::jobOptions() const {
  return document_.cupsOption().layoutOptions();
}

const ZEPPVProofImage* ZEPPVDocument::PageHost::imageProperty() const {
  const ZEPPVCupsOption* job = jobOptions();
  if (job == nullptr) return nullptr;
  // Replaces the image of the call before, so a pointer returned earlier is no longer valid after
  // this. The host keeps ownership.
  imageProperty_ = proofTemplateOfJob(*job);
  return imageProperty_.get();
}

void ZEPPVDocument::updateView() {
  if (controller != nullptr) controller->updateView();
}

void ZEPPVDocument::reloadView() {
  if (controller != nullptr) controller->reloadView();
}

void ZEPPVDocument::showConfiguration() {
  if (unitMatrix_ != nullptr) unitMatrix_->selectCellWithTag(unitMode_);
  if (iccProfileMatrix_ != nullptr) iccProfileMatrix_->selectCellWithTag(iccProfileMode_);
  if (configPanel_ != nullptr) {
    // A panel the screen does not show would become the key window unseen,
    // and the preview window's items would stay disabled behind it.
    if (showWindow_) showWindow_(configPanel_);
    configPanel_->makeKeyAndOrderFront();
  }
}

void ZEPPVDocument::selectunitMode() {
  if (unitMatrix_ == nullptr || unitMatrix_->selectedCell() == nullptr) return;
  unitMode_ = static_cast<int>(unitMatrix_->selectedCell()->tag());
  if (controller != nullptr) {
    controller->updateView();
    controller->setRulerUnits(unitMode_);
  }
  saveConfiguration();
}

void ZEPPVDocument::selectIccProfileMode() {
  if (iccProfileMatrix_ == nullptr || iccProfileMatrix_->selectedCell() == nullptr) return;
  iccProfileMode_ = static_cast<int>(iccProfileMatrix_->selectedCell()->tag());
  if (controller != nullptr) controller->setProfileMode(iccProfileMode_);
  saveConfiguration();
}

void ZEPPVDocument::loadConfiguration() {
  const platform::Dictionary configuration = previewDefaults().dictionary(kPreviewConfigurationKey);
  // A missing key leaves the member as it was: the unit from the locale, the profile mode at 0.
  if (const platform::Value* unit = configuration.find("UnitMode"); unit != nullptr)
    unitMode_ = static_cast<int>(unit->intValue());
  if (const platform::Value* icc = configuration.find("IccProfileMode"); icc != nullptr)
    iccProfileMode_ = static_cast<int>(icc->intValue());
}

void ZEPPVDocument::saveConfiguration() const {
  // The dictionary is replaced whole, so both modes are written even when only one was changed.
  previewDefaults().set(kPreviewConfigurationKey,
                        platform::Value(platform::Dictionary{
                            {"UnitMode", platform::Value(unitMode_)},
                            {"IccProfileMode",
                             platform::Value(iccProfileMode_)}}));
  previewDefaults().synchronize();
}

void ZEPPVDocument::addPDF(const fs::path& pdf, std::shared_ptr<const platform::PdfDocument> opened,
                          std::optional<ZEPPVData::TurnedCopy> turned) {
  // The layout prints the spool's bytes: those the intake opened or read,
  // else read here, before the spool file goes.
  if (opened) {
    // A turned copy is passed on only along with an opened document; the other branch hands over
    // bytes alone.
    previewData_->AddOpenedPDF(std::move(opened), cupsOption_->layoutOptions(), std::move(turned));
  } else {
    previewData_->AddPDF(printData_ ? printData_ : fileBytes(pdf.string()),
                         cupsOption_->layoutOptions());
  }
  // Read once and kept, because the scan thread may change the matching mode while this method is
  // still running. The test at the end must agree with the branch taken here, or takenIn_ could be
  // called twice for one job.
  const bool scan = cupsOption_->isApplicationColorMatchingMode();
  if (scan) {
    ++scansRunning;
    // The thread owns a reference to the document and a copy of the path, as both must outlast
    // this call. It gives up its reference before the count falls, so a count of 0 means no scan
    // thread still holds a document.
    std::thread([self = shared_from_this(), pdf]() mutable {
      self->scanSpoolPDF(pdf);
      self.reset();
      --scansRunning;
      // Wakes a loop that waits for the scans to end.
      platform::ui::Application::shared().runLoop().post([] {});
    }).detach();
  } else {
    deleteSpoolFile(pdf);
  }
  previewData_->updateFromCupsOption(cupsOption_->layoutOptions());
  if (controller != nullptr) {
    controller->reloadView();
    controller->initializeZoomRatio();
    controller->initializeWindowNumber();
  }
  showWindows();
  if (!scan && takenIn_) takenIn_(*this);
}

void ZEPPVDocument::contentDetected() {
  if (controller == nullptr || layoutPending_) return;
  // The pages' contents arrive one by one: those delivered in one turn of
  // the main loop are laid out together on a later turn, since each layout
  // places every page of the job.
  layoutPending_ = true;
  platform::BackgroundDrawing::postFollowUp([weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before the layout, so that content detected while it runs posts another one. The
    // weak pointer lets the document go away while a layout is still pending.
    self->layoutPending_ = false;
    if (self->controller == nullptr) return;
    self->controller->update();
    self->controller->reload();
  });
}

void ZEPPVDocument::scanSpoolPDF(const fs::path& pdf) {
  ZEPPVPDFScanner scanner;
  if (controller != nullptr) controller->setScanPDFFlag(true);
  {
    // One scan at a time across all documents. The lock ends with this block, before the wait for
    // the main loop, so other scans need not wait for that too.
    std::lock_guard lock(ZEPPVController::scanLock());
    scanner.scanPDFWithURL(pdf);
  }
  cupsOption_->setSrcProfDesc(scanner.srcProfileDescription());
  if (!scanner.isImObj()) cupsOption_->setAppMatchingMode("0");
  // The settings are written before this, so the controls refreshed on the main loop show the
  // scan's result. Capturing by reference relies on the wait: pdf and this stay valid until the
  // posted work is done.
  platform::ui::Application::shared().runLoop().postAndWait([&] { endScanSpoolPDF(pdf); });
}

void ZEPPVDocument::endScanSpoolPDF(const fs::path& pdf) {
  if (controller != nullptr) {
    controller->changeLayoutConstraints();
    controller->initializeIccProfilePopup();
    controller->updateUIItems();
    controller->setScanPDFFlag(false);
  }
  // Comes before takenIn_, so the handler finds spoolDeleted() already true.
  deleteSpoolFile(pdf);
  if (takenIn_) takenIn_(*this);
}

// The PDF with its job folder (the intake took only PDFs directly inside a
// job folder of the user's preview spool).
void ZEPPVDocument::deleteSpoolFile(const fs::path& pdf) {
  // Setting and testing in one step: the first call gets false and removes the job, any later one
  // gets true and returns.
  if (spoolDeleted_.exchange(true)) return;
  removeSpooledJob(pdf);
}

bool ZEPPVDocument::isShowSpotColorNotExistsAlertMessage() const {
  // True only when the job asks for fluorescence spot colour and the loaded pages contain none, so
  // it is meaningful only after addPDF has filled the data model.
  return cupsOption_->isFluorescenceSpotColor() && !previewData_->containFluorescenceSpotColor();
}

int ZEPPVDocument::runningScans() { return scansRunning.load(); }

bool ZEPPVDocument::printLaidOutJob() {
  // The controller is an outlet, null until the nib has been loaded; the job then counts as not
  // printed, and an alert says so.
  if (controller == nullptr) {
    ZEPPVAlert::showAlert(localizedString("AL_MSG_PRINT_FAILED") + "\nThe job has no window to print from", false,
                          false);
    return false;
  }
  return controller->printAsShown();
}

}  // namespace proofsheet
