// Items 3, 5, 66, 137 and 138: cartridge, print quality, printing after
// reception and print purpose.
#include "items/quality_items.h"

#include "items/item_steps.h"
#include "items/print_option_keys.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::kRetNotAvailable;
using optionhub::kRetNotSupported;
using optionhub::StatusToken;
using printmodel::Number;

namespace {
// Lets a caller read, set and list the cartridge, the print quality (as one of three positions or
// as a direct value), printing after reception and the print purpose. Values go from the settings
// or the job ticket through the conversion tables where a method uses them, and sets are checked
// against what the printer offers before anything is stored. Setting the cartridge or the quality
// can change other settings, so those sets run a cascade after the store. Items 5 and 66 share the
// one print quality in the settings, so a set through either is seen by the other.
constexpr const char* kCartridgeKey = "KLVQCartridge";
constexpr const char* kQualityKey = "KLVQPrintQuality";
constexpr const char* kSliderKey = "KLVQPQualitySlider";
constexpr const char* kPurposeKey = "KLVQPrintPurpose";
constexpr const char* kAfterReceptionKey = "KLVQPrintAfterReception";
constexpr const char* kAfterReceptionBoxKey = "KLVQPrintAfterReceptionChkBox";
// A position of the three-position map that is not offered.
constexpr std::int64_t kPositionNotOffered = 30;
}  // namespace

// --- item 3 --------------------------------------------------------------------

Item_QKCARTRIDGE2::Selection Item_QKCARTRIDGE2::selection() const {
  // Three cases steer the methods of this item. A missing value means no cartridge selection, -1
  // or 0 means the user may choose, and any other number means the printer's default cartridge is
  // the only one.
  const Number select = zepPrintCapabilities->defValueForKey("KLVQCartridgeSelect");
  if (select.isNull()) return Selection::None;
  return select.intValue() == -1 || select.intValue() == 0 ? Selection::Selectable
                                                           : Selection::Fixed;
}

std::int64_t Item_QKCARTRIDGE2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_QKCARTRIDGE2::OnGetCount(StatusToken*) {
  // The count is 1 for a fixed cartridge and also when there is no selection at all, although
  // OnEnumItems then returns nothing.
  if (selection() != Selection::Selectable) return 1;
  return static_cast<std::int64_t>(
      optionhub::listSize(zepPrintCapabilities->defValuesForKey(kCartridgeKey)));
}

ItemAnswer2 Item_QKCARTRIDGE2::OnGetItem(StatusToken*) {
  if (settings() == nullptr || settings()->cartridge().isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kCartridgeKey, settings()->cartridge());
}

// Takes one of two paths. A fixed cartridge accepts only its own value and is stored without a
// cascade; a selectable one must be among the PPD's choices and then updates the dependent
// settings.
void Item_QKCARTRIDGE2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const Number cartridge = ddiIOTicket->tblConvertDDIToTicket(kCartridgeKey, value);
  switch (selection()) {
    case Selection::None:
      return fail(error, kRetBadParameter);
    case Selection::Fixed: {
      const Number fixed = zepPrintCapabilities->defValueForKey(kCartridgeKey);
      if (fixed.isNull() || settings() == nullptr) return fail(error, kRetBadParameter);
      // A request for any cartridge but the fixed one is kRetNotAvailable; kRetBadParameter is
      // kept for a missing default or missing settings.
      if (fixed.intValue() != cartridge.intValue()) return fail(error, kRetNotAvailable);
      settings()->setCartridge(cartridge);
      return;
    }
    case Selection::Selectable:
      break;
  }
  const auto choices = zepPrintCapabilities->defValuesForKey(kCartridgeKey);
  if (!choices || settings() == nullptr) return fail(error, kRetBadParameter);
  if (!optionhub::listHolds(choices, cartridge.intValue())) return fail(error, kRetNotAvailable);
  settings()->setCartridge(cartridge);
  // The cascade follows the store so that it works from the new cartridge, and the custom print
  // mode is written last, after the cascade has run. The cascade's result is not checked, so its
  // failure does not reach the caller.
  optionhub2::runCascade(*zepPrintCapabilities, 1, 0);
  optionhub2::writeCustomPrintMode(*zepPrintCapabilities, *ddiIOTicket);
}

platform::Value Item_QKCARTRIDGE2::OnEnumItems(StatusToken*) {
  switch (selection()) {
    case Selection::None:
      return {};
    case Selection::Fixed: {
      const Number fixed = zepPrintCapabilities->defValueForKey(kCartridgeKey);
      if (fixed.isNull()) return {};
      return optionhub::numberList(std::vector<std::int64_t>{fixed.intValue()});
    }
    case Selection::Selectable:
      break;
  }
  return optionhub::numberList(zepPrintCapabilities->defValuesForKey(kCartridgeKey));
}

platform::Value Item_QKCARTRIDGE2::OnEnumItemNames(StatusToken*) {
  const auto names = zepPrintCapabilities->defValueNamesForKey(kCartridgeKey);
  switch (selection()) {
    case Selection::None:
      return {};
    case Selection::Selectable:
      return optionhub::nameList(names);
    case Selection::Fixed:
      break;
  }
  // The one name that stands at the default's place among the choices.
  const Number fixed = zepPrintCapabilities->defValueForKey(kCartridgeKey);
  const auto choices = zepPrintCapabilities->defValuesForKey(kCartridgeKey);
  if (fixed.isNull() || !choices || !names) return {};
  // Values and names are matched by index, up to the end of the shorter list. With choices 1, 2, 4
  // and default 2, the name at index 1 is returned; a default that is not among the choices gives
  // an empty value.
  for (std::size_t i = 0; i < choices->size() && i < names->size(); ++i) {
    if ((*choices)[i].intValue() == fixed.intValue()) {
      return optionhub::nameList(std::vector<std::string>{(*names)[i]});
    }
  }
  return {};
}

platform::Value Item_QKCARTRIDGE2::OnGetDefault(StatusToken*) {
  const Number cartridge = zepPrintCapabilities->defValueForKey(kCartridgeKey);
  if (cartridge.isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kCartridgeKey, cartridge);
}

// --- item 5 --------------------------------------------------------------------

namespace {
// The positions (1 to 3) of the map that are offered.
std::vector<std::int64_t> offeredPositions(const std::vector<Number>& map) {
  // Only the first three entries count, and index i becomes position i + 1. A map of 30, 10, 20
  // gives positions 2 and 3, since 30 marks the first as not offered.
  std::vector<std::int64_t> positions;
  for (std::size_t i = 0; i < map.size() && i < 3; ++i) {
    if (map[i].intValue() != kPositionNotOffered) {
      positions.push_back(static_cast<std::int64_t>(i + 1));
    }
  }
  return positions;
}

// The position that quality q falls into (0 for none), by the number of
// offered positions.
std::int64_t positionOfQuality(const std::vector<Number>& map, const Number& quality) {
  // Treats the map's values as lower bounds: the quality falls into the highest offered position
  // whose value it reaches, and one below them all falls into the lowest offered position. The
  // value of position 1 is therefore never read here.
  const auto offered = offeredPositions(map);
  // The size check protects the reads of map[1] and map[2] below, and 0 tells the caller that
  // there is no position.
  if (quality.isNull() || offered.empty() || map.size() < 3) return 0;
  const std::int64_t q = quality.intValue();
  const std::int64_t m2 = map[1].intValue();
  const std::int64_t m3 = map[2].intValue();
  const bool thirdOffered = m3 != kPositionNotOffered;
  const bool secondOffered = m2 != kPositionNotOffered;
  switch (offered.size()) {
    case 1:
      // With a single offered position the quality does not matter: the map 30, 30, 20 gives 3
      // even for quality 5.
      return offered.front();
    case 3:
      // With the map 5, 10, 20, quality 25 gives 3, quality 12 gives 2 and quality 7 gives 1.
      if (q >= m3) return 3;
      return q >= m2 ? 2 : 1;
    default:  // two positions
      // Position 3 is offered with one other, and a quality below m3 belongs to that other one.
      // With the map 5, 30, 20, quality 12 gives 1; with 30, 10, 20 it gives 2.
      if (thirdOffered) {
        if (q >= m3) return 3;
        return secondOffered ? 2 : 1;
      }
      // Here positions 1 and 2 are the offered pair, so m2 alone divides them. With the map 5, 10,
      // 30, quality 7 gives 1 and quality 10 gives 2.
      return q < m2 ? 1 : 2;
  }
}
}  // namespace

std::int64_t Item_PRINTQUALITY2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_PRINTQUALITY2::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(
      offeredPositions(zepPrintCapabilities->threeMapPrintQuality()).size());
}

ItemAnswer2 Item_PRINTQUALITY2::OnGetItem(StatusToken* error) {
  // Missing settings become a null number, which positionOfQuality turns into 0, so both cases end
  // in the same kRetBadParameter.
  const Number quality = settings() != nullptr ? settings()->printQuality() : Number();
  const std::int64_t position =
      positionOfQuality(zepPrintCapabilities->threeMapPrintQuality(), quality);
  if (position == 0) {
    fail(error, kRetBadParameter);
    return {};
  }
  return Number(position);
}

void Item_PRINTQUALITY2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const std::int64_t position = value.intValue();
  // The range is checked before the position is used as an index into the map; position 1 reads
  // entry 0.
  if (position < 1 || position > 3 || settings() == nullptr) return fail(error, kRetBadParameter);
  const auto map = zepPrintCapabilities->threeMapPrintQuality();
  // A valid position that this printer does not offer is kRetNotAvailable, unlike a number outside
  // 1 to 3.
  if (map.size() < 3 || map[position - 1].intValue() == kPositionNotOffered) {
    return fail(error, kRetNotAvailable);
  }
  // When the printer model already gives this position, nothing is stored and no cascade runs. The
  // stored quality then keeps its own value, even one that differs from the map's value for the
  // position.
  if (zepPrintCapabilities->createThreePosiPrintQuality() == position) return;
  settings()->setPrintQuality(map[position - 1]);
  // The cascade needs the new quality in place, and the custom print mode is written after it. The
  // result of the cascade is not passed on.
  optionhub2::runCascade(*zepPrintCapabilities, 8, 1);
  optionhub2::writeCustomPrintMode(*zepPrintCapabilities, *ddiIOTicket);
}

platform::Value Item_PRINTQUALITY2::OnEnumItems(StatusToken*) {
  return optionhub::numberList(offeredPositions(zepPrintCapabilities->threeMapPrintQuality()));
}

// The user interface type decides: missing or 0 is reported as not supported, 1 gives the names,
// and any other type gives an empty value without a status.
platform::Value Item_PRINTQUALITY2::OnEnumItemNames(StatusToken* error) {
  const Number type = zepPrintCapabilities->pdePrintQualityUIType();
  if (type.isNull() || type.intValue() == 0) {
    fail(error, kRetNotSupported);
    return {};
  }
  if (type.intValue() != 1) return {};
  std::vector<std::string> names;
  for (std::int64_t position : offeredPositions(zepPrintCapabilities->threeMapPrintQuality())) {
    // Names are looked up by position under the current print mode key. A position without a name
    // is left out, so the list can be shorter than that of OnEnumItems.
    if (auto name = zepPrintCapabilities->choiceNameForKey(ddiIOTicket->properPrintModeKey(),
                                                           Number(position))) {
      names.push_back(std::move(*name));
    }
  }
  return optionhub::nameList(names);
}

platform::Value Item_PRINTQUALITY2::OnGetDefault(StatusToken*) {
  const Number quality = zepPrintCapabilities->capabilityDefValueForKey(kQualityKey);
  if (quality.isNull()) return {};
  const auto map = zepPrintCapabilities->threeMapPrintQuality();
  // The default must equal a map value exactly, unlike the get, which works with ranges. With the
  // map 5, 10, 20, a default of 10 gives position 2, but a default of 12 gives an empty value.
  for (std::size_t i = 0; i < map.size() && i < 3; ++i) {
    if (map[i].intValue() == quality.intValue()) return Number(static_cast<std::int64_t>(i + 1));
  }
  return {};
}

// --- item 66 -------------------------------------------------------------------

std::int64_t Item_CUSTOMPRINTQUALITY2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_CUSTOMPRINTQUALITY2::OnGetCount(StatusToken* error) {
  // While isPrinterSettingMedia holds, the quality cannot be chosen directly; the count, the get,
  // the set and the list each make this check and answer kRetNotAvailable.
  if (optionhub2::isPrinterSettingMedia(*zepPrintCapabilities)) {
    fail(error, kRetNotAvailable);
    return 0;
  }
  return static_cast<std::int64_t>(
      optionhub::listSize(zepPrintCapabilities->capabilityValuesForKey(kQualityKey)));
}

ItemAnswer2 Item_CUSTOMPRINTQUALITY2::OnGetItem(StatusToken* error) {
  if (optionhub2::isPrinterSettingMedia(*zepPrintCapabilities)) {
    fail(error, kRetNotAvailable);
    return {};
  }
  if (settings() == nullptr || settings()->printQuality().isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kQualityKey, settings()->printQuality());
}

// Converts the value to a ticket quality, checks it against the qualities allowed now and stores
// it. Missing settings, a blocked medium and a quality outside the list all give kRetNotAvailable.
void Item_CUSTOMPRINTQUALITY2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kQualityKey);
  if (!allowed || settings() == nullptr) return fail(error, kRetNotAvailable);
  const Number quality = ddiIOTicket->tblConvertDDIToTicket(kQualityKey, value);
  if (optionhub2::isPrinterSettingMedia(*zepPrintCapabilities) ||
      !optionhub::listHolds(allowed, quality.intValue())) {
    return fail(error, kRetNotAvailable);
  }
  settings()->setPrintQuality(quality);
  // Without support for the custom print mode the work ends with the stored quality: the slider
  // and the print mode are left alone and no cascade runs.
  if (!zepPrintCapabilities->isPrintMode2CustomSupported()) return;
  // The slider has a conversion table of its own, so it is converted from the caller's value again
  // and not from the quality computed above.
  ddiIOTicket->writeVQPrintSettings(ddiIOTicket->tblConvertDDIToTicket(kSliderKey, value),
                                    kSliderKey);
  // A directly chosen quality belongs to the custom print mode, so the mode is set to 5 along with
  // it. Both ticket values are written before the cascade runs.
  ddiIOTicket->writeVQPrintSettings(Number(optionhub2::kCustomPrintMode),
                                    ddiIOTicket->properPrintModeKey());
  optionhub2::runCascade(*zepPrintCapabilities, 8, 1);
}

platform::Value Item_CUSTOMPRINTQUALITY2::OnEnumItems(StatusToken* error) {
  if (optionhub2::isPrinterSettingMedia(*zepPrintCapabilities)) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return optionhub::numberList(optionhub2::itemValuesOf(
      *ddiIOTicket, kQualityKey, zepPrintCapabilities->capabilityValuesForKey(kQualityKey)));
}

platform::Value Item_CUSTOMPRINTQUALITY2::OnGetDefault(StatusToken*) {
  // The cascade runs first, so that the settings (and after the call the
  // job ticket) follow what the printer allows now.
  optionhub2::runCascade(*zepPrintCapabilities, 5, 1);
  const Number quality = zepPrintCapabilities->capabilityDefValueForKey(kQualityKey);
  if (quality.isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kQualityKey, quality);
}

// --- item 137 ------------------------------------------------------------------

std::int64_t Item_PRINTAFTERRECEPTION::OnGetSize(StatusToken*) { return 4; }
// Fixed at the two check box states, whatever the printer allows; OnEnumItems is where the
// available choices are applied.
std::int64_t Item_PRINTAFTERRECEPTION::OnGetCount(StatusToken*) { return 2; }

ItemAnswer2 Item_PRINTAFTERRECEPTION::OnGetItem(StatusToken* error) {
  // Reads the check box key only, so the get is right as long as OnSetItem writes both keys
  // together.
  const Number state = ddiIOTicket->readVQPrintSettingsForKey(kAfterReceptionBoxKey);
  if (state.isNull()) fail(error, kRetNotAvailable);
  return state.isNull() ? ItemAnswer2{} : ItemAnswer2{state};
}

void Item_PRINTAFTERRECEPTION::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto choices = zepPrintCapabilities->availablePrintAfterReception();
  if (!choices) return fail(error, kRetNotAvailable);
  const std::int64_t state = value.intValue();
  if (state != 0 && state != 1) return fail(error, kRetBadParameter);
  // The caller passes a check box state, but the printer lists choices, so the state is converted
  // before the comparison. A state that is valid in itself but not among the choices is
  // kRetBadParameter.
  const std::int64_t choice = optionhub::choiceOfCheckBox(state);
  if (!optionhub::listHolds(choices, choice)) return fail(error, kRetBadParameter);
  // Choice and check box state are two views of one setting and are written as a pair; changing
  // only one would make the ticket contradict what the get answers.
  ddiIOTicket->writeVQPrintSettings(Number(choice), kAfterReceptionKey);
  ddiIOTicket->writeVQPrintSettings(Number(state), kAfterReceptionBoxKey);
}

platform::Value Item_PRINTAFTERRECEPTION::OnEnumItems(StatusToken* error) {
  const auto choices = zepPrintCapabilities->availablePrintAfterReception();
  if (!choices) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return optionhub::numberList(optionhub::checkBoxStates(choices));
}

platform::Value Item_PRINTAFTERRECEPTION::OnGetDefault(StatusToken* error) {
  const Number choice = zepPrintCapabilities->capabilityDefValueForKey(kAfterReceptionKey);
  if (choice.isNull()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  // Only the choice kChoiceOn counts as 1; any other default is reported as 0.
  return Number(choice.intValue() == optionhub::kChoiceOn ? 1 : 0);
}

// --- item 138 ------------------------------------------------------------------

std::int64_t Item_PRINTPURPOSE::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_PRINTPURPOSE::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(
      optionhub::listSize(zepPrintCapabilities->capabilityValuesForKey(kPurposeKey)));
}

ItemAnswer2 Item_PRINTPURPOSE::OnGetItem(StatusToken* error) {
  if (settings() == nullptr || settings()->printPurpose().isNull()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  // The purpose has no conversion table here: the same number serves as item value, settings value
  // and ticket value.
  return settings()->printPurpose();
}

void Item_PRINTPURPOSE::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kPurposeKey);
  // A missing list or missing settings is kRetNotAvailable, while a purpose outside the list is
  // kRetBadParameter. The cartridge set reports these two cases the other way round.
  if (!allowed || settings() == nullptr) return fail(error, kRetNotAvailable);
  if (!optionhub::listHolds(allowed, value.intValue())) return fail(error, kRetBadParameter);
  settings()->setPrintPurpose(Number(value.intValue()));
  // The purpose is kept in the settings, which the get reads, and in the job ticket, so both are
  // written here.
  ddiIOTicket->writeVQPrintSettings(Number(value.intValue()), kPurposeKey);
}

platform::Value Item_PRINTPURPOSE::OnEnumItems(StatusToken* error) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kPurposeKey);
  if (!allowed) fail(error, kRetNotAvailable);
  return optionhub::numberList(allowed);
}

platform::Value Item_PRINTPURPOSE::OnEnumItemNames(StatusToken*) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kPurposeKey);
  if (!allowed) return {};
  std::vector<std::string> names;
  for (const auto& purpose : *allowed) {
    // A purpose without a choice name is skipped, so the names can be fewer than the values and
    // then no longer match them by index.
    if (auto name = zepPrintCapabilities->choiceNameForKey(kPurposeKey, purpose)) {
      names.push_back(std::move(*name));
    }
  }
  return optionhub::nameList(names);
}

platform::Value Item_PRINTPURPOSE::OnGetDefault(StatusToken* error) {
  const Number purpose = zepPrintCapabilities->capabilityDefValueForKey(kPurposeKey);
  // A missing default sets the status, and the null number is still returned.
  if (purpose.isNull()) fail(error, kRetNotAvailable);
  return purpose;
}
