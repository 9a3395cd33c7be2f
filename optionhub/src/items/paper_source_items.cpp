// Items 50, 136, 34, 48 and Mac 5: paper sources and disc printing.
#include "items/paper_source_items.h"

#include <array>

#include "items/item_steps.h"
#include "items/print_option_keys.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::kRetNotAvailable;
using optionhub::kRetOK;
using optionhub::StatusToken;
using printmodel::Number;

namespace {
// Translates between the paper supply held in the print settings and the item values callers use,
// and reports which media and trays serve disc printing. Answers about sources start from one of
// two lists: capabilityValuesForKey for what the current settings offer, defValuesForKey for what
// the PPD has. ddiIOTicket then converts the stored numbers to item values. Setting the source
// goes the other way: the request is checked, turned into a supply, looked up in the offered list
// and stored, with its place written to the job ticket. Some methods return an empty value without
// setting a status, so an empty answer alone does not mean an error was reported.
constexpr const char* kSupplyKey = "KLVQMediaSupply";
constexpr const char* kPaperGapKey = "KLVQPaperGapCommand";
constexpr const char* kMenuItemKey = "KLVQMediaSupplyMenuItem";
constexpr std::int64_t kItemPaperSource = 50;

// Item values of the paper source with a meaning of their own.
constexpr std::int64_t kPaperGapSource = 60;  // supply 7 with paper gap command 1
constexpr std::int64_t kSourceItem62 = 62;    // supply 3300, not with disc media
constexpr std::int64_t kSourceItem63 = 63;    // supply 3301
constexpr std::int64_t kSupplyOfItem62 = 3300;
constexpr std::int64_t kSupplyOfItem63 = 3301;
constexpr std::int64_t kPaperGapSupply = 7;
constexpr std::int64_t kPaperGapOn = 1;
// A command value of -1: the source has no command value of its own.
constexpr std::int64_t kNoCommandValue = -1;

// The disc paper sizes, in the order of preference.
constexpr std::array<std::int64_t, 14> kDiscPaperSizes = {53, 63, 64, 74, 75, 76, 81,
                                                          83, 86, 87, 91, 92, 98, 188};

// Compares 16-bit media IDs, so a media number from the settings has to go through
// convertMediaIDFromNumberToShort first.
bool isDiscMedia(std::int16_t shortMedia) { return shortMedia == 31 || shortMedia == 32; }
}  // namespace

// --- item 50 -------------------------------------------------------------------

printmodel::NumberList Item_PAPERSOURCE2::getMediaSupplyMenuList() const {
  // This list depends on the current settings, so it can change after a cascade; the PPD's full
  // list comes from defValuesForKey instead.
  return zepPrintCapabilities->capabilityValuesForKey(kSupplyKey);
}

bool Item_PAPERSOURCE2::isSupportedPaperGap() const {
  // Asks the PPD, not the current settings. OnSetItem therefore checks the gap a second time
  // against the values allowed now.
  return optionhub::listHolds(zepPrintCapabilities->defValuesForKey(kPaperGapKey), kPaperGapOn);
}

std::int64_t Item_PAPERSOURCE2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_PAPERSOURCE2::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(optionhub::listSize(getMediaSupplyMenuList()));
}

// Both the supply and the paper gap command must be present, even for a supply other than 7;
// otherwise the answer is empty and no status is set.
ItemAnswer2 Item_PAPERSOURCE2::OnGetItem(StatusToken*) {
  if (settings() == nullptr) return {};
  const Number& supply = settings()->mediaSupply();
  const Number& paperGap = settings()->paperGapCommand();
  if (supply.isNull() || paperGap.isNull()) return {};
  // The pair has to be tested before the table conversion, which sees only the supply. Supply 7
  // with gap 1 answers 60, while supply 7 with gap 0 gets whatever the table holds for 7.
  if (supply.intValue() == kPaperGapSupply && paperGap.intValue() == kPaperGapOn) {
    return Number(kPaperGapSource);
  }
  return ddiIOTicket->tblConvertTicketToDDI(kSupplyKey, supply);
}

// Works in three steps: check the request, choose the supply that stands for it, then store that
// supply if the offered list holds it. A missing list or missing settings gives kRetBadParameter,
// while a supply that cannot be placed in the list gives kRetNotAvailable.
void Item_PAPERSOURCE2::OnSetItem(const platform::Value& value, StatusToken* error) {
  // Read once, before anything is changed, so the place written to the job ticket further down
  // counts in the list as it stood when the call began.
  const auto offered = getMediaSupplyMenuList();
  if (!offered || settings() == nullptr) return fail(error, kRetBadParameter);
  const std::int64_t v = value.intValue();

  if (isSupportedPaperGap() && v == kPaperGapSource) {
    // The paper-gap path: the paper gap command 1 must be allowed now.
    const auto gaps = zepPrintCapabilities->capabilityValuesForKey(kPaperGapKey);
    if (!optionhub::listHolds(gaps, kPaperGapOn)) return fail(error, kRetBadParameter);
    settings()->setPaperGapCommand(Number(kPaperGapOn));
  } else {
    const Number command = ddiIOTicket->tblConvertDDIToCom(kItemPaperSource, value);
    // A command value of -1 skips both the list check and this first cascade, because there is no
    // command value to look up. The supply chosen below is still checked against the list.
    if (command.isNull() || command.intValue() != kNoCommandValue) {
      if (!optionhub::listHolds(offered, command.intValue())) return fail(error, kRetBadParameter);
      // Runs while the old supply is still stored; a failure returns before this method stores a
      // new one.
      if (!optionhub2::runCascade(*zepPrintCapabilities, 5, 1)) {
        return fail(error, kRetBadParameter);
      }
    }
  }

  // The supply to store.
  std::optional<std::int64_t> supply;
  // Values 60, 63 and 62 are mapped by hand here; other values go through the ticket table.
  if (v == kPaperGapSource) {
    supply = kPaperGapSource;
  } else if (v == kSourceItem63) {
    supply = kSupplyOfItem63;
  } else if (v == kSourceItem62) {
    const Number& media = settings()->mediaType();
    const bool disc = !media.isNull() &&
                      isDiscMedia(zepPrintCapabilities->convertMediaIDFromNumberToShort(media));
    // With disc media loaded the supply stays unset, so the request for 62 ends in
    // kRetNotAvailable just below. When no medium is set, the media does not count as disc and
    // 3300 is used.
    if (!disc) supply = kSupplyOfItem62;
  } else {
    supply = ddiIOTicket->tblConvertDDIToTicket(kSupplyKey, value).intValue();
  }
  if (!supply) return fail(error, kRetNotAvailable);
  std::optional<std::size_t> place;
  // Finds the first match, so a supply listed twice takes its earlier place. With 7, 3300 and 3301
  // offered, a request for 62 looks for 3300 and finds it at index 1.
  for (std::size_t i = 0; i < offered->size(); ++i) {
    if ((*offered)[i].intValue() == *supply) {
      place = i;
      break;
    }
  }
  if (!place) return fail(error, kRetNotAvailable);
  settings()->setMediaSupply(Number(*supply));
  // The stored place counts from 1, hence the added one: index 1 in the list is written as 2.
  ddiIOTicket->writeVQPrintSettings(Number(static_cast<std::int64_t>(*place + 1)), kMenuItemKey);
  // The second cascade runs only when a change setting type is present. It comes after the store
  // so that it works from the new supply, and a failure here is reported with the supply and menu
  // place already written.
  if (zepPrintCapabilities->changeSettingType().isNull()) return;
  if (!optionhub2::runCascade(*zepPrintCapabilities, 5, 1)) fail(error, kRetBadParameter);
}

platform::Value Item_PAPERSOURCE2::OnEnumItems(StatusToken*) {
  return optionhub::numberList(
      optionhub2::itemValuesOf(*ddiIOTicket, kSupplyKey, getMediaSupplyMenuList()));
}

platform::Value Item_PAPERSOURCE2::OnEnumItemNames(StatusToken*) {
  return optionhub::nameList(zepPrintCapabilities->capabilityValueNamesForKey(kSupplyKey));
}

// The default follows the current settings. It is converted by tblConvertComToDDI under item
// number 50, whereas the get uses the ticket table.
platform::Value Item_PAPERSOURCE2::OnGetDefault(StatusToken*) {
  const Number value = zepPrintCapabilities->capabilityDefValueForKey(kSupplyKey);
  if (value.isNull()) return {};
  return ddiIOTicket->tblConvertComToDDI(kItemPaperSource, value);
}

// --- item 136 ------------------------------------------------------------------

namespace {
// A supply's kind: 2 roll, 1 cut sheet, 0 other.
std::int64_t kindOfSupply(const ZEPPrintCapabilities_ddi2& capabilities, const Number& supply) {
  // Roll is asked first, so a supply that reports both roll and cut paper counts as 2.
  if (capabilities.isCurrentMediaSupplyRollSupported(supply)) return 2;
  if (capabilities.isCurrentMediaSupplyCutPaperSupported(supply)) return 1;
  return 0;
}
}  // namespace

// One value is a (source, kind) pair of two 32-bit numbers, and there is one
// pair per offered source: the room codes 0 and 1 name is what code 4
// writes. (One source is counted when none is offered, for the get.)
std::int64_t Item_PAPERSOURCETYPE::OnGetSize(StatusToken*) { return 8; }

std::int64_t Item_PAPERSOURCETYPE::OnGetCount(StatusToken*) {
  const std::size_t offered =
      optionhub::listSize(zepPrintCapabilities->capabilityValuesForKey(kSupplyKey));
  return offered == 0 ? 1 : static_cast<std::int64_t>(offered);
}

ItemAnswer2 Item_PAPERSOURCETYPE::OnGetItem(StatusToken* error) {
  if (settings() == nullptr || settings()->mediaSupply().isNull()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  const Number supply = ddiIOTicket->tblConvertTicketToDDI(kSupplyKey, settings()->mediaSupply());
  return Number(kindOfSupply(*zepPrintCapabilities, supply));
}

// Builds two parallel arrays in the offered order, where entry i of the first is a source and
// entry i of the second its kind. Two sources, a roll and then a cut sheet, give kinds 2 and 1.
// Both arrays must grow together in the loop or the pairs fall out of step.
platform::Value Item_PAPERSOURCETYPE::OnEnumItems(StatusToken*) {
  const auto offered = zepPrintCapabilities->capabilityValuesForKey(kSupplyKey);
  if (!offered) return {};
  platform::Array sources, kinds;
  for (const auto& supply : *offered) {
    sources.push_back(ddiIOTicket->tblConvertTicketToDDI(kSupplyKey, supply));
    kinds.emplace_back(kindOfSupply(*zepPrintCapabilities, supply));
  }
  return platform::Value(
      platform::Array{platform::Value(std::move(sources)), platform::Value(std::move(kinds))});
}

// --- item 34 -------------------------------------------------------------------

std::int64_t Item_CDRPRINT_AVAILABLE_MEDIATYPE2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_CDRPRINT_AVAILABLE_MEDIATYPE2::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(
      optionhub::listSize(zepPrintCapabilities->mediaTypesAvailableForCDRPrint()));
}

platform::Value Item_CDRPRINT_AVAILABLE_MEDIATYPE2::OnEnumItems(StatusToken* error) {
  const auto values =
      optionhub2::itemValuesOf(*ddiIOTicket, optionhub2::kMediaTypeKey,
                               zepPrintCapabilities->mediaTypesAvailableForCDRPrint());
  // An empty list is reported with kRetOK rather than an error code, and the empty list is still
  // returned.
  if (values.empty()) fail(error, kRetOK);
  return optionhub::numberList(values);
}

platform::Value Item_CDRPRINT_AVAILABLE_MEDIATYPE2::OnEnumItemNames(StatusToken* error) {
  // The names follow the PPD's order, not the disc list's.
  const auto disc = zepPrintCapabilities->mediaTypesAvailableForCDRPrint();
  const auto ppdMedia = zepPrintCapabilities->defValuesForKey(optionhub2::kMediaTypeKey);
  const auto ppdNames = zepPrintCapabilities->defValueNamesForKey(optionhub2::kMediaTypeKey);
  std::vector<std::string> names;
  if (ppdMedia && ppdNames) {
    // Stops at the shorter list, so a PPD medium without a name is passed over. With PPD media 0,
    // 31, 32 and the disc list 32, 31, the result is the name of 31 followed by that of 32.
    for (std::size_t i = 0; i < ppdMedia->size() && i < ppdNames->size(); ++i) {
      if (optionhub::listHolds(disc, (*ppdMedia)[i].intValue())) names.push_back((*ppdNames)[i]);
    }
  }
  if (names.empty()) fail(error, kRetOK);
  return optionhub::nameList(names);
}

// --- item 48 -------------------------------------------------------------------

std::int64_t Item_CDRPRINT_TRAYSIZEINFO2::OnGetSize(StatusToken*) { return 20; }
std::int64_t Item_CDRPRINT_TRAYSIZEINFO2::OnGetCount(StatusToken*) { return 1; }

// Needs at least two tray numbers and the PPD's page sizes; without them, or when the PPD has none
// of the disc sizes, the answer is empty.
ItemAnswer2 Item_CDRPRINT_TRAYSIZEINFO2::OnGetItem(StatusToken*) {
  const auto tray = zepPrintCapabilities->discTrayInfo();
  const auto papers = zepPrintCapabilities->defValuesForKey("PageSize");
  if (!tray || tray->size() < 2 || !papers) return {};
  // The order of kDiscPaperSizes decides, not the PPD's. A PPD listing 64 before 53 still gives
  // 53, and the record is then 53, the two tray numbers, 0, 0.
  for (std::int64_t disc : kDiscPaperSizes) {
    if (!optionhub::listHolds(papers, disc)) continue;
    return optionhub::numberList(
        std::vector<std::int64_t>{disc, (*tray)[0].intValue(), (*tray)[1].intValue(), 0, 0});
  }
  return {};
}

// --- Mac item 5 ----------------------------------------------------------------

std::int64_t Item_MAC_PAPERSOURCELIST::OnGetSize(StatusToken*) { return 4; }

// Reports kRetNotAvailable for an empty PPD list and still returns the count of 0.
std::int64_t Item_MAC_PAPERSOURCELIST::OnGetCount(StatusToken* error) {
  const std::size_t count = optionhub::listSize(zepPrintCapabilities->defValuesForKey(kSupplyKey));
  if (count == 0) fail(error, kRetNotAvailable);
  return static_cast<std::int64_t>(count);
}

platform::Value Item_MAC_PAPERSOURCELIST::OnEnumItems(StatusToken*) {
  return optionhub::numberList(optionhub2::itemValuesOf(
      *ddiIOTicket, kSupplyKey, zepPrintCapabilities->defValuesForKey(kSupplyKey)));
}

platform::Value Item_MAC_PAPERSOURCELIST::OnEnumItemNames(StatusToken*) {
  return optionhub::nameList(zepPrintCapabilities->defValueNamesForKey(kSupplyKey));
}
