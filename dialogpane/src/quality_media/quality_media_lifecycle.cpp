// QualityMediaPDE2: construction, the panel operations, the supply
// correction, the margin synchronisation and the print dialog's
// notifications.
#include <algorithm>

#include "dialogpane/bundle.h"
#include "dialogpane/panel_factory.h"
#include "dialogpane/quality_media_pde.h"
#include "dialogpane/shell_helpers.h"
#include "dialogshell/shell_helpers.h"
#include "panel_values.h"
#include "platform/core/system.h"
#include "platform/printing/job_submission.h"

namespace {
using dialogpane::qm::shortOf;
using platform::Value;
// The custom paper size's ID.
constexpr std::int16_t kCustomPaper = 256;
}  // namespace

// Creates the panel, its texts, settings and ticket, and brings settings and ticket into step
// before handing it out. The result is null when the callback or the capabilities are missing or
// when one of the chained objects cannot be made, so callers must test it.
std::shared_ptr<QualityMediaPDE2> QualityMediaPDE2::initWithCallback(
    std::shared_ptr<const platform::ZEPPDEPluginCallback> callback,
    std::shared_ptr<ZEPStoreSettings2> store, std::shared_ptr<ZEPCupsCommonTicket2> ticket,
    std::shared_ptr<ZEPPrintCapabilities2> printCapabilities, const char* ppdPath,
    std::shared_ptr<dialogpane::PPDTextSource> ppdTexts) {
  if (callback == nullptr || printCapabilities == nullptr) return nullptr;
  std::shared_ptr<QualityMediaPDE2> panel(new QualityMediaPDE2());
  QualityMediaPDE2& p = *panel;
  p.self_ = panel;
  p.status_ = 0;
  p.result_ = 99;
  p.pdePluginCallbackObject_ = callback;
  p.printSession_ = callback->printSession();
  p.pageFormat_ = callback->pageFormat();
  p.printer_ = callback->PMPrinter();
  p.printCapabilities_ = printCapabilities;

  // The panel's own objects, each only when the one before it exists.
  const auto bundle = dialogshell::bundleHoldingExtensionClasses();
  p.tkConverter_.emplace();
  p.resource_ = printCapabilities->extensionResource();
  if (p.resource_ != nullptr)
    p.localizedString_ = dialogpane::panelTexts(
        {callback, store, ticket, printCapabilities, ppdPath, std::move(ppdTexts)}, bundle,
        p.modelID());
  if (p.localizedString_ != nullptr)
    p.alert_ = ZEPAlert2::initWithPrintCapabilities(printCapabilities, p.localizedString_);
  if (p.alert_ != nullptr)
    p.currentSettings_ = std::make_shared<ZEPSettingsCategoryA2>(store, printCapabilities);
  if (p.currentSettings_ != nullptr && ticket != nullptr)
    p.ticket_ = ZEPTicketCategoryA2::initWithCurrentSettings(
        p.currentSettings_, ticket, printCapabilities, platform::currentLocale().usesMetricSystem);
  // ticket_ is the last link of the chain above. A missing resource, text table, alert, settings
  // object or print ticket leaves it null, so this one test covers them all.
  if (p.ticket_ == nullptr) return nullptr;

  // The handlers dereference currentSettings_ and ticket_, so they are registered only once both
  // exist.
  p.registerNotifications();
  p.initializeAttributes();
  // Restore, validate and update run in this order here and again in restoreValuesAndReturnError:
  // the ticket gets the settings back only after they have been validated. readPDEEnable follows,
  // as the flag is read from the ticket.
  p.ticket_->restoreValues();
  p.currentSettings_->validateSettingsWithUpdatedID(0);
  p.ticket_->updateFromCurrentSettings();
  p.readPDEEnable();

  p.isMSAutoSelectSupported_ = printCapabilities->isMediaSupplyAutoSelectSupported();
  // selectUIItems uses the same limit of 480 before it shows the feeder text, so the two tests
  // must stay alike.
  if (p.isMSAutoSelectSupported_ && p.modelID() < 480) p.updatePlainPaperFeederInfo();
  p.isUpAndLowCassetteSupported_ = printCapabilities->isMediaSupplyCassetteAutoSupported();
  if (p.isUpAndLowCassetteSupported_) p.setUpperOrLowerCassetteTypeString();
  if (!RunningOn107OrLater() &&
      printmodel::listContains(printCapabilities->defValuesForKey("KLVQMediaSupply"), 3300))
    p.getPaperAllocationAndSaveSize();

  if (p.printer_ != nullptr && p.printer_->printerID())
    p.maintenance_ = dialogpane::makeMaintenance(*p.printer_->printerID(), p.modelID(), 0);

  p.ticket_->setVQSetting(Value(static_cast<std::int16_t>(p.colorMatchingByApplication() ? 1 : 0)),
                          "KLVQColorMatchingMode");
  // Must be assigned before resetExpansionType, which writes its mapping entries through
  // printSettings_ and skips them when it is null.
  p.printSettings_ = callback->printSettings();
  p.resetExpansionType();

  // The margins come from the first source that answers: the paper of the page format, then zeros
  // when the model's margin type is 1, and finally the ticket's hwMargins.
  if (p.shouldDisablePDE_) {
    platform::PMPaper paper;
    bool haveMargins = false;
    // Both calls report success as 0. haveMargins becomes true only when the paper was found and
    // its margins could be read.
    if (p.pageFormat_ != nullptr && platform::PMGetPageFormatPaper(*p.pageFormat_, &paper) == 0)
      haveMargins = platform::PMPaperGetMargins(paper, &p.paperMarginsFromExtDDI_) == 0;
    if (!haveMargins) {
      const auto& settings = printCapabilities->printSettings();
      if (settings != nullptr && shortOf(settings->marginType()) == 1)
        p.paperMarginsFromExtDDI_ = PMRect{0, 0, 0, 0};
      else
        p.ticket_->hwMargins(&p.paperMarginsFromExtDDI_);
    }
  }
  return panel;
}

// The registered handlers capture a plain this, so they have to be removed before the object goes,
// even if printWindowWillClose was never called.
QualityMediaPDE2::~QualityMediaPDE2() {
  platform::NotificationCenter::defaultCenter().removeObservers(this);
  stopPollingTimer();
}

std::int16_t QualityMediaPDE2::modelID() const {
  return shortOf(printCapabilities_->modelID());
}

// A missing table and a missing entry both come back as an empty string. Callers can use the
// result directly, but cannot tell a missing text from an empty one.
std::string QualityMediaPDE2::text(std::string_view key, std::int16_t value) const {
  return localizedString_ != nullptr ? localizedString_->localizeForKey(key, value).value_or("")
                                     : std::string();
}

// Compares optionals, so a ticket without a colour matching mode is unequal and gives false.
bool QualityMediaPDE2::colorMatchingByApplication() const {
  return ticket_->colorMatchingMode() == std::optional<std::string>("AP_ApplicationColorMatching");
}

// The key is chosen once by initializeAttributes, which must have run first: models with a
// KLVQPrintMode2 default use that key, the others KLVQPrintMode.
Value QualityMediaPDE2::printModeValue() const {
  return currentSettings_->valueForKey(printModeMappedKey_);
}

void QualityMediaPDE2::initializeAttributes() {
  printModeMappedKey_ =
      printCapabilities_->defValueForKey("KLVQPrintMode2").isNull() ? "KLVQPrintMode" : "KLVQPrintMode2";
}

void QualityMediaPDE2::readPDEEnable() {
  const Value enable = ticket_->vqSettingForKey("KLVQPDEEnable");
  // A ticket without the entry leaves the flag as it was. A stored 0 disables the panel and any
  // other number enables it.
  if (!enable.isNull()) shouldDisablePDE_ = enable.intValue() == 0;
}

// Expansion types 2 and 3 become "no mapping" with the paper information
// suggested and scaling up allowed.
void QualityMediaPDE2::resetExpansionType() {
  const std::int16_t expansion = shortOf(ticket_->vqSettingForKey("KLVQExpansionType"));
  if (expansion != 2 && expansion != 3) return;
  if (printSettings_ != nullptr) {
    printSettings_->setValue("com.apple.print.PageToPaperMappingAllowScalingUp", Value(true));
    printSettings_->setValue(platform::kPMPaperInfoIsSuggestedKey, Value(true));
    printSettings_->setValue(platform::kPMPageToPaperMappingTypeKey, Value(std::int32_t{1}));
  }
  // Written even when there are no print settings. As the entry is now 1, a repeated call returns
  // at the test above.
  ticket_->setVQSetting(Value(std::int16_t{1}), "KLVQExpansionType");
}

// The last argument, this, is the token that removeObservers(this) uses later, so one call there
// drops all four registrations.
void QualityMediaPDE2::registerNotifications() {
  auto& centre = platform::NotificationCenter::defaultCenter();
  auto observe = [&](const char* name, void (QualityMediaPDE2::*handler)()) {
    centre.addObserver(
        name, nullptr, [this, handler](const platform::Notification&) { (this->*handler)(); }, this);
  };
  observe(platform::kPMPrintDestinationPaperDidChangeNotification,
          &QualityMediaPDE2::updateDestinationSheet);
  observe(platform::kPMPrintDuplexChangedNotification, &QualityMediaPDE2::updateDuplexSetting);
  observe(platform::kPMPageFormatInfoChangedNotification, &QualityMediaPDE2::updatePageFormatInfo);
  observe(platform::kPMPrintColorMatchingTypeDidChangeNotification,
          &QualityMediaPDE2::updateColorMatchingType);
}

// --- the panel operations -------------------------------------------------------------

platform::ui::View* QualityMediaPDE2::panelView() {
  // The nib is loaded once and its view reused. The outlet is a plain pointer, so the loop looks
  // for the loaded object with the same address and keeps its shared pointer in qualityMediaView_.
  // If loading fails the member stays null, and the next call tries again.
  if (qualityMediaView_ == nullptr) {
    if (!ZEPBundle2::loadNibNamed(layoutVariant(), this, &nibObjects_)) return nullptr;
    for (const auto& object : nibObjects_)
      if (auto view = std::dynamic_pointer_cast<platform::ui::View>(object))
        if (view.get() == o_.qualityMediaView) qualityMediaView_ = view;
  }
  initializeControls();
  return qualityMediaView_.get();
}

std::optional<std::string> QualityMediaPDE2::panelName() {
  // Looked up once and kept, even when the text is empty; an empty name is reported to the caller
  // as no name at all.
  if (!thePDEName_) thePDEName_ = text("KLVQPDETitle", 1);
  return thePDEName_->empty() ? std::nullopt : thePDEName_;
}

std::vector<std::string> QualityMediaPDE2::supportedPPDOptionKeys() {
  std::vector<std::string> keys{
      "KLVQCartridge",       "KLVQMediaType",         "KLVQMediaSupply",
      "KLVQPrintQuality",    "KLVQPQualitySlider",    "KLVQDitherPattern",
      "KLVQHalfToneRadio",   "KLVQPrintMode",         "KLVQPrintMode2",
      "KLVQGrayScale",       "KLVQGrayScaleCheckBox", "KLVQSpecialMode",
      "KLVQMarginType",      "KLVQDuplexPrinting",    "KLVQAutoDuplexCheckBox",
      "KLVQDuplexPrintArea", "KLVQProfileID",         "Resolution",
      "KLVQPDEEnable",       "KLVQProfileType",       "ColorModel",
      "KLVQEmergencyMode",   "KLVQLongLifeMode",      "KLVQRGB2GrayConvert",
      "KLVQDuplexSurface",   "KLVQStapleSide",        "KLVQBanner",
      "KLVQMediaSense",      "KLVQMediaGroup",        "KLVQPaperGapCommand",
      "KLVQDisablePDEMarginAlert"};
  // Listed only for models that offer the rendering intent on this panel, the same test that
  // guards its selection in selectUIItems.
  if (printCapabilities_->isMatchingMethodAtQMPanelSupported()) keys.emplace_back("KLVQIntent2");
  for (const char* key : {"KLVQPrintPreview", "KLVQPrintPreviewChkBox", "KLVQOutputType",
                          "KLVQOverSizeType", "KLVQPrintPurpose", "KLVQMediaOutput",
                          "KLVQFluorescenceSpotColor"})
    keys.emplace_back(key);
  return keys;
}

// The supply is corrected before the validation, so that the validation sees the corrected value,
// and the size is adjusted after the controls show the new settings. The settings go back to the
// ticket here only for roll models whose KLVQNotPrintBtmMgnForFL entry is 2.
void QualityMediaPDE2::willShow() {
  ticket_->restoreValues();
  correctMediaSupply();
  currentSettings_->validateSettingsWithUpdatedID(0);
  updateUI();
  showHideDetailPrintQuality(printModeValue(), true);
  if (printCapabilities_->isOutputTypeRollSupported() &&
      shortOf(ticket_->vqSettingForKey("KLVQNotPrintBtmMgnForFL")) == 2)
    ticket_->updateFromCurrentSettings();
}

// Writes the validated settings to the ticket before the panel goes out of sight, and does not
// refuse to hide.
bool QualityMediaPDE2::shouldHide() {
  currentSettings_->validateSettingsWithUpdatedID(0);
  ticket_->updateFromCurrentSettings();
  return true;
}

bool QualityMediaPDE2::restoreValuesAndReturnError() {
  // While pushPrintButtonFlag_ is set, the expansion type in the ticket is left as it stands.
  if (!pushPrintButtonFlag_) resetExpansionType();
  ticket_->restoreValues();
  correctMediaSupply();
  currentSettings_->validateSettingsWithUpdatedID(0);
  ticket_->updateFromCurrentSettings();
  readPDEEnable();
  updateUI();
  showHideDetailPrintQuality(printModeValue(), true);
  return true;
}

bool QualityMediaPDE2::saveValuesAndReturnError() {
  ticket_->restoreValues();
  // Has to come before the validation, which should see the margin type and page size that belong
  // to the ticket's paper. Once shouldPrintFinished_ is set, the settings are still validated but
  // no longer written to the ticket.
  synchronizeMargins();
  currentSettings_->validateSettingsWithUpdatedID(0);
  if (!shouldPrintFinished_) ticket_->updateFromCurrentSettings();
  return true;
}

void QualityMediaPDE2::PPDOptionKeyValueDidChange(std::string_view keyword, std::string_view) {
  // Of the keys listed in supportedPPDOptionKeys only the media type is acted on. Its validation
  // passes 3, where a general refresh passes 0 and a duplex change 2.
  if (keyword != "KLVQMediaType") return;
  ticket_->restoreValues();
  currentSettings_->validateSettingsWithUpdatedID(3);
  updateUI();
  showHideDetailPrintQuality(printModeValue(), true);
}

void QualityMediaPDE2::printWindowWillClose(bool) {
  if (timer_ != nullptr) {
    // The maintenance job is cancelled only while the timer is still valid; a timer that has
    // already ended is just dropped. The observers go in either case, so a panel that outlives the
    // window no longer reacts to notifications.
    if (timer_->isValid()) {
      timer_->invalidate();
      if (maintenance_ != nullptr) maintenance_->cancelJob();
    }
    timer_.reset();
    timerCounter_ = 0;
  }
  platform::NotificationCenter::defaultCenter().removeObservers(this);
}

bool QualityMediaPDE2::shouldShowHelp() {
  const std::string language = text("LNG", 87);
  return openWebManualPage(modelID(), "PDG_QUA_MED",
                           printCapabilities_->queueName().value_or(""), language) != 0;
}

// --- the skeleton --------------------------------------------------------------------------

void QualityMediaPDE2::updateUI() {
  // Selecting must come before masking. maskMediaSupply looks at the selected item and moves to
  // the default when that item is disabled, so in the reverse order it would judge the previous
  // selection.
  if (!controlsIsInited_) return;
  selectUIItems();
  maskUIItems();
  setMediaUpdateIcon();
  setMediaCorrectionIcon();
}

// On roll models, replaces a supply that does not suit the ticket's paper size. Cut-sheet sizes
// are handled first, then the other standard sizes, then the custom size, and the first two return
// early. It changes only the setting, and its callers validate afterwards.
void QualityMediaPDE2::correctMediaSupply() {
  ZEPPrintCapabilities2& model = *printCapabilities_;
  if (!model.isOutputTypeRollSupported()) return;
  const Value defaultSupply = model.defValueForKey("KLVQMediaSupply");
  // Reads the setting afresh at each call, so a later test sees a correction made by an earlier
  // one. setSupply ignores null, so a model without a default supply keeps the present one.
  auto supply = [this] { return currentSettings_->valueForKey("KLVQMediaSupply"); };
  auto setSupply = [this](const Value& value) {
    if (!value.isNull()) currentSettings_->setValue(value, "KLVQMediaSupply");
  };
  if (ticket_->isCutSheetPaperSize()) {
    if (model.isCurrentMediaSupplyRollSupported(supply())) {
      // Without a cut-sheet supply the supply stays as it is.
      const auto cut = model.mediaSupplyCutList();
      if (cut && !cut->empty()) setSupply(cut->front());
    }
    return;
  }
  if (shortOf(ticket_->paperID()) != kCustomPaper) {
    if (model.isProductTypeNimbraSeries()) {
      // For this series the supply is kept only when the capability list allows it and the size is
      // not oversize; failing either gives the default. Other models replace just the cut-paper
      // supplies.
      const bool allowed =
          printmodel::listContains(model.capabilityValuesForKey("KLVQMediaSupply"), shortOf(supply()));
      if (!(!ticket_->isOverSizePaperSize() && allowed)) setSupply(defaultSupply);
    } else if (model.isCurrentMediaSupplyCutPaperSupported(supply())) {
      setSupply(defaultSupply);
    }
    return;
  }
  if (model.isCurrentMediaSupplyCutPaperSupported(supply()) &&
      shortOf(currentSettings_->valueForKey("KLVQFitRollPaperWidth")) == 3) {
    const bool mappedToDestination = shortOf(ticket_->pageToPaperMappingType()) == 2 &&
                                     !ticket_->paperInfoIsSuggested().boolValue();
    // With a fit value of 3 and no mapping to a destination paper, margin type 1 always sends a
    // cut supply back to the default. With another margin type it stays only if banner printing is
    // 1.
    if (!mappedToDestination &&
        (shortOf(currentSettings_->valueForKey("KLVQMarginType")) == 1 ||
         shortOf(currentSettings_->valueForKey("KLVQBannerPrinting")) != 1))
      setSupply(defaultSupply);
  }
  // Reached for the custom size only, as the other sizes have returned above.
  if (shortOf(ticket_->vqSettingForKey("KLVQNotPrintBtmMgnForFL")) == 2 &&
      model.isCurrentMediaSupplyCutPaperSupported(supply()))
    setSupply(defaultSupply);
}

void QualityMediaPDE2::synchronizeMargins() {
  bool customBorderless = false;
  if (printCapabilities_->isOutputTypeRollSupported()) {
    const Value mapping = ticket_->pageToPaperMappingType();
    const Value suggested = ticket_->paperInfoIsSuggested();
    PMRect margins{};
    // When the page is scaled to a chosen destination paper, that paper's margins decide whether a
    // custom size counts as borderless; otherwise those of the page format do.
    if (shortOf(mapping) == 2 && !suggested.boolValue())
      ticket_->destinationPaperMargins(&margins);
    else
      ticket_->pageFormatMargins(&margins);
    customBorderless = isBorderlessCustomSize(
        ticket_->paperID(), currentSettings_->valueForKey("KLVQFitRollPaperWidth"),
        ticket_->vqSettingForKey("KLVQExpansionType"), mapping, suggested, margins.left,
        margins.top, margins.right, margins.bottom);
  }
  // Becomes 1 when either the paper size itself or the custom-size test says borderless.
  // maskUIItems reads this value to pick the list of media types.
  currentSettings_->setValue(
      Value(static_cast<std::int16_t>(ticket_->isBorderlessPaperSize() || customBorderless ? 1 : 0)),
      "KLVQMarginType");
  const Value paper = ticket_->paperID();
  if (!paper.isNull()) currentSettings_->setValue(paper, "PageSize");
}

// The common path for a changed destination paper and, on roll models, a changed page format. The
// margins are synchronised first because correctMediaSupply reads the KLVQMarginType that
// synchronizeMargins sets.
void QualityMediaPDE2::updateSettingsForNotification() {
  if (printCapabilities_->isOutputTypeRollSupported() &&
      shortOf(ticket_->paperID()) == kCustomPaper && shouldDisablePDE_)
    resetPageFormatForExtDDI();
  synchronizeMargins();
  correctMediaSupply();
  // A copy, because the validation may alter the stored dictionary in place and a kept pointer
  // would then compare it with itself. The ticket is updated only if the validation changed
  // something.
  platform::Dictionary before;
  if (auto* stored = currentSettings_->currentStoredSettings()) before = *stored;
  currentSettings_->validateSettingsWithUpdatedID(0);
  platform::Dictionary after;
  if (auto* stored = currentSettings_->currentStoredSettings()) after = *stored;
  if (!(before == after)) ticket_->updateFromCurrentSettings();
  if (modelID() >= 378) updateMediaTitle();
  updateUI();
}

void QualityMediaPDE2::updateDestinationSheet() { updateSettingsForNotification(); }

void QualityMediaPDE2::updatePageFormatInfo() {
  if (printCapabilities_->isOutputTypeRollSupported()) updateSettingsForNotification();
}

void QualityMediaPDE2::updateColorMatchingType() {
  currentSettings_->validateSettingsWithUpdatedID(0);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

void QualityMediaPDE2::updateDuplexSetting() {
  const Value systemDuplex = ticket_->systemDuplex();
  if (systemDuplex.isNull()) return;
  const std::int64_t mode = systemDuplex.intValue();
  // System modes 2 and 3, the two ways of turning the sheet, both become 2 and the rest become 0.
  // With mode 3, for example, KLVQDuplexPrinting gets 2 while Duplex keeps the exact 3.
  currentSettings_->setValue(Value(static_cast<std::int16_t>(mode == 2 || mode == 3 ? 2 : 0)),
                             "KLVQDuplexPrinting");
  currentSettings_->setValue(systemDuplex, "Duplex");
  currentSettings_->validateSettingsWithUpdatedID(2);
  ticket_->updateFromCurrentSettings();
  updateUI();
}
