/*
 * Ties the layout model, the grid, the preferences window, the window controller and the print
 * info together into one document. awakeFromNib makes the layout model and the preferences, which
 * most other methods use without a check, so it has to run before them. A job is opened in the
 * background and placed when that is done, while a new paper passes the printer's limits before it
 * is taken, stored and followed by a fresh layout. The preferences' actions read the chosen values
 * back, hand them to the grid or the model, redraw where needed and write the configuration to the
 * user defaults.
 */
#include "pagearranger/document/ZEPFLLayoutDocument.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "pagearranger/ZEPFLPrinterList.h"
#include "platform/core/system.h"
#include "platform/graphics/background_drawing.h"
#include "platform/printing/printers.h"
#include "platform/ui/alert.h"

namespace pagearranger {

namespace {

// Systems before 10.8 compared the sheet with rounded limits.
constexpr std::uint32_t kRoundedLimitsBefore = 0x1080;
// The minor version is one hexadecimal digit, so C stands for 12 and 0x10C0 is 10.12.
constexpr std::uint32_t kFirstVersionOfNewNib = 0x10C0;

double roundedLimit(double value) { return std::trunc(value + 0.5); }

}  // namespace

// The controller made here stands in until setWindowController brings another, so controller_ can
// be called from the start. The layout data and the preferences follow only in awakeFromNib.
ZEPFLLayoutDocument::ZEPFLLayoutDocument()
    : handleManager_(this), printInfo_(std::make_shared<platform::PrintInfo>()),
      controller_(std::make_shared<ZEPFLLayoutWindowController>()),
      defaults_(pagearrangerDefaultsDomain()) {}

// The result is a number, 0 for a locale with the metric system and 1 for one without, so it must
// not be read as a yes or no.
std::int32_t ZEPFLLayoutDocument::isMetric() { return platform::currentLocale().usesMetricSystem ? 0 : 1; }

// The callback added in awakeFromNib holds this document's bare pointer and is registered under
// it. Without the removal, a later notification would call into a destroyed document.
ZEPFLLayoutDocument::~ZEPFLLayoutDocument() {
  platform::NotificationCenter::defaultCenter().removeObservers(this);
}

// Null is replaced by a fresh controller, because the other methods call through controller_
// without testing it.
void ZEPFLLayoutDocument::setWindowController(
    std::shared_ptr<ZEPFLLayoutWindowController> controller) {
  controller_ = controller ? std::move(controller)
                           : std::make_shared<ZEPFLLayoutWindowController>();
}

std::string ZEPFLLayoutDocument::windowNibName() const {
  return osVersion() < kFirstVersionOfNewNib ? "ZEPFLDocument2" : "ZEPFLDocument";
}

std::uint32_t ZEPFLLayoutDocument::osVersion() { return ZEPFLPrinterList::osVersion(); }

// The order of the steps matters: the layout data comes first, the stored configuration is read
// into it, and the preferences are then built from the result. The notification observer comes
// last, since its handler reads the preferences.
void ZEPFLLayoutDocument::awakeFromNib() {
  layoutData_ = std::make_unique<ZEPFLLayoutData>(
      Size{millimeterToPoint(kSheetWidthTenthsOfMm), millimeterToPoint(kSheetHeightTenthsOfMm)});
  layoutData_->setMargin(kSheetMargin, kSheetMargin, kSheetMargin, kSheetMargin);
  layoutData_->initializeFromDocument(this);
  // Needs the layout data made above, since the stored arrangement interval and order are written
  // straight into it. It must also run before the preferences are made, which take unitMode_ as it
  // is at that moment.
  loadConfiguration();
  loadGridVisible();
  // The preferences window's controls send their actions here.
  addAction("selectUnitMode:", [this](platform::ui::Object*) { selectUnitMode(); });
  addAction("selectGridColor:", [this](platform::ui::Object*) { selectGridColor(); });
  addAction("clickDoPrint:", [this](platform::ui::Object*) { clickDoPrint(); });
  addAction("selectObjectFrame:", [this](platform::ui::Object*) { selectObjectFrame(); });
  addAction("selectOrder:", [this](platform::ui::Object*) { selectOrder(); });
  preferences_ =
      std::make_unique<ZEPFLPreference>(this, &gridManager_, layoutData_.get(), unitMode_);
  setDisplayName(localizedText("MB_100"));
  isFirstPDF_ = true;
  Document::undoManager().setLevelsOfUndo(kUndoLevels);
  controller_->initializeFromDocument(*this);
  controller_->setRulerUnits(unitMode_);
  // A stored page format also sets the layout's orientation, so this too relies on the layout data
  // being there.
  initPrintInfo();
  platform::NotificationCenter::defaultCenter().addObserver(
      kChangedControlNotification, nullptr,
      [this](const platform::Notification& notification) { changedCustomControl(notification); },
      this);
}

void ZEPFLLayoutDocument::updateView() { controller_->updateView(); }
void ZEPFLLayoutDocument::reloadView() { controller_->reloadView(); }
void ZEPFLLayoutDocument::updateZoomBaseSizeMode() { layoutData_->setZoomBaseSizeMode(0); }

// Empty both when the printer list cannot be had and when no printer in it is marked as the
// default, so a caller cannot tell the two apart.
std::optional<std::string> ZEPFLLayoutDocument::defaultPrinterType() const {
  auto printers = platform::copyPrinterList();
  if (!printers.ok()) return std::nullopt;
  for (const auto& printer : printers.value()) {
    if (printer.isDefault) return printer.makeAndModel;
  }
  return std::nullopt;
}

// --- jobs ------------------------------------------------------------------------------

void ZEPFLLayoutDocument::addPDF(const std::string& path, std::function<void()> placed) {
  // The opening task captures only the path, so it does not touch the document while it runs. The
  // document comes in again in the second function, which receives the finished job.
  platform::BackgroundDrawing::start<ZEPFLLayoutData::OpenedJob>(
      [path](const platform::DrawingTicket&) { return ZEPFLLayoutData::openJob(path); },
      [this, alive = std::weak_ptr<const bool>(alive_), path,
       placed = std::move(placed)](ZEPFLLayoutData::OpenedJob job) {
        // alive_ belongs to the document, so the weak pointer expires with it. A job that finishes
        // later is dropped, and placed is not called.
        if (!alive.expired()) placeOpenedJob(path, job, placed);
      });
}

void ZEPFLLayoutDocument::placeOpenedJob(const std::string& path,
                                         const ZEPFLLayoutData::OpenedJob& job,
                                         const std::function<void()>& placed) {
  // Registered before the pages are added and therefore undone after them, since undo runs
  // backwards: the views are rebuilt once the pages are gone. The updateViewSetting call below is
  // the counterpart for redo.
  Document::undoManager().registerUndo(this, [this] { updateViewSetting(); });
  const ZEPFLLayoutData::AddedJob added = layoutData_->AddOpenedJob(job);
  showJobProblem(std::filesystem::path(path).filename().string(), added);
  updateViewSetting();
  // The first job sets the zoom and then clears the undo history, so its placing cannot be undone.
  // Later jobs keep both the zoom and the history.
  if (isFirstPDF_) {
    controller_->initializeZoomRatio();
    Document::undoManager().removeAllActions();
    isFirstPDF_ = false;
  }
  // The job's file is used up here, so a caller must not count on it after placing. The error code
  // overload keeps a failed removal from throwing.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  showWindows();
  if (placed) placed();
}

// Empty text means that there is nothing to report. An unreadable job is reported before any count
// of pages; otherwise 3 placed and 1 unplaced page give "1 of the 4 pages", with the total being
// the sum of both.
std::string jobProblemText(const std::string& job, const ZEPFLLayoutData::AddedJob& added) {
  if (!added.unreadable.empty())
    return "The job \"" + job + "\" gave no pages: it is not a valid PDF (" + added.unreadable + ").";
  if (added.unplaced == 0) return {};
  const std::size_t total = added.pages + added.unplaced;
  return std::to_string(added.unplaced) + " of the " + std::to_string(total) + " pages of the job \"" +
         job + "\" could not be placed: " + (added.unplaced == 1 ? "it has" : "they have") +
         " no page size, and neither has any other page of the job.";
}

// The text goes to standard error before the alert, so it is on record even while the modal alert
// waits for its answer.
void ZEPFLLayoutDocument::showJobProblem(const std::string& job, const ZEPFLLayoutData::AddedJob& added) {
  const std::string text = jobProblemText(job, added);
  if (text.empty()) return;
  std::fprintf(stderr, "Pagearranger: %s\n", text.c_str());
  platform::ui::Alert alert;
  alert.setMessageText(localizedText("MB_100"));
  alert.setInformativeText(text);
  alert.addButtonWithTitle(localizedText("OK"));
  alert.runModal();
}

// The sheet's size and margins go into the model first, so that the pages are arranged on the
// current paper.
void ZEPFLLayoutDocument::autoLayout() {
  updateLayoutSize();
  executeAutoLayout();
}

// --- the sheet ---------------------------------------------------------------------------

PaperSpec ZEPFLLayoutDocument::paperSpecWithPrintInfo(platform::PrintInfo* printInfo) {
  // Without a print info the caller gets a PaperSpec with its default values.
  PaperSpec sheet;
  if (printInfo == nullptr) return sheet;
  const Size paper = printInfo->paperSize();
  const Rect bounds = printInfo->imageablePageBounds();
  sheet.size = printInfo->pageFormat().orientation == platform::kPMPortrait
                  ? paper
                  : Size{paper.height, paper.width};
  // The bounds are measured from the bottom left corner, so the bottom margin is their lower edge
  // and the top margin is what remains above them. On paper 842 high, bounds starting at 18 with
  // height 800 leave 18 at the bottom and 842 - 818 = 24 at the top.
  sheet.top = static_cast<float>(paper.height - (bounds.minY() + bounds.height()));
  sheet.bottom = static_cast<float>(bounds.minY());
  sheet.left = static_cast<float>(bounds.minX());
  sheet.right = static_cast<float>(paper.width - (bounds.minX() + bounds.width()));
  return sheet;
}

void ZEPFLLayoutDocument::updateLayoutSize() {
  const PaperSpec sheet = paperSpecWithPrintInfo(printInfo_.get());
  // The `PaperSpec` record is the sheet as turned (the print info's paper
  // size is upright), while the layout model keeps its page size upright and
  // turns it by its own orientation: it takes the sheet turned back, and the
  // margins as they lie on the turned sheet (the upright left edge becomes
  // the top, as the page format turns it).
  const bool turned =
      printInfo_ != nullptr && printInfo_->pageFormat().orientation != platform::kPMPortrait;
  if (!turned) {
    layoutData_->setPageSize(sheet.size);
    layoutData_->setMargin(sheet.left, sheet.top, sheet.right, sheet.bottom);
    return;
  }
  // Undoes the swap made by paperSpecWithPrintInfo: landscape paper of 612 x 792 comes as 792 x
  // 612 and goes to the model as 612 x 792 again.
  layoutData_->setPageSize(Size{sheet.size.height, sheet.size.width});
  layoutData_->setMargin(sheet.bottom, sheet.left, sheet.top, sheet.right);
}

void ZEPFLLayoutDocument::initPrintInfo() {
  auto& info = *printInfo_;
  info.setHorizontalPagination(platform::PrintInfo::Pagination::Fit);
  info.setVerticalPagination(platform::PrintInfo::Pagination::Automatic);
  info.setHorizontallyCentered(false);
  info.setVerticallyCentered(false);
  // The stored format counts only when it can be copied, validated and taken over by the print
  // info. When one of these fails, control falls through to the default sheet below.
  if (const auto stored = readStoredPageFormat(defaults_.object(kPageFormatKey))) {
    bool changed = false;
    if (platform::PMCopyPageFormat(*stored, info.pageFormat()) == platform::kPMNoError &&
        platform::PMSessionValidatePageFormat(info.printSession(), info.pageFormat(), &changed) ==
            platform::kPMNoError &&
        info.updateFromPMPageFormat()) {
      const Size paper = info.paperSize();
      const Rect bounds = info.imageablePageBounds();
      // Here the margins come from the format's imageable area instead of kSheetMargin: each is
      // the strip between the paper's edge and that area.
      info.setLeftMargin(bounds.minX());
      info.setRightMargin(paper.width - bounds.minX() - bounds.width());
      info.setTopMargin(paper.height - bounds.minY() - bounds.height());
      info.setBottomMargin(bounds.minY());
      // The page format counts orientations from 1 for portrait, the layout model from 0, hence
      // the subtraction: portrait 1 becomes 0 and landscape 2 becomes 1.
      layoutData_->setLayoutOrientation(info.pageFormat().orientation - 1);
      return;
    }
  }
  // The default sheet has the size and margins that awakeFromNib gave the layout data, so the
  // print info and the model agree without a call to updateLayoutSize.
  info.setTopMargin(kSheetMargin);
  info.setBottomMargin(kSheetMargin);
  info.setLeftMargin(kSheetMargin);
  info.setRightMargin(kSheetMargin);
  info.setPaperName("arch-d");
  info.setPaperSize({millimeterToPoint(kSheetWidthTenthsOfMm), millimeterToPoint(kSheetHeightTenthsOfMm)});
}

void ZEPFLLayoutDocument::showUnsupportedPaperAlert() {
  // As the application's alerts: its name above, the key's text below.
  platform::ui::Alert alert;
  alert.setMessageText(localizedText("MB_100"));
  alert.setInformativeText(localizedText("AL_MSG_UNSUPPORTEDPAPERSIZE"));
  alert.addButtonWithTitle(localizedText("OK"));
  alert.runModal();
}

// Each call makes a new object with fixed values, owned by the caller; nothing of the document's
// state goes into it.
std::unique_ptr<ZEPFLProofImage> ZEPFLLayoutDocument::imageProperty() const {
  auto settings = std::make_unique<ZEPFLProofImage>();
  settings->colorMode = 1;
  settings->matchingMode = 3;
  settings->gamma = 1;
  settings->tone = 3;
  settings->isNewImgcore = true;
  return settings;
}

// Takes the new print info only if its paper fits the printer. False means that it was null or
// that the user has been shown the alert, and in both cases the document keeps its former paper
// and layout.
bool ZEPFLLayoutDocument::shouldChangePrintInfo(std::shared_ptr<platform::PrintInfo> printInfo) {
  if (!printInfo) return false;
  const std::string type = printInfo->printerMakeAndModel();
  // These stay 0 if a lookup writes nothing, and a maximum of 0 then refuses any real sheet.
  double widthMax = 0, heightMin = 0, heightMax = 0;
  ZEPFLPrinterList::widthMaxOnDevice(type, &widthMax);
  ZEPFLPrinterList::heightMinOnDevice(type, &heightMin);
  ZEPFLPrinterList::heightMaxOnDevice(type, &heightMax);
  const PaperSpec sheet = paperSpecWithPrintInfo(printInfo.get());
  // The limits are the printer's: they measure the paper as it goes through
  // it, its upright width across and its length along the feed, however the
  // layout lies on it (the print set-up measures the width across the same
  // way). A landscape sheet turned to the layout's way would put a roll's
  // whole length across the printer.
  const double w = printInfo->paperSize().width;
  const double h = printInfo->paperSize().height;
  if (w < kNarrowestSheet || w > widthMax || h < heightMin || h > heightMax) {
    // Reached only when an exact limit is broken. From 10.8 on that alone refuses the paper;
    // before, it gets a second test against rounded limits. With a maximum width of 1190.55, paper
    // 1191 wide breaks the exact limit but passes the rounded one, which is 1191.
    const bool refused = osVersion() >= kRoundedLimitsBefore || w < 283 ||
                         w > roundedLimit(widthMax) || h < roundedLimit(heightMin) ||
                         h > roundedLimit(heightMax);
    if (refused) {
      showUnsupportedPaperAlert();
      return false;
    }
  }
  // The document changes only from here on, after the last refusal.
  layoutData_->setLayoutOrientation(printInfo->pageFormat().orientation - 1);
  updateZoomBaseSizeMode();
  printInfo->setTopMargin(sheet.top);
  printInfo->setLeftMargin(sheet.left);
  printInfo->setBottomMargin(sheet.bottom);
  printInfo->setRightMargin(sheet.right);
  if (printInfo->scalingFactor() != 1) printInfo->setScalingFactor(1);
  // The argument is empty after the move, so the steps below must use printInfo_. The assignment
  // must also come before updateLayoutSize, which reads the new paper from there.
  printInfo_ = std::move(printInfo);
  platform::Data flattened;
  // initPrintInfo reads this format back at the next start. If it cannot be flattened, the former
  // stored format stays, but the new paper still applies to this document.
  if (platform::PMPageFormatCreateDataRepresentation(printInfo_->pageFormat(),
                                                     platform::kPMDataFormatXMLMinimal,
                                                     &flattened) == platform::kPMNoError) {
    defaults_.set(kPageFormatKey, platform::Value(std::move(flattened)));
    defaults_.synchronize();
  }
  updateLayoutSize();
  executeAutoLayout();
  return true;
}

void ZEPFLLayoutDocument::updateHwMargin(const std::string& printerType) {
  // The default holds unless the lookup in the printer's PPD writes another value over it.
  double margin = kDefaultHardwareBottomMargin;
  ZEPFLPrinterList::getHwBottomMarginFromPpd(printerType, &margin);
  layoutData_->setHwMarginBottom(static_cast<float>(margin));
}

// --- the stored configuration -----------------------------------------------------------------

void ZEPFLLayoutDocument::saveConfiguration() {
  // Gathers the values from their three holders: the document, the grid manager and the layout
  // data. An entry added here needs its counterpart in loadConfiguration, or it is lost at the
  // next start. The grid's visibility is kept under a key of its own.
  LayoutConfiguration configuration;
  configuration.unitMode = unitMode_;
  configuration.gridInterval = gridManager_.gridInterval();
  configuration.gridCount = gridManager_.gridCount();
  configuration.gridColor = gridManager_.gridColor();
  configuration.frameVisible = frameVisible_;
  configuration.frameType = frameType_;
  configuration.arrangementInterval = layoutData_->arrangementInterval();
  configuration.order = layoutData_->layoutDirection();
  defaults_.set(kLayoutConfigurationKey, layoutConfigurationDictionary(configuration));
  defaults_.synchronize();
}

void ZEPFLLayoutDocument::loadConfiguration() {
  // Each entry is optional by itself: a missing one leaves the present value alone, so a partly
  // filled record still works.
  const LayoutConfiguration stored = readLayoutConfiguration(defaults_.object(kLayoutConfigurationKey));
  if (stored.unitMode) unitMode_ = *stored.unitMode;
  if (stored.gridInterval) gridManager_.setGridInterval(*stored.gridInterval);
  if (stored.gridCount) gridManager_.setGridCount(*stored.gridCount);
  if (stored.gridColor) gridManager_.setGridColor(*stored.gridColor);
  if (stored.frameVisible) frameVisible_ = *stored.frameVisible;
  if (stored.frameType) frameType_ = *stored.frameType;
  if (stored.arrangementInterval) layoutData_->setArrangementInterval(*stored.arrangementInterval);
  if (stored.order) layoutData_->setLayoutDirection(*stored.order);
}

void ZEPFLLayoutDocument::saveGridVisible() {
  // The value is stored as the text "YES" or "NO", not as a Boolean.
  defaults_.set(kLayoutGridVisibleKey, gridManager_.visible() ? "YES" : "NO");
  defaults_.synchronize();
}

void ZEPFLLayoutDocument::loadGridVisible() {
  if (const auto visible = readGridVisible(defaults_.object(kLayoutGridVisibleKey))) {
    gridManager_.setVisible(*visible);
  }
}

// --- the preferences window's actions ----------------------------------------------------------

void ZEPFLLayoutDocument::showConfiguration() {
  preferences_->openWindow(gridManager_, *layoutData_, unitMode_, frameVisible_, frameType_);
}

void ZEPFLLayoutDocument::selectUnitMode() {
  unitMode_ = preferences_->unitMode();
  // The text fields change over to the new unit before the grid's values are read back from them
  // below.
  preferences_->changeTextFieldUnitMode();
  gridManager_.setGridInterval(preferences_->gridLine());
  gridManager_.setGridCount(preferences_->gridCount());
  gridManager_.setGridColor(preferences_->gridColor());
  gridManager_.updateGridSettings();
  updateView();
  controller_->setRulerUnits(unitMode_);
  saveConfiguration();
}

void ZEPFLLayoutDocument::selectGridColor() {
  unitMode_ = preferences_->unitMode();
  gridManager_.setGridColor(preferences_->gridColor());
  gridManager_.updateGridSettings();
  updateView();
  controller_->setRulerUnits(unitMode_);
  saveConfiguration();
}

void ZEPFLLayoutDocument::clickDoPrint() {
  // One flag decides both whether the frames are shown and whether the preferences' dependent
  // controls are enabled.
  frameVisible_ = preferences_->doPrint() == 1;
  preferences_->setEnable(frameVisible_);
  updateView();
  saveConfiguration();
}

void ZEPFLLayoutDocument::selectObjectFrame() {
  frameType_ = preferences_->frameTypes();
  updateView();
  saveConfiguration();
}

void ZEPFLLayoutDocument::selectOrder() {
  // The direction has to be in the model before executeAutoLayout moves the pages, so that the new
  // order shows at once.
  layoutData_->setLayoutDirection(preferences_->order());
  updateZoomBaseSizeMode();
  executeAutoLayout();
  saveConfiguration();
}

void ZEPFLLayoutDocument::changedCustomControl(const platform::Notification& notification) {
  const platform::Value& control = notification.userInfo.get("cntlID");
  // The control's number may come as text or as a number. Anything else becomes 0, which matches
  // no branch below; the unit, the view, the rulers and the stored configuration are still brought
  // up to date.
  const std::int64_t number = control.isString() || control.isNumber() ? control.intValue() : 0;
  unitMode_ = preferences_->unitMode();
  // Each setting answers to two control numbers: 30000 and 30001 change the arrangement interval,
  // 20000 and 20001 the grid count, 10000 and 10001 the grid interval. Only the first pair
  // arranges the pages again.
  if (number == 30000 || number == 30001) {
    layoutData_->setArrangementInterval(preferences_->autoLayoutIntervals());
    executeAutoLayout();
  } else if (number == 20000 || number == 20001) {
    gridManager_.setGridCount(preferences_->gridCount());
    gridManager_.updateGridSettings();
  } else if (number == 10000 || number == 10001) {
    gridManager_.setGridInterval(preferences_->gridLine());
    gridManager_.updateGridSettings();
  }
  updateView();
  controller_->setRulerUnits(unitMode_);
  saveConfiguration();
}

}  // namespace pagearranger
