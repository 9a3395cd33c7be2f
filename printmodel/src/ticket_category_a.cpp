// The quality, media and layout ticket category: its custom keys and the
// copies between the current-settings store and the job. The writes happen
// in table order, which is the order in which the PPD choices are marked.
#include <array>
#include <cmath>

#include "dialogshell/shell_helpers.h"
#include "printmodel/ticket_categories.h"

namespace {

using printmodel::Number;
using FieldSetter = void (ZEPPrintSettings2::*)(const Number&);

// The eleven fluorescent spot-colour keys, in the order they are written.
constexpr std::array<const char*, 11> kSpotColorKeys = {
    "KLVQFluorescentSpotColorFF00FF", "KLVQFluorescentSpotColorFF55FF",
    "KLVQFluorescentSpotColorFFAAFF", "KLVQFluorescentSpotColorFF00AA",
    "KLVQFluorescentSpotColorFF55AA", "KLVQFluorescentSpotColorFFAAAA",
    "KLVQFluorescentSpotColorFF0055", "KLVQFluorescentSpotColorFF5555",
    "KLVQFluorescentSpotColorFFAA55", "KLVQFluorescentSpotColorFF5500",
    "KLVQFluorescentSpotColorFFAA00"};

// A row that copies one key: written (or read) as an option, and the field
// of the copied print settings it also sets.
struct Row {
  const char* key;
  // Null for a key that has no counterpart in the copied print settings. Such a row still moves
  // the value between store and job, but nothing reaches the model.
  FieldSetter field = nullptr;
};

// The clear-coat pattern, head and regulation keys, in the order of both
// copies.
constexpr Row kClearAndHeadRows[] = {
    {"KLVQClearPatternType"},
    {"KLVQClearPatternSize"},
    {"KLVQClearFormInvert"},
    {"KLVQClearFormApplyMode"},
    {"KLVQDryingTimePage", &ZEPPrintSettings2::setDryingTimePage},
    {"KLVQHeadHeight", &ZEPPrintSettings2::setHeadHeight},
    {"KLVQPaperAdsorptionSetting", &ZEPPrintSettings2::setPaperVacuum},
    {"KLVQUnidirPrint", &ZEPPrintSettings2::setUniDirPrint},
    {"KLVQUnidirPrintCheckBox", &ZEPPrintSettings2::setUniDirPrintChkBox},
    {"KLVQCalibrationSetting"},
    {"KLVQCancelMarginRegulation", &ZEPPrintSettings2::setCancelMarginReg},
    {"KLVQCancelMgnRegChkBox", &ZEPPrintSettings2::setCancelMarginRegChkBox},
};

// The roll keys, in the order of both copies.
constexpr Row kRollRows[] = {
    {"KLVQDryingTimeScan", &ZEPPrintSettings2::setDryingTimeScan},
    {"KLVQRollPaperSafetyMgn", &ZEPPrintSettings2::setRollPaperSafetyMgn},
    {"KLVQCutSpeed", &ZEPPrintSettings2::setCutSpeed},
    {"KLVQRollPaperWidth", &ZEPPrintSettings2::setRollWidth},
};

// Rows 24-35 of the update.
constexpr Row kUpdateLayoutRows[] = {
    {"KLVQBannerPrinting", &ZEPPrintSettings2::setBannerPrinting},
    {"KLVQBannerPrintingChkBox", &ZEPPrintSettings2::setBannerPrintingChkBox},
    {"KLVQFitRollPaperWidth", &ZEPPrintSettings2::setFitRoll},
    {"KLVQNoSpacesTopBtm"},
    {"KLVQNoSpacesTopBtmChkBox"},
    {"KLVQRotatePage90Deg"},
    {"KLVQRotatePage90DegChkBox"},
    {"KLVQRotatePage90DegExecution"},
    {"KLVQPrintCentered"},
    {"KLVQPrintCenteredChkBox"},
    {"KLVQAutomaticCutting", &ZEPPrintSettings2::setAutoCut},
    {"KLVQOutputMethod"},
};

// Rows 21-32 of the restore (after the print mode).
constexpr Row kRestoreQualityRows[] = {
    {"KLVQGrayScale", &ZEPPrintSettings2::setGrayScale},
    {"KLVQBanner", &ZEPPrintSettings2::setBanner},
    {"KLVQSpecialMode", &ZEPPrintSettings2::setSpecialMode},
    {"KLVQGrayScaleCheckBox", &ZEPPrintSettings2::setGrayScaleChkBox},
    {"KLVQPrintQuality", &ZEPPrintSettings2::setPrintQuality},
    {"KLVQPQualitySlider"},
    {"KLVQDitherPattern", &ZEPPrintSettings2::setHalftone},
    {"KLVQHalfToneRadio"},
    {"KLVQDuplexPrinting", &ZEPPrintSettings2::setDuplexPrinting},
    {"KLVQAutoDuplexCheckBox", &ZEPPrintSettings2::setAutoDupPrintChkBox},
    {"KLVQAmountOfExtension"},
    {"KLVQStapleSide"},
};

// Rows 37 and 38 of the restore.
constexpr Row kRestoreGapAndPurposeRows[] = {
    {"KLVQPaperGapCommand", &ZEPPrintSettings2::setPaperGapCommand},
    {"KLVQPrintPurpose", &ZEPPrintSettings2::setPrintPurpose},
};

// Rows 63-75 and 77-79 of the restore.
constexpr Row kRestoreLayoutRows[] = {
    {"KLVQBannerPrintingChkBox", &ZEPPrintSettings2::setBannerPrintingChkBox},
    {"KLVQBannerPrinting", &ZEPPrintSettings2::setBannerPrinting},
    {"KLVQNoSpacesTopBtmChkBox"},
    {"KLVQNoSpacesTopBtm"},
    {"KLVQRotatePage90DegChkBox"},
    {"KLVQRotatePage90Deg"},
    {"KLVQRotatePage90DegExecution"},
    {"KLVQPrintCenteredChkBox"},
    {"KLVQPrintCentered"},
    {"KLVQAutomaticCutting", &ZEPPrintSettings2::setAutoCut},
    {"KLVQOutputMethod"},
    {"KLVQPrintAfterReceptionChkBox"},
    {"KLVQPrintAfterReception"},
};
// Kept apart from the layout rows because the document title is restored between the two, and its
// fallback to the job name does not fit a table row.
constexpr Row kRestoreOutputRows[] = {
    {"KLVQJobBoxNumber"},
    {"KLVQOutputType", &ZEPPrintSettings2::setOutputType},
    {"KLVQOverSizeType", &ZEPPrintSettings2::setOverSize},
};

// The custom roll width when the job has none (610 mm).
constexpr std::uint32_t kDefaultCustomRollWidth = 61000;

}  // namespace

// Builds the category in a fixed order. The capabilities are set before the resource and converter
// are chosen and before initializeAttributes, since both steps read them. Without a ticket there
// is no category, and callers get null. Capabilities may be null; the methods below check for
// that.
std::shared_ptr<ZEPTicketCategoryA2> ZEPTicketCategoryA2::initWithCurrentSettings(
    std::shared_ptr<ZEPCurrentSettings2> currentSettings, std::shared_ptr<ZEPTicket2> ticket,
    std::shared_ptr<ZEPPrintCapabilities2> printCapabilities, bool useMetricSystem) {
  if (ticket == nullptr) return nullptr;
  std::shared_ptr<ZEPTicketCategoryA2> category(
      new ZEPTicketCategoryA2(std::move(currentSettings), std::move(ticket)));
  category->useMetricSystem_ = useMetricSystem;
  category->printCapabilities_ = std::move(printCapabilities);
  category->setReadOnly(false);
  // The resource is taken only when the model's extension has a bundle. Otherwise resource_ stays
  // unset and the print mode lookup in updatePrintQuality is skipped.
  if (category->printCapabilities_ != nullptr &&
      category->printCapabilities_->extensionResource()->hasBundle())
    category->resource_ = category->printCapabilities_->extensionResource();
  // The converter exists exactly when the resource does, so tkConverter_ is tested before each
  // use.
  if (category->resource_ != nullptr) category->tkConverter_.emplace();
  category->initializeAttributes();
  return category;
}

// Picks the one print mode key that both copies use in the store. A model with a default for
// KLVQPrintMode2 uses that key; a model without one, or missing capabilities, falls back to
// KLVQPrintMode.
void ZEPTicketCategoryA2::initializeAttributes() {
  const bool hasPrintMode2 = printCapabilities_ != nullptr &&
                             !printCapabilities_->defValueForKey("KLVQPrintMode2").isNull();
  printModeMappedKey_ = hasPrintMode2 ? "KLVQPrintMode2" : "KLVQPrintMode";
}

// The returned span points at a static array, so it stays valid after the call. A new key that has
// to travel as a custom option belongs in this list as well as in the copies below.
std::span<const std::string_view> ZEPTicketCategoryA2::ppdCustomOptionKeys() const {
  static constexpr std::string_view kKeys[] = {
      "KLVQStapleMargin",
      "KLVQDebugLog",
      "KLVQClearInkMode",
      "KLVQClearFormName",
      "KLVQClearFormID",
      "KLVQDefSizeWithLocaleAndUnit",
      "KLVQScalingFactorDesition",
      "KLVQExpandRatioDesition",
      "KLVQExpandRatio",
      "KLVQDocumentHeight",
      "KLVQDocumentWidth",
      "KLVQDocumentMgnBtm",
      "KLVQDocumentMgnTop",
      "KLVQDocumentMgnLeft",
      "KLVQDocumentMgnRight",
      "KLVQDstSheetMgnBtm",
      "KLVQDstSheetMgnTop",
      "KLVQDstSheetMgnLeft",
      "KLVQDstSheetMgnRight",
      "KLVQProfilePath",
      "KLVQExpansionType",
      "KLVQDocumentTitle",
      "KLVQOpenDialogFromFL",
      "KLVQStartupPV",
      "KLVQStartupFL",
      "KLVQAmountOfExtensionTop",
      "KLVQAmountOfExtensionBtm",
      "KLVQAmountOfExtensionLeft",
      "KLVQAmountOfExtensionRight",
      "KLVQRotatePage90DegExecution",
      "KLVQPrinterResolutionH",
      "KLVQPrinterResolutionV",
      "KLVQDstSheetMarginType",
      "KLVQDstSheetOriginalPaperID",
      "KLVQCustomMaxOver",
      "KLVQMonochromeAdjustmentMedia",
      "KLVQMirrorImageMedia",
      "fit-to-page",
      "KLVQNotPrintBtmMgnForFL",
      "KLVQCorrectOutputHeightSize",
      "KLVQCorrectOutputWidthSize",
      "KLVQOrientation",
      "KLVQMirror",
      "KLVQCustomRollWidth",
      "KLVQPINPrintingValue",
  };
  return kKeys;
}

// Gives null when there is no store, so callers handle a missing store and a missing entry with
// the same isNull check.
Number ZEPTicketCategoryA2::stored(std::string_view key) const {
  return currentSettings_ != nullptr ? currentSettings_->valueForKey(key) : Number();
}

// True for model IDs from 386 up, except 422: 385 and 422 give false, 386 and 423 give true. It is
// false without capabilities, so code behind a true answer may use printCapabilities_ without its
// own null check.
bool ZEPTicketCategoryA2::isNewModel() const {
  if (printCapabilities_ == nullptr) return false;
  const std::int64_t modelID = printCapabilities_->modelID().intValue();
  return modelID >= 386 && modelID != 422;
}

// Converts the stored margin to hundredths of a millimetre, the unit the job holds. Metric: 5 mm *
// 100 = 500. Inches: 0.7 * 2540 = 1778, where truncating 0.69999999 * 2540 = 1777.99997 would give
// 1777. readJobIntoStore divides by the same factors, so the two must change together.
std::int64_t ZEPTicketCategoryA2::stapleMarginInHundredths() const {
  // Rounded, not truncated: the margin the panel stores in its display unit
  // is often a float a hair below the typed value (0.7 in is 0.69999999),
  // and truncating its product would lose a hundredth of a millimetre.
  return std::llround(stored("KLVQStapleMargin").doubleValue() *
                      (useMetricSystem_ ? 100.0 : 2540.0));
}

// --- the remembered copies --------------------------------------------------------------

bool ZEPTicketCategoryA2::tookRememberedCopy(ZEPTicketCopyMemo::Direction direction,
                                             std::optional<ZEPTicketCopyMemo::Start>& start) {
  // The first restore takes the cartridge its own way: never remembered.
  if (printCapabilities_ == nullptr || currentSettings_ == nullptr ||
      isRestoreValuesCalledForTheFirstTime_)
    return false;
  platform::Dictionary* stored = currentSettings_->currentStoredSettings();
  const std::uint64_t jobNumber = jobChangeNumber();
  // A job change number of 0 cannot identify the job's state, so nothing is looked up and, with
  // start left empty, nothing is remembered afterwards.
  if (stored == nullptr || jobNumber == 0) return false;
  ZEPTicketCopyMemo& memo = printCapabilities_->ticketCopyMemo();
  // Of the model's settings an update reads only the halftone newer models
  // default to, before it leaves its own copy of the store there (the
  // profile and resolutions are read from that copy); a restore reads only
  // the job, the store and the model's fixed lists, and leaves the model its
  // own copy of the job. What an update read keys the copy, so that the
  // settings a validation left and those an update left find the same one
  // when they agree on it.
  std::optional<ZEPPrintSettings2> modelRead;
  // For a restore modelRead stays empty and the lookup gets a null model. For an update it is
  // always present, but holds a halftone only on newer models, so older models match on the store
  // and job alone.
  if (direction == ZEPTicketCopyMemo::Direction::Update) {
    modelRead.emplace();
    if (isNewModel())
      modelRead->setHalftone(printCapabilities_->capabilityDefValueForKey("KLVQDitherPattern"));
  }
  const ZEPPrintSettings2* model = modelRead ? &*modelRead : nullptr;
  // A hit needs the same direction, store, ticket, job number and unit system as well as matching
  // store entries. The unit matters because the staple margin converts differently in inches and
  // millimetres.
  if (const auto* outcome = memo.find(direction, stored, ticket().get(), jobNumber,
                                      useMetricSystem_, *stored, model)) {
    // The store holds the start's entries (the record matched them).
    if (outcome->stored) currentSettings_->setStoredSettings(&*outcome->stored);
    // The model gets a fresh copy of the remembered settings, so later changes to the model's
    // object cannot alter the remembered outcome. An outcome without settings clears the model's.
    printCapabilities_->setPrintSettings(
        outcome->modelSettings ? std::make_shared<ZEPPrintSettings2>(*outcome->modelSettings)
                               : nullptr);
    return true;
  }
  // On a miss the store's entries are copied here, before the caller's copy runs. Both directions
  // can write to the store, so afterwards the starting entries could no longer be recovered.
  start = ZEPTicketCopyMemo::Start{direction,        stored,  ticket().get(), jobNumber,
                                   useMetricSystem_, *stored, std::nullopt};
  if (model != nullptr) start->modelSettings = *model;
  return false;
}

// Records the result of a copy that has just run. An empty start means the copy was not eligible,
// and the test for it comes first because currentSettings_ may be null in that case. If the store
// object was swapped or the job's change number moved meanwhile, the result is dropped: the
// outcome holds only store and model settings, so replaying it could not repeat a change to the
// job.
void ZEPTicketCategoryA2::rememberCopy(std::optional<ZEPTicketCopyMemo::Start>& start) {
  if (!start || currentSettings_->currentStoredSettings() != start->store ||
      jobChangeNumber() != start->jobChangeNumber)
    return;
  ZEPTicketCopyMemo::Outcome outcome;
  const platform::Dictionary& stored = *currentSettings_->currentStoredSettings();
  // Store entries are kept only when the copy changed them; an empty outcome.stored tells a later
  // hit to leave the store alone. This comparison must come before start is moved into the memo.
  if (!ZEPValidationMemo::sameEntries(start->stored, stored)) outcome.stored = stored;
  if (const auto& model = printCapabilities_->printSettings()) outcome.modelSettings = *model;
  printCapabilities_->ticketCopyMemo().remember(std::move(*start), std::move(outcome));
}

// --- store -> job ------------------------------------------------------------------------

void ZEPTicketCategoryA2::updateFromCurrentSettings() {
  // The wrapped ticket is updated first, even when this category is read-only; the read-only test
  // guards only this category's own keys.
  ticket()->updateFromCurrentSettings();
  if (isReadOnly()) return;
  std::optional<ZEPTicketCopyMemo::Start> start;
  // A hit has already put the store and the model into their final state, so the table of writes
  // is skipped completely.
  if (tookRememberedCopy(ZEPTicketCopyMemo::Direction::Update, start)) return;
  writeStoreToJob();
  rememberCopy(start);
}

// Writes the store into the job and collects the same values in copied, which goes to the model
// near the end. Most keys pass through option; those that need a conversion, a string setter or a
// derived value are handled in place, at their position in the order.
void ZEPTicketCategoryA2::writeStoreToJob() {
  ZEPPrintSettings2 copied;
  // Writes the store's entry under key as an option (custom keys take the
  // custom way) and sets the field; answers the entry (null: row skipped).
  const auto option = [&](std::string_view key, FieldSetter field = nullptr) {
    // A missing entry is skipped rather than written as null, so this call leaves the job's value
    // for the key untouched.
    const Number value = stored(key);
    if (value.isNull()) return value;
    setVQSetting(value, key);
    if (field != nullptr) (copied.*field)(value);
    return value;
  };
  const auto rows = [&](const auto& table) {
    for (const Row& row : table) option(row.key, row.field);
  };
  // True when the model's duplex UI type is 0 or there are no capabilities. It decides whether the
  // duplex options are written to the job below; the copied settings receive the duplex values
  // either way.
  const bool duplexControlsWritten = printCapabilities_ == nullptr ||
                                     printCapabilities_->pdeDuplexPrintingUIType().intValue() == 0;

  option("KLVQCartridge", &ZEPPrintSettings2::setCartridge);
  option("KLVQMediaType", &ZEPPrintSettings2::setMediaType);
  // The clear-coat area and the custom mode are kept because the clear-ink mode, written much
  // later, may be derived from them.
  const std::int64_t clearCoatArea =
      option("KLVQClearCoatArea", &ZEPPrintSettings2::setClearCoatArea).intValue();
  const std::int64_t clearCustomMode = option("KLVQClearCustomMode").intValue();
  rows(kClearAndHeadRows);
  if (printCapabilities_ != nullptr && printCapabilities_->isMatchingMethodAtQMPanelSupported()) {
    option("KLVQIntent2");
  }
  option("KLVQPrintPreview");
  option("KLVQPrintPreviewChkBox");
  rows(kRollRows);
  rows(kUpdateLayoutRows);
  // The title is text and goes through the custom string setter, which option does not use.
  if (const Number title = stored("KLVQDocumentTitle"); !title.isNull()) {
    setVQCustomStringPMPrintSetting(title.stringValue(), "KLVQDocumentTitle");
  }
  option("KLVQJobBoxNumber");
  option("KLVQPrintAfterReception");
  option("KLVQPrintAfterReceptionChkBox");
  option("KLVQOverSizeType", &ZEPPrintSettings2::setOverSize);
  option("KLVQOutputType", &ZEPPrintSettings2::setOutputType);
  if (const Number clearInk = stored("KLVQClearInkMode"); !clearInk.isNull()) {
    // Clear-ink modes 0-2 stand; others follow the clear-coat area 3 and
    // the custom mode.
    Number written = clearInk;
    // For example, a stored mode of 5 with area 3 is written as 4 for custom mode 1 and as 3 for
    // custom mode 2; with another area it stays 5. The store keeps its own entry, as only the job
    // and the copied settings get the result.
    const std::int64_t mode = clearInk.intValue();
    if (mode < 0 || mode > 2) {
      if (clearCoatArea == 3 && clearCustomMode == 1) written = Number(std::int16_t{4});
      if (clearCoatArea == 3 && clearCustomMode == 2) written = Number(std::int16_t{3});
    }
    setVQSetting(written, "KLVQClearInkMode");
    copied.setClearInkMode(written);
  }
  for (const char* key : {"KLVQClearFormName", "KLVQClearFormID"}) {
    if (const Number text = stored(key); !text.isNull())
      setVQStringSetting(text.stringValue(), key);
  }
  option("KLVQMediaSupply", &ZEPPrintSettings2::setMediaSupply);
  // Read under the key this model uses but written to the job under both print mode keys, so the
  // two agree there whichever one is read.
  const Number printMode = stored(printModeMappedKey_);
  if (!printMode.isNull()) {
    setVQSetting(printMode, "KLVQPrintMode");
    setVQSetting(printMode, "KLVQPrintMode2");
  }
  option("KLVQBanner", &ZEPPrintSettings2::setBanner);
  option("KLVQSpecialMode", &ZEPPrintSettings2::setSpecialMode);
  // Print quality and dither pattern are written only through this call, so without a stored print
  // mode neither of them reaches the job from here.
  if (!printMode.isNull()) updatePrintQuality(printMode, copied);
  option("KLVQPQualitySlider");
  // On newer models the stored radio only decides whether the key is written at all; the value
  // itself is derived from the model's default halftone.
  if (Number radio = stored("KLVQHalfToneRadio"); !radio.isNull()) {
    if (isNewModel()) {
      radio = tkConverter_ ? tkConverter_->halftoneRadioFromHT(
                                 printCapabilities_->capabilityDefValueForKey("KLVQDitherPattern"))
                           : Number();
    }
    setVQSetting(radio, "KLVQHalfToneRadio");
  }
  option("KLVQMarginType", &ZEPPrintSettings2::setMarginType);
  option("KLVQAmountOfExtension");
  option("KLVQGrayScale", &ZEPPrintSettings2::setGrayScale);
  option("KLVQGrayScaleCheckBox", &ZEPPrintSettings2::setGrayScaleChkBox);

  // Read ahead of the options because the copied settings take both values even when the duplex
  // controls are not written, and because the value of KLVQDuplex below depends on duplexPrinting.
  const Number duplexPrinting = stored("KLVQDuplexPrinting");
  const Number autoDuplex = stored("KLVQAutoDuplexCheckBox");
  if (!duplexPrinting.isNull()) copied.setDuplexPrinting(duplexPrinting);
  if (!autoDuplex.isNull()) copied.setAutoDupPrintChkBox(autoDuplex);
  if (duplexControlsWritten) {
    option("KLVQDuplexPrinting");
    option("KLVQAutoDuplexCheckBox");
  }
  const Number stapleSide = option("KLVQStapleSide");
  if (duplexControlsWritten) {
    // Written even without a store entry: one-sided unless automatic duplex;
    // then long-edge for staples on sides 1 and 2, else short-edge.
    const std::int64_t side = stapleSide.isNull() ? 65535 : stapleSide.intValue();
    // With KLVQDuplexPrinting at 2, staple side 1 gives 2 and side 3 gives 3. A missing side
    // becomes 65535, which matches neither 1 nor 2, and so also gives 3. Any other
    // KLVQDuplexPrinting value, or none, leaves 1.
    std::int16_t duplex = 1;
    if (!duplexPrinting.isNull() && duplexPrinting.intValue() == 2) {
      duplex = side == 1 || side == 2 ? 2 : 3;
    }
    setVQSetting(Number(duplex), "KLVQDuplex");
  }
  // The null test is made here because stapleMarginInHundredths does not distinguish a missing
  // margin from a stored number.
  if (!stored("KLVQStapleMargin").isNull()) {
    setVQSetting(Number(stapleMarginInHundredths()), "KLVQStapleMargin");
  }
  if (duplexControlsWritten) option("KLVQDuplexPrintArea");
  // The paper size and the system duplex go only into the copied settings; this method writes
  // neither PageSize nor Duplex to the job.
  if (const Number paperSize = stored("PageSize"); !paperSize.isNull()) {
    copied.setVQPaperSize(paperSize);
  }
  if (const Number duplex = stored("Duplex"); !duplex.isNull()) copied.setSysDuplex(duplex);
  option("KLVQPaperGapCommand", &ZEPPrintSettings2::setPaperGapCommand);
  option("KLVQPrintPurpose", &ZEPPrintSettings2::setPrintPurpose);
  // Rebuilt as a long so that the job and the copied settings hold the same integer type, whatever
  // numeric type the store used.
  if (const Number width = stored("KLVQCustomRollWidth"); !width.isNull()) {
    const Number wide(static_cast<long>(width.intValue()));
    setVQSetting(wide, "KLVQCustomRollWidth");
    copied.setCustomRollWidth(wide);
  }
  option("KLVQThreeSidedBorderless");
  option("KLVQPINPrinting");
  // Written as a string, not through option, so the PIN is passed on as text. The restore reads it
  // back as a string as well.
  if (const Number pin = stored(printmodel::kPINPrintingValueKey); !pin.isNull()) {
    setVQCustomStringPMPrintSetting(pin.stringValue(), printmodel::kPINPrintingValueKey);
  }
  option("KLVQMediaOutput", &ZEPPrintSettings2::setOutputBin);
  option("KLVQFluorescenceSpotColor");
  for (const char* key : kSpotColorKeys) option(key);

  if (printCapabilities_ == nullptr) {
    setUpCupsBorderlessScalingFactor();
    return;
  }
  // Must come before the profile and resolution reads below, which are answered from the settings
  // handed over here. Moved later, they would use the settings of an earlier copy.
  printCapabilities_->setPrintSettings(std::make_shared<ZEPPrintSettings2>(copied));
  // The profile ID is written only when the application does the colour matching; in other modes
  // the job's entry is not touched here.
  if (colorMatchingMode() == "AP_ApplicationColorMatching") {
    setVQSetting(printCapabilities_->profileID(), "KLVQProfileID");
  }
  const ZEPPrintCapabilities2::Resolution resolution = printCapabilities_->resolution();
  setResolutionHV(resolution.horizontal, resolution.vertical);
  setUpCupsBorderlessScalingFactor();
}

// Settles quality and halftone in one of three ways: from the slider and radio for print mode 5,
// from the resource's mapping for the mode, or from the store's own entries. The first two also
// write the result back to the store, so an update can change the store it reads from.
void ZEPTicketCategoryA2::updatePrintQuality(const Number& printMode, ZEPPrintSettings2& copied) {
  // Unlike option, this does not skip null values, and it keeps store, job and copied settings in
  // step.
  const auto write = [&](const Number& value, const char* key, FieldSetter field) {
    if (currentSettings_ != nullptr) currentSettings_->setValue(value, key);
    setVQSetting(value, key);
    (copied.*field)(value);
  };
  // In this mode the stored quality and dither pattern are not read. Both are worked out again
  // from the slider and the halftone radio, with newer models taking the halftone from the model's
  // default instead of the radio.
  if (printMode.intValue() == 5) {
    // The quality slider's custom print mode.
    write(tkConverter_ ? tkConverter_->printQualityFromPQSlider(stored("KLVQPQualitySlider"))
                       : Number(),
          "KLVQPrintQuality", &ZEPPrintSettings2::setPrintQuality);
    Number halftone;
    if (isNewModel()) {
      halftone = printCapabilities_->capabilityDefValueForKey("KLVQDitherPattern");
    } else if (tkConverter_) {
      halftone = tkConverter_->halftoneFromHTRadio(stored("KLVQHalfToneRadio"));
    }
    write(halftone, "KLVQDitherPattern", &ZEPPrintSettings2::setHalftone);
    return;
  }
  // The mapping is looked up by print mode, cartridge, margin type and media type together, all
  // taken from the store. Without a resource it is null and the stored values are used further
  // down.
  const platform::Value mapping =
      resource_ != nullptr
          ? resource_->printModeForIDs(printMode, stored("KLVQCartridge"), stored("KLVQMarginType"),
                                       stored("KLVQMediaType"))
          : platform::Value();
  // The mapped pair applies only when the model's print quality UI type is 0. For other types the
  // stored quality and halftone stand, even if a mapping was found.
  if (!mapping.isNull() && printCapabilities_ != nullptr &&
      printCapabilities_->pdePrintQualityUIType().intValue() == 0) {
    write(mapping["PrintQuality"], "KLVQPrintQuality", &ZEPPrintSettings2::setPrintQuality);
    write(mapping["DitherPattern"], "KLVQDitherPattern", &ZEPPrintSettings2::setHalftone);
    return;
  }
  if (const Number quality = stored("KLVQPrintQuality"); !quality.isNull()) {
    setVQSetting(quality, "KLVQPrintQuality");
    copied.setPrintQuality(quality);
  }
  if (Number halftone = stored("KLVQDitherPattern"); !halftone.isNull()) {
    // As with the radio, a newer model's default replaces the stored value, and the entry only
    // decides whether the key is written. The store is left as it is on this path.
    if (isNewModel()) halftone = printCapabilities_->capabilityDefValueForKey("KLVQDitherPattern");
    setVQSetting(halftone, "KLVQDitherPattern");
    copied.setHalftone(halftone);
  }
}

// --- job -> store -----------------------------------------------------------------------

void ZEPTicketCategoryA2::restoreValues(bool restoreWrapped) {
  // The wrapped ticket is restored before the memo lookup and before any of this category's keys
  // are read. Callers pass false to restore only this category.
  if (restoreWrapped) ticket()->restoreValues();
  // The restore steps below dereference currentSettings_ without checking it again, so this return
  // has to stay ahead of them.
  if (currentSettings_ == nullptr) return;
  std::optional<ZEPTicketCopyMemo::Start> start;
  if (tookRememberedCopy(ZEPTicketCopyMemo::Direction::Restore, start)) return;
  readJobIntoStore();
  rememberCopy(start);
}

// Reads the job into the store and collects copied for the model. The first steps depend on each
// other: the margin type is reset, then expansion type and roll fit are stored, and only then does
// restoreMarginType read those two back from the store.
void ZEPTicketCategoryA2::readJobIntoStore() {
  const ReadRound round(*this);
  ZEPPrintSettings2 copied;
  ZEPCurrentSettings2& store = *currentSettings_;
  // Reads key from the job and, when present, stores it and sets the field.
  const auto restore = [&](std::string_view key, FieldSetter field = nullptr) {
    // A key the job lacks leaves the store's current entry in place; it is neither cleared nor set
    // to a default.
    const Number value = vqSettingForKey(key);
    if (value.isNull()) return value;
    store.setValue(value, key);
    if (field != nullptr) (copied.*field)(value);
    return value;
  };
  const auto rows = [&](const auto& table) {
    for (const Row& row : table) restore(row.key, row.field);
  };
  const auto restoreString = [&](std::string_view key) {
    const auto text = vqStringSettingForKey(key);
    if (text) store.setStringValue(platform::Value(*text), key);
    return text;
  };

  // Reset first because restoreMarginType writes only the value 1. Without this line a borderless
  // setting from an earlier job would remain for a job that is not borderless.
  store.setValue(Number(std::int16_t{0}), "KLVQMarginType");
  // Stored even when the job has no value, unlike the keys that go through restore, so the
  // borderless check does not work with an expansion type left from an earlier job.
  store.setValue(vqSettingForKey("KLVQExpansionType"), "KLVQExpansionType");
  restore("KLVQFitRollPaperWidth", &ZEPPrintSettings2::setFitRoll);
  restoreMarginType(copied);
  restoreCartridge(copied);

  restore("KLVQMediaType", &ZEPPrintSettings2::setMediaType);
  restore("KLVQClearCoatArea", &ZEPPrintSettings2::setClearCoatArea);
  restore("KLVQClearCustomMode");
  rows(kClearAndHeadRows);
  restore("KLVQClearInkMode", &ZEPPrintSettings2::setClearInkMode);
  restoreString("KLVQClearFormName");
  // A missing form ID replaces the store's entry so that an old ID does not linger, whereas a
  // missing form name leaves the stored name alone.
  if (!restoreString("KLVQClearFormID")) {
    store.setStringValue(platform::Value(""), "KLVQClearFormID");
  }
  restore("KLVQMediaSupply", &ZEPPrintSettings2::setMediaSupply);
  // Stored under the same mapped key that writeStoreToJob reads, so the mode survives a restore
  // followed by an update.
  restore(printModeMappedKey_);
  rows(kRestoreQualityRows);
  // The inverse of stapleMarginInHundredths: 1778 / 2540 becomes 0.7 as a float, which may sit
  // slightly below 0.7 and is rounded back to 1778 by the next update. In metric, 500 becomes 5.
  if (const Number margin = vqSettingForKey("KLVQStapleMargin"); !margin.isNull()) {
    const double divisor = useMetricSystem_ ? 100.0 : 2540.0;
    store.setValue(Number(static_cast<float>(margin.doubleValue() / divisor)), "KLVQStapleMargin");
  }
  restore("KLVQDuplexPrintArea");
  if (const Number paperSize = paperID(); !paperSize.isNull()) {
    store.setValue(paperSize, "PageSize");
    copied.setVQPaperSize(paperSize);
  }
  if (const Number duplex = systemDuplex(); !duplex.isNull()) {
    store.setValue(duplex, "Duplex");
    copied.setSysDuplex(duplex);
  }
  rows(kRestoreGapAndPurposeRows);
  if (printCapabilities_ != nullptr && printCapabilities_->isMatchingMethodAtQMPanelSupported()) {
    restore("KLVQIntent2");
  }
  restore("KLVQPrintPreviewChkBox");
  restore("KLVQPrintPreview");
  rows(kRollRows);
  if (const Number width = vqSettingForKey("KLVQCustomRollWidth"); !width.isNull()) {
    // A width outside the model's limits is stored clamped; none stores 610 mm.
    Number kept(static_cast<long>(kDefaultCustomRollWidth));
    // A width of 0 counts as none and takes the default 61000. A missing key never gets this far
    // and leaves the store's entry alone. Without capabilities there are no limits to apply, so
    // 50000 stays 50000.
    if (width.intValue() != 0) {
      kept = Number(static_cast<long>(
          printCapabilities_ != nullptr
              ? printCapabilities_->checkOverMaxRollWidthAndUnderMinRollWidth(width).intValue()
              : width.intValue()));
    }
    store.setValue(kept, "KLVQCustomRollWidth");
  }
  restore("KLVQThreeSidedBorderless");
  restore("KLVQPINPrinting");
  restoreString(printmodel::kPINPrintingValueKey);
  restore("KLVQMediaOutput", &ZEPPrintSettings2::setOutputBin);
  restore("KLVQFluorescenceSpotColor");
  for (const char* key : kSpotColorKeys) restore(key);
  rows(kRestoreLayoutRows);
  if (!restoreString("KLVQDocumentTitle")) {
    // None in the job: the job name, cut to 255 UTF-8 bytes.
    const auto title = ticket()->correctedStringWithByte(ticket()->defaultDocumentTitle(), 255);
    if (title) store.setStringValue(platform::Value(*title), "KLVQDocumentTitle");
  }
  rows(kRestoreOutputRows);
  // Handed over last, once every row has had its chance to fill copied. The model gets its own
  // object, separate from this local one.
  if (printCapabilities_ != nullptr) {
    printCapabilities_->setPrintSettings(std::make_shared<ZEPPrintSettings2>(copied));
  }
}

// Sets the margin type to 1 when the job's paper is borderless, either as a named size or as a
// custom size on a roll model. In every other case, including missing capabilities, the 0 stored
// by readJobIntoStore stands.
void ZEPTicketCategoryA2::restoreMarginType(ZEPPrintSettings2& copied) {
  if (printCapabilities_ == nullptr) return;
  bool borderlessCustomSize = false;
  if (printCapabilities_->isOutputTypeRollSupported()) {
    PMRect margins{0, 0, 0, 0};
    // The page format's margins unless the destination paper is the job's
    // paper (mapping type 2, not a suggestion).
    if (ticket()->pageToPaperMappingType().intValue() != 2 ||
        ticket()->paperInfoIsSuggested().boolValue()) {
      ticket()->pageFormatMargins(&margins);
    } else {
      ticket()->destinationPaperMargins(&margins);
    }
    // The roll fit and the expansion type come from the store, not the job, so both must have been
    // restored before this call.
    borderlessCustomSize = isBorderlessCustomSize(
        paperID(), stored("KLVQFitRollPaperWidth"), stored("KLVQExpansionType"),
        pageToPaperMappingType(), paperInfoIsSuggested(), margins.left, margins.top, margins.right,
        margins.bottom);
  }
  if (!isBorderlessPaperSize() && !borderlessCustomSize) return;
  // A borderless paper is not enough: the model must also list 1 among its margin types, otherwise
  // the type stays 0.
  if (printmodel::listContains(printCapabilities_->defValuesForKey("KLVQMarginType"), 1)) {
    const Number borderless(std::int16_t{1});
    currentSettings_->setValue(borderless, "KLVQMarginType");
    copied.setMarginType(borderless);
  }
}

// Chooses the cartridge for the store. Later restores take the job's value. The first one takes it
// only when the model lists more than one cartridge and its KLVQCartridgeSelect default is 0;
// otherwise the model's default cartridge wins over the job.
void ZEPTicketCategoryA2::restoreCartridge(ZEPPrintSettings2& copied) {
  Number cartridge;
  if (isRestoreValuesCalledForTheFirstTime_ && printCapabilities_ != nullptr) {
    const auto cartridges = printCapabilities_->defValuesForKey("KLVQCartridge");
    const Number select = printCapabilities_->defValueForKey("KLVQCartridgeSelect");
    if (cartridges && cartridges->size() > 1 && select.intValue() == 0) {
      cartridge = vqSettingForKey("KLVQCartridge");
    } else {
      cartridge = printCapabilities_->defValueForKey("KLVQCartridge");
    }
  } else {
    cartridge = vqSettingForKey("KLVQCartridge");
  }
  // Cleared before the null check, so the first restore counts as done even if it found no
  // cartridge. While the flag is set tookRememberedCopy refuses both directions; from here on
  // copies can be remembered.
  isRestoreValuesCalledForTheFirstTime_ = false;
  if (cartridge.isNull()) return;
  currentSettings_->setValue(cartridge, "KLVQCartridge");
  copied.setCartridge(cartridge);
}
