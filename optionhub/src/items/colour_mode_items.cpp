// Items 29, 54, 68 and 69: halftone, grey scale, colour mode and direct
// grey-scale conversion.
#include "items/colour_mode_items.h"

#include "items/intent_mapping.h"
#include "items/item_steps.h"
#include "items/print_option_keys.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::kRetNotAvailable;
using optionhub::kRetNotSupported;
using optionhub::StatusToken;
using printmodel::Number;

namespace {
// Answers the halftone, grey scale, colour mode and direct grey-scale items. Halftone and grey
// scale change the settings object first, then call runCascade and last writeCustomPrintMode;
// colour mode and direct grey scale write a single ticket key and stop there. The items are linked
// through the settings object: the grey scale stored by item 54 can make colour mode unavailable
// on printers with roll output. Halftone and grey scale each work in one of two modes, worked out
// anew from the capabilities at each call, which decides where values come from and what a set
// accepts.
constexpr const char* kDitherKey = "KLVQDitherPattern";
constexpr const char* kHalfToneRadioKey = "KLVQHalfToneRadio";
constexpr const char* kGrayScaleKey = "KLVQGrayScale";
constexpr const char* kGrayConvertKey = "KLVQRGB2GrayConvert";
// Passed to tblConvertComToDDI, which takes an item number where the other conversions here take a
// ticket key.
constexpr std::int64_t kItemGrayScale = 54;
// Models below this one, and model 422, choose the halftone from a list.
constexpr std::int64_t kFirstModelWithFixedHalftone = 386;
constexpr std::int64_t kModelWithHalftoneList = 422;
// Grey printing in the grey-scale capability list.
constexpr std::int64_t kGrayPrinting = 1;
}  // namespace

// --- item 29 -------------------------------------------------------------------

bool Item_HALFTONE2::isListMode() const {
  const Number model = zepPrintCapabilities->modelID();
  // A missing model ID counts as 0, which is below 386, so such a printer gets the list.
  const std::int64_t id = model.isNull() ? 0 : model.intValue();
  // Models 385 and 422 give the list; 386 and 423 have the fixed halftone.
  return id < kFirstModelWithFixedHalftone || id == kModelWithHalftoneList;
}

std::int64_t Item_HALFTONE2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_HALFTONE2::OnGetCount(StatusToken*) {
  if (!isListMode()) return 1;
  return static_cast<std::int64_t>(
      optionhub::listSize(zepPrintCapabilities->capabilityValuesForKey(kDitherKey)));
}

ItemAnswer2 Item_HALFTONE2::OnGetItem(StatusToken*) {
  // A fixed halftone answers its default whatever the job ticket holds.
  const Number pattern = isListMode() ? ddiIOTicket->readVQPrintSettingsForKey(kDitherKey)
                                      : zepPrintCapabilities->capabilityDefValueForKey(kDitherKey);
  if (pattern.isNull()) return {};
  // Item values and ticket values are numbered separately, so the pattern is converted on the way
  // out and OnSetItem converts it back on the way in.
  return ddiIOTicket->tblConvertTicketToDDI(kDitherKey, pattern);
}

void Item_HALFTONE2::OnSetItem(const platform::Value& value, StatusToken* error) {
  // Converted before any check, because the allowed list and the fixed default both hold ticket
  // values, not item values.
  const Number pattern = ddiIOTicket->tblConvertDDIToTicket(kDitherKey, value);
  if (isListMode()) {
    const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kDitherKey);
    // No list at all is a bad parameter; a list that lacks the pattern means not available.
    if (!allowed) return fail(error, kRetBadParameter);
    if (!optionhub::listHolds(allowed, pattern.intValue())) return fail(error, kRetNotAvailable);
  } else {
    const Number fixed = zepPrintCapabilities->capabilityDefValueForKey(kDitherKey);
    // With no default to compare against, the set ends without an error and without writing.
    if (fixed.isNull()) return;
    // A fixed halftone accepts only its own default, but that set still goes through all the steps
    // below, as in list mode.
    if (fixed.intValue() != pattern.intValue()) return fail(error, kRetNotAvailable);
  }
  // Comes after the value checks, so a refused pattern reports its own status even when there is
  // no settings object.
  if (settings() == nullptr) return fail(error, kRetBadParameter);
  settings()->setHalftone(pattern);
  optionhub2::runCascade(*zepPrintCapabilities, 10, 1);  // the halftone step runs nothing
  // The radio key is written from what the settings object holds now, not from the local pattern.
  // If that is null the key keeps its old value, yet writeCustomPrintMode still runs.
  if (!settings()->halftone().isNull()) {
    ddiIOTicket->writeVQPrintSettings(
        ddiIOTicket->tblConvertComToTicket(kHalfToneRadioKey, settings()->halftone()),
        kHalfToneRadioKey);
  }
  optionhub2::writeCustomPrintMode(*zepPrintCapabilities, *ddiIOTicket);
}

platform::Value Item_HALFTONE2::OnEnumItems(StatusToken*) {
  if (isListMode()) {
    return optionhub::numberList(optionhub2::itemValuesOf(
        *ddiIOTicket, kDitherKey, zepPrintCapabilities->capabilityValuesForKey(kDitherKey)));
  }
  const Number fixed = zepPrintCapabilities->capabilityDefValueForKey(kDitherKey);
  if (fixed.isNull()) return {};
  // The single default is wrapped in a list so that it gets the same conversion as the patterns of
  // list mode.
  return optionhub::numberList(
      optionhub2::itemValuesOf(*ddiIOTicket, kDitherKey, std::vector<Number>{fixed}));
}

platform::Value Item_HALFTONE2::OnEnumItemNames(StatusToken*) {
  if (isListMode()) {
    return optionhub::nameList(zepPrintCapabilities->capabilityValueNamesForKey(kDitherKey));
  }
  const Number fixed = zepPrintCapabilities->capabilityDefValueForKey(kDitherKey);
  if (fixed.isNull()) return {};
  const auto name = zepPrintCapabilities->choiceNameForKey(kDitherKey, fixed);
  // A default without a choice name gives an empty answer rather than a list with a blank entry.
  if (!name) return {};
  return optionhub::nameList(std::vector<std::string>{*name});
}

platform::Value Item_HALFTONE2::OnGetDefault(StatusToken*) {
  const Number pattern = zepPrintCapabilities->capabilityDefValueForKey(kDitherKey);
  if (pattern.isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kDitherKey, pattern);
}

// --- item 54 -------------------------------------------------------------------

bool Item_GRAYSCALE2::isCheckBoxMode() const {
  // Two choices make a check box, three make a list of modes. This counts defValuesForKey, while
  // the values allowed at the moment come from capabilityValuesForKey, so the two lists must not
  // be swapped.
  return optionhub::listSize(zepPrintCapabilities->defValuesForKey(kGrayScaleKey)) < 3;
}

std::int64_t Item_GRAYSCALE2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_GRAYSCALE2::OnGetCount(StatusToken*) {
  if (!isCheckBoxMode()) {
    return static_cast<std::int64_t>(zepPrintCapabilities->getAvailableColorMode().size());
  }
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kGrayScaleKey);
  if (optionhub::listSize(allowed) == 0) return 0;
  // Follows the rule of OnEnumItems: an allowed list of 0 and 1 counts 2, a list of only 0 counts
  // 1, for the state now held.
  return optionhub::listHolds(allowed, kGrayPrinting) ? 2 : 1;
}

ItemAnswer2 Item_GRAYSCALE2::OnGetItem(StatusToken*) {
  if (settings() == nullptr) return {};
  // The two modes read different fields of the settings object, so a set has to fill the one that
  // its own mode reads back.
  const Number& value = isCheckBoxMode() ? settings()->grayScaleChkBox() : settings()->grayScale();
  if (value.isNull()) return {};
  return value;
}

void Item_GRAYSCALE2::OnSetItem(const platform::Value& value, StatusToken* error) {
  if (settings() == nullptr) return fail(error, kRetBadParameter);
  const std::int64_t v = value.intValue();
  if (isCheckBoxMode()) {
    const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kGrayScaleKey);
    if (!allowed) return fail(error, kRetBadParameter);
    if (!optionhub::listHolds(allowed, kGrayPrinting)) {
      // Grey printing is not allowed now: only the current state stands.
      const Number& current = settings()->grayScaleChkBox();
      // Setting the state already held succeeds at once, without the cascade or any write. With
      // the box at 0 and grey printing not allowed, 0 returns here and 1 fails; with no state
      // held, every value fails.
      if (!current.isNull() && current.intValue() == v) return;
      return fail(error, kRetNotAvailable);
    }
    // A check box takes 0 and 1 only.
    if (v != 0 && v != 1) return fail(error, kRetNotAvailable);
    // Both fields must change together: OnGetItem reads the check box field in this mode, but
    // Item_COLORMODE2::available looks at grayScale.
    settings()->setGrayScale(Number(v));
    settings()->setGrayScaleChkBox(Number(v));
  } else {
    bool offered = false;
    for (const auto& mode : zepPrintCapabilities->getAvailableColorMode()) {
      offered = offered || mode.intValue() == v;
    }
    // The value must be one of the colour modes available now, the same list that OnGetCount and
    // OnEnumItems use.
    if (!offered) return fail(error, kRetNotAvailable);
    settings()->setGrayScale(Number(v));
  }
  // Both branches meet here once the new grey scale is stored, so every change is followed by the
  // cascade and then by the custom print mode.
  optionhub2::runCascade(*zepPrintCapabilities, 2, 1);
  optionhub2::writeCustomPrintMode(*zepPrintCapabilities, *ddiIOTicket);
}

platform::Value Item_GRAYSCALE2::OnEnumItems(StatusToken*) {
  if (!isCheckBoxMode()) {
    std::vector<std::int64_t> modes;
    for (const auto& mode : zepPrintCapabilities->getAvailableColorMode()) {
      modes.push_back(mode.intValue());
    }
    return optionhub::numberList(modes);
  }
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kGrayScaleKey);
  if (!allowed) return {};
  // With grey printing allowed both states are offered, and the settings object is not needed.
  if (optionhub::listHolds(allowed, kGrayPrinting)) {
    return optionhub::numberList(std::vector<std::int64_t>{0, 1});
  }
  // Otherwise only the state now held is offered, the one value OnSetItem would still take; with
  // no state there is nothing to list.
  if (settings() == nullptr || settings()->grayScaleChkBox().isNull()) return {};
  return optionhub::numberList(std::vector<std::int64_t>{settings()->grayScaleChkBox().intValue()});
}

platform::Value Item_GRAYSCALE2::OnEnumItemNames(StatusToken* error) {
  if (isCheckBoxMode()) {
    // Only the list mode has names; the check box still answers its count and values.
    fail(error, kRetNotSupported);
    return {};
  }
  std::vector<std::string> names;
  for (const auto& mode : zepPrintCapabilities->getAvailableColorMode()) {
    if (auto name = zepPrintCapabilities->choiceNameForKey(kGrayScaleKey, mode)) {
      names.push_back(std::move(*name));
    }
  }
  return optionhub::nameList(names);
}

platform::Value Item_GRAYSCALE2::OnGetDefault(StatusToken*) {
  // Taken from the capabilities, not the settings object, so a default can be given even when
  // OnGetItem has nothing to read.
  const Number value = zepPrintCapabilities->capabilityDefValueForKey(kGrayScaleKey);
  if (value.isNull()) return {};
  return ddiIOTicket->tblConvertComToDDI(kItemGrayScale, value);
}

// --- item 68 -------------------------------------------------------------------

bool Item_COLORMODE2::available() const {
  // Asked first: without roll output the item is available whatever the media or the grey scale.
  if (!zepPrintCapabilities->isOutputTypeRollSupported()) return true;
  if (optionhub2::isPrinterSettingMedia(*zepPrintCapabilities)) return false;
  // A missing settings object counts as no grey scale set, which leaves the item available.
  const Number gray = settings() != nullptr ? settings()->grayScale() : Number();
  // With roll output, a grey scale of 0 or 2 leaves colour mode available, while 1 or 3 takes it
  // away.
  return gray.isNull() || (gray.intValue() != 1 && gray.intValue() != 3);
}

std::int64_t Item_COLORMODE2::OnGetSize(StatusToken* error) {
  if (available()) return 4;
  // Each operation of this item reports kRetNotAvailable itself, since available() only answers
  // yes or no.
  fail(error, kRetNotAvailable);
  return 0;
}

std::int64_t Item_COLORMODE2::OnGetCount(StatusToken* error) {
  if (!available()) {
    fail(error, kRetNotAvailable);
    return 0;
  }
  return static_cast<std::int64_t>(
      optionhub::listSize(zepPrintCapabilities->defValuesForKey(optionhub2::kIntentKey)));
}

ItemAnswer2 Item_COLORMODE2::OnGetItem(StatusToken* error) {
  if (!available()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  const Number intent = ddiIOTicket->readVQPrintSettingsForKey(optionhub2::kIntentKey);
  if (intent.isNull()) return {};
  // Item_COLORMATCHING2 writes the same key through its own mapping, so the ticket may hold an
  // intent this mapping cannot express; the answer is then empty, without an error.
  const auto value = optionhub2::itemValueOfIntent(
      optionhub2::colourModeMapping(),
      zepPrintCapabilities->defValueForKey(optionhub2::kColorAdjustModeKey), intent.intValue());
  return value ? ItemAnswer2{Number(*value)} : ItemAnswer2{};
}

void Item_COLORMODE2::OnSetItem(const platform::Value& value, StatusToken* error) {
  if (!available()) return fail(error, kRetNotAvailable);
  const auto intent = optionhub2::intentOfItemValue(
      optionhub2::colourModeMapping(),
      zepPrintCapabilities->defValueForKey(optionhub2::kColorAdjustModeKey), value.intValue());
  // A value with no intent in the mapping is a bad parameter; one whose intent exists but is not
  // among the PPD's choices fails below as not available.
  if (!intent) return fail(error, kRetBadParameter);
  const auto choices = zepPrintCapabilities->defValuesForKey(optionhub2::kIntentKey);
  if (!choices) return;  // nothing to choose from: nothing written
  if (!optionhub::listHolds(choices, *intent)) return fail(error, kRetNotAvailable);
  ddiIOTicket->writeVQPrintSettings(Number(*intent), optionhub2::kIntentKey);
}

platform::Value Item_COLORMODE2::OnEnumItems(StatusToken* error) {
  if (!available()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  const auto choices = zepPrintCapabilities->defValuesForKey(optionhub2::kIntentKey);
  const Number adjustMode = zepPrintCapabilities->defValueForKey(optionhub2::kColorAdjustModeKey);
  std::vector<std::int64_t> values;
  // Missing choices lead to a list built from no values, where Item_COLORMATCHING2 returns an
  // empty Value instead.
  if (choices) {
    for (const auto& choice : *choices) {
      const auto value = optionhub2::itemValueOfIntent(optionhub2::colourModeMapping(), adjustMode,
                                                       choice.intValue());
      if (value) values.push_back(*value);
    }
  }
  return optionhub::numberList(values);
}

platform::Value Item_COLORMODE2::OnEnumItemNames(StatusToken* error) {
  if (!available()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return optionhub::nameList(zepPrintCapabilities->defValueNamesForKey(optionhub2::kIntentKey));
}

platform::Value Item_COLORMODE2::OnGetDefault(StatusToken* error) {
  if (!available()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  // Starts from the PPD's default intent rather than the ticket's, then takes the same mapping as
  // OnGetItem.
  const Number intent = zepPrintCapabilities->defValueForKey(optionhub2::kIntentKey);
  if (intent.isNull()) return {};
  const auto value = optionhub2::itemValueOfIntent(
      optionhub2::colourModeMapping(),
      zepPrintCapabilities->defValueForKey(optionhub2::kColorAdjustModeKey), intent.intValue());
  return value ? Number(*value) : Number();
}

// --- item 69 -------------------------------------------------------------------

namespace {
// KLVQRGB2GrayConvert 0 or 1 as it stands; none for any other value.
Number onOff(const Number& value) {
  if (value.isNull() || (value.intValue() != 0 && value.intValue() != 1)) return {};
  return Number(value.intValue());
}
}  // namespace

std::int64_t Item_DIRECTGRAYSCALE2::OnGetSize(StatusToken* error) {
  const auto check = optionhub2::checkBlackAdjustment(*zepPrintCapabilities);
  // The status is reported before availability is tested, so whatever the check found reaches the
  // caller in both cases. The other operations of this item keep this order.
  optionhub2::reportStatus(error, check);
  return check.available ? 4 : 0;
}

std::int64_t Item_DIRECTGRAYSCALE2::OnGetCount(StatusToken* error) {
  const auto check = optionhub2::checkBlackAdjustment(*zepPrintCapabilities);
  optionhub2::reportStatus(error, check);
  return check.available ? 2 : 0;
}

ItemAnswer2 Item_DIRECTGRAYSCALE2::OnGetItem(StatusToken* error) {
  const auto check = optionhub2::checkBlackAdjustment(*zepPrintCapabilities);
  optionhub2::reportStatus(error, check);
  if (!check.available) return {};
  // Filtered through onOff, so a ticket value such as 2 reads as an empty answer and never reaches
  // the caller.
  const Number value = onOff(ddiIOTicket->readVQPrintSettingsForKey(kGrayConvertKey));
  return value.isNull() ? ItemAnswer2{} : ItemAnswer2{value};
}

void Item_DIRECTGRAYSCALE2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto check = optionhub2::checkBlackAdjustment(*zepPrintCapabilities);
  optionhub2::reportStatus(error, check);
  if (!check.available) return;
  const std::int64_t v = value.intValue();
  // Refused before the write, so this item puts nothing but 0 or 1 into the key.
  if (v != 0 && v != 1) return fail(error, kRetNotAvailable);
  ddiIOTicket->writeVQPrintSettings(Number(v), kGrayConvertKey);
}

platform::Value Item_DIRECTGRAYSCALE2::OnEnumItems(StatusToken* error) {
  const auto check = optionhub2::checkBlackAdjustment(*zepPrintCapabilities);
  optionhub2::reportStatus(error, check);
  if (!check.available) return {};
  return optionhub::numberList(std::vector<std::int64_t>{0, 1});
}

platform::Value Item_DIRECTGRAYSCALE2::OnGetDefault(StatusToken* error) {
  const auto check = optionhub2::checkBlackAdjustment(*zepPrintCapabilities);
  optionhub2::reportStatus(error, check);
  if (!check.available) return {};
  // The PPD's default passes the same filter as the ticket's value, so it too is 0, 1 or null.
  return onOff(zepPrintCapabilities->defValueForKey(kGrayConvertKey));
}
