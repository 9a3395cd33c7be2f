// NewAccessor: available values and defaults.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "../media_choice.h"
#include "../media_elements.h"
#include "accessors/accessor_status.h"
#include "new_accessor.h"
#include "pop_header_accessor.h"
#include "printercore/media_ids.h"

using accessors::ListName;
using namespace accessors::mediadb;

namespace {

// Lists carry their count in element 0 and the values from index 1, so {2, 38, 39} holds 38 and
// 39. A zero or negative count runs no pass and gives false.
bool listHolds(const std::int16_t* list, std::int16_t value) {
  for (int i = 1; i <= list[0]; ++i)
    if (list[i] == value) return true;
  return false;
}

// Both ends of a range belong to it, so {627, 627} matches exactly one model.
bool inModelRange(std::int16_t id, std::initializer_list<std::pair<int, int>> ranges) {
  for (auto [low, high] : ranges)
    if (id >= low && id <= high) return true;
  return false;
}

// Owns the media array that ends up in the record: the destructor frees it on every way out of the
// block, the early error returns included. The record starts zeroed, so freeing one that was never
// filled does nothing.
struct AvailableMediaList {
  _tagMDXAvailableMedia record{};
  ~AvailableMediaList() { std::free(record.media); }
};

}  // namespace

bool accessors::mediadb::hidesRollsWithoutFeedUnit(std::int16_t id) {
  return inModelRange(id, {{472, 479},
                           {501, 508},
                           {574, 578},
                           {581, 585},
                           {611, 616},
                           {627, 627},
                           {630, 630},
                           {638, 639}});
}

// Empties only the values cache, so the next GetAvailableValues builds it again; the defaults stay
// loaded.
void NewAccessor::ResetAvailableValues() { available_.clear(); }

// Removes every match in place and keeps the order of the rest. The write index never passes the
// read index, so no unread value is lost: {3, 38, 5, 38} without 38 has count 1 and value 5.
// Elements past the new count keep old data.
void NewAccessor::DisableSpecifiedItem(std::int16_t* list, std::int16_t value) {
  if (list == nullptr || list[0] < 0) return;
  const int count = std::min<int>(list[0], static_cast<int>(accessors::kValueListCapacity));
  int kept = 0;
  for (int i = 1; i <= count; ++i)
    if (list[i] != value) list[++kept] = list[i];
  list[0] = static_cast<std::int16_t>(kept);
}

// Loads the defaults once. A failed query leaves defaults_ empty, so the next call asks the tables
// again.
int NewAccessor::fillDefaults() {
  if (!defaults_.empty()) return 0;
  if (const int status = tables_->DoGetDefaultValue(); status != 0) return status;
  const tagRVAL answer = tables_->DoGetRVAL();
  // Pairs past kDefaultPairs are dropped without an error; their items then count as having no
  // default.
  for (int i = 0; i < answer.wCount && defaults_.size() < kDefaultPairs; ++i)
    defaults_.emplace_back(answer.lpQK[i].channel, static_cast<std::int16_t>(answer.lpQK[i].value));
  return 0;
}

// Fills available_ with (item, value) pairs: media types first, then the media for black
// adjustment and for each postcard side, then the answer of the command tables. The media come
// from the PPD if there is one, else from the header (imageFlag_ set) or the database. Errors
// while collecting media return before anything is added here.
int NewAccessor::buildAvailableValues() {
  // The model's default media type decides the custom-media pair. Reading it
  // may build the cache itself (the nested request finds the default in the
  // table): then this build is done.
  auto defaultMedia = [&](std::int16_t* media) -> int {
    for (const auto& [item, value] : defaults_) {
      if (item == accessors::kItemMediaType) {
        *media = value;
        return 0;
      }
    }
    // Defaults that are loaded but name no media type give -1 and success. Going on to
    // GetDefaultValue would return kAccessorNoDefault and fail the whole build.
    if (!defaults_.empty()) {
      *media = -1;
      return 0;
    }
    // Reached only while defaults_ is empty. GetDefaultValue loads it and then asks for the media
    // types, which enters this build a second time; that inner run finds defaults_ filled and does
    // not come here again, so the nesting ends.
    return GetDefaultValue(accessors::kItemMediaType, media);
  };

  std::vector<std::int16_t> media;
  bool customFirst = false;
  if (ppd_ != nullptr) {
    // Without this option the media list stays empty and no media pairs are added, but the tables
    // are still asked below.
    if (ppd_option_t* option = platform::ppd::findOption(ppd_, "KLVQMediaType")) {
      for (int i = 0; i < option->num_choices; ++i) {
        // A choice that is no 32-bit media ID has no 16-bit ID either.
        const auto id32 = accessors::mediaIDOfChoice(option->choices[i].choice, UINT32_MAX);
        if (!id32) continue;
        ZEPMediaID2Record pair{0, *id32};
        // A choice that does not convert is skipped. Unlike the other branch, this one keeps
        // duplicates and does not move the custom media to the front.
        if (ZEPUtilsConvertMediaID2(ppd_, &pair, 0) == 0) media.push_back(pair.mediaID16);
      }
    }
  } else {
    std::vector<std::int16_t> listed;
    if (imageFlag_) {
      // One element more than kMaxMedia, because index 0 holds the count.
      std::vector<ListName> names(kMaxMedia + 1);
      std::vector<unsigned int> ids32(kMaxMedia + 1, 0);
      std::vector<std::int16_t> ids16(kMaxMedia + 1, 0);
      if (header_->GetTOLMIDListWithModelID(names.data(), ids32.data(), ids16.data()) != 0)
        return kQueryFailed;
      for (int i = 1; i <= std::min<int>(ids16[0], static_cast<int>(kMaxMedia)); ++i)
        listed.push_back(ids16[i]);
    } else {
      AvailableMediaList keywords;
      if (!database_->CreateAvailableMedia(&keywords.record)) return kQueryFailed;
      // Too many database media is an error, while the header branch above cuts its list at
      // kMaxMedia.
      if (keywords.record.count > kMaxMedia) return accessors::kAccessorCapacityExceeded;
      // Element 0 is reserved for the count, which is known only after the loop: keywords without
      // an ID are left out of it.
      std::vector<std::uint32_t> ids32(1, 0);
      for (std::uint64_t i = 0; i < keywords.record.count; ++i) {
        ZEPMediaIDRecord record{keywords.record.media[i], accessors::kListNameSize, 0};
        if (ZEPUtilsConvertMediaIDWithModelID(nullptr, &record, 0, modelID_) == 0)
          ids32.push_back(record.mediaID);
      }
      // Three converted keywords make a size of 4 and so a count of 3.
      ids32[0] = static_cast<std::uint32_t>(ids32.size() - 1);
      if (ids32[0] > 0) {
        std::vector<std::int16_t> ids16(ids32.size(), 0);
        if (const int status =
                ZEPUtilsConvertMediaID32to16BundleWithModelID(ids32.data(), ids16.data(), modelID_);
            status != 0)
          return status;
        listed.assign(ids16.begin() + 1, ids16.end());
      }
    }
    std::int16_t defaultMediaType = -1;
    if (const int status = defaultMedia(&defaultMediaType); status != 0)
      return imageFlag_ ? kQueryFailed : status;
    // Going on would add every pair a second time.
    if (!available_.empty()) return 0;  // the nested request built it
    // The custom media leads the list when it is the model's default. Otherwise it appears only if
    // the source lists it, at its place there.
    customFirst = defaultMediaType == accessors::kCustomMedia;
    if (customFirst) media.push_back(accessors::kCustomMedia);
    for (std::int16_t id : listed) {
      // The header lists the printer-setting media too: each media once.
      if (std::find(media.begin(), media.end(), id) == media.end()) media.push_back(id);
    }
  }

  // Values past the capacity are dropped silently. Media are added first, so it is the table
  // values that lose out when space runs short.
  auto add = [&](std::int16_t item, std::int16_t value) {
    if (available_.size() < accessors::kValueListCapacity) available_.emplace_back(item, value);
  };
  // Raised only while the support checks walk the purposes with a half-filled cache. There is no
  // return before it is lowered again.
  buildingAvailable_ = true;
  for (std::int16_t id : media) add(accessors::kItemMediaType, id);
  if (!media.empty()) {
    for (std::int16_t id : media)
      if (IsBlackAdjustmentSupported(id)) add(accessors::kItemBlackAdjustmentMedia, id);
    for (std::int16_t side :
         {accessors::kItemPostcardAddressMedia, accessors::kItemPostcardContentsMedia}) {
      for (std::int16_t id : media)
        if (IsAppPostcardMediaSupported(id, side)) add(side, id);
    }
  }
  buildingAvailable_ = false;
  // If this fails, the media pairs stay cached and the error is returned beside them;
  // GetAvailableValues then still fills the list.
  const int status = tables_->DoGetAvailableValues();
  if (status == 0) {
    const tagRVAL answer = tables_->DoGetRVAL();
    for (int i = 0; i < answer.wCount; ++i)
      add(answer.lpQK[i].channel, static_cast<std::int16_t>(answer.lpQK[i].value));
  }
  return status;
}

// Collects one item's values in cache order. The caller's buffer needs room for the count plus
// kValueListCapacity values.
int NewAccessor::availableList(std::int16_t item, std::int16_t* list) {
  int count = 0;
  for (const auto& [cached, value] : available_) {
    // A pair with item 0 ends the scan, so pairs behind it are never found.
    if (cached == 0) break;
    if (cached == item && count < static_cast<int>(accessors::kValueListCapacity))
      list[++count] = value;
  }
  list[0] = static_cast<std::int16_t>(count);
  return count;
}

// Builds the cache if it is empty, copies the item's values into the list and then applies the
// item's own rules. The rules change only the caller's list, never the cache. An item the model
// lacks gives a count of 0, not an error.
int NewAccessor::GetAvailableValues(std::int16_t item, std::int16_t* list, std::int16_t* flags) {
  if (list == nullptr) return -2;
  int status = 0;
  if (available_.empty()) {
    if (!tables_ || !database_) return -1;
    status = buildAvailableValues();
    // A media failure leaves the cache empty and the list untouched.
    if (status != 0 && available_.empty()) return status;
  }
  availableList(item, list);
  // Cleared before the paper rules shorten the list, so the flags of values removed below are
  // zeroed too. flags[0] is not written.
  if (item == accessors::kItemPaperSize && flags != nullptr) {
    for (int i = 1; i <= list[0]; ++i) flags[i] = 0;
  }

  // Asks this same method for the roll supplies, using a buffer of its own so the caller's list is
  // kept. A list that starts with kSupplyNone counts as no rolls.
  auto rollCheck = [&](bool* hasRolls) {
    std::vector<std::int16_t> rolls(accessors::kValueListElements, 0);
    const int rollStatus = GetAvailableValues(accessors::kItemRollSupplies, rolls.data(), nullptr);
    *hasRolls = rollStatus == 0 && rolls[0] > 0 && rolls[1] != accessors::kSupplyNone;
    return rollStatus;
  };
  switch (item) {
    case accessors::kItemMediaType:
      // This calls back into GetAvailableValues for the duplex item, whose case asks for no other
      // item, so the nesting stops there. A failed duplex query also counts as no support and
      // removes the three values.
      if (!IsAutoDuplexSupported()) {
        for (std::int16_t v : {38, 39, 37}) DisableSpecifiedItem(list, v);
      }
      break;
    case accessors::kItemMediaSupply:
      if (ppd_ != nullptr && tables_->DoGetTableFormatType() >= 2) {
        bool hasRolls = false;
        // On failure the list keeps its unfiltered supplies and the caller gets the error.
        if (const int rollStatus = rollCheck(&hasRolls); rollStatus != 0) {
          status = rollStatus;
          break;
        }
        ppd_choice_t* marked = nullptr;
        ppd_option_t* feed = platform::ppd::findOption(ppd_, "KLVQRollFeedUnit");
        // Only a default choice of exactly "False" counts as off; a PPD without the option keeps
        // the roll supplies.
        const bool feedOff = feed != nullptr && std::strcmp(feed->defchoice, "False") == 0;
        (void)marked;
        if (hasRolls && feedOff && hidesRollsWithoutFeedUnit(modelID_)) {
          DisableSpecifiedItem(list, 72);
          DisableSpecifiedItem(list, 73);
        }
      }
      break;
    case accessors::kItemPaperSize:
      // Must come before the check for a trailing custom size: if 58 follows the custom size,
      // removing 58 first makes the custom size last, and it is dropped as well.
      if (modelID_ <= 466) {
        DisableSpecifiedItem(list, 58);
        DisableSpecifiedItem(list, 59);
      }
      // Only a custom size in last place is dropped. The count test keeps an empty list from
      // having its own count compared as a value.
      if (list[0] > 0 && list[list[0]] == accessors::kCustomPaperSize) --list[0];
      // 51 gives way only when 55 is listed too; alone it stays. The next line treats 148 and 15
      // the same way.
      if (listHolds(list, 51) && listHolds(list, 55)) DisableSpecifiedItem(list, 51);
      if (listHolds(list, 148) && listHolds(list, 15)) DisableSpecifiedItem(list, 148);
      break;
    case accessors::kItemHalftone:
      DisableSpecifiedItem(list, 3072);
      DisableSpecifiedItem(list, 2816);
      break;
    case accessors::kItemDuplexPrinting:
    case accessors::kItemOverMarginKey45:
      DisableSpecifiedItem(list, 1);
      break;
    case accessors::kItemSpecialMode:
      DisableSpecifiedItem(list, 1);
      DisableSpecifiedItem(list, 2);
      break;
    case accessors::kItemColorIntentAvailability: {
      bool hasRolls = false;
      status = rollCheck(&hasRolls);
      // Models in these ranges get 1001 even without rolls. The capacity test keeps the append
      // inside the list: {1, 5} becomes {2, 5, 1001}.
      if ((hasRolls || inModelRange(modelID_, {{586, 589}, {462, 463}})) &&
          list[0] < static_cast<int>(accessors::kValueListCapacity)) {
        list[++list[0]] = 1001;
      }
      break;
    }
    default:
      break;
  }
  // With caching off each call, nested ones included, drops the cache when it ends. The outer list
  // is unharmed because it was copied out before.
  if (cacheFlag_ == 0) available_.clear();
  return status;
}

// One purpose with bit 0 set is enough. A purpose whose flags cannot be read counts as not
// supporting it, and a negative walk status makes the answer false.
bool NewAccessor::IsBlackAdjustmentSupported(std::int16_t mediaType) {
  bool supported = false;
  const int status = forEachPurpose(mediaType, [&](PurposeInfo& purpose) {
    unsigned long long flags = 0;
    if (database_->GetPrintPurposeInfoOperationFlag(purpose.selection, &flags) && (flags & 1)) {
      supported = true;
      return 1;
    }
    return 0;
  });
  return status >= 0 && supported;
}

// The address side needs mode 1 and the contents side mode 2 in at least one purpose of the media;
// another item searches for -1.
bool NewAccessor::IsAppPostcardMediaSupported(std::int16_t mediaType, std::int16_t item) {
  const std::int32_t mode = item == accessors::kItemPostcardAddressMedia    ? 1
                            : item == accessors::kItemPostcardContentsMedia ? 2
                                                                            : -1;
  bool supported = false;
  const int status = forEachPurpose(mediaType, [&](PurposeInfo& purpose) {
    _tagMDXAvailableAppHagakiMode modes{};
    if (!database_->GetPrintPurposeInfoAvailableAppHagakiMode(purpose.selection, &modes)) return 0;
    // The count comes from the database, so it is cut to the size of the fixed array before
    // indexing.
    for (std::uint64_t i = 0; i < std::min<std::uint64_t>(modes.count, kMDXMaxHagakiModes); ++i) {
      if (modes.values[i] == mode) {
        supported = true;
        return 1;
      }
    }
    return 0;
  });
  return status >= 0 && supported;
}

// A failed query reads as no automatic duplex.
bool NewAccessor::IsAutoDuplexSupported() {
  // The answer is read into a full value list: the tables may list more than
  // the handful of duplex values a model usually has.
  std::vector<std::int16_t> list(accessors::kValueListElements, 0);
  return GetAvailableValues(accessors::kItemDuplexPrinting, list.data(), nullptr) == 0 &&
         listHolds(list.data(), accessors::kAutomaticDuplex);
}

// Looks up the table default, then checks that the media it depends on is available; if not, a
// replacement is chosen by item. The value is written before that check, so it may have changed
// even when an error is returned. An item without a default leaves it alone.
int NewAccessor::GetDefaultValue(std::int16_t item, std::int16_t* value) {
  if (value == nullptr) return -2;
  // Answered before the tables are needed, so it works without them.
  if (item == accessors::kItemSpecialInkCustomMode) {
    *value = 1;
    return 0;
  }
  if (!tables_) return -1;
  // Must run before the media request below: the nested build relies on loaded defaults to end its
  // recursion.
  if (const int status = fillDefaults(); status != 0) return status;
  auto found = std::find_if(defaults_.begin(), defaults_.end(),
                            [&](const auto& pair) { return pair.first == item; });
  if (found == defaults_.end()) {
    if (item == accessors::kItemHalftone) {
      *value = 2600;
      return 0;
    }
    return accessors::kAccessorNoDefault;
  }
  *value = found->second;

  std::vector<std::int16_t> media(accessors::kValueListElements, 0);
  if (const int status = GetAvailableValues(accessors::kItemMediaType, media.data(), nullptr);
      status != 0)
    return status;
  auto defaultMedia = std::find_if(defaults_.begin(), defaults_.end(), [](const auto& pair) {
    return pair.first == accessors::kItemMediaType;
  });
  if (defaultMedia == defaults_.end()) return accessors::kAccessorNoDefault;
  const bool mediaValued = item == accessors::kItemMediaIDs ||
                           item == accessors::kItemPostcardAddressMedia ||
                           item == accessors::kItemPostcardContentsMedia;
  // Media-valued items are checked by their own value, the rest by the default media type. A paper
  // size default of 3 therefore stands as long as the default media is listed.
  if (listHolds(media.data(), mediaValued ? *value : defaultMedia->second)) return 0;

  const int count = media[0];
  switch (item) {
    case accessors::kItemMediaType:
      if (count == 0) return accessors::kAccessorNoDefault;
      *value = media[1];
      return 0;
    case accessors::kItemMediaIDs:  // the first media that allows borderless printing
      for (int i = 1; i <= count; ++i) {
        const int m = GetMDXMediaInfo(media[i]);
        if (m < 0) return kNotFound;
        MediaInfo& node = mediaList_[static_cast<std::size_t>(m)];
        // Iterates over a copy, so the loop holds even if the lookup, which takes the node itself,
        // changes its list.
        for (std::int16_t colorID : std::vector<std::int16_t>(node.list)) {
          const int c = GetMDXColorModeInfo(node, colorID);
          if (c < 0) return kNotFound;
          const auto& margins = node.children[static_cast<std::size_t>(c)].list;
          if (std::find(margins.begin(), margins.end(), 1) != margins.end()) {
            *value = media[i];
            return 0;
          }
        }
      }
      return accessors::kAccessorNoDefault;
    case accessors::kItemPostcardAddressMedia:
    case accessors::kItemPostcardContentsMedia:
      // No media chosen is a valid default and needs no replacement.
      if (*value == accessors::kSupplyNone) return 0;
      for (int i = 1; i <= count; ++i) {
        std::int16_t category = 0;
        // The category starts at 0 and so cannot match by accident; an error on one media ends the
        // search.
        if (const int status = GetMediaElement(media[i], accessors::kItemMediaCategory, &category);
            status != 0)
          return status;
        if (category == 1010) {
          *value = media[i];
          return 0;
        }
      }
      return accessors::kAccessorNoDefault;
    case accessors::kItemPrintQuality:
    case accessors::kItemResolutionY:
    case accessors::kItemResolutionX: {
      if (count == 0) return accessors::kAccessorNoDefault;
      accessors::SettingsVector settings{};
      const std::int16_t first = media[1];
      // The settings hold a pointer, so the local copy of the media must live until the call
      // returns.
      settings[accessors::kSlotMediaType] = &first;
      return GetMenuLinkInfoDefault(settings, accessors::kItemMediaType, item, value);
    }
    // Follows the first media through its default color mode, margin and purpose, then looks for a
    // quality mapped to the wanted position, 0 for the first item. Without a match the result is
    // kSupplyNone with success; with several, the last one wins.
    case accessors::kItemQualityPosition1:
    case accessors::kItemQualityPosition2:
    case accessors::kItemQualityPosition3: {
      *value = accessors::kSupplyNone;
      if (count == 0) return accessors::kAccessorNoDefault;
      ListName keyword{};
      // Only the status matters here: a media without a keyword ends the request.
      if (const int status = GetTOLMIDOfComComID(media[1], keyword); status != 0) return status;
      const int m = GetMDXMediaInfo(media[1]);
      if (m < 0) return kNotFound;
      MediaInfo& node = mediaList_[static_cast<std::size_t>(m)];
      const int c = GetMDXColorModeInfo(node, node.defaultValue);
      if (c < 0) return kNotFound;
      ColorModeInfo& color = node.children[static_cast<std::size_t>(c)];
      const int b = GetMDXBorderlessInfo(color, color.defaultValue);
      if (b < 0) return kNotFound;
      BorderlessInfo& margin = color.children[static_cast<std::size_t>(b)];
      const int p = GetMDXPurposeInfo(margin, margin.defaultValue);
      if (p < 0) return kNotFound;
      PurposeInfo& purpose = margin.children[static_cast<std::size_t>(p)];
      const int position = item - accessors::kItemQualityPosition1;
      for (std::int16_t quality : purpose.list) {
        const std::int32_t databaseID = ids_->GetMDXPrintQualityID(quality);
        if (databaseID < 0) continue;
        _tagMDXPrintQuality record{};
        if (database_->GetMDXGetPrintQualityInfo(purpose.selection, 0, databaseID, &record) &&
            record.resolutionCount > 0 && record.mapPosition == position)
          *value = quality;
      }
      return 0;
    }
    // For other items the table default stands even though the default media is not available.
    default:
      return 0;
  }
}

// A null value is allowed and only tests that the media can be found and read. An element that is
// neither the category nor a flag leaves the value unchanged and still returns 0, so callers
// should set it beforehand.
int NewAccessor::GetMediaElement(std::int16_t mediaType, std::int16_t element,
                                 std::int16_t* value) {
  ListName keyword{};
  if (const int status = GetTOLMIDOfComComID(mediaType, keyword); status != 0) return status;
  const int m = GetMDXMediaInfo(mediaType);
  if (m < 0) return kNotFound;
  _tagMDXMediaInfo info{};
  if (!database_->GetMDXGetMediaInfo(mediaList_[static_cast<std::size_t>(m)].selection, &info))
    return kQueryFailed;
  if (value == nullptr) return 0;
  if (element == accessors::kItemMediaCategory) {
    *value = ids_->GetComComCategoryID(info.category);
  } else if (const auto bit = accessors::flagElementBit(element)) {
    *value = static_cast<std::int16_t>((info.infoFlags >> *bit) & 1);
  }
  return 0;
}

// Keeps, in list order, the media with at least one purpose that accepts the cartridge. The result
// is never longer than the media list.
int NewAccessor::GetAvailableMediaByCartridge(std::int16_t cartridge, std::int16_t* list) {
  if (list == nullptr) return -2;
  std::vector<std::int16_t> media(accessors::kValueListElements, 0);
  const int mediaStatus = GetAvailableValues(accessors::kItemMediaType, media.data(), nullptr);
  list[0] = 0;
  if (media[0] == 0) return mediaStatus;
  int status = 0;
  int count = 0;
  for (int i = 1; i <= media[0]; ++i) {
    ListName keyword{};
    // This error leaves the media found so far in the list, while kNotFound from the walk below
    // empties it.
    if (const int s = GetTOLMIDOfComComID(media[i], keyword); s != 0) {
      list[0] = static_cast<std::int16_t>(count);
      return s;
    }
    const int m = GetMDXMediaInfo(media[i]);
    if (m < 0 || mediaList_[static_cast<std::size_t>(m)].list.empty()) continue;
    bool readFailed = false;
    const int walk = forEachPurpose(media[i], [&](PurposeInfo& purpose) {
      _tagMDXAvailableCartridge cartridges{};
      if (!database_->GetPrintPurposeInfoAvailableCartridge(purpose.selection, &cartridges)) {
        // The walk goes on after a failed read, since another purpose may still accept the
        // cartridge.
        readFailed = true;
        return 0;
      }
      for (std::uint64_t k = 0; k < std::min<std::uint64_t>(cartridges.count, kMDXMaxCartridges);
           ++k) {
        if (ids_->GetComComCartridgeID(cartridges.values[k]) == cartridge) return 1;
      }
      return 0;
    });
    if (walk == kNotFound) {
      list[0] = 0;
      return kNotFound;
    }
    if (walk == 1) list[++count] = media[i];
    // Set anew for each media that gets this far, so a read failure on an earlier one is not
    // reported.
    status = readFailed && i == media[0] ? kQueryFailed : 0;
  }
  list[0] = static_cast<std::int16_t>(count);
  return status;
}
