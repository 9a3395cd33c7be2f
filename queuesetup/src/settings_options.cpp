// The settings options: the rows of the option definition table, each
// written when its rule says so, and the print-mode and quality queries the
// presets share with them.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "writers.h"

namespace queuesetup {

namespace {

// A settings option's row: its rule decides whether it is written and with
// which choices (the row's values and default unless the rule says more).
struct SettingsStep {
  AutoSetupContext* context;
  // Shared by reference across the rows of one run, so every row writes into the same slots and
  // the caller sees the result.
  SectionSlots& slots;
  bool roll;  // roll paper: the roll supplies hold a value other than 30

  const AutoSetupDeviceInfo& info() const { return *context->deviceInfo; }
  std::int16_t modelID() const { return context->modelID; }

  // The last two arguments mark the option as not Boolean; writeBoolean sets the first of them and
  // passes the default as a flag, with 0 in place of the numeric default.
  int write(const char* key, std::int32_t defaultValue, const OptionList& list) {
    return AutoSetupWriteOption(context, key, defaultValue, list, slots, false, false);
  }
  int writeBoolean(const char* key, bool defaultTrue, const OptionList& list) {
    return AutoSetupWriteOption(context, key, 0, list, slots, true, defaultTrue);
  }
  bool offers(accessors::Item item, std::int16_t value) { return itemOffers(context, item, value); }
  // False on a run without an old PPD, so a rule that asks this needs no null check of its own.
  bool oldPPDHas(const char* key) const {
    return context->oldPPD != nullptr && platform::ppd::findOption(context->oldPPD, key) != nullptr;
  }
};

// One table definition, copied with its values as an OptionList so that a rule can filter them
// without touching the table.
struct Row {
  const char* key;
  OptionList values;
  std::int32_t defaultValue;
};

// What a rule did: the row's status, and whether the step ends there.
struct RowOutcome {
  // Starts as success, so a rule that leaves its row out does not stop the rows after it.
  int status = kAutoSetupNoErr;
  // When set, the caller stops at once and ignores this outcome's status; the rows later in the
  // table are then not considered.
  bool endsStep = false;
};

using Rule = RowOutcome (*)(SettingsStep& step, const Row& row);

// Keeps the order of the list; a value to remove that the list does not hold has no effect.
OptionList without(const OptionList& list, std::initializer_list<std::int16_t> removed) {
  OptionList kept;
  for (std::int16_t v : list)
    if (std::find(removed.begin(), removed.end(), v) == removed.end()) kept.push_back(v);
  return kept;
}

// The first of 1 to 4 in the item's values, or 0.
int firstOneToFour(AutoSetupContext* context, accessors::Item item) {
  OptionList values;
  // A failed query gives 0 just as a list without 1 to 4 does, so the drying-time rules leave
  // their row out in both cases.
  if (availableValues(context, item, &values) != kAutoSetupNoErr) return 0;
  // List order decides, not size: 6, 3, 1 gives 3.
  for (std::int16_t v : values)
    if (v >= 1 && v <= 4) return v;
  return 0;
}

RowOutcome written(int status) { return RowOutcome{status, false}; }
RowOutcome notWritten() { return RowOutcome{}; }

// The row as it stands.
RowOutcome always(SettingsStep& step, const Row& row) {
  return written(step.write(row.key, row.defaultValue, row.values));
}

// KLVQPrintMode for a vivid model updated from an old PPD that has it;
// else KLVQPrintMode2, its choices those the print-mode scan found (models
// above 438) and its default the position of the default quality.
RowOutcome printMode(SettingsStep& step, const Row& row) {
  AutoSetupContext* context = step.context;
  // Both conditions are needed; an old PPD with the option on a model that is not vivid still gets
  // KLVQPrintMode2.
  if (step.oldPPDHas("KLVQPrintMode") && step.info().vivid == 1) {
    // Default media 42 or 26 selects mode 1, any other media mode 3; here the choices stay the
    // row's own, unfiltered.
    const std::int16_t media = defaultOr(context, accessors::kItemMediaType, -1);
    return written(step.write("KLVQPrintMode", media == 42 || media == 26 ? 1 : 3, row.values));
  }
  OptionList list = row.values;
  if (step.modelID() > 438) {
    // Flags and row values are paired by index, so the row may list at most four values, and their
    // order has to be the scan's: positions 1 to 3, then the choice for qualities outside them.
    const auto flags = AutoSetupPrintModeFlags(context);
    list.clear();
    for (std::size_t i = 0; i < row.values.size(); ++i)
      if (flags[i]) list.push_back(row.values[i]);
  }
  std::int16_t quality = 0;
  std::array<std::int16_t, 3> positions{};
  // One failing query fails the row, and with it the whole step, since the caller goes on only
  // after success or a missing section.
  if (defaultValue(context, accessors::kItemPrintQuality, &quality) != 0 ||
      defaultValue(context, accessors::kItemQualityPosition1, &positions[0]) != 0 ||
      defaultValue(context, accessors::kItemQualityPosition2, &positions[1]) != 0 ||
      defaultValue(context, accessors::kItemQualityPosition3, &positions[2]) != 0)
    return written(kAutoSetupFailed);
  // Stays 3 when the default quality is at none of the three positions.
  std::int32_t mode = 3;
  for (std::size_t p = 0; p < positions.size(); ++p)
    if (positions[p] == quality) {
      // With positions 15, 10, 5 and default quality 10, p is 1 and the default becomes the row's
      // second value. The first match wins when two positions hold the same quality.
      mode = row.values[p];
      break;
    }
  return written(step.write("KLVQPrintMode2", mode, list));
}

RowOutcome vividPosiProcess(SettingsStep& step, const Row& row) {
  // Either item is enough: value 1 of the first or value 3 of the second.
  const bool vivid = step.offers(accessors::kItemVividPosiProcess, 1) ||
                     step.offers(accessors::kItemColorIntentAvailability, 3);
  // Without support the option is still written, but with 0 as its only choice and default, unlike
  // most rules here, which leave the row out.
  return vivid ? always(step, row) : written(step.write(row.key, 0, {0}));
}

RowOutcome grayScaleCheckBox(SettingsStep& step, const Row& row) {
  OptionList grays;
  availableValues(step.context, accessors::kItemGrayScale, &grays);
  // Both conditions must hold: values 0, 1, 3 leave the check box out, while 0, 3 or 0, 1, 2 still
  // write it.
  if (contains(grays, 3) && grays.size() > 2) return notWritten();
  return always(step, row);
}

// The slider's default follows the default quality: 0, 5, 10, 15, 20 give
// 5, 4, 3, 2, 1; any other quality leaves the option out as a failure.
RowOutcome qualitySlider(SettingsStep& step, const Row& row) {
  // Starts at -1, outside the accepted range, so a query that sets nothing ends in the failure
  // below and not in a default of 5.
  std::int16_t quality = -1;
  defaultValue(step.context, accessors::kItemPrintQuality, &quality);
  // The range and the multiple of 5 are checked before the division, which would otherwise round:
  // 7 would pass as 5 and give 4.
  if (quality < 0 || quality > 20 || quality % 5 != 0) return written(kAutoSetupFailed);
  return written(step.write(row.key, 5 - quality / 5, row.values));
}

RowOutcome withDuplexUI(SettingsStep& step, const Row& row) {
  return step.info().duplexUI == 1 ? always(step, row) : notWritten();
}

// Written in generated mode, and when updating from an old PPD that has the
// option; an old PPD without it ends the step here.
RowOutcome previewSampleType(SettingsStep& step, const Row& row) {
  // The caller returns before it reads this status, so the 0 is never used. Rows placed after this
  // one in the option table are skipped too, which makes the table's order matter.
  if (!step.context->generatedMode() && !step.oldPPDHas(row.key)) return RowOutcome{0, true};
  const std::int16_t id = step.modelID();
  // Models 462, 463 and 467 upwards get the default as their only choice; 461 and below, and 464
  // to 466, get all the row's values.
  if (id >= 462 && !(id >= 464 && id <= 466))
    return written(
        step.write(row.key, row.defaultValue, {static_cast<std::int16_t>(row.defaultValue)}));
  return always(step, row);
}

RowOutcome colorPatternCheckBox(SettingsStep& step, const Row& row) {
  // Same early end as for the preview sample type: updating from an old PPD without this option
  // stops the whole step, not just this row.
  if (!step.context->generatedMode() && !step.oldPPDHas(row.key)) return RowOutcome{0, true};
  return always(step, row);
}

// The clear-coat rows: all of them with custom mode 1; else the area alone,
// with 2 (its values 1 and 2) or 3 (every value but 3).
RowOutcome clearCoat(SettingsStep& step, const Row& row) {
  // This rule serves every key that starts with KLVQClear, so the modes are queried again for each
  // such row.
  OptionList modes;
  availableValues(step.context, accessors::kItemSpecialInkCustomMode, &modes);
  // The tests run in order of precedence: a device with modes 1 and 2 gets all the rows, one with
  // 2 and 3 gets the area with values 1 and 2.
  if (contains(modes, 1)) return always(step, row);
  if (std::strcmp(row.key, "KLVQClearCoatArea") != 0) return notWritten();
  if (contains(modes, 2)) return written(step.write(row.key, row.defaultValue, {1, 2}));
  if (contains(modes, 3))
    return written(step.write(row.key, row.defaultValue, without(row.values, {3})));
  return notWritten();
}

RowOutcome monochromeType(SettingsStep& step, const Row& row) {
  // In generated mode the adjust mode has to be 16; an old PPD that has the option is enough
  // whatever the adjust mode. Failing both leaves out this row alone and does not end the step.
  const bool wanted = (step.context->generatedMode() && step.info().monochromeAdjustMode == 16) ||
                      step.oldPPDHas(row.key);
  return step.offers(accessors::kItemBlackAdjustment, 1) && wanted ? always(step, row)
                                                                   : notWritten();
}

// The item's value picks how many of the longest entries go. For a row listing 0 to 11, 1 keeps 0
// to 6, 2 keeps 0 to 9, 3 keeps all and 4 keeps 0 to 5, so a higher number does not mean more
// choices.
RowOutcome dryingTimePage(SettingsStep& step, const Row& row) {
  switch (firstOneToFour(step.context, accessors::kItemDryingTimePage)) {
    case 1:
      return written(step.write(row.key, row.defaultValue, without(row.values, {7, 8, 9, 10, 11})));
    case 2:
      return written(step.write(row.key, row.defaultValue, without(row.values, {10, 11})));
    case 3:
      return always(step, row);
    case 4:
      return written(
          step.write(row.key, row.defaultValue, without(row.values, {6, 7, 8, 9, 10, 11})));
    default:
      return notWritten();
  }
}

RowOutcome dryingTimeScan(SettingsStep& step, const Row& row) {
  switch (firstOneToFour(step.context, accessors::kItemDryingTimeScan)) {
    case 1:
      return written(step.write(row.key, row.defaultValue, without(row.values, {8, 9})));
    case 2:
      return written(step.write(row.key, row.defaultValue, without(row.values, {9})));
    case 3:
      return always(step, row);
    case 4:
      // Not a plain cut at the end: of a row listing 0 to 9 this keeps 0 to 3 and also 8.
      return written(step.write(row.key, row.defaultValue, without(row.values, {4, 5, 6, 7, 9})));
    default:
      return notWritten();
  }
}

// Rows written when the item's values hold 1.
template <accessors::Item item>
RowOutcome whenOffered(SettingsStep& step, const Row& row) {
  // The item is a template argument, so each instance is an ordinary function that fits the Rule
  // pointer in the table.
  return step.offers(item, 1) ? always(step, row) : notWritten();
}

RowOutcome marginRegulation(SettingsStep& step, const Row& row) {
  const std::int16_t id = step.modelID();
  // Exactly six models: 462, 463 and 586 to 589.
  return id == 462 || id == 463 || (id >= 586 && id <= 589) ? always(step, row) : notWritten();
}

RowOutcome withRollPaper(SettingsStep& step, const Row& row) {
  // The flag is found once before the first row, so all roll rows of a run agree.
  return step.roll ? always(step, row) : notWritten();
}

// From model 650 on, fitting to the roll's width leaves out 3 unless the
// model prints borderless.
RowOutcome fitRollPaperWidth(SettingsStep& step, const Row& row) {
  if (!step.roll) return notWritten();
  if (step.modelID() < 650) return always(step, row);
  OptionList margins;
  // A failed margin query is returned as the row's status and not taken as a model without
  // borderless printing.
  if (int status = availableValues(step.context, accessors::kItemMarginType, &margins);
      status != kAutoSetupNoErr)
    return written(status);
  return written(step.write(row.key, row.defaultValue,
                            contains(margins, 1) ? row.values : without(row.values, {3})));
}

// Below model 650 roll paper decides; from 650 on the device information.
template <std::int16_t AutoSetupDeviceInfo::*supported>
RowOutcome rollOrSupported(SettingsStep& step, const Row& row) {
  // The member pointer names the device information field to test. Model 649 looks only at the
  // roll supplies; model 650 looks only at the field, even when a roll is present.
  const bool wanted = step.modelID() < 650 ? step.roll : step.info().*supported == 1;
  return wanted ? always(step, row) : notWritten();
}

RowOutcome withHardDisk(SettingsStep& step, const Row& row) {
  return step.info().hddSupported == 1 ? always(step, row) : notWritten();
}

RowOutcome threeSidedBorderless(SettingsStep& step, const Row& row) {
  if (step.info().threeSidedBorderlessSuported != 1) return notWritten();
  // The default is a fixed false; the row's own default value is not used.
  return written(step.writeBoolean(row.key, false, row.values));
}

// A Boolean option and, after it, the passcode of a PIN job.
RowOutcome pinPrinting(SettingsStep& step, const Row& row) {
  // A PIN job needs the hard disk as well, so both fields must be 1.
  if (step.info().pinPrintingSuported != 1 || step.info().hddSupported != 1) return notWritten();
  // The passcode is written only after the Boolean option succeeded. A missing section returns
  // here too, which skips the passcode while the caller carries on with the next row.
  if (int status = step.writeBoolean(row.key, false, row.values); status != kAutoSetupNoErr)
    return written(status);
  return written(AutoSetupWriteCustomOption(step.context, "KLVQPINPrintingValue", "passcode", 1,
                                            {1}, step.slots, 1, 7, false));
}

RowOutcome mediaOutput(SettingsStep& step, const Row& row) {
  return step.modelID() == 617 || step.modelID() == 618 ? always(step, row) : notWritten();
}

// The fluorescent spot colour and its colours: Boolean options, the first
// colour on by default.
RowOutcome fluorescentSpotColor(SettingsStep& step, const Row& row) {
  // Tested for each key, so the spot colour and its individual colours are written or left out
  // together.
  if (!step.offers(accessors::kItemFluorescentSpotColor, 1)) return notWritten();
  return written(step.writeBoolean(
      row.key, std::strcmp(row.key, "KLVQFluorescentSpotColorFF00FF") == 0, row.values));
}

// Ties a keyword, or a family of keywords, to the rule that decides about its row.
struct KeyRule {
  std::string_view key;  // an option keyword, or a prefix ending in "*"
  Rule rule;
};

// Decides how a row is treated, not when: options are written in the order of the option
// definition table. An entry without an asterisk matches the whole keyword only, hence the
// separate ChkBox entries. The last two entries differ in spelling, Fluorescence and Fluorescent,
// so the prefix does not cover the first.
const KeyRule kRules[] = {
    {"KLVQPrintMode", printMode},
    {"KLVQPZVividPosiProcess", vividPosiProcess},
    {"KLVQGrayScaleCheckBox", grayScaleCheckBox},
    {"KLVQPQualitySlider", qualitySlider},
    {"KLVQHalfToneRadio", always},
    {"KLVQMediaSupplyMenuItem", always},
    {"KLVQDuplexPrintArea", withDuplexUI},
    {"KLVQProfileType", always},
    {"KLVQPDEEnable", always},
    {"KLVQRGB2GrayConvert", always},
    {"KLVQAutoDuplexCheckBox", withDuplexUI},
    {"KLVQPreviewSampleType", previewSampleType},
    {"KLVQColorPatternCheckBox", colorPatternCheckBox},
    {"KLVQClear*", clearCoat},
    {"KLVQMonochromeType", monochromeType},
    {"KLVQDryingTimePage", dryingTimePage},
    {"KLVQHeadHeight", whenOffered<accessors::kItemHeadHeight>},
    {"KLVQUnidirPrint", whenOffered<accessors::kItemUnidirectionalPrint>},
    {"KLVQUnidirPrintCheckBox", whenOffered<accessors::kItemUnidirectionalPrint>},
    {"KLVQCalibrationSetting", whenOffered<accessors::kItemCalibration>},
    {"KLVQPaperAdsorptionSetting", whenOffered<accessors::kItemPaperAdsorption>},
    {"KLVQCancelMarginRegulation", marginRegulation},
    {"KLVQCancelMgnRegChkBox", marginRegulation},
    {"KLVQDisablePDEMarginAlert", marginRegulation},
    {"KLVQPrintPreview", withRollPaper},
    {"KLVQPrintPreviewChkBox", withRollPaper},
    {"KLVQBannerPrinting", withRollPaper},
    {"KLVQBannerPrintingChkBox", withRollPaper},
    {"KLVQFitRollPaperWidth", fitRollPaperWidth},
    {"KLVQNoSpacesTopBtm", rollOrSupported<&AutoSetupDeviceInfo::noSpacesTopBtmSupported>},
    {"KLVQNoSpacesTopBtmChkBox", rollOrSupported<&AutoSetupDeviceInfo::noSpacesTopBtmSupported>},
    {"KLVQRotatePage90Deg", withRollPaper},
    {"KLVQRotatePage90DegChkBox", withRollPaper},
    {"KLVQPrintCentered", rollOrSupported<&AutoSetupDeviceInfo::printCenteredSupported>},
    {"KLVQPrintCenteredChkBox", rollOrSupported<&AutoSetupDeviceInfo::printCenteredSupported>},
    {"KLVQOutputMethod", withHardDisk},
    {"KLVQJobBoxNumber", withHardDisk},
    {"KLVQPrintAfterReception", withHardDisk},
    {"KLVQPrintAfterReceptionChkBox", withHardDisk},
    {"KLVQDryingTimeScan", dryingTimeScan},
    {"KLVQRollPaperSafetyMgn", whenOffered<accessors::kItemRollPaperSafetyMargin>},
    {"KLVQCutSpeed", whenOffered<accessors::kItemCutSpeed>},
    {"KLVQAutomaticCutting", rollOrSupported<&AutoSetupDeviceInfo::automaticCuttingSupported>},
    {"KLVQThreeSidedBorderless", threeSidedBorderless},
    {"KLVQPINPrinting", pinPrinting},
    {"KLVQMediaOutput", mediaOutput},
    {"KLVQFluorescenceSpotColor", fluorescentSpotColor},
    {"KLVQFluorescentSpotColor*", fluorescentSpotColor},
};

// The first matching entry wins, so an exact keyword that needs its own rule must stand before a
// prefix that also covers it.
Rule ruleOf(std::string_view key) {
  for (const KeyRule& entry : kRules) {
    // The asterisk is cut off before comparing: KLVQClear* becomes KLVQClear, which
    // KLVQClearCoatArea starts with.
    if (entry.key.ends_with('*') ? key.starts_with(entry.key.substr(0, entry.key.size() - 1))
                                 : key == entry.key)
      return entry.rule;
  }
  // Tells the caller to skip the row without an error.
  return nullptr;
}

}  // namespace

int AutoSetupWriteQualityMediaOptions(AutoSetupContext* context, SectionSlots& slots) {
  // Roll supply is looked up here once and kept in the step for all rules.
  SettingsStep step{context, slots, hasRollSupply(context)};
  int status = kAutoSetupNoErr;
  for (const AutoSetupOptionDefinition& definition : AutoSetupOptionTable()) {
    // A definition needs both a listed keyword and a rule; with either missing it is passed over
    // silently.
    if (!AutoSetupIsListedOptionKeyword(definition.key)) continue;
    const Rule rule = ruleOf(definition.key);
    if (rule == nullptr) continue;
    const Row row{definition.key, OptionList(definition.values.begin(), definition.values.end()),
                  definition.defaultValue};
    const RowOutcome outcome = rule(step, row);
    // The status is still success at this point, because any earlier failure has already returned;
    // an early end is therefore reported as success.
    if (outcome.endsStep) return status;
    status = outcome.status;
    // A keyword without a section (KLVQClearCustomMode, KLVQDuplexPrintArea,
    // ...) is never written: its -1278 is not the step's. Any other failing
    // row ends the step, so that no failure is reported as success.
    if (status == kAutoSetupNoSection) status = kAutoSetupNoErr;
    if (status != kAutoSetupNoErr) return status;
  }
  return status;
}

// --- the print-mode scan and the media quality queries -------------------

namespace {

// The three-position qualities, in position order.
constexpr std::array<accessors::Item, 3> kPositions = {accessors::kItemQualityPosition1,
                                                       accessors::kItemQualityPosition2,
                                                       accessors::kItemQualityPosition3};

}  // namespace

// Flags 0 to 2 tell whether some combination of cartridge, gray scale, media and margin offers the
// quality of position 1 to 3; flag 3 tells whether some quality matches none of them.
std::array<bool, 4> AutoSetupPrintModeFlags(AutoSetupContext* context) {
  // The last flag starts set for models below 386, model 422 and module type 2, whatever the scan
  // finds.
  std::array<bool, 4> flags{false, false, false,
                            context->modelID < 386 || context->modelID == 422 ||
                                context->deviceInfo->paramModuleType == 2};
  OptionList cartridges, grays, margins;
  availableValues(context, accessors::kItemCartridge, &cartridges);
  availableValues(context, accessors::kItemGrayScale, &grays);
  availableValues(context, accessors::kItemMarginType, &margins);
  // An empty margin or gray list is replaced by a single 0 so that its loop still runs once;
  // without that the nested loops would test nothing.
  if (margins.empty()) margins = {0};
  // Without cartridges there is nothing to combine, so only the starting flags are returned.
  if (cartridges.empty()) return flags;
  if (grays.empty()) grays = {0};
  auto allSet = [&] { return flags[0] && flags[1] && flags[2] && flags[3]; };
  // Every combination starts from the same defaults.
  const MenuSettings defaults = defaultMenuSettings(context, 0);
  for (std::int16_t cartridge : cartridges)
    for (std::int16_t gray : grays)
      for (int m = 0; m < context->mediaCount; ++m)
        for (std::int16_t margin : margins) {
          // Flags only ever change from false to true, so once all are set the remaining menu
          // queries cannot alter the result.
          if (allSet()) return flags;
          // A fresh copy per combination keeps one round's choices from leaking into the next.
          MenuSettings settings = defaults;
          settings.set(accessors::kSlotMediaType,
                       context->mediaNumbers[static_cast<std::size_t>(m)]);
          settings.set(accessors::kSlotCartridge, cartridge);
          settings.set(accessors::kSlotGrayScale, gray);
          settings.set(accessors::kSlotMarginType, margin);
          settings.set(accessors::kSlotDuplexPrinting, 0);
          OptionList qualities;
          if (menuLinkInfo(context, settings, accessors::kItemMarginType,
                           accessors::kItemPrintQuality, &qualities) != kAutoSetupNoErr) {
            // A combination whose qualities cannot be read counts as one outside the three
            // positions, and the scan goes on.
            flags[3] = true;
            continue;
          }
          for (std::int16_t quality : qualities) {
            bool matched = false;
            for (std::size_t position = 0; position < kPositions.size() && !matched; ++position) {
              OptionList values;
              // A failed position query stops the search for this quality; it stays unmatched and
              // sets the last flag below.
              if (menuLinkInfo(context, settings, accessors::kItemNone, kPositions[position],
                               &values) != kAutoSetupNoErr)
                break;
              // Only the first value of a position counts. With positions 15, 10, 5, quality 10
              // sets flag 1 and quality 20 sets flag 3.
              if (!values.empty() && values.front() == quality) {
                flags[position] = true;
                matched = true;
              }
            }
            if (!matched) flags[3] = true;
          }
        }
  return flags;
}

int AutoSetupMediaDefaultQuality(AutoSetupContext* context, std::int16_t media) {
  std::int16_t quality = -1;
  // Any failure becomes -1, so callers see a quality or -1 but not the query's own status.
  if (menuLinkInfoDefault(context, defaultMenuSettings(context, media), accessors::kItemMediaType,
                          accessors::kItemPrintQuality, &quality) != 0)
    return -1;
  return quality;
}

// Returns the position counted from 1, or -1 both for a failed query and for a default quality at
// no position.
int AutoSetupQualityPosition(AutoSetupContext* context, std::int16_t media) {
  const MenuSettings settings = defaultMenuSettings(context, media);
  std::array<OptionList, 3> positions;
  // All three positions are read before any comparison, so one failing query gives -1 even if
  // another position would have matched.
  for (std::size_t p = 0; p < kPositions.size(); ++p)
    if (menuLinkInfo(context, settings, accessors::kItemMediaType, kPositions[p], &positions[p]) !=
        0)
      return -1;
  std::int16_t quality = -1;
  if (menuLinkInfoDefault(context, settings, accessors::kItemMediaType,
                          accessors::kItemPrintQuality, &quality) != 0)
    return -1;
  // Positions that are empty or hold kSupplyNone are passed over, so that marker cannot be taken
  // for a match. With positions 15, 10, 5 and default quality 10, p is 1 and the result is 2.
  for (std::size_t p = 0; p < positions.size(); ++p)
    if (!positions[p].empty() && positions[p].front() != accessors::kSupplyNone &&
        positions[p].front() == quality)
      return static_cast<int>(p) + 1;
  return -1;
}

}  // namespace queuesetup
