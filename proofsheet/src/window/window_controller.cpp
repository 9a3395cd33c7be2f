// The preview window controller: set-up, zoom, side controls, the ICC
// source-profile pop-up, paging by scrolling, printing and closing
// (window_controller.h). The chrome is in toolbar.cpp and menus.cpp.
#include "proofsheet/window/window_controller.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "ZEPPVAlert.h"
#include "ZEPPVColorSyncAPI.h"
#include "ZEPPVDocument.h"
#include "pagekit/zoom_panel.h"
#include "platform/core/text_format.h"
#include "platform/graphics/colour.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "printercore/paper.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/layout/ZEPPVData.h"
#include "proofsheet/layout/ZEPPVPageData.h"
#include "proofsheet/window/preview_page_source.h"
#include "proofsheet/window/rotation_rules.h"

namespace proofsheet {

namespace ui = platform::ui;

namespace {

// Hundredths of a millimetre per point.
constexpr double kHundredthsPerPoint = 2540.0 / 72.0;

double numberOf(const Text& text) { return ZEPPVCupsOption::doubleValueFromString(text); }
int integerOf(const Text& text) { return static_cast<int>(numberOf(text)); }

// "<prefix>WxH" read from the eighth character on: width and length in
// points; none with fewer than two parts.
std::optional<std::pair<double, double>> sizeAfterPrefix(const Text& name) {
  // The first seven characters are skipped unread, so "Custom.595x842" leaves "595x842" and gives
  // 595 by 842. A name of fewer than eight characters leaves nothing to parse, and a rest without
  // an x gives none.
  if (!name || name->size() < 8) return std::nullopt;
  const std::string rest = name->substr(7);
  const std::size_t x = rest.find('x');
  if (x == std::string::npos) return std::nullopt;
  return std::pair{ZEPPVCupsOption::doubleValueFromString(rest.substr(0, x)),
                   ZEPPVCupsOption::doubleValueFromString(rest.substr(x + 1))};
}

bool checked(const ui::Button* box) { return box != nullptr && box->state() != 0; }

}  // namespace

// Sets up the two ways into the controller: the close notification, and the named actions that
// toolbar items and controls send. The callbacks capture this, so their registration must not
// outlive the controller.
ZEPPVWindowController::ZEPPVWindowController(std::shared_ptr<ui::Window> window)
    : WindowController(std::move(window)) {
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  // No sender is named, so notices meant for other windows arrive too; closeWindow compares window
  // numbers to pick out its own.
  closeObserver_ = platform::ScopedObserver(
      center, center.addObserver(kCloseWindowNotification, nullptr,
                                 [this](const platform::Notification& notification) { closeWindow(notification); }));
  // Wraps a member function pointer so that it can be reached by a selector string. The strings
  // have to match those in the toolbar's table letter for letter, or an item's action finds no
  // method here.
  const auto action = [this](const char* selector, void (ZEPPVWindowController::*method)(ui::Object*)) {
    addAction(selector, [this, method](ui::Object* sender) { (this->*method)(sender); });
  };
  action("showZoom:", &ZEPPVWindowController::showZoom);
  action("zoomIn:", &ZEPPVWindowController::zoomIn);
  action("zoomOut:", &ZEPPVWindowController::zoomOut);
  action("zoomMatchFormWidth:", &ZEPPVWindowController::zoomMatchFormWidth);
  action("zoomPageAll:", &ZEPPVWindowController::zoomPageAll);
  action("toggleHighResolutionView:", &ZEPPVWindowController::toggleHighResolutionView);
  action("centeringCheck:", &ZEPPVWindowController::centeringCheck);
  action("noTBSpaceCheck:", &ZEPPVWindowController::noTBSpaceCheck);
  action("spotColorAreaDisplay:", &ZEPPVWindowController::spotColorAreaDisplay);
  action("softProof:", &ZEPPVWindowController::softProof);
  action("rotatePopUp:", &ZEPPVWindowController::rotatePopUp);
  action("rollPaperPopUpButton:", &ZEPPVWindowController::rollPaperPopUpButton);
  action("selectIccProfilePopUp:", &ZEPPVWindowController::selectIccProfilePopUp);
  action("runPrint:", &ZEPPVWindowController::runPrint);
  action("toggleToolbar:", &ZEPPVWindowController::toggleToolbar);
  action("showCustomizeToolbar:", &ZEPPVWindowController::showCustomizeToolbar);
  action("toggleRulerShown:", &ZEPPVWindowController::toggleRulerShown);
  action("zepPVShowHelp:", &ZEPPVWindowController::zepPVShowHelp);
  addAction("didScroll:", [this](ui::Object*) { didScroll(); });
}

ZEPPVWindowController::~ZEPPVWindowController() {
  // The delegate is cleared only while it is still this controller: the window may live on through
  // other shared owners, and a delegate set later must stay in place.
  if (window() != nullptr && window()->delegate() == this) window()->setDelegate(nullptr);
}

// --- called by the document -------------------------------------------------------------------

void ZEPPVWindowController::initializeFromDocument(ZEPPVDocument& owner) {
  document = &owner;
  if (baseView != nullptr) baseView->setDocData(std::make_shared<ZEPPVDataPageSource>(owner.pageData()));
  setRulerUnits(owner.unitMode());
}

void ZEPPVWindowController::setRulerUnits(int unitMode) {
  if (scrollView != nullptr)
    scrollView->setRulerMeasurementUnits(unitMode != 0 ? kRulerInches : kRulerMillimetres);
}

void ZEPPVWindowController::updateView() {
  if (baseView != nullptr) baseView->setNeedsDisplay(true);
}

void ZEPPVWindowController::reloadView() {
  if (baseView != nullptr) baseView->reloadData();
}

// Reloading comes before the redraw request, so that the next drawing uses the new pages. The side
// controls call update() before this, to have the model laid out again first.
void ZEPPVWindowController::reload() {
  reloadView();
  updateView();
}

ZEPPVData* ZEPPVWindowController::previewData() {
  return document != nullptr ? &document->previewData() : nullptr;
}

void ZEPPVWindowController::update() {
  if (ZEPPVData* model = previewData()) model->updatePreviewToDraw(_cupsOption);
}

void ZEPPVWindowController::initializeWindowNumber() {
  // closeWindow compares this same window number with the windowNum of a close notification.
  if (_cupsOption != nullptr && window() != nullptr) _cupsOption->setWindowNum(window()->windowNumber());
}

// --- set-up -----------------------------------------------------------------------------------

bool ZEPPVWindowController::rightToLeft() const {
  return ui::Application::shared().userInterfaceLayoutDirection() == ui::LayoutDirection::RightToLeft;
}

// Runs the set-up in a fixed order. document has to be set beforehand: step 4 takes _cupsOption
// from it, and without it the steps that depend on the job are skipped. Later steps override
// earlier ones: step 18 hides soft proof controls that step 14 may have shown, and step 19
// replaces the presets and the zoom limit of steps 1 and 3.
void ZEPPVWindowController::awakeFromNib() {
  if (window() != nullptr) window()->setDelegate(this);
  const std::string presetFormat = localizedString("SCALING_FORMAT_STR");
  const auto fillPresets = [&](const std::vector<std::string>& presets) {
    if (zoomComboBox == nullptr) return;
    zoomComboBox->removeAllItems();
    for (const std::string& preset : presets) zoomComboBox->addItem(applyFormat(presetFormat, preset));
  };
  // 1. The eight presets of a job without spot colours.
  fillPresets(ZEPPVZoom::zoomItemsWithResolution("", false));
  // 2. Right to left: captions right-aligned, boxes right of their titles.
  if (rightToLeft()) {
    for (ui::TextField* caption : {rollPaperWidthToPreview, layoutSelected, profileName, iccProfileField_})
      if (caption != nullptr) caption->setAlignment(ui::TextAlignment::Right);
    for (ui::Button* box : {centerPrintButton, noTBSpaceButton, spotColorAreaButton, softProofButton})
      if (box != nullptr) box->setImagePosition(ui::CellImagePosition::ImageRight);
    for (ui::View* view : std::initializer_list<ui::View*>{_rollPaperPopUpButton, rotatePopUpButton,
                                                           zoomComboBox})
      if (view != nullptr) view->setUserInterfaceLayoutDirection(ui::LayoutDirection::RightToLeft);
  }
  // 3. The container's limits.
  if (baseView != nullptr) {
    baseView->setMinZoomRatio(1);
    baseView->setMaxZoomRatio(kPreviewMaxZoom);
  }
  // 4. Soft proof starts off; the job's output profile is kept aside.
  _cupsOption = document != nullptr ? document->cupsOption().layoutOptions() : nullptr;
  // The path is read before it is cleared, or it would be lost. setUpSoftProof and softProof work
  // from profilePath_ and not from the options, which no longer hold it.
  if (_cupsOption != nullptr) {
    profilePath_ = _cupsOption->getProfilePath();
    _cupsOption->setProfilePath(std::nullopt);
  }
  // 5. Titles.
  const auto title = [](auto* control, const char* key) {
    // A control that is not connected is skipped. The type test below is made at compile time, so
    // a button needs no setStringValue and a text field no setTitle.
    if (control == nullptr) return;
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(control)>, ui::TextField>)
      control->setStringValue(localizedString(key));
    else
      control->setTitle(localizedString(key));
  };
  title(layoutSelected, "MW_TXT_LAYOUT");
  title(rollPaperWidthToPreview, "MW_TXT_PREVIEW");
  title(centerPrintButton, "MW_CHK_CENTERING");
  title(noTBSpaceButton, "MW_CHK_BLANK");
  title(spotColorAreaButton, "MW_CHK_SPOTCOLOR_AREA_DISPLAY");
  title(_runPrintButton, "MW_BTN_PRINT");
  title(softProofButton, "MW_CHK_SOFTPROOF");
  // 6. The rotation items.
  if (rotatePopUpButton != nullptr) {
    // The order of the two items counts: index 0 is no rotation and index 1 the quarter turn, as
    // setUpRotation, rotatePopUp and printAsShown expect.
    rotatePopUpButton->removeAllItems();
    rotatePopUpButton->setAutoenablesItems(false);
    rotatePopUpButton->addItemWithTitle(localizedString("MW_LST_NONE"));
    rotatePopUpButton->addItemWithTitle(localizedString("MW_LST_ROTATE90DEG"));
  }
  if (_cupsOption != nullptr) {
    // 7. The roll widths; the job's selected unless it prints on cut sheets.
    rollPaperSizeList = _cupsOption->getRollPapers();
    if (_rollPaperPopUpButton != nullptr) {
      _rollPaperPopUpButton->removeAllItems();
      _rollPaperPopUpButton->addItemsWithTitles(_cupsOption->getRollPapersList());
      if (integerOf(_cupsOption->getCut()) != 1) {
        // Widths are compared as whole numbers, so "610" and "610.0" are the same roll. The first
        // match is selected; a width that is not in the list selects nothing here.
        const int roll = integerOf(_cupsOption->getRollPaperWidth());
        for (std::size_t i = 0; i < rollPaperSizeList.size(); ++i)
          if (integerOf(rollPaperSizeList[i]) == roll) {
            _rollPaperPopUpButton->selectItemAtIndex(static_cast<long>(i));
            break;
          }
      }
    }
    // 8. to 12.
    setUpRotation();
    // 13.
    if (centerPrintButton != nullptr)
      centerPrintButton->setState(integerOf(_cupsOption->getCenterPrintStr()) == 2 ? 1 : 0);
    // Read after setUpRotation, which has already written "1" for cut sheets, so that a box it
    // disabled also shows as unchecked.
    if (noTBSpaceButton != nullptr)
      noTBSpaceButton->setState(integerOf(_cupsOption->getNoTBSpaceStr()) == 2 ? 1 : 0);
  }
  // 14.
  setUpSoftProof();
  // 15. The print dialog turned the side controls off.
  if (_cupsOption != nullptr && _cupsOption->pdeEnable() && integerOf(_cupsOption->pdeEnable()) == 0)
    for (ui::Control* control :
         std::initializer_list<ui::Control*>{rotatePopUpButton, centerPrintButton, noTBSpaceButton})
      if (control != nullptr) control->setEnabled(false);
  // 16.
  if (window() != nullptr && window()->toolbar() == nullptr) makeToolbar();
  // 17.
  if (window() != nullptr && baseView != nullptr) window()->makeFirstResponder(baseView);
  loadRulerVisible();
  loadWindowFrame(kPreviewWindowFrameKey);
  changeLayoutConstraints();
  // 18. Printing waits for the source-profile scan.
  const bool appMatching = document != nullptr && document->cupsOption().isApplicationColorMatchingMode();
  // Print stays off until updateUIItems turns it on again, so the scan has to end in that call
  // even when it finds no profiles.
  if (appMatching) {
    if (softProofButton != nullptr) softProofButton->setHidden(true);
    if (profileName != nullptr) profileName->setHidden(true);
    if (_runPrintButton != nullptr) _runPrintButton->setEnabled(false);
  }
  // 19. Fluorescent spot colours: the area check box and the higher zooms.
  const bool fluorescent = document != nullptr && document->cupsOption().isFluorescenceSpotColor();
  if (spotColorAreaButton != nullptr) spotColorAreaButton->setHidden(!fluorescent);
  if (fluorescent) {
    const std::string resolution = _cupsOption != nullptr ? _cupsOption->resolution().value_or("") : "";
    if (baseView != nullptr) baseView->setMaxZoomRatio(ZEPPVZoom::zoomMaxRatioWithResolution(resolution, true));
    fillPresets(ZEPPVZoom::zoomItemsWithResolution(resolution, true));
  }
  // 20. Controls the printer has no use for.
  if (_cupsOption != nullptr) {
    if (centerPrintButton != nullptr) centerPrintButton->setHidden(!_cupsOption->isPrintCenteredSupported());
    if (noTBSpaceButton != nullptr) noTBSpaceButton->setHidden(!_cupsOption->isNoSpaceTopBtmSupported());
  }
  if (scrollView != nullptr && scrollView->contentView() != nullptr) {
    // Paging by scrolling: each scroll of the page scroll view.
    ui::ClipView* clip = scrollView->contentView();
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    scrollObserver_ = platform::ScopedObserver(
        center, center.addObserver(ui::kViewBoundsDidChangeNotification, clip,
                                   [this](const platform::Notification&) { didScroll(); }));
  }
}

// Finds the page size for the rotation rules. The sources are tried in order: the paper rectangle
// or mapped name for expansion type 4, a custom media name, the paper library with a margin class,
// and last the document's own width and height. _cupsOption must not be null.
std::pair<double, double> ZEPPVWindowController::pageSizeOfJob() const {
  const ZEPPVCupsOption& job = *_cupsOption;
  const platform::PdfRect& paper = job.documentPaperRect();
  if (integerOf(job.getExpansionType()) == 4) {
    std::optional<std::pair<double, double>> size;
    if (job.isCustom()) size = sizeAfterPrefix(job.mappingMediaName());
    // Used when the job is not custom or its mapped name cannot be parsed. A size of 595 by 842
    // points becomes 20990 by 29703 hundredths of a millimetre, fractions dropped.
    if (!size) size = std::pair{paper.width(), paper.height()};
    return {std::trunc(size->first * kHundredthsPerPoint), std::trunc(size->second * kHundredthsPerPoint)};
  }
  if (job.isCustomMediaName()) {
    const auto size = sizeAfterPrefix(job.mediaName());
    // Zero sizes keep rotationChoiceFor from calling the page landscape, since it asks for both
    // sides to be above 0.
    if (!size) return {0, 0};
    return {std::trunc(size->first * kHundredthsPerPoint), std::trunc(size->second * kHundredthsPerPoint)};
  }
  std::int16_t marginClass = kQKMarginStandard;
  if (job.isCutPaperSize()) {
    marginClass = kQKMarginCutSheet;
  } else if (job.isBorderlessPaperSize()) {
    marginClass = kQKMarginBorderless;
  } else if (job.isOverSizePaperSize()) {
    marginClass = job.hwMarginSize().top == 8.5 ? kQKMarginOversize3mm : kQKMarginOversize5mm;
  }
  QKPaperSize size{};
  if (QKPaperGetPaperSizeAndMargin(static_cast<std::int16_t>(integerOf(job.documentPaperSizeId())), &size,
                                   marginClass) == 0)
    return {static_cast<double>(size.width), static_cast<double>(size.height)};
  return {std::trunc(job.getDocumentWidth()), std::trunc(job.getDocumentHeight())};
}

// Gathers the facts, asks rotationChoiceFor, then writes the outcome to the job and the controls.
// All the facts are read before the first write: if start fit were set to "1" earlier, for
// instance, the cannotTurn test would hold for any printer that cannot rotate the page, whatever
// the job had asked for. _cupsOption must not be null.
void ZEPPVWindowController::setUpRotation() {
  ZEPPVCupsOption& job = *_cupsOption;
  RotationFacts facts;
  facts.cut = integerOf(job.getCut());
  facts.noMarginPrint = integerOf(job.getNoMarginPrint());
  facts.banner = integerOf(job.getBanner());
  if (job.pdeEnable()) facts.pdeEnable = integerOf(job.pdeEnable());
  facts.rotate = static_cast<int>(job.getRotate());
  // An unknown roll counts as 0 wide, so with pdeEnable 0 a turned page of any positive height is
  // too long for it and is turned back.
  facts.rollWidth = ZEPPVCupsOption::rollWidthOfRoll(job.getRollPaperWidth(), job.customRollWidth()).value_or(0);
  // In points, unlike the roll width. A height of 842 points is about 29704 hundredths of a
  // millimetre: it fits across a roll of 32900 but not across one of 29700.
  facts.documentPaperHeight = job.documentPaperRect().height();
  std::tie(facts.pageWidth, facts.pageLength) = pageSizeOfJob();
  facts.startFitRollPaperWidth = integerOf(job.getStartFitRollPaperWidth());
  facts.printerCanRotatePage = job.isRotatePage90DegSupported(facts.pageWidth, facts.pageLength);
  const RotationChoice choice = rotationChoiceFor(facts);

  if (facts.cut == 1) {
    // 8. Cut sheets are never turned and have no blank to drop.
    if (noTBSpaceButton != nullptr) noTBSpaceButton->setEnabled(false);
    if (_rollPaperPopUpButton != nullptr) _rollPaperPopUpButton->setEnabled(false);
    job.setNoTBSpaceStr("1");
  }
  if (facts.noMarginPrint == 1) {
    // 9. Borderless jobs are not centred.
    if (centerPrintButton != nullptr) centerPrintButton->setEnabled(false);
    job.setCenterPrintStr("1");
    job.setCenterPrint(1);
    job.setBanner("1");
  }
  if (choice.writeUnturnedRollValues) {
    // 8. and 10.
    job.setRotateValue(1);
    job.setRollFitMode("1");
    job.setStartFitRollPaperWidth("1");
  }
  // 11. A turned page longer than the roll is wide is turned back.
  if (facts.pdeEnable == 0 && job.getRotate() == 2 &&
      facts.documentPaperHeight * kHundredthsPerPoint > facts.rollWidth)
    job.setRotateValue(1);
  // The print settings are written apart from the rotate value above. An unturned landscape page
  // on a roll, for example, gets "1" here while its roll fit values stay as they were.
  if (choice.writeNoRotation) job.setRotateValueToPrintSettings("1");
  if (rotatePopUpButton != nullptr) {
    for (long i = 0; i < rotatePopUpButton->numberOfItems(); ++i) rotatePopUpButton->itemAtIndex(i)->setTag(i + 1);
    if (rotatePopUpButton->numberOfItems() > 1) rotatePopUpButton->itemAtIndex(1)->setEnabled(choice.rotateItemEnabled);
    rotatePopUpButton->selectItemAtIndex(choice.rotateItemSelected ? 1 : 0);
  }
}

// Starts with everything hidden and shows the controls only in ColorSync mode with a profile path
// put aside by awakeFromNib, so step 4 has to come first.
void ZEPPVWindowController::setUpSoftProof() {
  if (profileName == nullptr) return;
  profileName->setStringValue("");
  profileName->setHidden(true);
  if (softProofButton != nullptr) softProofButton->setHidden(true);
  if (_cupsOption == nullptr || !_cupsOption->isColorSyncMode() || !profilePath_) return;
  if (softProofButton != nullptr) softProofButton->setHidden(false);
  auto profile = platform::ColourProfile::fromFile(*profilePath_);
  if (!profile.ok()) return;
  profileName->setStringValue(profile->description());
  profileName->setHidden(false);
}

// --- zoom -------------------------------------------------------------------------------------

void ZEPPVWindowController::showRatio() {
  // The zoom commands end here. The ratio goes into the box, and the number read back from the box
  // then decides whether images are kept, so the two stay in step.
  if (zoomComboBox == nullptr || baseView == nullptr) return;
  zoomComboBox->setOutRangeValue(static_cast<float>(baseView->zoomRatio()));
  updateHighResolutionSetting(zoomComboBox->getNumberValue());
}

// Mode 1 fits the width of the form and mode 2 the whole page, as the two zoom commands below use
// them.
void ZEPPVWindowController::fitThenKeep(std::int64_t mode) {
  if (baseView == nullptr) return;
  baseView->fitThenKeep(mode);
}

void ZEPPVWindowController::initializeZoomRatio() {
  fitThenKeep(2);
  if (zoomComboBox == nullptr) return;
  zoomComboBox->setFormatString(localizedString("SCALING_FORMAT_INT"));
  zoomComboBox->setNumberValueRange(zoomMaxRatio(), ZEPPVZoom::kMinimumRatio);
  showRatio();
}

void ZEPPVWindowController::zoomIn(ui::Object*) {
  if (baseView == nullptr) return;
  // The step is worked out from the ratio in force, set, and applied by zoomUpdate; the box is
  // filled last, so that it shows the ratio the view ended up with.
  baseView->setZoomRatio(zoomInRatio(baseView->zoomRatio()));
  baseView->zoomUpdate();
  showRatio();
}

void ZEPPVWindowController::zoomOut(ui::Object*) {
  if (baseView == nullptr) return;
  baseView->setZoomRatio(zoomOutRatio(baseView->zoomRatio()));
  baseView->zoomUpdate();
  showRatio();
}

void ZEPPVWindowController::zoomMatchFormWidth(ui::Object*) {
  fitThenKeep(1);
  showRatio();
}

void ZEPPVWindowController::zoomPageAll(ui::Object*) {
  fitThenKeep(2);
  showRatio();
}

void ZEPPVWindowController::showZoom(ui::Object* sender) {
  if (baseView == nullptr) return;
  float asked = 0;
  if (auto* box = dynamic_cast<ZEPPVNumberComboBox*>(sender)) {
    asked = box->getNumberValue();
  } else {
    const std::string resolution = _cupsOption != nullptr ? _cupsOption->resolution().value_or("") : "";
    const bool fluorescent = document != nullptr && document->cupsOption().isFluorescenceSpotColor();
    ZEPPVZoom sheet(resolution, fluorescent);
    if (!sheet.show(static_cast<float>(baseView->zoomRatio()))) return;
    asked = sheet.scale();
  }
  const std::optional<double> ratio = askedZoomRatio(baseView->zoomRatio(), asked);
  if (!ratio) return;
  baseView->setZoomRatio(*ratio);
  baseView->zoomUpdate();
  showRatio();
}

void ZEPPVWindowController::updateHighResolutionSetting(float ratio) {
  if (document == nullptr) return;
  // Images are kept up to and including 100. Going from 80 to 100 leaves the flag alone and saves
  // a redraw; going on to 150 clears it and redraws.
  const bool keep = ratio <= 100;
  if (document->imageKeep() == keep) return;
  document->setImageKeep(keep);
  updateView();
}

void ZEPPVWindowController::toggleHighResolutionView(ui::Object*) {
  if (document == nullptr) return;
  // The switch lasts only until a later showRatio, which sets the flag from the ratio again.
  document->setImageKeep(!document->imageKeep());
  updateView();
}

// --- side controls ----------------------------------------------------------------------------

void ZEPPVWindowController::centeringCheck(ui::Object*) {
  ZEPPVData* model = previewData();
  if (model == nullptr) return;
  // 2 is centred and 1 is not, the same pair as in the job's options. The value changes first,
  // then update() lays the preview out and reload() shows it; the other side controls that alter
  // the preview keep this order.
  model->setCenterIngValue(checked(centerPrintButton) ? 2 : 1);
  update();
  reload();
}

void ZEPPVWindowController::noTBSpaceCheck(ui::Object*) {
  ZEPPVData* model = previewData();
  if (model == nullptr) return;
  model->setNoTBSpaceValue(checked(noTBSpaceButton) ? 1 : 0);
  update();
  reload();
}

void ZEPPVWindowController::spotColorAreaDisplay(ui::Object*) {
  ZEPPVData* model = previewData();
  if (model == nullptr) return;
  if (checked(spotColorAreaButton)) {
    // The alert only informs: the mode is set to 16 all the same, and the box stays checked.
    if (!model->containFluorescenceSpotColor())
      ZEPPVAlert::showAlert("AL_MSG_SPOTCOLOR_NOT_EXISTS", true, false);
    model->setSpotColorAreaDisplayMode(16);
  } else {
    model->setSpotColorAreaDisplayMode(0);
  }
  update();
  reload();
}

void ZEPPVWindowController::softProof(ui::Object*) {
  ZEPPVData* model = previewData();
  if (model == nullptr || _cupsOption == nullptr) return;
  // Checking the box puts back the path that awakeFromNib set aside. Unchecking clears it in the
  // options, while profilePath_ keeps it for the next time.
  _cupsOption->setProfilePath(checked(softProofButton) ? profilePath_ : std::nullopt);
  update();
  reload();
}

void ZEPPVWindowController::rotatePopUp(ui::Object*) {
  ZEPPVData* model = previewData();
  if (model == nullptr || _cupsOption == nullptr || rotatePopUpButton == nullptr) return;
  const bool turned = rotatePopUpButton->indexOfSelectedItem() == 1;
  model->setDirectionValue(turned ? 0 : 3);
  _cupsOption->setRotateValue(turned ? 2 : 1);
  if (integerOf(_cupsOption->getStartFitRollPaperWidth()) == 2) {
    // Whether the paper is as wide as the roll depends on the direction, so it is asked again with
    // the new one. Equal widths give mode "1" and others "2", and the job and the model have to
    // get the same value.
    const bool equal = _cupsOption->paperWidthEqualToRollWidth(
        _cupsOption->documentPaperSizeId(), _cupsOption->getRollPaperWidth(), turned ? 2 : 1);
    const std::string mode = equal ? "1" : "2";
    _cupsOption->setRollFitMode(mode);
    model->fitRollPaperwidth(mode);
  }
  update();
  reload();
}

void ZEPPVWindowController::rollPaperPopUpButton(ui::Object*) {
  ZEPPVData* model = previewData();
  if (model == nullptr || _cupsOption == nullptr || _rollPaperPopUpButton == nullptr) return;
  rollPaperSizeList = _cupsOption->getRollPapers();
  const long index = _rollPaperPopUpButton->indexOfSelectedItem();
  if (index >= 0 && index < static_cast<long>(rollPaperSizeList.size()))
    model->setRollPaperwidth(integerOf(rollPaperSizeList[static_cast<std::size_t>(index)]));
  update();
  reload();
}

void ZEPPVWindowController::selectIccProfilePopUp(ui::Object*) {
  if (_cupsOption == nullptr || iccProfilePopUp_ == nullptr) return;
  const long index = iccProfilePopUp_->indexOfSelectedItem();
  if (index < 0 || index >= static_cast<long>(allProfiles_.size())) return;
  if (const platform::Dictionary* profile = allProfiles_[static_cast<std::size_t>(index)].asDictionary())
    if (const platform::Value* url = profile->find("URL")) _cupsOption->setSelectIccProfilePath(url->stringValue());
}

// --- the ICC source profile -------------------------------------------------------------------

void ZEPPVWindowController::initializeIccProfilePopup() {
  if (iccProfileField_ != nullptr) iccProfileField_->setStringValue(localizedString("MW_TXT_PROFILE"));
  if (iccProfilePopUp_ == nullptr) return;
  iccProfilePopUp_->removeAllItems();
  allProfiles_ = ZEPPVColorSyncAPI::arrayOfAllIccProfiles();
  const std::optional<std::string> source =
      document != nullptr ? document->cupsOption().srcProfDesc() : std::nullopt;
  long srgb = 0;
  // Each entry becomes one menu item, because selectIccProfilePopUp uses the menu index to look up
  // the profile. For that reason an entry without a description gets an empty title instead of
  // being skipped.
  for (std::size_t i = 0; i < allProfiles_.size(); ++i) {
    const platform::Dictionary* profile = allProfiles_[i].asDictionary();
    const platform::Value* description = profile != nullptr ? profile->find("DSC") : nullptr;
    const platform::Value* url = profile != nullptr ? profile->find("URL") : nullptr;
    const std::string title = description != nullptr ? description->stringValue() : "";
    const std::string path = url != nullptr ? url->stringValue() : "";
    iccProfilePopUp_->addItemWithTitle(title);
    if (path == kSRGBProfilePath) srgb = static_cast<long>(i);
    // The document's source profile is recognised by its description. The loop runs on after a
    // match, so of two profiles with the same description the later one is selected and recorded.
    if (source && *source == title && _cupsOption != nullptr) {
      iccProfilePopUp_->selectItemAtIndex(static_cast<long>(i));
      _cupsOption->setSrcICCProfilePath(path);
      _cupsOption->setSelectIccProfilePath(path);
    }
  }
  // sRGB is the fallback only when neither path is set; a path already in the options, or found in
  // the loop above, is left alone.
  if (_cupsOption != nullptr && !_cupsOption->srcIccProfilePath() && !_cupsOption->selectIccProfilePath()) {
    iccProfilePopUp_->selectItemAtIndex(srgb);
    _cupsOption->setSrcICCProfilePath(std::string(kSRGBProfilePath));
    _cupsOption->setSelectIccProfilePath(std::string(kSRGBProfilePath));
  }
  if (rightToLeft()) iccProfilePopUp_->setAlignment(ui::TextAlignment::Right);
}

void ZEPPVWindowController::setProfileMode(int mode) {
  if (_cupsOption == nullptr) return;
  _cupsOption->setIccProfileMode(mode);
  const bool shown = _cupsOption->isApplicationColorMatchingMode() && _cupsOption->isColorSyncMode() && mode == 1;
  if (iccProfileField_ != nullptr) iccProfileField_->setHidden(!shown);
  if (iccProfilePopUp_ != nullptr) iccProfilePopUp_->setHidden(!shown);
}

// Brings the colour controls to the state that fits the job once the scan of step 18 is over.
// Outside ColorSync mode only the Print button changes.
void ZEPPVWindowController::updateUIItems() {
  if (_cupsOption != nullptr && _cupsOption->isColorSyncMode()) {
    if (_cupsOption->isApplicationColorMatchingMode()) {
      const platform::Dictionary configuration = defaults().dictionary(kPreviewConfigurationKey);
      const platform::Value* stored = configuration.find("IccProfileMode");
      const bool shown = (stored != nullptr && stored->intValue() == 1) || _cupsOption->iccProfileMode() == 1;
      if (iccProfileField_ != nullptr) iccProfileField_->setHidden(!shown);
      if (iccProfilePopUp_ != nullptr) iccProfilePopUp_->setHidden(!shown);
    } else {
      if (softProofButton != nullptr) softProofButton->setHidden(false);
      if (profileName != nullptr) profileName->setHidden(false);
    }
  }
  if (_runPrintButton != nullptr) _runPrintButton->setEnabled(true);
}

// --- paging -----------------------------------------------------------------------------------

void ZEPPVWindowController::didScroll() {
  ZEPPVData* model = previewData();
  if (model == nullptr || verticalScroll_ == nullptr) return;
  // The scroller's value runs from 0 at one end to 1 at the other, and only the two ends turn the
  // page. Anything between returns before the reload, so ordinary scrolling within a page stays
  // cheap.
  const double value = verticalScroll_->doubleValue();
  if (value == 1) {
    // Pages count from 0. With three pages, page 1 moves on to page 2; there the test 3 < 3 fails
    // and the page stays.
    if (model->currentPage() + 1 < model->pageCount()) model->setCurrentPage(model->currentPage() + 1);
  } else if (value == 0) {
    model->setCurrentPage(model->currentPage() - 1);
  } else {
    return;
  }
  reloadView();
  updateView();
}

// --- printing ---------------------------------------------------------------------------------

void ZEPPVWindowController::runPrint(ui::Object*) {
  if (previewData() == nullptr || _cupsOption == nullptr) return;
  // 1. The confirmation, with the number of copies.
  const std::string copies = std::to_string(integerOf(_cupsOption->copies()));
  // Only the answer 1000 goes on to print. The copies pass through an integer first, so the
  // message never shows a fraction.
  if (ZEPPVAlert::showAlert(applyFormat(localizedString("AL_MSG_PRINT"), copies), false, true) != 1000) return;
  printAsShown();
}

// Prints without asking; runPrint does the asking. The window's choices are written to the options
// before pdfSave, which is given those options, and the file has to be saved before print() hands
// the job on. A failure up to that point shows an alert and returns false without printing.
bool ZEPPVWindowController::printAsShown() {
  const auto failed = [](const std::string& reason) {
    ZEPPVAlert::showAlert(localizedString("AL_MSG_PRINT_FAILED") + "\n" + platform::capitalized(reason), false, false);
    return false;
  };
  ZEPPVData* model = previewData();
  ZEPPVPageData* record = model != nullptr ? model->pageData() : nullptr;
  if (record == nullptr || _cupsOption == nullptr) return failed("The job has no pages to print");
  // 2. and 3. The window's choices written back.
  const bool turned = rotatePopUpButton != nullptr && (rotatePopUpButton->indexOfSelectedItem() == 1 ||
                                                       rotatePopUpButton->indexOfSelectedItem() == 2);
  // Item 1 or 2 selected counts as turned. The job and the model take the same 2 or 1, and the
  // roll comparison below uses it too.
  _cupsOption->setRotateState(turned ? 2 : 1);
  model->setRotateValue(turned ? 2 : 1);
  _cupsOption->setCenteringValueToPrintSettings(checked(centerPrintButton) ? "2" : "1");
  _cupsOption->setNoTBSpaceValueToPrintSettings(checked(noTBSpaceButton) ? "2" : "1");
  // 4. The print file.
  if (auto file = record->pdfSave(*_cupsOption); !file.ok()) return failed(file.message());
  // 5. A page fitted to a roll as wide as itself needs no output size correction.
  if (integerOf(_cupsOption->getStartFitRollPaperWidth()) == 2 &&
      _cupsOption->paperWidthEqualToRollWidth(_cupsOption->documentPaperSizeId(), _cupsOption->getRollPaperWidth(),
                                              turned ? 2 : 1))
    _cupsOption->setCorrectOutputSize(0, 0);
  // 6. The rotation the print settings carry.
  _cupsOption->setRotateStatetoPrintSettings(turned && integerOf(_cupsOption->getRollFit()) == 1 ? "2" : "1");
  // 7. The job goes back to the scheduler, which closes the window.
  return _cupsOption->print();
}

// --- closing ----------------------------------------------------------------------------------

bool ZEPPVWindowController::windowShouldClose(ui::Window&) {
  return ZEPPVAlert::showAlert("AL_MSG_QUIT", true, true) == 1000;
}

void ZEPPVWindowController::windowWillClose(ui::Window&) {
  // The frame is saved under the key that awakeFromNib loads it from, so the next preview opens
  // where this one closed.
  saveWindowFrame(kPreviewWindowFrameKey);
  // The document lets go of this controller with the window.
  if (document != nullptr && document->controller == this) document->controller = nullptr;
}

// Checks that the notification means this window, then leaves the closing and the removal of the
// print file to the main loop. Without a window or a windowNum it does nothing.
void ZEPPVWindowController::closeWindow(const platform::Notification& notification) {
  ui::Window* shown = window();
  const platform::Value* number = notification.userInfo.find("windowNum");
  if (shown == nullptr || number == nullptr) return;
  const long asked = number->isString() ? static_cast<long>(ZEPPVCupsOption::doubleValueFromString(number->stringValue()))
                                        : static_cast<long>(number->intValue());
  if (asked != shown->windowNumber()) return;
  // The print file the window wrote, named by its number.
  std::optional<std::filesystem::path> printFile;
  // The path is read now and copied into the posted block, since the options may be gone by the
  // time that runs. If it cannot be had, printFile stays empty and nothing is removed.
  if (_cupsOption != nullptr)
    if (auto path = _cupsOption->printFilePath(); path.ok()) printFile = path.value();
  // The window closes on the next turn of the main loop: the job is printed
  // from within the document's own calls, and closing lets the document go
  // of this controller (and may end the document). It closes as a person's
  // close does, so that the application quits with its last window.
  ui::Application::shared().runLoop().post([number = shown->windowNumber(), printFile] {
    // The block holds the number and the path but not this, because the controller may have been
    // destroyed by then. The window is looked up again for the same reason and may already be
    // closed; the file is removed in either case, after the window.
    if (ui::Window* window = ui::Application::shared().windowWithWindowNumber(number))
      ui::ApplicationRun::shared().closeWindow(*window);
    if (printFile) {
      // With an error code the removal reports a failure without throwing, and a file that is
      // already gone is passed over.
      std::error_code ignored;
      std::filesystem::remove(*printFile, ignored);
    }
  });
}

}  // namespace proofsheet
