// The change steps of the dependency cascade. Most follow one pattern: ask
// the accessor which values the setting may take with the settings as they
// now stand and, when its value is not among them, put the accessor's
// default in its place (a null default leaves the setting). A null allowed
// list allows nothing; an unset setting is never allowed.
#include <algorithm>
#include <functional>

#include "accessors/capacities.h"
#include "accessors/items.h"
#include "paper_units.h"
#include "printmodel/print_capabilities.h"

using printmodel::Number;
using printmodel::NumberList;

namespace {

using printmodel::paper_units::kBorderless;

using Getter = const Number& (ZEPPrintSettings2::*)() const;
using Setter = void (ZEPPrintSettings2::*)(const Number&);

// The menu-link item pairs (changed item, required item) of the steps.
struct MenuLinkItems {
  // The item whose change the question is about. The cartridge, print purpose and default supply
  // pairs hold -1 here.
  std::int16_t changed;
  // The item whose allowed values or default are asked for, such as 35 for the margin type.
  std::int16_t required;
};
constexpr MenuLinkItems kCartridgeItems{-1, 20};
constexpr MenuLinkItems kMediaTypeItems{20, 1};
constexpr MenuLinkItems kGrayScaleItems{20, 21};
// Gray scale is the one setting with two pairs for one step: its allowed list is asked with 20 and
// its default with 46, both for item 21. changeGrayscale therefore hands over the list itself
// instead of letting replaceUnlessAllowed fetch it.
constexpr MenuLinkItems kGrayScaleDefaultItems{46, 21};
constexpr MenuLinkItems kMarginTypeItems{1, 35};
constexpr MenuLinkItems kPrintPurposeItems{-1, 92};
constexpr MenuLinkItems kPrintQualityItems{92, 3};
constexpr MenuLinkItems kPaperGapItems{35, 39};
constexpr MenuLinkItems kMediaSupplyItems{35, 5};
// Asks for the same item 5 as the pair above, but with -1 as the changed item. changeOutputType
// uses it as a last resort, when the current supply is neither cut paper nor roll.
constexpr MenuLinkItems kDefaultSupplyItems{-1, 5};
constexpr MenuLinkItems kDuplexItems{35, 38};
constexpr MenuLinkItems kPaperSizeItems{35, 10};
constexpr MenuLinkItems kHalftoneItems{3, 17};
constexpr MenuLinkItems kClearCoatItems{3, 77};

// Compared with the setting ID passed to changePrintQuality and changeHalfTone. The two steps
// treat larger IDs differently: the first ignores them, the second still checks the value.
constexpr std::uint64_t kResetToDefault = 2;
constexpr std::int16_t kMonochromeBitmap = 3;
constexpr std::int16_t kDiscTraySupply = 26;

// The parameter type fixes the width, so an int expression such as "x == 1 ? 1 : 0" still becomes
// a 16-bit Number.
Number shortNumber(std::int16_t value) { return Number(value); }

// Whether list holds the setting's value (an unset setting is never held).
bool allows(const NumberList& list, const Number& value) {
  // Both tests must come first: the loop dereferences the list, and an unset value must not match
  // an entry that reads as 0.
  if (!list || value.isNull()) return false;
  for (const auto& n : *list) {
    // The comparison is between integer values, so entry and setting need not be stored with the
    // same width.
    if (n.intValue() == value.intValue()) return true;
  }
  return false;
}

// The setting's value as the model reads settings: signed 16-bit, unset as 0.
std::int16_t valueOf(const ZEPPrintSettings2& settings, Getter field) {
  // Unset and a stored 0 look alike here. Steps that must tell them apart test the Number itself,
  // as allows and changeSysDuplexPrinting do.
  return printmodel::shortValue((settings.*field)());
}

}  // namespace

// ---------------------------------------------------------------------------
// The common pattern, with the allowed list given (some steps need it first).

namespace {

// Returns true only when a new value was written. False therefore covers two cases: the value was
// allowed, or it was not but the accessor had no default to offer.
bool replaceUnlessAllowed(const ZEPPrintCapabilities2& model, ZEPPrintSettings2& settings,
                          Getter get, Setter set, const NumberList& allowed, MenuLinkItems pair) {
  if (allows(allowed, (settings.*get)())) return false;
  // Asked only after the current value has failed, so an allowed setting costs no second accessor
  // call.
  const Number fallback = model.getCapabilityValueFromCommonAccessor(pair.changed, pair.required);
  if (fallback.isNull()) return false;
  (settings.*set)(fallback);
  return true;
}

// For steps whose list and default come from the same pair. A step that needs the list for its own
// decision, or a different pair for the default, calls the other overload.
bool replaceUnlessAllowed(const ZEPPrintCapabilities2& model, ZEPPrintSettings2& settings,
                          Getter get, Setter set, MenuLinkItems pair) {
  return replaceUnlessAllowed(
      model, settings, get, set,
      model.getCapabilitiesListFromCommonAccessor(pair.changed, pair.required, std::nullopt), pair);
}

// Sets the accessor's default of the pair when there is one.
void setDefault(const ZEPPrintCapabilities2& model, ZEPPrintSettings2& settings, Setter set,
                MenuLinkItems pair) {
  // No allowed list is consulted, so this also overwrites a value that is still allowed. Steps use
  // it when a reset is wanted whatever the setting holds.
  const Number fallback = model.getCapabilityValueFromCommonAccessor(pair.changed, pair.required);
  if (!fallback.isNull()) (settings.*set)(fallback);
}

// Sets the PPD default of key when there is one.
void setPPDDefault(const ZEPPrintCapabilities2& model, ZEPPrintSettings2& settings, Setter set,
                   std::string_view key) {
  // The default comes from the PPD by key name rather than from the accessor by item pair, for
  // settings that these steps do not look up through menu-link items.
  const Number fallback = model.defValueForKey(key);
  if (!fallback.isNull()) (settings.*set)(fallback);
}

}  // namespace

// The result tells the caller whether the cartridge was replaced. Without settings nothing can
// change, so that also gives false.
bool ZEPPrintCapabilities2::changeCartridge() {
  if (printSettings_ == nullptr) return false;
  return replaceUnlessAllowed(*this, *printSettings_, &ZEPPrintSettings2::cartridge,
                              &ZEPPrintSettings2::setCartridge, kCartridgeItems);
}

bool ZEPPrintCapabilities2::changeMediaType() {
  if (printSettings_ == nullptr) return false;
  // Both the list and the default of item 1 come as 32-bit media IDs.
  return replaceUnlessAllowed(*this, *printSettings_, &ZEPPrintSettings2::mediaType,
                              &ZEPPrintSettings2::setMediaType, kMediaTypeItems);
}

// Works in two ways. On models with the gray scale check box, the box or the accessor's default
// settles the value. On the others the step only acts when the setting is 3, and then looks for a
// reason to keep it.
void ZEPPrintCapabilities2::changeGrayscale() {
  if (printSettings_ == nullptr) return;
  ZEPPrintSettings2& settings = *printSettings_;
  const NumberList allowed = getCapabilitiesListFromCommonAccessor(
      kGrayScaleItems.changed, kGrayScaleItems.required, std::nullopt);

  if (isGrayScaleCheckBoxSupported()) {
    // With fewer than two allowed values there is nothing for the user to choose, so the check box
    // is ignored and the value is checked against the list like other settings.
    if (allowed && allowed->size() >= 2) {
      // Colour and gray both allowed: the check box decides.
      settings.setGrayScale(shortNumber(settings.grayScaleChkBox().intValue() == 1 ? 1 : 0));
    } else {
      // The list was asked with the pair 20, 21, while the pair passed here supplies the default
      // through 46, 21.
      replaceUnlessAllowed(*this, settings, &ZEPPrintSettings2::grayScale,
                           &ZEPPrintSettings2::setGrayScale, allowed, kGrayScaleDefaultItems);
    }
    return;
  }

  // Without the check box only monochrome-bitmap printing is looked at: it
  // stays when some allowed gray scale offers a purpose that allows it.
  if (valueOf(settings, &ZEPPrintSettings2::grayScale) != kMonochromeBitmap) return;
  // With no allowed gray scale there is no candidate to search, so the default is set at once.
  if (!allowed || allowed->empty()) {
    setDefault(*this, settings, &ZEPPrintSettings2::setGrayScale, kGrayScaleDefaultItems);
    return;
  }
  bool monoBitmapPossible = false;
  // Without the accessor base no purposes can be listed. The flag then stays false and the default
  // is set below.
  if (base_ != nullptr) {
    const std::int16_t media = current16bitMediaType();
    const std::int16_t margin = valueOf(settings, &ZEPPrintSettings2::marginType);
    for (const auto& candidate : *allowed) {
      // The settings vector holds pointers, not values, so media, gray and margin must be locals
      // that outlive the GetMenuLinkInfo call. A fresh gray and a fresh vector are made for each
      // candidate.
      const std::int16_t gray = printmodel::shortValue(candidate);
      accessors::SettingsVector only{};
      only[accessors::kSlotMediaType] = &media;
      only[accessors::kSlotGrayScale] = &gray;
      only[accessors::kSlotMarginType] = &margin;
      accessors::ValueList purposes{};
      // A non-zero result means no purposes were obtained for this candidate, so it is passed over
      // and the next one tried.
      if (base_->GetMenuLinkInfo(only, 35, kPrintPurposeItems.required, purposes) != 0) continue;
      // The first entry is the count and the values follow from index 1. With {2, 7, 9} the loop
      // tests purposes 7 and 9. The count is capped at the list's capacity before it bounds the
      // loop.
      const int count = std::min<int>(purposes[0], static_cast<int>(accessors::kValueListCapacity));
      for (int i = 1; i <= count; ++i) {
        if (isCurrentPurposeMonoBitmapSupported(settings.mediaType(), candidate,
                                                settings.marginType(), Number(purposes[i]))) {
          // One supported combination is enough, and later candidates cannot lower the flag again.
          monoBitmapPossible = true;
        }
      }
    }
  }
  // When a combination was found nothing is written and the gray scale remains 3. Whether the
  // purpose now set allows it is the question of changeMonochromeBitmap.
  if (!monoBitmapPossible) {
    setDefault(*this, settings, &ZEPPrintSettings2::setGrayScale, kGrayScaleDefaultItems);
  }
}

// Item 35, settled here, is the changed item in the paper gap, media supply, duplex and paper size
// pairs. Running those steps after this one lets them ask with the margin type it leaves.
void ZEPPrintCapabilities2::changeMarginType() {
  if (printSettings_ == nullptr) return;
  replaceUnlessAllowed(*this, *printSettings_, &ZEPPrintSettings2::marginType,
                       &ZEPPrintSettings2::setMarginType, kMarginTypeItems);
}

// The purpose is kept only if it is allowed and the setting ID is below 3. With ID 2 an allowed
// purpose stays; with ID 3 or more the same purpose gives way to the default. A purpose that is
// not allowed is replaced for every ID.
void ZEPPrintCapabilities2::changePrintPurpose(std::uint64_t updatedSettingID) {
  if (printSettings_ == nullptr) return;
  ZEPPrintSettings2& settings = *printSettings_;
  const NumberList allowed = getCapabilitiesListFromCommonAccessor(
      kPrintPurposeItems.changed, kPrintPurposeItems.required, std::nullopt);
  // A new media type (ID 3) always brings the media's own default purpose.
  if (allows(allowed, settings.printPurpose()) && updatedSettingID < 3) return;
  setDefault(*this, settings, &ZEPPrintSettings2::setPrintPurpose, kPrintPurposeItems);
}

// Tests the one combination now set, whereas changeGrayscale searches all candidates for a
// possible one. It reads the print purpose, so that should be settled before this step runs.
void ZEPPrintCapabilities2::changeMonochromeBitmap(std::uint64_t updatedSettingID) {
  if (printSettings_ == nullptr) return;
  ZEPPrintSettings2& settings = *printSettings_;
  if (valueOf(settings, &ZEPPrintSettings2::grayScale) != kMonochromeBitmap) return;
  if (isCurrentPurposeMonoBitmapSupported(settings.mediaType(), settings.grayScale(),
                                          settings.marginType(), settings.printPurpose())) {
    return;
  }
  const Number fallback = getCapabilityValueFromCommonAccessor(kGrayScaleDefaultItems.changed,
                                                               kGrayScaleDefaultItems.required);
  // For IDs 0 and 1 the gray scale stays 3 even though the current purpose does not support it.
  // From ID 2 on the default replaces it.
  if (!fallback.isNull() && updatedSettingID >= 2) settings.setGrayScale(fallback);
}

// The ID picks one of three courses: 2 sets the default even over an allowed value, 0 and 1
// replace the value only if it is not allowed, and anything above 2 leaves the quality alone.
void ZEPPrintCapabilities2::changePrintQuality(std::uint64_t changeSettingID) {
  if (printSettings_ == nullptr) return;
  if (changeSettingID == kResetToDefault) {
    setDefault(*this, *printSettings_, &ZEPPrintSettings2::setPrintQuality, kPrintQualityItems);
  } else if (changeSettingID < kResetToDefault) {
    replaceUnlessAllowed(*this, *printSettings_, &ZEPPrintSettings2::printQuality,
                         &ZEPPrintSettings2::setPrintQuality, kPrintQualityItems);
  }
}

void ZEPPrintCapabilities2::changeMediaSupply() {
  if (printSettings_ == nullptr) return;
  ZEPPrintSettings2& settings = *printSettings_;
  // A PPD whose paper gap default is 10 leaves the paper gap to the printer.
  const Number paperGapDefault = defValueForKey("KLVQPaperGapCommand");
  // A missing default counts as "not 10", so the paper gap is then checked as usual. Only the
  // paper gap depends on this test; the media supply below is checked either way.
  if (paperGapDefault.isNull() || paperGapDefault.intValue() != 10) {
    replaceUnlessAllowed(*this, settings, &ZEPPrintSettings2::paperGapCommand,
                         &ZEPPrintSettings2::setPaperGapCommand, kPaperGapItems);
  }
  // Asked after the paper gap is settled, because the accessor answers for the settings as they
  // stand at the time of the call.
  const NumberList allowed = getCapabilitiesListFromCommonAccessor(
      kMediaSupplyItems.changed, kMediaSupplyItems.required, std::nullopt);
  if (!allows(allowed, settings.mediaSupply())) {
    // Set even when null: a supply that is not allowed is not kept.
    settings.setMediaSupply(getCapabilityValueFromCommonAccessor(kMediaSupplyItems.changed,
                                                                 kMediaSupplyItems.required));
  }
}

// Derives the output type from the media supply. Cut paper is tested before roll, so a supply that
// answers yes to both gives cut sheet. Run it after changeMediaSupply, or it judges a supply that
// may still be replaced.
void ZEPPrintCapabilities2::changeOutputType() {
  if (printSettings_ == nullptr || !isOutputTypeRollSupported()) return;
  ZEPPrintSettings2& settings = *printSettings_;
  constexpr std::int16_t kCutSheet = 1;
  constexpr std::int16_t kRoll = 2;
  if (isCurrentMediaSupplyCutPaperSupported()) {
    settings.setOutputType(shortNumber(kCutSheet));
  } else if (isCurrentMediaSupplyRollSupported()) {
    settings.setOutputType(shortNumber(kRoll));
  } else {
    // The current supply is neither kind, so the accessor's default supply is judged instead. It
    // serves only for this decision and is not stored. If it is neither kind as well, the output
    // type keeps its value.
    const Number supply = getCapabilityValueFromCommonAccessor(kDefaultSupplyItems.changed,
                                                               kDefaultSupplyItems.required);
    if (isCurrentMediaSupplyCutPaperSupported(supply)) {
      settings.setOutputType(shortNumber(kCutSheet));
    } else if (isCurrentMediaSupplyRollSupported(supply)) {
      settings.setOutputType(shortNumber(kRoll));
    }
  }
}

void ZEPPrintCapabilities2::changeFitRoll() {
  if (printSettings_ == nullptr || !isOutputTypeRollSupported()) return;
  ZEPPrintSettings2& settings = *printSettings_;
  // A page the user scales to a paper that was not suggested keeps its fit.
  if (zepPrintInfo_->pageToPaperScaleToFit().intValue() == 2 &&
      !zepPrintInfo_->suggestedPaper().boolValue()) {
    return;
  }
  // The fit concerns roll paper only, so other supplies leave it as it is.
  if (!isCurrentMediaSupplyRollSupported()) return;
  const std::int16_t margin = valueOf(settings, &ZEPPrintSettings2::marginType);
  const std::int16_t fit = valueOf(settings, &ZEPPrintSettings2::fitRoll);
  // An unset margin type reads as 0 and counts as bordered. Banner printing 2 lifts the bordered
  // rule.
  const bool bordered = margin == 0 && valueOf(settings, &ZEPPrintSettings2::bannerPrinting) != 2;
  // Two pairings are refused: bordered with fit 3 and borderless with fit 2. Margin 0, banner 1
  // and fit 3 leads to the PPD default, while the same with banner 2 is kept.
  if ((bordered && fit == 3) || (margin == kBorderless && fit == 2)) {
    setPPDDefault(*this, settings, &ZEPPrintSettings2::setFitRoll, "KLVQFitRollPaperWidth");
  }
}

void ZEPPrintCapabilities2::changeAutoCut() {
  if (printSettings_ == nullptr) return;
  ZEPPrintSettings2& settings = *printSettings_;
  // Only the value 3 clashes with borderless printing and becomes 1. Other values, and an unset
  // one, are left alone.
  if (valueOf(settings, &ZEPPrintSettings2::marginType) == kBorderless &&
      valueOf(settings, &ZEPPrintSettings2::autoCut) == 3) {
    settings.setAutoCut(shortNumber(1));
  }
}

void ZEPPrintCapabilities2::changeRollWidth() {
  if (printSettings_ == nullptr) return;
  ZEPPrintSettings2& settings = *printSettings_;
  // The width is judged only when all three hold: a model with roll output, a borderless margin
  // and a roll supply. Otherwise even a width unfit for borderless stays.
  if (!isOutputTypeRollSupported() ||
      valueOf(settings, &ZEPPrintSettings2::marginType) != kBorderless ||
      !isCurrentMediaSupplyRollSupported()) {
    return;
  }
  if (!allows(rollWidthAvailableForBorderless(), settings.rollWidth())) {
    // Set even when null: no roll width at all beats one that cannot print
    // borderless.
    settings.setRollWidth(defRollWidthAvailableForBorderless());
  }
}

namespace {

// Both duplex steps: with a choice between one- and two-sided the control
// decides (twoSided), otherwise the accessor's rule.
void validateDuplex(const ZEPPrintCapabilities2& model, ZEPPrintSettings2& settings,
                    const std::function<std::optional<bool>()>& twoSided) {
  // The list is asked once and serves both purposes: its size shows whether there is a choice, and
  // its contents feed the ordinary check when there is none.
  const NumberList allowed = model.getCapabilitiesListFromCommonAccessor(
      kDuplexItems.changed, kDuplexItems.required, std::nullopt);
  if (allowed && allowed->size() >= 2) {
    // The control is read only when there is a choice. An empty answer means it has no opinion,
    // and the duplex setting then stays as it was, without a check against the list.
    if (const auto wanted = twoSided()) {
      settings.setDuplexPrinting(shortNumber(*wanted ? accessors::kAutomaticDuplex : 0));
    }
    return;
  }
  replaceUnlessAllowed(model, settings, &ZEPPrintSettings2::duplexPrinting,
                       &ZEPPrintSettings2::setDuplexPrinting, allowed, kDuplexItems);
}

}  // namespace

// The check box gives an answer in every case: 1 is two-sided, anything else one-sided. Where
// there is a choice, duplex is therefore rewritten on each run.
void ZEPPrintCapabilities2::changeDuplexPrinting() {
  if (printSettings_ == nullptr) return;
  ZEPPrintSettings2& settings = *printSettings_;
  validateDuplex(*this, settings, [&]() -> std::optional<bool> {
    return settings.autoDupPrintChkBox().intValue() == 1;
  });
}

// Follows the system's duplex value instead of the check box. Unlike the check box it may be
// unset, which leaves duplex alone. A value of 1 stores 0; values 2 and 3 store automatic duplex.
void ZEPPrintCapabilities2::changeSysDuplexPrinting() {
  if (printSettings_ == nullptr) return;
  ZEPPrintSettings2& settings = *printSettings_;
  validateDuplex(*this, settings, [&]() -> std::optional<bool> {
    if (settings.sysDuplex().isNull()) return std::nullopt;
    return settings.sysDuplex().intValue() != 1;  // 1: one-sided
  });
}

void ZEPPrintCapabilities2::changeStapleSide() {
  if (printSettings_ == nullptr) return;
  ZEPPrintSettings2& settings = *printSettings_;
  if (valueOf(settings, &ZEPPrintSettings2::mediaSupply) == kDiscTraySupply) return;
  // An unset duplex setting reads as 0 and so counts as one-sided here.
  if (valueOf(settings, &ZEPPrintSettings2::marginType) == kBorderless &&
      valueOf(settings, &ZEPPrintSettings2::duplexPrinting) == 0) {
    return;
  }
  // Long-edge binding (2) staples on side 1 or 2, short-edge (3) on 3 or 4.
  const std::int16_t side = valueOf(settings, &ZEPPrintSettings2::stapleSide);
  // Only a side on the wrong edge is moved, to the first side of the right one: binding 2 with
  // side 4 gives 1, and binding 3 with side 2 gives 3. A side outside 1 to 4 stays, as does any
  // side when the binding is neither 2 nor 3.
  switch (valueOf(settings, &ZEPPrintSettings2::sysDuplex)) {
    case 2:
      if (side == 3 || side == 4) settings.setStapleSide(shortNumber(1));
      break;
    case 3:
      if (side == 1 || side == 2) settings.setStapleSide(shortNumber(3));
      break;
    default:
      break;
  }
}

void ZEPPrintCapabilities2::changeVQPaperSize() {
  if (printSettings_ == nullptr) return;
  replaceUnlessAllowed(*this, *printSettings_, &ZEPPrintSettings2::vqPaperSize,
                       &ZEPPrintSettings2::setVQPaperSize, kPaperSizeItems);
}

// Differs from changePrintQuality for IDs above 2: here they still have the halftone checked
// against the allowed list.
void ZEPPrintCapabilities2::changeHalfTone(std::uint64_t changeSettingID) {
  if (printSettings_ == nullptr) return;
  if (changeSettingID == kResetToDefault) {
    setDefault(*this, *printSettings_, &ZEPPrintSettings2::setHalftone, kHalftoneItems);
  } else {
    replaceUnlessAllowed(*this, *printSettings_, &ZEPPrintSettings2::halftone,
                         &ZEPPrintSettings2::setHalftone, kHalftoneItems);
  }
}

void ZEPPrintCapabilities2::changeSpecialInkUsageType() {
  if (printSettings_ == nullptr) return;
  ZEPPrintSettings2& settings = *printSettings_;
  // A missing default reads as 0 and so falls into the last case, which turns clear ink off.
  const std::int16_t clearCoatDefault = printmodel::shortValue(
      getCapabilityValueFromCommonAccessor(kClearCoatItems.changed, kClearCoatItems.required));
  const std::int16_t mode = valueOf(settings, &ZEPPrintSettings2::clearInkMode);
  bool keep = false;
  std::int16_t resetMode = 1;
  // Each case says which modes may stay. Default 2 accepts every mode but 0, default 1 accepts 1
  // and 2, and default 4 accepts 10 as well.
  switch (clearCoatDefault) {
    case 2:
      keep = mode != 0;
      break;
    case 1:
      keep = mode == 1 || mode == 2;
      break;
    case 4:
      keep = mode == 1 || mode == 2 || mode == 10;
      break;
    default:  // no clear coat by default: clear ink off
      keep = mode == 0;
      resetMode = 0;
      break;
  }
  if (keep) return;
  // Area and mode are reset together, and the area becomes 1 even when the mode goes to 0. With
  // default 4 and mode 5 the result is area 1, mode 1; with default 0 and mode 2 it is area 1,
  // mode 0.
  settings.setClearCoatArea(shortNumber(1));
  settings.setClearInkMode(shortNumber(resetMode));
}

void ZEPPrintCapabilities2::changeOutputBin() {
  if (printSettings_ == nullptr || !isOutputTypeRollSupported()) return;
  ZEPPrintSettings2& settings = *printSettings_;
  // Both sources differ from the common pattern: the list has its own method and the default comes
  // from the PPD. A null default leaves the bin as it is.
  if (!allows(getCapabilitiesListForOutputBin(), settings.outputBin())) {
    setPPDDefault(*this, settings, &ZEPPrintSettings2::setOutputBin, "KLVQMediaOutput");
  }
}

// Overwrites the paper details without looking at their present values. The first six apply to
// every supply, the last two depend on it. A key without a PPD default leaves its setting alone.
void ZEPPrintCapabilities2::changePaperDetailsSettingToDefault() {
  if (printSettings_ == nullptr) return;
  ZEPPrintSettings2& settings = *printSettings_;
  setPPDDefault(*this, settings, &ZEPPrintSettings2::setDryingTimePage, "KLVQDryingTimePage");
  setPPDDefault(*this, settings, &ZEPPrintSettings2::setHeadHeight, "KLVQHeadHeight");
  setPPDDefault(*this, settings, &ZEPPrintSettings2::setPaperVacuum, "KLVQPaperAdsorptionSetting");
  setPPDDefault(*this, settings, &ZEPPrintSettings2::setUniDirPrint, "KLVQUnidirPrint");
  setPPDDefault(*this, settings, &ZEPPrintSettings2::setUniDirPrintChkBox,
                "KLVQUnidirPrintCheckBox");
  setPPDDefault(*this, settings, &ZEPPrintSettings2::setDryingTimeScan, "KLVQDryingTimeScan");
  // Read once because both conditions below need it. On a borderless roll the cut speed is reset
  // and the safety margin is not; on cut sheets neither is touched.
  const bool cutSheet = isCurrentMediaSupplyCutPaperSupported();
  if (valueOf(settings, &ZEPPrintSettings2::marginType) != kBorderless && !cutSheet) {
    setPPDDefault(*this, settings, &ZEPPrintSettings2::setRollPaperSafetyMgn,
                  "KLVQRollPaperSafetyMgn");
  }
  if (!cutSheet) setPPDDefault(*this, settings, &ZEPPrintSettings2::setCutSpeed, "KLVQCutSpeed");
}
