// The quality/media category (A) and the colour category (B) of the
// current settings.
#include <algorithm>

#include "paper_units.h"
#include "printmodel/settings_categories.h"

using printmodel::Number;
using printmodel::NumberList;

namespace {

using printmodel::paper_units::kBorderless;

// In this mode the quality slider and the halftone radio decide, not the print-mode mapping or the
// defaults.
constexpr int kDetailedPrintMode = 5;

// The store keys of the settings fields, in the field table's order.
struct FieldKey {
  // Null for a field that has no entry in the store; the loops over the table skip it.
  const char* key;
  // The accessors are held as member pointers, so one loop can carry all fields in either
  // direction between store and settings.
  const Number& (ZEPPrintSettings2::*get)() const;
  void (ZEPPrintSettings2::*set)(const Number&);
};
#define ZEP_FIELD_KEY(name, setter, storeKey) \
  FieldKey{storeKey, &ZEPPrintSettings2::name, &ZEPPrintSettings2::setter},
// Built from the same field list as the settings class, so a field added there is carried to and
// from the store without a change here.
constexpr FieldKey kFieldKeys[] = {ZEP_PRINT_SETTINGS_FIELDS(ZEP_FIELD_KEY)};
#undef ZEP_FIELD_KEY

// Picks out the two fields that setupPrintSettings works out itself instead of copying from the
// store. The getter's address identifies the field.
bool isQualityOrHalftone(const FieldKey& field) {
  return field.get == &ZEPPrintSettings2::printQuality || field.get == &ZEPPrintSettings2::halftone;
}

}  // namespace

// ---------------------------------------------------------------------------
// ZEPSettingsCategoryA2

ZEPSettingsCategoryA2::ZEPSettingsCategoryA2(
    std::shared_ptr<ZEPCurrentSettings2> currentSettings,
    std::shared_ptr<ZEPPrintCapabilities2> printCapabilities)
    : ZEPCategorizeSettings2(std::move(currentSettings)),
      printCapabilities_(std::move(printCapabilities)) {
  resource_ = printCapabilities_->extensionResource();
  // Read once, as changeSettingIDFor and setupPrintSettings both branch on it.
  changeSettingType_ = printmodel::shortValue(printCapabilities_->changeSettingType());
  // A model with a default for KLVQPrintMode2 keeps its print mode under that key. All code here
  // must go through this member, or it would read the mode under one key and write it under the
  // other.
  printModeMappedKey_ = printCapabilities_->defValueForKey("KLVQPrintMode2").isNull()
                            ? "KLVQPrintMode"
                            : "KLVQPrintMode2";
}

// Chooses the change ID when the caller gives none. For type 0, updated ID 3 gives 0 and updated
// ID 2 gives 1; for type 1 the updated ID plays no part.
int ZEPSettingsCategoryA2::changeSettingIDFor(int updatedSettingID) const {
  switch (changeSettingType_) {
    case 1:  // preview sample printers: quality and halftone always reset
      return 2;
    case 0:
      return updatedSettingID == 1 || updatedSettingID == 3 ? 0 : 1;
    default:
      return 1;
  }
}

void ZEPSettingsCategoryA2::validateSettingsWithUpdatedID(int updatedSettingID,
                                                          int changeSettingID) {
  // The wrapped settings validate first, so the cascade starts from their result. They do so even
  // when this category is read-only and leaves its own part out.
  currentSettings()->validateSettingsWithUpdatedID(updatedSettingID, changeSettingID);
  if (isReadOnly()) return;
  runCascade(updatedSettingID, changeSettingID);
}

void ZEPSettingsCategoryA2::validateSettingsWithUpdatedID(int updatedSettingID) {
  // The wrapped settings get the form without a change ID, so they choose their own; the ID worked
  // out below is for this category's cascade alone.
  currentSettings()->validateSettingsWithUpdatedID(updatedSettingID);
  if (isReadOnly()) return;
  runCascade(updatedSettingID, changeSettingIDFor(updatedSettingID));
}

// Tries three lookups, each needing more work than the one before: by the model's settings, by the
// query pack, and by the settings set up from the store. The real validation runs when all three
// miss. A hit on the second or third is recorded under the new start, so next time the first
// lookup finds it.
void ZEPSettingsCategoryA2::runCascade(int updatedSettingID, int changeSettingID) {
  // The store's entries and the model's settings are all the cascade reads
  // that can change (the rest is the model's PPD and printer information):
  // a start recorded before takes its outcome. With an observer every step
  // must run.
  platform::Dictionary* stored = currentStoredSettings();
  ZEPValidationMemo& memo = printCapabilities_->validationMemo();
  const bool memorable = stored != nullptr && !printCapabilities_->hasCascadeObserver();
  // Puts a recorded result in place in both the store and the model, so callers see the same state
  // as after a real run.
  const auto takeOutcome = [&](const ZEPValidationMemo::Outcome& outcome) {
    // The store is written only when its entries differ from the outcome.
    if (!ZEPValidationMemo::sameEntries(outcome.stored, *stored))
      setStoredSettings(&outcome.stored);
    printCapabilities_->setPrintSettings(
        std::make_shared<ZEPPrintSettings2>(outcome.modelSettings));
  };
  if (memorable) {
    // Null while the model has no settings yet, and passed on as such to the lookup.
    const ZEPPrintSettings2* before = printCapabilities_->printSettings().get();
    if (const auto* outcome =
            memo.find(stored, *stored, before, updatedSettingID, changeSettingID)) {
      takeOutcome(*outcome);
      return;
    }
  }
  ZEPValidationMemo::Start start;
  if (memorable) {
    // The entries are copied now, because the cascade changes the store and the record must hold
    // what it started from.
    start =
        ZEPValidationMemo::Start{stored, *stored, std::nullopt, updatedSettingID, changeSettingID};
    if (const auto& before = printCapabilities_->printSettings()) start.modelSettings = *before;
    // Unless the job is borderless, setting up reads the model's settings
    // only through the query pack: a start with the same pack and entries
    // set up the same settings, and its outcome stands without setting up.
    if (start.modelSettings && valueForKey("KLVQMarginType").intValue() != kBorderless) {
      start.queryPack = printCapabilities_->settingsPack();
      if (const auto* record = memo.findByQueryPack(stored, *stored, *start.queryPack,
                                                    updatedSettingID, changeSettingID)) {
        // Carried over so that the new record can also be found by its set-up settings, although
        // setting up is skipped here.
        start.setUpSettings = record->start.setUpSettings;
        // Copied before remember is called, as the record lies in the memo that remember changes.
        ZEPValidationMemo::Outcome same = record->outcome;
        takeOutcome(same);
        memo.remember(std::move(start), std::move(same));
        return;
      }
    }
  }
  // For a borderless job this call may also change the model's settings, which is why the start
  // was recorded before it.
  std::shared_ptr<ZEPPrintSettings2> setUp = setupPrintSettings();
  if (memorable) {
    start.setUpSettings = *setUp;
    if (const auto* outcome =
            memo.findBySetUpSettings(stored, *stored, *setUp, updatedSettingID, changeSettingID)) {
      // These model settings set up the same start: the next validation
      // from them finds the outcome without setting up again.
      ZEPValidationMemo::Outcome same = *outcome;
      takeOutcome(same);
      memo.remember(std::move(start), std::move(same));
      return;
    }
  }
  // The order is fixed: the model needs the new settings before it validates them, and the store
  // takes them back afterwards. They are fetched from the model again, since validation may have
  // changed them.
  printCapabilities_->setPrintSettings(std::move(setUp));
  printCapabilities_->validatePrintSettingsWithUpdatedID(
      static_cast<std::uint64_t>(updatedSettingID), static_cast<std::uint64_t>(changeSettingID));
  setPrintSettingsToCurrentSettings(*printCapabilities_->printSettings());
  // Recorded just when the store still has the same dictionary; otherwise the entries read through
  // the old pointer would not be the outcome.
  if (memorable && currentStoredSettings() == stored)
    memo.remember(std::move(start),
                  ZEPValidationMemo::Outcome{*stored, *printCapabilities_->printSettings()});
}

// Applies a media to both the model and the store without running the validation. The media is set
// after setting up, so it overrides the one a borderless job may have been given there.
void ZEPSettingsCategoryA2::setMediaType(const Number& mediaType) {
  auto settings = setupPrintSettings();
  settings->setMediaType(mediaType);
  printCapabilities_->setPrintSettings(settings);
  setPrintSettingsToCurrentSettings(*settings);
}

// Gives a null value when the panel's quality type is not 0, and callers then fall back to
// defaults. The lookup uses four store entries, so these must be written before it is called, as
// setUpDefaults does.
platform::Value ZEPSettingsCategoryA2::printModeMapping() const {
  if (printCapabilities_->pdePrintQualityUIType().intValue() != 0) return {};
  return resource_->printModeForIDs(valueForKey(printModeMappedKey_), valueForKey("KLVQCartridge"),
                                    valueForKey("KLVQMarginType"), valueForKey("KLVQMediaType"));
}

// Builds fresh settings from the store for the model to validate. The store itself is not written,
// but a borderless job can replace the model's current settings on the way.
std::shared_ptr<ZEPPrintSettings2> ZEPSettingsCategoryA2::setupPrintSettings() {
  auto settings = std::make_shared<ZEPPrintSettings2>();
  ZEPPrintSettings2& s = *settings;
  for (const auto& field : kFieldKeys) {
    if (field.key != nullptr && !isQualityOrHalftone(field)) {
      (s.*field.set)(valueForKey(field.key));
    }
  }

  // Quality and halftone: from the sliders in the detailed mode, otherwise
  // from the model's print-mode mapping or its defaults.
  if (valueForKey(printModeMappedKey_).intValue() == kDetailedPrintMode) {
    // The reverse of what setPrintSettingsToCurrentSettings writes in this mode, so the two must
    // use the same pair of conversions.
    s.setPrintQuality(tkConverter_.printQualityFromPQSlider(valueForKey("KLVQPQualitySlider")));
    s.setHalftone(tkConverter_.halftoneFromHTRadio(valueForKey("KLVQHalfToneRadio")));
  } else if (const platform::Value entry = printModeMapping(); !entry.isNull()) {
    s.setPrintQuality(entry["PrintQuality"]);
    s.setHalftone(entry["DitherPattern"]);
  } else {
    // Without a mapping entry the quality comes from the model's three positions, picked by the
    // stored print mode.
    s.setPrintQuality(printQualityFromPrintMode());
    s.setHalftone(printCapabilities_->capabilityDefValueForKey("KLVQDitherPattern"));
  }

  // A borderless job on a media that cannot print borderless moves to the
  // printer's borderless media.
  if (valueForKey("KLVQMarginType").intValue() == kBorderless) {
    // The borderless media are found by trying each media in the model's
    // settings; before the first validation it has none, so these serve.
    if (printCapabilities_->printSettings() == nullptr)
      printCapabilities_->setPrintSettings(settings);
    const NumberList borderlessMedia = printCapabilities_->mediaTypesAvailableForBorderless();
    const platform::Value storedMedia = valueForKey("KLVQMediaType");
    // When the printer gives no list of borderless media, the stored media counts as unsuitable
    // and is replaced.
    const bool mediaPrintsBorderless =
        borderlessMedia && std::find(borderlessMedia->begin(), borderlessMedia->end(),
                                     storedMedia) != borderlessMedia->end();
    if (!mediaPrintsBorderless) {
      Number media = printCapabilities_->defMediaTypeAvailableForBorderless();
      // Without a borderless default the model's ordinary default media is used, so the stored
      // media is given up in either case.
      if (media.isNull()) media = printCapabilities_->defValueForKey("KLVQMediaType");
      s.setMediaType(media);
      if (changeSettingType_ == 1) {
        // The model gets the settings with the new media before it is asked for the quality and
        // halftone defaults.
        printCapabilities_->setPrintSettings(settings);
        s.setPrintQuality(printCapabilities_->capabilityDefValueForKey("KLVQPrintQuality"));
        s.setHalftone(printCapabilities_->capabilityDefValueForKey("KLVQDitherPattern"));
      }
      // Resets a media-related detail to the model's default. Where the model has none, the value
      // copied from the store stays.
      const auto paperDetail = [&](void (ZEPPrintSettings2::*set)(const Number&),
                                   std::string_view key) {
        const Number value = printCapabilities_->defValueForKey(key);
        if (!value.isNull()) (s.*set)(value);
      };
      paperDetail(&ZEPPrintSettings2::setDryingTimePage, "KLVQDryingTimePage");
      paperDetail(&ZEPPrintSettings2::setHeadHeight, "KLVQHeadHeight");
      paperDetail(&ZEPPrintSettings2::setPaperVacuum, "KLVQPaperAdsorptionSetting");
      paperDetail(&ZEPPrintSettings2::setUniDirPrint, "KLVQUnidirPrint");
      paperDetail(&ZEPPrintSettings2::setUniDirPrintChkBox, "KLVQUnidirPrintCheckBox");
      paperDetail(&ZEPPrintSettings2::setDryingTimeScan, "KLVQDryingTimeScan");
      // With a cut-paper supply the cut speed from the store is left alone.
      if (!printCapabilities_->isCurrentMediaSupplyCutPaperSupported()) {
        paperDetail(&ZEPPrintSettings2::setCutSpeed, "KLVQCutSpeed");
      }
    }
  }
  return settings;
}

// Writes settings back to the store and brings the slider, the radio and the print mode into line
// with them. The callers give the model the same settings first, because the allowed qualities are
// asked of the model.
void ZEPSettingsCategoryA2::setPrintSettingsToCurrentSettings(const ZEPPrintSettings2& settings) {
  const NumberList allowedQualities =
      printCapabilities_->capabilityValuesForKey("KLVQPrintQuality");
  // Taken before the loop writes to the store, so it is the slider as the user or the last run
  // left it.
  const platform::Value slider = valueForKey("KLVQPQualitySlider");

  for (const auto& field : kFieldKeys) {
    // With ZEPStoreSettings2 underneath, a null field does not clear its entry; the earlier value
    // stays.
    if (field.key != nullptr) setValue((settings.*field.get)(), field.key);
  }

  // The slider must show a quality the printer allows now.
  bool sliderAllowed = false;
  if (allowedQualities) {
    for (const auto& quality : *allowedQualities) {
      // Each allowed quality is converted to the slider's scale and compared there. A missing
      // slider entry matches none and so gets the default below.
      if (!slider.isNull() && tkConverter_.printQualitySliderFromPQ(quality) == slider) {
        sliderAllowed = true;
      }
    }
  }
  if (!sliderAllowed) {
    setValue(tkConverter_.printQualitySliderFromPQ(
                 printCapabilities_->capabilityDefValueForKey("KLVQPrintQuality")),
             "KLVQPQualitySlider");
  }

  // Read after the loop, so a print mode that the loop has written is the one that counts.
  const platform::Value printMode = valueForKey(printModeMappedKey_);
  if (printMode.intValue() == kDetailedPrintMode) {
    // Replaces the slider default that may have been set above, so in the detailed mode the
    // quality of these settings wins.
    setValue(tkConverter_.printQualitySliderFromPQ(settings.printQuality()), "KLVQPQualitySlider");
    setValue(tkConverter_.halftoneRadioFromHT(settings.halftone()), "KLVQHalfToneRadio");
    // Done after the slider and radio are stored, because this may move the print mode out of the
    // detailed mode.
    setValue(printCapabilities_->defThreeMapPrintQualityFromCurrentMediaType(printMode),
             printModeMappedKey_);
  } else if (printCapabilities_->pdePrintQualityUIType().intValue() == 1) {
    // A quality at none of the three positions gives null, which ZEPStoreSettings2 ignores, so the
    // earlier print mode stays.
    setValue(printModeFromPrintQuality(), printModeMappedKey_);
  }
}

// Finds the stored quality among the model's positions and returns its place counted from 1: a
// match at index 1 gives print mode 2. If two positions hold the same quality the lower mode wins.
Number ZEPSettingsCategoryA2::printModeFromPrintQuality() {
  const platform::Value quality = valueForKey("KLVQPrintQuality");
  if (quality.isNull()) return {};
  const auto positions = printCapabilities_->threeMapPrintQuality();
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (positions[i] == quality) return Number(static_cast<std::int16_t>(i + 1));
  }
  return {};
}

// The reverse of printModeFromPrintQuality: mode 3 gives the third position. A mode other than 2
// or 3 takes the first, so an unexpected value still gets a quality.
Number ZEPSettingsCategoryA2::printQualityFromPrintMode() {
  const auto positions = printCapabilities_->threeMapPrintQuality();
  switch (valueForKey(printModeMappedKey_).intValue()) {
    case 3:
      return positions[2];
    case 2:
      return positions[1];
    default:
      return positions[0];
  }
}

// Where the model has no default the value is null, and ZEPStoreSettings2 keeps what it had.
void ZEPSettingsCategoryA2::setDefault(std::string_view key) {
  setValue(printCapabilities_->defValueForKey(key), key);
}

void ZEPSettingsCategoryA2::setUpDefaults() {
  // The wrapped settings go first, so the defaults below overwrite theirs where both set a key.
  currentSettings()->setUpDefaults();
  ZEPPrintCapabilities2& model = *printCapabilities_;
  const Number zero(std::int16_t{0});

  for (const std::string_view key :
       {"KLVQMediaType", "KLVQMarginType", "KLVQMediaSupply", "KLVQGrayScale", "KLVQCartridge"}) {
    // Media, margin type and cartridge must be in the store before printModeMapping is called
    // further down, as must the print mode set next.
    setDefault(key);
  }
  setDefault(printModeMappedKey_);
  for (const std::string_view key :
       {"KLVQGrayScaleCheckBox", "KLVQSpecialMode", "KLVQBanner", "KLVQDuplexPrinting",
        "KLVQAutoDuplexCheckBox", "KLVQAmountOfExtension", "KLVQStapleSide", "PageSize"}) {
    setDefault(key);
  }

  // The system's duplex choice as the settings number it: 1 one-sided,
  // 2 long edge, 3 short edge.
  const auto systemDuplex = model.defValueForSystemDuplex();
  // A missing system choice, or one that is neither of the two below, stays one-sided.
  std::int16_t duplex = 1;
  if (systemDuplex == "DuplexNoTumble") duplex = 2;
  if (systemDuplex == "DuplexTumble") duplex = 3;
  setValue(Number(duplex), "Duplex");

  setDefault("KLVQPaperGapCommand");
  setValue(zero, "KLVQStapleMargin");
  // With this panel type the print area is fixed at 1, whatever default the model has.
  if (model.pdeDuplexPrintingUIType().intValue() == 1) {
    setValue(Number(std::int16_t{1}), "KLVQDuplexPrintArea");
  } else {
    setDefault("KLVQDuplexPrintArea");
  }

  for (const std::string_view key :
       {"KLVQClearCoatArea", "KLVQClearCustomMode", "KLVQClearPatternType", "KLVQClearPatternSize",
        "KLVQClearFormApplyMode", "KLVQClearInkMode", "KLVQClearFormInvert", "KLVQDryingTimePage",
        "KLVQHeadHeight", "KLVQPaperAdsorptionSetting", "KLVQUnidirPrint",
        "KLVQUnidirPrintCheckBox", "KLVQCalibrationSetting", "KLVQPrintPurpose",
        "KLVQCancelMarginRegulation", "KLVQCancelMgnRegChkBox"}) {
    setDefault(key);
  }
  // ZEPSettingsCategoryB2 makes the opposite test, so for a given model one of the two categories
  // sets this key.
  if (model.isMatchingMethodAtQMPanelSupported()) setDefault("KLVQIntent2");

  for (const std::string_view key : {"KLVQPrintPreview",
                                     "KLVQPrintPreviewChkBox",
                                     "KLVQMediaOutput",
                                     "KLVQDryingTimeScan",
                                     "KLVQRollPaperSafetyMgn",
                                     "KLVQCutSpeed",
                                     "KLVQRollPaperWidth",
                                     "KLVQBannerPrinting",
                                     "KLVQBannerPrintingChkBox",
                                     "KLVQFitRollPaperWidth",
                                     "KLVQNoSpacesTopBtm",
                                     "KLVQNoSpacesTopBtmChkBox",
                                     "KLVQRotatePage90Deg",
                                     "KLVQRotatePage90DegChkBox",
                                     "KLVQRotatePage90DegExecution",
                                     "KLVQPrintCentered",
                                     "KLVQPrintCenteredChkBox",
                                     "KLVQAutomaticCutting",
                                     "KLVQOutputMethod",
                                     "KLVQPrintAfterReception",
                                     "KLVQPrintAfterReceptionChkBox",
                                     "KLVQJobBoxNumber",
                                     "KLVQOutputType"}) {
    setDefault(key);
  }

  for (const std::string_view key : {"KLVQDstSheetMgnBtmPoint", "KLVQDstSheetMgnTopPoint",
                                     "KLVQDstSheetMgnLeftPoint", "KLVQDstSheetMgnRightPoint"}) {
    // The sheet margins start at zero instead of a model default.
    setValue(zero, key);
  }

  Number halftone;
  // The mapping comes first here too, as in setupPrintSettings, so the defaults agree with what
  // the first validation would set up.
  if (const platform::Value entry = printModeMapping(); !entry.isNull()) {
    setValue(entry["PrintQuality"], "KLVQPrintQuality");
    // The slider is derived from the same quality as the entry above; setting one without the
    // other would let the panel show a different quality from the job's.
    setValue(tkConverter_.printQualitySliderFromPQ(entry["PrintQuality"]), "KLVQPQualitySlider");
    halftone = entry["DitherPattern"];
  } else {
    const Number quality = model.defValueForKey("KLVQPrintQuality");
    setValue(quality, "KLVQPrintQuality");
    setValue(tkConverter_.printQualitySliderFromPQ(quality), "KLVQPQualitySlider");
    halftone = model.defValueForKey("KLVQDitherPattern");
  }
  setValue(halftone, "KLVQDitherPattern");
  // The radio follows from whichever halftone was chosen, so both branches must fill it in before
  // this point.
  setValue(tkConverter_.halftoneRadioFromHT(halftone), "KLVQHalfToneRadio");
}

// ---------------------------------------------------------------------------
// ZEPSettingsCategoryB2

ZEPSettingsCategoryB2::ZEPSettingsCategoryB2(
    std::shared_ptr<ZEPCurrentSettings2> currentSettings,
    std::shared_ptr<ZEPPrintCapabilities2> printCapabilities)
    : ZEPCategorizeSettings2(std::move(currentSettings)),
      printCapabilities_(std::move(printCapabilities)) {
  // Read once, since setUpDefaults branches on these values. A model without a default leaves the
  // member at its initial value.
  if (const Number mode = printCapabilities_->defValueForKey("KLVQColorAdjustMode");
      !mode.isNull()) {
    colorAdjustMode_ = mode.intValue();
  }
  if (const Number black = printCapabilities_->defValueForKey("KLVQBlackAdjustment");
      !black.isNull()) {
    blackAdjustment_ = black.intValue();
  }
  monochromeAdjustment_ = printCapabilities_->pdeMonochromeUIType().intValue();
}

// The colour category adds no cascade of its own; the validation belongs to the settings it wraps.
void ZEPSettingsCategoryB2::validateSettingsWithUpdatedID(int updatedSettingID,
                                                          int changeSettingID) {
  currentSettings()->validateSettingsWithUpdatedID(updatedSettingID, changeSettingID);
}

void ZEPSettingsCategoryB2::validateSettingsWithUpdatedID(int updatedSettingID) {
  currentSettings()->validateSettingsWithUpdatedID(updatedSettingID);
}

// The wrapped settings set their defaults first, so the colour defaults below have the last word
// on their keys.
void ZEPSettingsCategoryB2::setUpDefaults() {
  currentSettings()->setUpDefaults();
  ZEPPrintCapabilities2& model = *printCapabilities_;
  const Number zero(std::int16_t{0});
  const auto setDefault = [&](std::string_view key) { setValue(model.defValueForKey(key), key); };

  // With matching at the quality/media panel, its category sets the intent.
  if (!model.isMatchingMethodAtQMPanelSupported()) setDefault("KLVQIntent2");
  for (const std::string_view key :
       {"KLVQBalanceC", "KLVQBalanceM", "KLVQBalanceY", "KLVQDensity", "KLVQBrightness"}) {
    // These adjustments start at zero, without asking the model for a default.
    setValue(zero, key);
  }
  setDefault("KLVQGamma2");
  setDefault("KLVQMonochromeType");
  // With another black adjustment none of the monochrome adjustment keys is written here, so they
  // keep what the wrapped settings gave them.
  if (blackAdjustment_ == 1) {
    // Type 16 adjusts along two axes, each with a second entry for user settings, and the other
    // types use a single tone. Just the keys of the type in use are set.
    if (monochromeAdjustment_ == 16) {
      for (const std::string_view key :
           {"KLVQMonochromeXAxis", "KLVQMonochromeYAxis", "KLVQMonochromeXAxisForUserSettings",
            "KLVQMonochromeYAxisForUserSettings"}) {
        setValue(zero, key);
      }
    } else {
      setValue(zero, "KLVQMonochromeTone");
    }
  }
  // Either contrast or black balance is reset, depending on the mode, and the other key is left
  // untouched.
  if (colorAdjustMode_ == 1) {
    setValue(zero, "KLVQContrast");
  } else {
    setValue(zero, "KLVQBalanceK");
  }
}
