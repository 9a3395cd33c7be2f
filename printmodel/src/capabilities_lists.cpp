// Capability lists and defaults: what the settings may take now, through
// the accessor's menu-link queries and the PPD's choices.
#include <algorithm>

#include "accessors/capacities.h"
#include "accessors/items.h"
#include "printmodel/print_capabilities.h"

using printmodel::Number;
using printmodel::NumberList;

namespace {

// Joins a PPD key to the two item numbers its menu-link query takes. With valuesQuery false,
// capabilityValuesForKey skips the pair, but capabilityDefValueForKey still uses it for the
// default, so such an entry can't be dropped as redundant.
struct ItemPair {
  std::string_view key;
  std::int16_t changed;
  std::int16_t required;
  bool valuesQuery;  // false: the key has a list of its own
};

// The menu-link item pairs of the settings that have a PPD key.
constexpr ItemPair kItemPairs[] = {
    {"KLVQGrayScale", 20, 21, true},       {"KLVQMediaType", 20, 1, true},
    {"KLVQMarginType", 1, 35, true},       {"KLVQMediaSupply", 35, 5, false},
    {"KLVQPrintQuality", 35, 3, true},     {"PageSize", 35, 10, true},
    {"KLVQDuplexPrinting", 35, 38, true},  {"KLVQDitherPattern", 3, 17, true},
    {"KLVQPaperGapCommand", 35, 39, true}, {"KLVQClearCoatArea", 3, 77, false},
    {"KLVQPrintPurpose", -1, 92, true},
};

// Gives a pointer into the static table, or null for a key without a pair, such as
// KLVQMediaOutput; callers then fall back to the PPD's own default or choices.
const ItemPair* pairFor(std::string_view key) {
  for (const auto& pair : kItemPairs) {
    if (pair.key == key) return &pair;
  }
  return nullptr;
}

// list minus every value of removed (numbers compare by value across widths).
NumberList without(NumberList list, const NumberList& removed) {
  // An absent list stays absent, an absent removed takes nothing away, and a list emptied by the
  // removal becomes absent too. From {1, 2, 3} less {2} comes {1, 3}; from {2} less {2} comes
  // nullopt, which callers treat as no answer.
  if (!list) return std::nullopt;
  if (removed) {
    std::erase_if(*list, [&](const Number& n) {
      return std::find(removed->begin(), removed->end(), n) != removed->end();
    });
  }
  if (list->empty()) return std::nullopt;
  return list;
}

// Paper 51, which the device-mode interface offers whenever the PPD has it.
constexpr std::int64_t kPaperServedByAnother = 51;

// An absent list holds nothing, so a failed query counts here the same as a value that isn't
// offered.
bool holds(const NumberList& list, std::int64_t v) {
  return list && std::any_of(list->begin(), list->end(),
                             [&](const Number& n) { return n.intValue() == v; });
}

// Sets one setting for the length of a query and puts it back.
class TemporarySetting {
 public:
  using Getter = const Number& (ZEPPrintSettings2::*)() const;
  using Setter = void (ZEPPrintSettings2::*)(const Number&);
  // The getter returns a reference, so saved_ must be a copy: the first assignment would otherwise
  // change the value to be put back. The settings object is held by reference and has to outlive
  // this one.
  TemporarySetting(ZEPPrintSettings2& settings, Getter get, Setter set)
      : settings_(settings), set_(set), saved_((settings.*get)()) {}
  // Restoring in the destructor covers each way out of the caller, including an exception in the
  // middle of a loop. Until then, other code that reads the same settings object sees the
  // candidate.
  ~TemporarySetting() { (settings_.*set_)(saved_); }
  void operator=(const Number& value) { (settings_.*set_)(value); }

 private:
  ZEPPrintSettings2& settings_;
  Setter set_;
  Number saved_;
};

}  // namespace

// A setting that is present wins; with no settings object or a null field, the PPD's default for
// the key is used.
std::int16_t ZEPPrintCapabilities2::settingOr(const Number& (ZEPPrintSettings2::*field)() const,
                                              std::string_view key) const {
  if (printSettings_ != nullptr && !((*printSettings_).*field)().isNull()) {
    return printmodel::shortValue(((*printSettings_).*field)());
  }
  return printmodel::shortValue(defValueForKey(key));
}

// Three steps: the halftone setting, then the PPD's KLVQDitherPattern default, then 2600 when the
// PPD has no default either, so the pack gets a number even from a PPD without that key.
std::int16_t ZEPPrintCapabilities2::halftoneForQueries() const {
  if (printSettings_ != nullptr && !printSettings_->halftone().isNull()) {
    return printmodel::shortValue(printSettings_->halftone());
  }
  const Number ppdDefault = defValueForKey("KLVQDitherPattern");
  return ppdDefault.isNull() ? 2600 : printmodel::shortValue(ppdDefault);
}

// The order is a contract. pointersTo passes the values on by position, GetAppFilterID takes slots
// 0 to 11 one by one, the media default query overwrites slot 0, and the whole array is the key of
// two result caches. Moving an entry changes what the accessor is told without a compile error.
std::array<std::int16_t, 13> ZEPPrintCapabilities2::settingsPack() const {
  // These fields have no PPD lookup: an unset one takes the constant given, so an unset
  // vqPaperSize is sent as 3, printPurpose as 1 and outputType as 2.
  const auto orFixed = [&](const Number& (ZEPPrintSettings2::*field)() const,
                           std::int16_t fixed) -> std::int16_t {
    if (printSettings_ != nullptr && !((*printSettings_).*field)().isNull()) {
      return printmodel::shortValue(((*printSettings_).*field)());
    }
    return fixed;
  };
  return {current16bitMediaType(),
          settingOr(&ZEPPrintSettings2::printQuality, "KLVQPrintQuality"),
          settingOr(&ZEPPrintSettings2::mediaSupply, "KLVQMediaSupply"),
          halftoneForQueries(),
          settingOr(&ZEPPrintSettings2::banner, "KLVQBanner"),
          settingOr(&ZEPPrintSettings2::cartridge, "KLVQCartridge"),
          settingOr(&ZEPPrintSettings2::grayScale, "KLVQGrayScale"),
          orFixed(&ZEPPrintSettings2::marginType, 0),
          orFixed(&ZEPPrintSettings2::specialMode, 0),
          orFixed(&ZEPPrintSettings2::duplexPrinting, 0),
          orFixed(&ZEPPrintSettings2::vqPaperSize, 3),
          orFixed(&ZEPPrintSettings2::printPurpose, 1),
          orFixed(&ZEPPrintSettings2::outputType, 2)};
}

namespace {
// The vector holds addresses inside pack, not copies, so the array must stay alive and in place
// until the accessor call has returned.
accessors::SettingsVector pointersTo(const std::array<std::int16_t, 13>& pack) {
  accessors::SettingsVector vector{};
  for (std::size_t i = 0; i < pack.size(); ++i) vector[i] = &pack[i];
  return vector;
}
}  // namespace

// Works in two ways. With a key, it takes the PPD's choices less
// getUnavailableValues(requiredItem), and changedItem has no effect. Without one, it returns the
// accessor's own answer for the current settings, which may name values the PPD lacks.
// getUnavailableValues calls back here without a key, which is what ends the recursion.
NumberList ZEPPrintCapabilities2::getCapabilitiesListFromCommonAccessor(
    std::int16_t changedItem, std::int16_t requiredItem,
    std::optional<std::string_view> key) const {
  // Item 35 can be asked about only where borderless is supported; elsewhere the query goes out
  // with changed item 1 instead.
  if (changedItem == 35 && !isBorderlessSupported()) changedItem = 1;
  if (key) return without(defValuesForKey(*key), getUnavailableValues(requiredItem));
  if (base_ == nullptr) return std::nullopt;
  const auto pack = settingsPack();
  accessors::ValueList list{};
  if (base_->GetMenuLinkInfo(pointersTo(pack), changedItem, requiredItem, list) != 0) {
    return std::nullopt;
  }
  // Slot 0 carries the count and the values start at slot 1. The count is capped at the list's
  // capacity before it bounds the loop; zero or less gives nullopt.
  const int count = std::min<int>(list[0], static_cast<int>(accessors::kValueListCapacity));
  if (count <= 0) return std::nullopt;
  std::vector<Number> values;
  for (int i = 1; i <= count; ++i) {
    // Item 1 is the media type, which the accessor gives as a 16-bit ID; it is converted so that
    // it can be compared with the 32-bit media numbers used elsewhere in the model.
    values.push_back(requiredItem == 1 ? convertMediaIDNumFrom16bitTo32bit(list[i])
                                       : Number(list[i]));
  }
  return values;
}

Number ZEPPrintCapabilities2::getCapabilityValueFromCommonAccessor(
    std::int16_t changedItem, std::int16_t requiredItem) const {
  if (base_ == nullptr) return {};
  auto pack = settingsPack();
  // Item 1005 isn't a menu-link item: it has its own accessor call, which takes the first twelve
  // pack values as separate pointers, leaves out the output type in slot 12 and answers with an
  // int.
  if (requiredItem == 1005) {
    int filterID = -1;
    if (base_->GetAppFilterID(&pack[0], &pack[1], &pack[2], &pack[3], &pack[4], &pack[5], &pack[6],
                              &pack[7], &pack[8], &pack[9], &pack[10], &pack[11], changedItem,
                              &filterID) != 0) {
      return {};
    }
    return Number(static_cast<std::int32_t>(filterID));
  }
  std::int16_t value = -1;
  if (base_->GetMenuLinkInfoDefault(pointersTo(pack), changedItem, requiredItem, &value) != 0) {
    return {};
  }
  return requiredItem == 1 ? convertMediaIDNumFrom16bitTo32bit(value) : Number(value);
}

// Finds the media default as it would be if the default media were already chosen. The plain
// default of item 1 replaces the current media in slot 0 while the other settings stay, so the
// answer doesn't lean on the media now selected. A null default, or one whose short ID is
// negative, gives a null Number.
Number ZEPPrintCapabilities2::getCapabilityDefValueFromCommonAccessorForMediaType(
    std::int16_t changedItem) const {
  if (base_ == nullptr) return {};
  const Number plainDefault = getDefaultValue(1);
  if (plainDefault.isNull()) return {};
  const std::int16_t media = convertMediaIDFromNumberToShort(plainDefault);
  if (media < 0) return {};
  auto pack = settingsPack();
  pack[0] = media;
  std::int16_t value = -1;
  if (base_->GetMenuLinkInfoDefault(pointersTo(pack), changedItem, 1, &value) < 0) return {};
  return convertMediaIDNumFrom16bitTo32bit(value);
}

// Takes the values the accessor knows for the item and removes those it allows under the current
// settings. With {1, 2, 3} known and {1, 3} allowed, the result is {2}. If the inner query fails,
// nothing is removed and the known values all count as unavailable. Nullopt means that there is
// nothing to take away.
NumberList ZEPPrintCapabilities2::getUnavailableValues(std::int16_t item) const {
  if (base_ == nullptr) return std::nullopt;
  accessors::ValueList list{};
  if (base_->GetAvailableValues(item, list, nullptr) != 0) return std::nullopt;
  const int count = std::min<int>(list[0], static_cast<int>(accessors::kValueListCapacity));
  std::vector<Number> all;
  for (int i = 1; i <= count; ++i) {
    all.push_back(item == 1 ? convertMediaIDNumFrom16bitTo32bit(list[i]) : Number(list[i]));
  }
  return without(std::move(all), getCapabilitiesListFromCommonAccessor(-1, item, std::nullopt));
}

// Keys with rules of their own come first, then the pairs marked for a values query. An empty or
// failed result falls back to the PPD's full choices, so a caller can't tell from the list alone
// whether the accessor had answered.
NumberList ZEPPrintCapabilities2::capabilityValuesForKey(std::string_view key) const {
  NumberList values;
  if (key == "KLVQMediaSupply") {
    values = getCapabilitiesListFromCommonAccessorForMediaSupply();
  } else if (key == "KLVQClearCoatArea") {
    values = getCapabilitiesListForClearCoat();
  } else if (key == "KLVQMediaOutput") {
    values = getCapabilitiesListForOutputBin();
  } else if (const ItemPair* pair = pairFor(key); pair != nullptr && pair->valuesQuery) {
    values = getCapabilitiesListFromCommonAccessor(pair->changed, pair->required, key);
  }
  if (!values || values->empty()) return defValuesForKey(key);
  return values;
}

Number ZEPPrintCapabilities2::capabilityDefValueForKey(std::string_view key) const {
  Number value;
  // Media type has a pair in the table too, so this test must come before pairFor; otherwise the
  // query would run with the current media in slot 0 rather than the default one.
  if (key == "KLVQMediaType") {
    value = getCapabilityDefValueFromCommonAccessorForMediaType(20);
  } else if (const ItemPair* pair = pairFor(key)) {
    value = getCapabilityValueFromCommonAccessor(pair->changed, pair->required);
  }
  return value.isNull() ? defValueForKey(key) : value;
}

printmodel::StringList ZEPPrintCapabilities2::capabilityValueNamesForKey(
    std::string_view key) const {
  const NumberList values = capabilityValuesForKey(key);
  if (!values) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& value : *values) {
    // A value without a choice name is skipped, so the names can be fewer than the values and must
    // not be matched to them by index.
    if (auto name = choiceNameForKey(key, value)) names.push_back(std::move(*name));
  }
  if (names.empty()) return std::nullopt;
  return names;
}

printmodel::StringList ZEPPrintCapabilities2::capabilityValueNamesForKey(
    std::string_view key, const NumberList& list) const {
  std::vector<std::string> names;
  if (list) {
    for (const auto& value : *list) {
      if (auto name = choiceNameForKey(key, value)) names.push_back(std::move(*name));
    }
  }
  // When the given list is absent, empty or has no named value, the names for the key's current
  // capability values are returned instead.
  if (names.empty()) return capabilityValueNamesForKey(key);
  return names;
}

printmodel::StringList ZEPPrintCapabilities2::capabilityValuePaperSizeNameForKey(
    std::string_view key, const NumberList& list) const {
  std::vector<std::string> names;
  if (list) {
    for (const auto& value : *list) {
      if (auto name = choicePaperSizeNameForKey(key, value)) names.push_back(std::move(*name));
    }
  }
  // The fallback gives ordinary choice names, not paper size names, so the kind of string returned
  // depends on whether a name was found in the list.
  if (names.empty()) return capabilityValueNamesForKey(key);
  return names;
}

NumberList ZEPPrintCapabilities2::paperSizeAvailableForMediaSupply(const Number& supply) const {
  if (base_ == nullptr || supply.isNull()) return std::nullopt;
  const std::int16_t asked = printmodel::shortValue(supply);
  // Answers are kept only when the accessor's cacheFlag is nonzero. The supply number alone is the
  // key, as it is the one input of the query, and makeAccessors empties the map when the accessor
  // is replaced.
  const bool keeps = base_->cacheFlag() != 0;
  if (keeps) {
    if (auto kept = paperSizesBySupply_.find(asked); kept != paperSizesBySupply_.end())
      return kept->second;
  }
  accessors::ValueList list{};
  NumberList sizes;
  if (base_->GetPaperSizeListForMediaSupply(asked, list) == 0) {
    const int count = std::min<int>(list[0], static_cast<int>(accessors::kValueListCapacity));
    if (count > 0) {
      sizes.emplace();
      for (int i = 1; i <= count; ++i) sizes->emplace_back(list[i]);
    }
  }
  // A failed or empty answer is stored as nullopt as well, so the accessor isn't asked again for
  // that supply.
  if (keeps) paperSizesBySupply_[asked] = sizes;
  return sizes;
}

NumberList ZEPPrintCapabilities2::getCapabilitiesListFromCommonAccessorForMediaSupply() const {
  NumberList supplies = without(mediaSupplyList(), getUnavailableValues(5));
  if (!supplies) return std::nullopt;
  // Supplies 3300 and 3301 stay only beside at least one of 7, 27, 28, 32 or 34: {4, 7, 3300} is
  // unchanged, while {4, 3300} becomes {4}.
  if (!holds(supplies, 7) && !holds(supplies, 27) && !holds(supplies, 28) && !holds(supplies, 32) &&
      !holds(supplies, 34)) {
    std::erase_if(*supplies,
                  [](const Number& n) { return n.intValue() == 3300 || n.intValue() == 3301; });
  }
  // On models with roll output types the list is narrowed twice more: by the output types the
  // current margin type permits, then by the current paper size. A failed output type query gives
  // up the whole list, and capabilityValuesForKey then offers the PPD's choices.
  if (isOutputTypeRollSupported()) {
    if (base_ == nullptr) return std::nullopt;
    accessors::ValueList types{};
    std::int16_t defaultType = -1;
    if (base_->GetOutputTypeInfoForMargin(setting(&ZEPPrintSettings2::marginType), types,
                                          &defaultType) != 0) {
      return std::nullopt;
    }
    std::vector<Number> outputTypes;
    const int count = std::min<int>(types[0], static_cast<int>(accessors::kValueListCapacity));
    for (int i = 1; i <= count; ++i) outputTypes.emplace_back(types[i]);
    const NumberList allowed = outputTypes;
    // Output type 1 goes with cut paper and 2 with roll. The two tests are independent, so a
    // supply that supports both is dropped as soon as either type is missing.
    if (!holds(allowed, 1)) {
      std::erase_if(*supplies,
                    [&](const Number& s) { return isCurrentMediaSupplyCutPaperSupported(s); });
    }
    if (!holds(allowed, 2)) {
      std::erase_if(*supplies,
                    [&](const Number& s) { return isCurrentMediaSupplyRollSupported(s); });
    }
    const std::int16_t paperSize = setting(&ZEPPrintSettings2::vqPaperSize);
    std::erase_if(*supplies, [&](const Number& s) {
      return !printmodel::listContains(paperSizeAvailableForMediaSupply(s), paperSize);
    });
  }
  if (supplies->empty()) return std::nullopt;
  return supplies;
}

// The default for the current settings decides which choices go. From {0, 1, 2, 3, 10}, a default
// of 1 leaves {0, 1, 2}, and a default of 0 or 3 leaves {0, 1}. With another default, or none, the
// choices stay as the PPD lists them.
NumberList ZEPPrintCapabilities2::getCapabilitiesListForClearCoat() const {
  NumberList choices = defValuesForKey("KLVQClearCoatArea");
  if (!choices) return std::nullopt;
  const Number clearDefault = capabilityDefValueForKey("KLVQClearCoatArea");
  std::vector<std::int64_t> removed;
  if (!clearDefault.isNull() && clearDefault.intValue() == 1) {
    removed = {3, 10};
  } else if (!clearDefault.isNull() &&
             (clearDefault.intValue() == 0 || clearDefault.intValue() == 3)) {
    removed = {2, 3, 10};
  }
  std::erase_if(*choices, [&](const Number& n) {
    return std::find(removed.begin(), removed.end(), n.intValue()) != removed.end();
  });
  if (choices->empty()) return std::nullopt;
  return choices;
}

// Keeps the accessor's order for the current media supply and drops bins that the PPD has no
// choice for; if none is left, capabilityValuesForKey returns the PPD's list.
NumberList ZEPPrintCapabilities2::getCapabilitiesListForOutputBin() const {
  if (base_ == nullptr) return std::nullopt;
  accessors::ValueList ejects{};
  if (base_->GetEjectInfo(setting(&ZEPPrintSettings2::mediaSupply), ejects) != 0) {
    return std::nullopt;
  }
  const NumberList choices = defValuesForKey("KLVQMediaOutput");
  std::vector<Number> bins;
  const int count = std::min<int>(ejects[0], static_cast<int>(accessors::kValueListCapacity));
  for (int i = 1; i <= count; ++i) {
    if (holds(choices, ejects[i])) bins.emplace_back(ejects[i]);
  }
  if (bins.empty()) return std::nullopt;
  return bins;
}

NumberList ZEPPrintCapabilities2::mediaTypesAvailableForBorderless() const {
  const NumberList media = defValuesForKey("KLVQMediaType");
  if (!media || printSettings_ == nullptr) return std::nullopt;
  // Declared before the loop so that the user's media type comes back on return. Although the
  // method is const, it changes the shared settings object while it runs.
  TemporarySetting current(*printSettings_, &ZEPPrintSettings2::mediaType,
                           &ZEPPrintSettings2::setMediaType);
  std::vector<Number> borderless;
  for (const auto& candidate : *media) {
    current = candidate;
    // A media type qualifies when its margin type list, item 35, contains 1.
    if (holds(getCapabilitiesListFromCommonAccessor(1, 35, std::nullopt), 1)) {
      borderless.push_back(candidate);
    }
  }
  if (borderless.empty()) return std::nullopt;
  return borderless;
}

NumberList ZEPPrintCapabilities2::paperSizesForRotateData() const {
  // Asked on every Print, one accessor query per paper size: an accessor
  // whose answers may be kept answers the same for the same settings.
  if (printSettings_ == nullptr) return std::nullopt;
  const bool keeps = base_ != nullptr && base_->cacheFlag() != 0;
  // The whole pack is the key, so a change in one of the thirteen values leads to a new query
  // rather than an old answer.
  const std::array<std::int16_t, 13> pack = settingsPack();
  if (keeps) {
    if (auto kept = rotatableSizesBySettings_.find(pack); kept != rotatableSizesBySettings_.end())
      return kept->second;
  }
  NumberList rotatable = askPaperSizesForRotateData();
  if (keeps) {
    // At the limit the map is emptied instead of evicting one entry, which bounds its size at the
    // cost of asking again for recent settings.
    if (rotatableSizesBySettings_.size() >= kMostKeptRotatableSizes)
      rotatableSizesBySettings_.clear();
    rotatableSizesBySettings_[pack] = rotatable;
  }
  return rotatable;
}

// Two queries with changed item 17, for items 8 and 7 in that order, make up the result. Either
// part can be null on its own, and the pair is kept in that state too.
ZEPPrintCapabilities2::Resolution ZEPPrintCapabilities2::resolution() const {
  const bool keeps = base_ != nullptr && base_->cacheFlag() != 0;
  const std::array<std::int16_t, 13> pack = settingsPack();
  if (keeps) {
    if (auto kept = resolutionsBySettings_.find(pack); kept != resolutionsBySettings_.end())
      return kept->second;
  }
  const Resolution asked{getCapabilityValueFromCommonAccessor(17, 8),
                         getCapabilityValueFromCommonAccessor(17, 7)};
  if (keeps) {
    if (resolutionsBySettings_.size() >= kMostKeptResolutions) resolutionsBySettings_.clear();
    resolutionsBySettings_[pack] = asked;
  }
  return asked;
}

NumberList ZEPPrintCapabilities2::askPaperSizesForRotateData() const {
  // Fetched before the paper size is swapped, so the candidates reflect the user's real settings.
  // Passing the key limits them to sizes the PPD lists.
  const NumberList sizes = getCapabilitiesListFromCommonAccessor(35, 10, "PageSize");
  if (!sizes || printSettings_ == nullptr) return std::nullopt;
  TemporarySetting current(*printSettings_, &ZEPPrintSettings2::vqPaperSize,
                           &ZEPPrintSettings2::setVQPaperSize);
  std::vector<Number> rotated;
  for (const auto& candidate : *sizes) {
    // The assignment reaches the next query through slot 10 of settingsPack, which is rebuilt on
    // each call; the size qualifies when item 49 then offers 0.
    current = candidate;
    if (holds(getCapabilitiesListFromCommonAccessor(10, 49, std::nullopt), 0)) {
      rotated.push_back(candidate);
    }
  }
  if (rotated.empty()) return std::nullopt;
  return rotated;
}

// Tries each quality the accessor offers in slot 1 of the pack and keeps those for which the clear
// coat item, 77, includes 2. The former quality is put back on return.
NumberList ZEPPrintCapabilities2::printQualitiesForClearCoatCustom() const {
  const NumberList qualities = getCapabilitiesListFromCommonAccessor(35, 3, std::nullopt);
  if (!qualities || printSettings_ == nullptr) return std::nullopt;
  TemporarySetting current(*printSettings_, &ZEPPrintSettings2::printQuality,
                           &ZEPPrintSettings2::setPrintQuality);
  std::vector<Number> custom;
  for (const auto& candidate : *qualities) {
    current = candidate;
    if (holds(getCapabilitiesListFromCommonAccessor(3, 77, std::nullopt), 2)) {
      custom.push_back(candidate);
    }
  }
  if (custom.empty()) return std::nullopt;
  return custom;
}

NumberList ZEPPrintCapabilities2::mediaTypesAvailableForCDRPrint() const {
  const NumberList media = getCapabilitiesListFromCommonAccessor(20, 1, std::nullopt);
  std::vector<Number> disc;
  // The result follows this fixed order, 31 before 32, whatever order the accessor used, and is
  // nullopt when neither is offered.
  for (const std::int64_t id : {31, 32}) {
    if (holds(media, id))
      disc.push_back(convertMediaIDNumFrom16bitTo32bit(static_cast<std::int16_t>(id)));
  }
  if (disc.empty()) return std::nullopt;
  return disc;
}

NumberList ZEPPrintCapabilities2::paperSizesAvailableForExtDDI() const {
  // Only papers the PPD lists can become the job's page format, so the
  // accessor's list (which also names sizes the PPD lacks, such as the
  // custom size) only filters the PPD's, in the PPD's order. Paper 51 stays
  // whenever the PPD has it: a request for it is served by paper 55.
  const NumberList ppdSizes = defValuesForKey("PageSize");
  const NumberList offered = getCapabilitiesListFromCommonAccessor(35, 10, std::nullopt);
  if (!ppdSizes || !offered) return std::nullopt;
  std::vector<Number> sizes;
  // With PPD sizes {1, 51, 3} and an offer of {3, 1, 256}, the result is {1, 51, 3}: 256 is
  // dropped because the PPD lacks it, and 51 stays without being offered.
  for (const auto& size : *ppdSizes) {
    if (size.intValue() == kPaperServedByAnother || holds(offered, size.intValue())) {
      sizes.push_back(size);
    }
  }
  if (sizes.empty()) return std::nullopt;
  return sizes;
}

// Asks without a key on purpose: passing PageSize would start from the PPD's sizes, where the
// custom size 256 may be absent even though the accessor offers it.
bool ZEPPrintCapabilities2::isAvailableCustomPaper() const {
  return printmodel::listContains(getCapabilitiesListFromCommonAccessor(35, 10, std::nullopt), 256);
}
