// Items 103, 139 and 140: clear coat and fluorescent spot colours.
#include "items/clear_and_spot_ink_items.h"

#include "items/item_steps.h"
#include "shared/option_keys.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::kRetNotAvailable;
using optionhub::StatusToken;
using printmodel::Number;

namespace {
constexpr const char* kClearCoatKey = "KLVQClearCoatArea";
constexpr std::string_view kSpotColourKey = optionhub::kSpotColourSwitchKey;
// The clear-coat area that is never offered (item value 2).
constexpr std::int64_t kAreaNeverOffered = 3;
// The same area as above in the item's numbering. OnGetCount filters by the ticket value 3 and
// OnEnumItems by the item value 2, so the two constants must keep naming the same area or the
// count and the list drift apart.
constexpr std::int64_t kItemValueNeverOffered = 2;
constexpr std::int64_t kAreaWithoutInkMode = 1;
// The ticket's text of a spot-colour key reads as 1 (True) or 0 (False).
constexpr std::int64_t kSpotColourTrue = 1;
constexpr std::int64_t kSpotColourFalse = 0;
}  // namespace

// --- item 103 ------------------------------------------------------------------

std::int64_t Item_CLEARCOATING2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_CLEARCOATING2::OnGetCount(StatusToken*) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kClearCoatKey);
  std::int64_t count = 0;
  if (allowed) {
    // Allowed areas 1, 2, 3 and 10 count as three.
    for (const auto& area : *allowed) count += area.intValue() != kAreaNeverOffered ? 1 : 0;
  }
  return count;
}

ItemAnswer2 Item_CLEARCOATING2::OnGetItem(StatusToken*) {
  const Number area = ddiIOTicket->readVQPrintSettingsForKey(kClearCoatKey);
  if (area.isNull()) return {};
  // Only these four areas have an answer; an unset or other area gives an empty one without a
  // status. Area 3 is still reported when the ticket holds it, although it is neither offered nor
  // accepted by a set.
  switch (area.intValue()) {
    case 1:
    case 2:
    case 3:
    case 10:
      return ddiIOTicket->tblConvertTicketToDDI(kClearCoatKey, area);
    default:
      return {};
  }
}

// The value is first turned into a ticket area and checked, and then compared with the allowed
// areas and the current one. Settings change only for an allowed area that differs from a current
// area that is set. Every refusal returns before the first write.
void Item_CLEARCOATING2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const Number area = ddiIOTicket->tblConvertDDIToTicket(kClearCoatKey, value);
  if (area.intValue() == kAreaNeverOffered) return fail(error, kRetNotAvailable);
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kClearCoatKey);
  if (!allowed || settings() == nullptr) return fail(error, kRetBadParameter);
  if (allowed->empty()) return fail(error, kRetNotAvailable);
  const Number& current = settings()->clearCoatArea();
  bool change = false;
  bool found = false;
  for (const auto& entry : *allowed) {
    if (entry.intValue() != area.intValue()) continue;
    // The first allowed entry that differs from the current area settles the matter, so the search
    // stops. Otherwise found tells a listed area, which returns quietly, from an unlisted one,
    // which is reported as not available.
    if (!current.isNull() && current.intValue() != area.intValue()) {
      change = true;
      break;
    }
    found = true;
  }
  if (!change) {
    if (!found) fail(error, kRetNotAvailable);
    return;
  }
  // With any other single area nothing is stored here, yet the two steps after this block still
  // run.
  if (allowed->size() == 1) {
    // A single area: only area 1 is stored, with clear-ink mode 0.
    if (area.intValue() == kAreaWithoutInkMode) {
      settings()->setClearCoatArea(Number(kAreaWithoutInkMode));
      settings()->setClearInkMode(Number(0));
    }
  } else {
    // With several areas the ink mode takes the area's own number: area 2 out of 1, 2 and 10
    // stores area 2 and mode 2. Area 1 gets mode 1 here, not the 0 of the single-area case.
    settings()->setClearCoatArea(area);
    settings()->setClearInkMode(area);
  }
  // Both steps follow the writes to the settings so that they work from the new area. A refused or
  // unchanged area has returned earlier and triggers neither.
  optionhub2::runCascade(*zepPrintCapabilities, 8, 1);
  optionhub2::writeCustomPrintMode(*zepPrintCapabilities, *ddiIOTicket);
}

platform::Value Item_CLEARCOATING2::OnEnumItems(StatusToken*) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kClearCoatKey);
  if (!allowed) return {};
  std::vector<std::int64_t> values;
  for (const auto& area : *allowed) {
    const std::int64_t value = ddiIOTicket->tblConvertTicketToDDI(kClearCoatKey, area).intValue();
    // The filter works on the converted value, unlike the one in OnGetCount.
    if (value != kItemValueNeverOffered) values.push_back(value);
  }
  return optionhub::numberList(values);
}

platform::Value Item_CLEARCOATING2::OnGetDefault(StatusToken*) {
  const Number area = zepPrintCapabilities->defValueForKey(kClearCoatKey);
  if (area.isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kClearCoatKey, area);
}

// --- item 139 ------------------------------------------------------------------

std::int64_t Item_SPOTCOLORMENU::OnGetSize(StatusToken* error) {
  if (zepPrintCapabilities->isVisibleFluorescenceSpot()) return 4;
  fail(error, kRetNotAvailable);
  return 0;
}

std::int64_t Item_SPOTCOLORMENU::OnGetCount(StatusToken* error) {
  // Two states, off and on, whatever the menu holds; OnEnumItems takes its values from the menu.
  if (zepPrintCapabilities->isVisibleFluorescenceSpot()) return 2;
  fail(error, kRetNotAvailable);
  return 0;
}

ItemAnswer2 Item_SPOTCOLORMENU::OnGetItem(StatusToken* error) {
  const Number choice = ddiIOTicket->readVQPrintSettingsForKey(kSpotColourKey);
  if (choice.isNull() || !zepPrintCapabilities->isVisibleFluorescenceSpot()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  // Any set choice other than kChoiceOn reads as 0.
  return Number(choice.intValue() == optionhub::kChoiceOn ? 1 : 0);
}

void Item_SPOTCOLORMENU::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto menu = zepPrintCapabilities->availableSpotColorMenu();
  if (!menu || !zepPrintCapabilities->isVisibleFluorescenceSpot()) {
    return fail(error, kRetNotAvailable);
  }
  const std::int64_t state = value.intValue();
  if (state != 0 && state != 1) return fail(error, kRetBadParameter);
  // The menu lists choices, not check box states, so the state is converted before the lookup:
  // state 1 becomes choice 2 and state 0 becomes choice 1. A menu holding only choice 1 thus
  // accepts 0 and refuses 1.
  const std::int64_t choice = optionhub::choiceOfCheckBox(state);
  if (!optionhub::listHolds(menu, choice)) return fail(error, kRetBadParameter);
  // The ticket writes the choice as the PPD's Boolean text ("True", "False").
  ddiIOTicket->writeVQPrintSettings(Number(choice), kSpotColourKey);
}

platform::Value Item_SPOTCOLORMENU::OnEnumItems(StatusToken* error) {
  // Hidden spot colours announce size and count 0, so the caller's area
  // has no room for a value: nothing is enumerated then.
  if (!zepPrintCapabilities->isVisibleFluorescenceSpot()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  const auto menu = zepPrintCapabilities->availableSpotColorMenu();
  // Visible spot colours do not guarantee a menu, so its absence is tested separately.
  if (!menu) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return optionhub::numberList(optionhub::checkBoxStates(menu));
}

platform::Value Item_SPOTCOLORMENU::OnGetDefault(StatusToken* error) {
  // The default comes from the capabilities alone; neither the ticket nor the visibility of the
  // spot colours is consulted.
  const Number choice = zepPrintCapabilities->capabilityDefValueForKey(kSpotColourKey);
  if (choice.isNull()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return Number(choice.intValue() == optionhub::kChoiceOn ? 1 : 0);
}

// --- item 140 ------------------------------------------------------------------

bool Item_SPOTCOLORITEMS::available() const {
  // The switch only needs to have a value in the ticket, on or off. The single colours can
  // therefore be read and set while the switch is off.
  return zepPrintCapabilities->isVisibleFluorescenceSpot() &&
         !ddiIOTicket->readVQPrintSettingsForKey(kSpotColourKey).isNull();
}

std::int64_t Item_SPOTCOLORITEMS::OnGetSize(StatusToken* error) {
  if (available()) return 4;
  fail(error, kRetNotAvailable);
  return 0;
}

std::int64_t Item_SPOTCOLORITEMS::OnGetCount(StatusToken* error) {
  // One value for each key, matching the list of weights that OnEnumItems builds.
  if (available()) return static_cast<std::int64_t>(optionhub::kSpotColourKeys.size());
  fail(error, kRetNotAvailable);
  return 0;
}

ItemAnswer2 Item_SPOTCOLORITEMS::OnGetItem(StatusToken* error) {
  if (!available()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  // Keys in bit order; the first key that is neither True nor False ends
  // the reading.
  std::int64_t mask = 0;
  // The weight doubles with each key read, so the key at index i stands for 2 to the power i.
  // True, False, True followed by an unreadable key gives 1 + 4 = 5, and the keys after the break
  // add nothing.
  std::int64_t weight = 1;
  for (std::string_view key : optionhub::kSpotColourKeys) {
    const Number value = ddiIOTicket->readVQPrintSettingsForKey(key);
    if (value.isNull() ||
        (value.intValue() != kSpotColourTrue && value.intValue() != kSpotColourFalse)) {
      break;
    }
    if (value.intValue() == kSpotColourTrue) mask += weight;
    weight *= 2;
  }
  return Number(mask);
}

void Item_SPOTCOLORITEMS::OnSetItem(const platform::Value& value, StatusToken* error) {
  if (!available() || !zepPrintCapabilities->availableSpotColorMenu()) {
    return fail(error, kRetNotAvailable);
  }
  // The value as a 16-bit number; from the highest weight down, a key is
  // True while the rest holds its weight. 2048 or more: all True; a
  // negative value: all False.
  std::int64_t rest = static_cast<std::int16_t>(value.intValue());
  const auto& keys = optionhub::kSpotColourKeys;
  // The index is unsigned, so it is tested before it is decremented: the body sees size - 1 down
  // to 0 and the loop ends without using a wrapped index. Going down matters, because the largest
  // weights must be taken out first: 5 takes 4, skips 2 and takes 1.
  for (std::size_t i = keys.size(); i-- > 0;) {
    const std::int64_t weight = std::int64_t{1} << i;
    const bool on = rest >= weight;
    if (on) rest -= weight;
    // Keys that are off are written too, otherwise a True from an earlier set would survive. The
    // write takes the choices kChoiceOn and kChoiceOff, not the 1 and 0 that OnGetItem compares
    // with.
    ddiIOTicket->writeVQPrintSettings(Number(on ? optionhub::kChoiceOn : optionhub::kChoiceOff),
                                      keys[i]);
  }
}

platform::Value Item_SPOTCOLORITEMS::OnEnumItems(StatusToken* error) {
  // Unavailable, the item announces size and count 0: nothing to write.
  if (!available() || !zepPrintCapabilities->availableSpotColorMenu()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  // Each value stands for one colour (1, 2, 4 and so on); a combination is the sum of its weights,
  // as OnGetItem and OnSetItem use it.
  std::vector<std::int64_t> weights;
  for (std::size_t i = 0; i < optionhub::kSpotColourKeys.size(); ++i) {
    weights.push_back(std::int64_t{1} << i);
  }
  return optionhub::numberList(weights);
}

// The mask 1 means only the first key is on. It is a fixed answer, given even when the item is
// unavailable.
platform::Value Item_SPOTCOLORITEMS::OnGetDefault(StatusToken*) { return Number(1); }
