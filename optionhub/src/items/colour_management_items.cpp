// Items 30, 31, 47 and 125: colour matching, gamma, correction mode and the
// application filter ID.
#include "items/colour_management_items.h"

#include "items/intent_mapping.h"
#include "items/print_option_keys.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::StatusToken;
using printmodel::Number;

namespace {
// Answers the colour matching, gamma, correction mode and filter ID items straight from two
// sources: choices and defaults come from zepPrintCapabilities, current values from ddiIOTicket.
// Colour matching stores an intent and translates it both ways through colourMatchingMapping and
// the default adjust mode, while gamma passes its number through unchanged. Sets write the ticket
// directly, with no cascade afterwards. Correction mode keeps no state, and the filter ID is only
// read.
constexpr const char* kGammaKey = "KLVQGamma2";
// Colour matching's value that changes nothing.
constexpr std::int64_t kMatchingUnchanged = 3;
}  // namespace

// --- item 30 -------------------------------------------------------------------

std::int64_t Item_COLORMATCHING2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_COLORMATCHING2::OnGetCount(StatusToken*) {
  const std::size_t choices =
      optionhub::listSize(zepPrintCapabilities->defValuesForKey(optionhub2::kIntentKey));
  // The extra one stands for value 3, which OnEnumItems appends: four intents give a count of 5.
  // With no intents the item counts 0, not 1.
  return choices == 0 ? 0 : static_cast<std::int64_t>(choices + 1);
}

ItemAnswer2 Item_COLORMATCHING2::OnGetItem(StatusToken*) {
  const Number intent = ddiIOTicket->readVQPrintSettingsForKey(optionhub2::kIntentKey);
  if (intent.isNull()) return {};
  // An intent the mapping has no item value for gives an empty answer, just as a missing intent
  // does, and no error is set in either case.
  const auto value = optionhub2::itemValueOfIntent(
      optionhub2::colourMatchingMapping(),
      zepPrintCapabilities->defValueForKey(optionhub2::kColorAdjustModeKey), intent.intValue());
  return value ? ItemAnswer2{Number(*value)} : ItemAnswer2{};
}

void Item_COLORMATCHING2::OnSetItem(const platform::Value& value, StatusToken* error) {
  // The adjust mode is looked at before the value, so without one even an unknown value ends
  // quietly instead of failing.
  const Number adjustMode = zepPrintCapabilities->defValueForKey(optionhub2::kColorAdjustModeKey);
  if (adjustMode.isNull()) return;  // no mapping: nothing written
  const std::int64_t v = value.intValue();
  // Value 3 leaves before the mapping is asked, so it succeeds and the ticket keeps the intent it
  // has.
  if (v == kMatchingUnchanged) return;
  const auto intent =
      optionhub2::intentOfItemValue(optionhub2::colourMatchingMapping(), adjustMode, v);
  if (!intent) return fail(error, kRetBadParameter);
  // Not checked against the PPD's choices.
  ddiIOTicket->writeVQPrintSettings(Number(*intent), optionhub2::kIntentKey);
}

platform::Value Item_COLORMATCHING2::OnEnumItems(StatusToken*) {
  const auto choices = zepPrintCapabilities->defValuesForKey(optionhub2::kIntentKey);
  if (!choices) return {};
  const Number adjustMode = zepPrintCapabilities->defValueForKey(optionhub2::kColorAdjustModeKey);
  std::vector<std::int64_t> values;
  for (const auto& choice : *choices) {
    const auto value = optionhub2::itemValueOfIntent(optionhub2::colourMatchingMapping(),
                                                     adjustMode, choice.intValue());
    // Intents that have no colour matching value under this adjust mode are left out of the list.
    if (value) values.push_back(*value);
  }
  // Added after the loop, so 3 comes last and is offered even if none of the intents could be
  // mapped.
  values.push_back(kMatchingUnchanged);
  return optionhub::numberList(values);
}

platform::Value Item_COLORMATCHING2::OnEnumItemNames(StatusToken*) {
  const std::size_t choices =
      optionhub::listSize(zepPrintCapabilities->defValuesForKey(optionhub2::kIntentKey));
  if (choices == 0) return {};
  // Sized by the same rule as OnGetCount, one entry for each choice and one for value 3.
  return optionhub::nameList(std::vector<std::string>(choices + 1));
}

platform::Value Item_COLORMATCHING2::OnGetDefault(StatusToken*) {
  const Number intent = zepPrintCapabilities->defValueForKey(optionhub2::kIntentKey);
  if (intent.isNull()) return {};
  // Uses the same mapping and adjust mode as OnGetItem, so the default and the current value can
  // be compared as item values.
  const auto value = optionhub2::itemValueOfIntent(
      optionhub2::colourMatchingMapping(),
      zepPrintCapabilities->defValueForKey(optionhub2::kColorAdjustModeKey), intent.intValue());
  return value ? Number(*value) : Number();
}

// --- item 31 -------------------------------------------------------------------

std::int64_t Item_GAMMATABLE2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_GAMMATABLE2::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(
      optionhub::listSize(zepPrintCapabilities->defValuesForKey(kGammaKey)));
}

ItemAnswer2 Item_GAMMATABLE2::OnGetItem(StatusToken*) {
  const Number gamma = ddiIOTicket->readVQPrintSettingsForKey(kGammaKey);
  return gamma.isNull() ? ItemAnswer2{} : ItemAnswer2{gamma};
}

void Item_GAMMATABLE2::OnSetItem(const platform::Value& value, StatusToken* error) {
  // Checked before the write, so a gamma outside the PPD's list leaves the ticket as it was.
  if (!optionhub::listHolds(zepPrintCapabilities->defValuesForKey(kGammaKey), value.intValue())) {
    return fail(error, kRetBadParameter);
  }
  ddiIOTicket->writeVQPrintSettings(Number(value.intValue()), kGammaKey);
}

platform::Value Item_GAMMATABLE2::OnEnumItems(StatusToken*) {
  return optionhub::numberList(zepPrintCapabilities->defValuesForKey(kGammaKey));
}

platform::Value Item_GAMMATABLE2::OnGetDefault(StatusToken*) {
  return zepPrintCapabilities->defValueForKey(kGammaKey);
}

// --- item 47 -------------------------------------------------------------------

std::int64_t Item_CORRECTIONMODE2::OnGetSize(StatusToken*) { return 4; }
// Must agree with the three values of OnEnumItems and the three names of OnEnumItemNames.
std::int64_t Item_CORRECTIONMODE2::OnGetCount(StatusToken*) { return 3; }
ItemAnswer2 Item_CORRECTIONMODE2::OnGetItem(StatusToken*) { return Number(0); }
// Even a value outside 0 to 2 is dropped without an error, and OnGetItem goes on answering 0.
void Item_CORRECTIONMODE2::OnSetItem(const platform::Value&, StatusToken*) {}
platform::Value Item_CORRECTIONMODE2::OnEnumItems(StatusToken*) {
  return optionhub::numberList(std::vector<std::int64_t>{0, 1, 2});
}
platform::Value Item_CORRECTIONMODE2::OnEnumItemNames(StatusToken*) {
  return optionhub::nameList(std::vector<std::string>(3));
}
platform::Value Item_CORRECTIONMODE2::OnGetDefault(StatusToken*) { return Number(0); }

// --- item 125 ------------------------------------------------------------------

std::int64_t Item_FILTERID::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_FILTERID::OnGetCount(StatusToken*) { return 1; }
ItemAnswer2 Item_FILTERID::OnGetItem(StatusToken* error) {
  const Number filter = zepPrintCapabilities->appFilterID();
  // A missing ID is reported as an error here, whereas a missing intent or gamma above is just an
  // empty answer.
  if (filter.isNull()) {
    fail(error, kRetBadParameter);
    return {};
  }
  return filter;
}
