// What the capability accessor is asked about a media: borderless support,
// its print mode and default quality. Media IDs are 16-bit.
#include "accessors/capacities.h"
#include "operation_support.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"

namespace servicekit {

namespace {

using accessors::SettingSlot;
using support::MenuSettings;

// Marks "no quality" in printModeFor, which starts from this value and skips any position that
// holds it.
constexpr std::int16_t kQualityNone = 30;
constexpr std::int16_t kBorderless = 1;
constexpr std::int16_t kQualityPositions[] = {accessors::kItemQualityPosition1,
                                              accessors::kItemQualityPosition2,
                                              accessors::kItemQualityPosition3};

bool listContains(const accessors::ValueList& list, std::int16_t value) {
  // Element 0 holds the number of values and the values start at index 1, so {2, 5, 1} is searched
  // over 5 and 1. The cap keeps a count larger than the list from leading the loop past its end.
  const int count = std::min<int>(list[0], static_cast<int>(accessors::kValueListCapacity));
  for (int i = 1; i <= count; ++i)
    if (list[i] == value) return true;
  return false;
}

// Sets each listed slot to the accessor's default of its item (left absent
// when the accessor has none).
void setDefaults(CommonAccessor* accessor, MenuSettings* settings,
                 std::initializer_list<std::pair<SettingSlot, std::int16_t>> slots) {
  for (const auto& [slot, item] : slots) {
    std::int16_t value = 0;
    if (accessor->GetDefaultValue(item, &value) == 0) settings->set(slot, value);
  }
}

// The settings "media given, all others default" of the queries below.
MenuSettings mediaWithDefaults(CommonAccessor* accessor, std::int16_t mediaID) {
  // The media goes in first and the defaults follow; callers override single slots, such as the
  // margin type, only after this returns, so their values are the ones that reach the query.
  MenuSettings settings;
  settings.set(accessors::kSlotMediaType, mediaID);
  setDefaults(accessor, &settings,
              {{accessors::kSlotPrintQuality, accessors::kItemPrintQuality},
               {accessors::kSlotMediaSupply, accessors::kItemMediaSupply},
               {accessors::kSlotHalftone, accessors::kItemHalftone},
               {accessors::kSlotBanner, accessors::kItemBanner},
               {accessors::kSlotCartridge, accessors::kItemCartridge},
               {accessors::kSlotGrayScale, accessors::kItemGrayScale},
               {accessors::kSlotMarginType, accessors::kItemMarginType},
               {accessors::kSlotDuplexPrinting, accessors::kItemDuplexPrinting},
               {accessors::kSlotPaperSize, accessors::kItemPaperSize},
               {accessors::kSlotPrintPurpose, accessors::kItemPrintPurpose},
               {accessors::kSlotOutputType, accessors::kItemOutputType}});
  return settings;
}

// The print mode (1 to 3) whose quality position holds the media's default
// quality, from the three positions' lists and the default quality; -1 when
// a query fails or none matches.
int printModeFor(CommonAccessor* accessor, const MenuSettings& settings) {
  std::int16_t position[3] = {};
  bool listed[3] = {};
  for (int p = 0; p < 3; ++p) {
    accessors::ValueList list{};
    if (accessor->GetMenuLinkInfo(settings.vector(), accessors::kItemMediaType,
                                  kQualityPositions[p], list) != 0)
      return -1;
    // Kept apart from the value, because an empty list and a list whose first value is 0 would
    // both leave 0 in position. Only the first value of a list counts for its position.
    listed[p] = list[0] > 0;
    position[p] = listed[p] ? list[1] : 0;
  }
  std::int16_t quality = kQualityNone;
  if (accessor->GetMenuLinkInfoDefault(settings.vector(), accessors::kItemMediaType,
                                       accessors::kItemPrintQuality, &quality) != 0)
    return -1;
  // With no default the quality becomes the value the loop below skips, so the result is -1 and
  // not a chance match.
  if (quality == accessors::kNoDefault) quality = kQualityNone;
  // Returns the position's number, counted from 1: with first values 5, 10 and 15 and a default of
  // 10, the second position matches and the answer is 2. When two positions hold the same quality,
  // the lower number wins.
  for (int p = 0; p < 3; ++p)
    if (listed[p] && position[p] != kQualityNone && position[p] == quality) return p + 1;
  return -1;
}

}  // namespace

bool ZEPMediaUpdateManager::isBorderlessSupportedWithCommonAccessor(CommonAccessor* accessor) {
  if (accessor == nullptr) return false;
  accessors::ValueList margins{};
  // The null settings mean that no media enters this query; the overload below asks about one
  // media.
  return accessor->GetAvailableValues(accessors::kItemMarginType, margins, nullptr) == 0 &&
         listContains(margins, kBorderless);
}

bool ZEPMediaUpdateManager::isBorderlessSupportedWithCommonAccessor(CommonAccessor* accessor,
                                                                    std::int16_t mediaID) {
  if (accessor == nullptr) return false;
  MenuSettings settings = mediaWithDefaults(accessor, mediaID);
  // The margin type slot keeps the accessor's default here, while the print mode and quality
  // queries below set it to 0.
  settings.set(accessors::kSlotSpecialMode, 0);
  accessors::ValueList margins{};
  return accessor->GetMenuLinkInfo(settings.vector(), accessors::kItemMediaType,
                                   accessors::kItemMarginType, margins) == 0 &&
         listContains(margins, kBorderless);
}

int ZEPMediaUpdateManager::defaultPrintModeWithCommonAccessor(CommonAccessor* accessor,
                                                              std::int16_t mediaID) {
  if (accessor == nullptr) return -1;
  MenuSettings settings = mediaWithDefaults(accessor, mediaID);
  // Set after the defaults, so that 0 replaces the accessor's default margin type in both queries
  // that printModeFor makes.
  settings.set(accessors::kSlotMarginType, 0);
  settings.set(accessors::kSlotSpecialMode, 0);
  return printModeFor(accessor, settings);
}

int ZEPMediaUpdateManager::defaultPrintQualityWithCommonAccessor(CommonAccessor* accessor,
                                                                 std::int16_t mediaID) {
  if (accessor == nullptr) return -1;
  MenuSettings settings = mediaWithDefaults(accessor, mediaID);
  settings.set(accessors::kSlotMarginType, 0);
  settings.set(accessors::kSlotSpecialMode, 0);
  // Replaces the default output type that mediaWithDefaults filled in. The print mode query above
  // keeps that default, so the two can rest on different settings for the same media.
  settings.set(accessors::kSlotOutputType, 1);
  std::int16_t quality = 0;
  // An accessor that answers but has no default counts as a failure here, so callers see -1 and
  // never the kNoDefault value itself.
  if (accessor->GetMenuLinkInfoDefault(settings.vector(), accessors::kItemMediaType,
                                       accessors::kItemPrintQuality, &quality) != 0 ||
      quality == accessors::kNoDefault)
    return -1;
  return quality;
}

int ZEPMediaUpdateManager::defaultMappedPrintQualityWithCommonAccessor(CommonAccessor* accessor) {
  if (accessor == nullptr) return -1;
  std::int16_t quality = 0;
  if (accessor->GetDefaultValue(accessors::kItemPrintQuality, &quality) != 0) return -1;
  std::int16_t position[3] = {};
  for (int p = 0; p < 3; ++p)
    if (accessor->GetDefaultValue(kQualityPositions[p], &position[p]) != 0) return -1;
  // Compares the defaults of the three position items with the default print quality, with no
  // media involved. A quality of 10 against defaults 5, 10 and 10 gives 2, the first match.
  for (int p = 0; p < 3; ++p)
    if (position[p] == quality) return p + 1;
  return -1;
}

int ZEPMediaUpdateManager::defaultMappedPrintQualityWithCommonAccessor(CommonAccessor* accessor,
                                                                       std::int16_t mediaID) {
  if (accessor == nullptr) return -1;
  // Only the media type is filled in, without the accessor's defaults or the zeroed slots of
  // defaultPrintModeWithCommonAccessor, so the two can answer differently for one media although
  // both end in printModeFor.
  MenuSettings settings;
  settings.set(accessors::kSlotMediaType, mediaID);
  return printModeFor(accessor, settings);
}

}  // namespace servicekit
