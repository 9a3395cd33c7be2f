// NewAccessor: menu-link resolution. The settings pick a path media type →
// colour mode → margin type → print purpose → print quality, and the
// required item is read at the level where it lives; the changed item
// decides where the path stops following the settings and takes the
// database's defaults instead.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

#include "accessors/accessor_status.h"
#include "new_accessor.h"

using accessors::ListName;
using namespace accessors::mediadb;

namespace {

// Returned for the application filter ID item once the path down to the quality has been resolved,
// in place of an answer.
constexpr int kNoFilterItem = -3004;

std::optional<std::int16_t> setting(const accessors::SettingsVector& settings,
                                    accessors::SettingSlot slot) {
  const std::int16_t* p = settings[slot];
  if (p == nullptr) return std::nullopt;
  return *p;
}

// An absent setting counts as not listed, so callers need no test of their own.
bool listed(const std::vector<std::int16_t>& list, std::optional<std::int16_t> value) {
  return value && std::find(list.begin(), list.end(), *value) != list.end();
}

// The clear-coat area that a quality's clear-coat modes stand for.
std::int16_t clearCoatValue(const std::int32_t* modes, std::size_t count) {
  auto has = [&](std::int32_t m) { return std::find(modes, modes + count, m) != modes + count; };
  // Mode 0 overrules the rest, and the longer combinations are tested first because has(1) alone
  // would hide them. Modes {1, 2, 4} give 4, {1, 2} give 1, {1} gives 3, and {0, 1} give 0.
  // Without mode 1 the result is 0 as well.
  if (has(0)) return 0;
  if (has(1) && has(2) && has(4)) return 4;
  if (has(1) && has(2)) return 1;
  if (has(1)) return 3;
  return 0;
}

// Items whose menu links are the model's own values and default, whatever
// the settings (item 6 has no keyword of its own).
bool answeredModelWide(std::int16_t required) {
  return required == accessors::kItemMediaType || required == 6;
}

// Items with the same answer for every setting: the halftone, and command
// items without a keyword of their own.
struct FixedAnswer {
  std::int16_t item;
  std::initializer_list<std::int16_t> list;
  std::int16_t value;
};
// The list answers list queries and the value answers default queries, and the two need not agree:
// halftone offers an empty list yet proposes 2600. The first matching row wins.
constexpr FixedAnswer kFixedAnswers[] = {
    {11, {accessors::kSupplyNone}, accessors::kSupplyNone},
    {42, {accessors::kSupplyNone}, accessors::kSupplyNone},
    {59, {accessors::kSupplyNone}, accessors::kSupplyNone},
    {accessors::kItemHalftone, {}, 2600},
    {41, {127}, 127},
    {58, {127}, 127},
    {48, {1}, 1},
    {57, {}, 0},
};

// Where one menu-link answer goes: a value list or a single value.
struct Answer {
  // Decides the layout of out: a default query receives one number, a list query receives a count
  // in out[0] and the values from out[1] on. A list buffer therefore needs room for the count plus
  // kValueListCapacity values.
  bool wantDefault;
  std::int16_t* out;
  void list(const std::vector<std::int16_t>& values, std::int16_t defaultValue) const {
    if (wantDefault) {
      *out = defaultValue;
      return;
    }
    // Values beyond the capacity are dropped without an error, and the count written is the
    // clipped one. A list {5, 8} is stored as 2, 5, 8.
    const std::size_t n = std::min(values.size(), accessors::kValueListCapacity);
    out[0] = static_cast<std::int16_t>(n);
    std::copy_n(values.begin(), n, out + 1);
  }
  void one(std::int16_t value) const { list({value}, value); }
  // A default query is left untouched here, because GetMenuLinkInfoDefault has already put -1 into
  // its value.
  void empty() const {
    if (!wantDefault) out[0] = 0;
  }
};

}  // namespace

int NewAccessor::GetMenuLinkInfo(const accessors::SettingsVector& settings, std::int16_t changed,
                                 std::int16_t required, std::int16_t* list) {
  if (list == nullptr) return -2;
  return menuLink(settings, changed, required, false, list);
}

int NewAccessor::GetMenuLinkInfoDefault(const accessors::SettingsVector& settings,
                                        std::int16_t changed, std::int16_t required,
                                        std::int16_t* value) {
  if (value == nullptr) return -2;
  *value = -1;
  const int status = menuLink(settings, changed, required, true, value);
  // The proposed value stays -1 on every failure (the media-type and
  // item-6 defaults answer as GetDefaultValue does).
  if (status != 0 && !answeredModelWide(required)) *value = -1;
  return status;
}

// Goes down the media tree one level at a time and returns at the level that holds the required
// item. Levels below it are not looked at, so an unlisted print quality does not spoil a margin
// type query. Items that need no tree are dealt with first.
int NewAccessor::menuLink(const accessors::SettingsVector& settings, std::int16_t changed,
                          std::int16_t required, bool wantDefault, std::int16_t* out) {
  const Answer answer{wantDefault, out};
  if (answeredModelWide(required))
    return wantDefault ? GetDefaultValue(required, out)
                       : GetAvailableValues(required, out, nullptr);
  for (const FixedAnswer& fixed : kFixedAnswers) {
    if (fixed.item == required) {
      answer.list(fixed.list, fixed.value);
      return 0;
    }
  }
  // The fixed and model-wide answers above do not need this check; everything below may use the
  // database or the tables.
  if (!database_ || !tables_) return -1;
  // With -1 the ID table picks the changed item from the required one. This must come before the
  // comparisons below, since the changed item decides which levels take defaults.
  if (changed == -1) changed = ids_->GetMDXChangedItem(required);

  // Rotation depends on the model's rotatable paper sizes, not on the tree. The answer is 0 when
  // the sizes were read, the paper size is the changed item and the set size is among them, and 10
  // otherwise. The value is written even if the query fails, and the failure is returned with it.
  if (required == accessors::kItemRotateData) {
    std::vector<std::int16_t> sizes(accessors::kValueListElements, 0);
    const int status =
        GetAvailableValues(accessors::kItemRotatablePaperSizes, sizes.data(), nullptr);
    const auto paper = setting(settings, accessors::kSlotPaperSize);
    // sizes[0] is the count, so with a count of 3 the search covers elements 1 to 3.
    const bool listedSize = paper && std::find(sizes.begin() + 1, sizes.begin() + 1 + sizes[0],
                                               *paper) != sizes.begin() + 1 + sizes[0];
    answer.one(status == 0 && changed == accessors::kItemPaperSize && listedSize ? 0 : 10);
    return status;
  }

  const auto mediaType = setting(settings, accessors::kSlotMediaType);
  ListName keyword{};
  // The keyword is not used further; the conversion only has to succeed before the supplies or the
  // tree are asked.
  if (!mediaType || GetTOLMIDOfComComID(*mediaType, keyword) != 0) return kNotFound;
  if (required == accessors::kItemMediaSupply)
    return supplyLink(*mediaType, answer.wantDefault, out);

  const int m = GetMDXMediaInfo(*mediaType);
  if (m < 0) return kNotFound;
  MediaInfo& media = mediaList_[static_cast<std::size_t>(m)];
  // Each node lists the values of the level below it, so the colour modes are answered from the
  // media node before the grey scale setting is read.
  if (required == accessors::kItemGrayScale) {
    answer.list(media.list, media.defaultValue);
    return 0;
  }

  // A setting the node does not allow ends the list query; the default
  // query notes it and walks on with "none".
  int noted = 0;
  // Picks the value for one level; a nonzero result ends the walk. With a node list {1, 2},
  // setting 2 is taken, while setting 5 ends a list query with kNoValues and gives a default query
  // -1 and a note. The next lookup then fails unless the node has a child with ID -1.
  auto choose = [&](bool takeDefault, const TreeNode& node, std::optional<std::int16_t> value,
                    std::int16_t* chosen) {
    if (takeDefault) {
      *chosen = node.defaultValue;
      return 0;
    }
    if (listed(node.list, value)) {
      *chosen = *value;
      return 0;
    }
    if (!wantDefault) return kNoValues;
    noted = kNoValues;
    *chosen = -1;
    return 0;
  };

  // Once one level takes its default, the levels below must follow, as their settings may not
  // exist on the new branch. After a margin type change, colour mode and margin type still come
  // from the settings, while purpose and quality are defaults.
  bool defaulted = false;
  std::optional<std::int16_t> gray = setting(settings, accessors::kSlotGrayScale);
  // Grey scale 3 shares the branch of 1. The walk method maps it the same way, and both must agree
  // to reach the same node.
  if (gray && *gray == 3) gray = 1;
  std::int16_t colorMode = -1;
  if (changed == accessors::kItemMediaType) defaulted = true;
  if (const int s = choose(changed == accessors::kItemMediaType, media, gray, &colorMode); s != 0)
    return s;
  const int c = GetMDXColorModeInfo(media, colorMode);
  if (c < 0) return kNotFound;
  ColorModeInfo& color = media.children[static_cast<std::size_t>(c)];
  if (required == accessors::kItemMarginType) {
    answer.list(color.list, color.defaultValue);
    return noted;
  }

  std::int16_t marginType = -1;
  // The changed item itself keeps its setting and only what lies below it is reset, so a change of
  // margin type does not count here.
  const bool marginDefault =
      changed == accessors::kItemMediaType || changed == accessors::kItemGrayScale;
  if (marginDefault) defaulted = true;
  if (const int s =
          choose(marginDefault, color, setting(settings, accessors::kSlotMarginType), &marginType);
      s != 0)
    return s;
  // Paper sizes come from the model's tables and need only the margin and output types, so the
  // tree is left before the margin node is looked up.
  if (required == accessors::kItemPaperSize)
    return paperSizeLink(marginType, setting(settings, accessors::kSlotOutputType), wantDefault,
                         out, noted);

  const int b = GetMDXBorderlessInfo(color, marginType);
  if (b < 0) return kNotFound;
  BorderlessInfo& margin = color.children[static_cast<std::size_t>(b)];
  if (required == accessors::kItemPrintPurpose) {
    answer.list(margin.list, margin.defaultValue);
    return noted;
  }

  std::int16_t purposeID = -1;
  const bool purposeDefault = changed == accessors::kItemMarginType || defaulted;
  if (purposeDefault) defaulted = true;
  if (const int s = choose(purposeDefault, margin, setting(settings, accessors::kSlotPrintPurpose),
                           &purposeID);
      s != 0)
    return s;
  const int p = GetMDXPurposeInfo(margin, purposeID);
  if (p < 0) return kNotFound;
  PurposeInfo& purpose = margin.children[static_cast<std::size_t>(p)];

  if (required == accessors::kItemDuplexPrinting || required == accessors::kItemCartridge)
    return purposeOptionLink(purpose, required == accessors::kItemDuplexPrinting, wantDefault, out,
                             noted);
  if (required == accessors::kItemPrintQuality) {
    answer.list(purpose.list, purpose.defaultValue);
    return noted;
  }

  std::int16_t quality = -1;
  const auto qualitySetting = setting(settings, accessors::kSlotPrintQuality);
  // Unlike the levels above, an unlisted quality ends both kinds of query, because the record
  // further down can only be fetched for an actual quality.
  if (changed == accessors::kItemPrintPurpose || defaulted) {
    quality = purpose.defaultValue;
  } else if (listed(purpose.list, qualitySetting)) {
    quality = *qualitySetting;
  } else {
    return kNoValues;
  }
  const std::int32_t databaseQuality = ids_->GetMDXPrintQualityID(quality);
  if (databaseQuality < 0) return kNoValues;
  if (required == accessors::kItemAppFilterID) return kNoFilterItem;

  const bool qualityItem =
      required == accessors::kItemResolutionY || required == accessors::kItemResolutionX ||
      (required >= accessors::kItemQualityPosition1 &&
       required <= accessors::kItemQualityPosition3) ||
      required == accessors::kItemClearCoatArea || required == accessors::kItemFirstMediaElement;
  if (!qualityItem) return 0;  // any other item: the list as passed, the value -1
  return qualityRecordLink(purpose, required, quality, databaseQuality, wantDefault, out, noted);
}

// The duplex printing or cartridge values a print purpose allows.
int NewAccessor::purposeOptionLink(const PurposeInfo& purpose, bool duplex, bool wantDefault,
                                   std::int16_t* out, int noted) {
  const Answer answer{wantDefault, out};
  _tagMDXAvailableCartridge cartridges{};
  _tagMDXAvailableDuplexPrint duplexes{};
  // Only the structure for the requested kind is filled, so each later use has to select by duplex
  // again.
  const bool read =
      duplex ? database_->GetPrintPurposeInfoAvailableDuplexPrint(purpose.selection, &duplexes)
             : database_->GetPrintPurposeInfoAvailableCartridge(purpose.selection, &cartridges);
  if (!read) {
    answer.empty();
    return kQueryFailed;
  }
  // The count is held to the size of the record's array before the loop indexes it.
  const std::uint64_t count = std::min<std::uint64_t>(
      duplex ? duplexes.count : cartridges.count, duplex ? kMDXMaxDuplexValues : kMDXMaxCartridges);
  if (count == 0) {
    answer.empty();
    return kNoValues;
  }
  auto translate = [&](std::int32_t id) {
    return duplex ? ids_->GetComComDuplexPrintingID(id) : ids_->GetComComCartridgeID(id);
  };
  std::vector<std::int16_t> values;
  for (std::uint64_t i = 0; i < count; ++i)
    values.push_back(translate(duplex ? duplexes.values[i] : cartridges.values[i]));
  answer.list(values, translate(duplex ? duplexes.defaultValue : cartridges.defaultValue));
  return noted;
}

// The items read from the print quality's own record: the resolutions, the
// clear-coat area, the first media element and the quality positions.
int NewAccessor::qualityRecordLink(const PurposeInfo& purpose, std::int16_t required,
                                   std::int16_t quality, std::int32_t databaseQuality,
                                   bool wantDefault, std::int16_t* out, int noted) {
  const Answer answer{wantDefault, out};
  if (wantDefault && required >= accessors::kItemQualityPosition1 &&
      required <= accessors::kItemQualityPosition3)
    *out = accessors::kSupplyNone;
  _tagMDXPrintQuality record{};
  if (!database_->GetMDXGetPrintQualityInfo(purpose.selection, 0, databaseQuality, &record)) {
    answer.empty();
    if (wantDefault) *out = -1;
    return kQueryFailed;
  }
  const std::uint64_t resolutions =
      std::min<std::uint64_t>(record.resolutionCount, kMDXMaxResolutions);
  const std::uint64_t coats = std::min<std::uint64_t>(record.clearCoatCount, kMDXMaxSixValues);
  // Only the clear-coat area depends on the clear-coat count. The other items, including the first
  // media element and the quality positions, need at least one resolution although they do not
  // return it.
  if ((required == accessors::kItemClearCoatArea ? coats : resolutions) == 0) {
    answer.empty();
    if (wantDefault) *out = -1;
    return kNoValues;
  }
  // A note can only come from a default query, as choose ends a list query at once. Failures of
  // the record itself take precedence over it.
  if (noted != 0) {
    if (wantDefault) *out = -1;
    return noted;
  }
  switch (required) {
    case accessors::kItemResolutionY:
    case accessors::kItemResolutionX: {
      std::vector<std::int16_t> values;
      // Only the low 16 bits are offered: an entry of 0x00020258 becomes 0x0258, or 600.
      for (std::uint64_t i = 0; i < resolutions; ++i)
        values.push_back(static_cast<std::int16_t>(record.resolutions[i] & 0xFFFF));
      answer.list(values, record.defaultResolution);
      return 0;
    }
    case accessors::kItemClearCoatArea:
      answer.one(clearCoatValue(record.clearCoatModes, coats));
      return 0;
    case accessors::kItemFirstMediaElement:
      answer.one(record.item1001);
      return 0;
    // The quality positions remain. If the record's mapPosition is 1, the item one above
    // kItemQualityPosition1 yields the quality and the others yield kSupplyNone.
    default: {
      const int position = required - accessors::kItemQualityPosition1;
      answer.one(record.mapPosition == position ? quality : accessors::kSupplyNone);
      return 0;
    }
  }
}

int NewAccessor::paperSizeLink(std::int16_t marginType, std::optional<std::int16_t> outputType,
                               bool wantDefault, std::int16_t* out, int noted) {
  const int status = tables_->DoGetMarginInfo(marginType);
  // The copy still points to the shared item array, so it must be read before another table query
  // overwrites that array.
  const tagRVAL answer = tables_->DoGetRVAL();
  // The list passes the tables' failure on; the proposed value has none to
  // offer, whatever the tables answered (-1, with the value -1).
  if (!wantDefault && status != 0) {
    out[0] = 0;
    return status;
  }
  if (wantDefault && (status != 0 || answer.wCount == 0)) return accessors::kAccessorFailed;
  // An output type entry with flag 0 vetoes the whole answer. An absent output type setting is
  // never vetoed.
  for (int i = 0; i < answer.wCount; ++i) {
    const tagQkQuery& q = answer.lpQK[i];
    if (q.channel == accessors::kItemOutputType && outputType &&
        static_cast<std::int16_t>(q.value) == *outputType && q.flag == 0) {
      if (!wantDefault) out[0] = 0;
      return 0;  // this output type is not allowed: nothing to offer
    }
  }
  if (!wantDefault) {
    int count = 0;
    for (int i = 0; i < answer.wCount && count < static_cast<int>(accessors::kValueListCapacity);
         ++i)
      if (answer.lpQK[i].channel == accessors::kItemPaperSize && answer.lpQK[i].flag != 0)
        out[++count] = static_cast<std::int16_t>(answer.lpQK[i].value);
    out[0] = static_cast<std::int16_t>(count);
    return noted;
  }
  std::int16_t value = -1;
  // The default needs a flag of exactly 1, while the list accepts any nonzero flag. If several
  // sizes carry 1, the last one wins.
  for (int i = 0; i < answer.wCount; ++i)
    if (answer.lpQK[i].channel == accessors::kItemPaperSize && answer.lpQK[i].flag == 1)
      value = static_cast<std::int16_t>(answer.lpQK[i].value);
  if (value == -1) return -1;
  if (noted != 0) return noted;
  *out = value;
  return 0;
}

// Translates the input bins of a media type into supplies. Only the media type matters; the
// changed item and the other settings play no part.
int NewAccessor::supplyLink(std::int16_t mediaType, bool wantDefault, std::int16_t* out) {
  auto empty = [&] {
    if (!wantDefault) out[0] = 0;
  };
  const int m = GetMDXMediaInfo(mediaType);
  if (m < 0) return kNotFound;
  _tagMDXMediaInfo info{};
  if (!database_->GetMDXGetMediaInfo(mediaList_[static_cast<std::size_t>(m)].selection, &info)) {
    empty();
    return kQueryFailed;
  }
  const std::uint64_t bins = std::min<std::uint64_t>(info.inputBins.count, kMDXMaxInputBins);
  if (bins == 0) {
    empty();
    return kNoValues;
  }
  // A working copy of the model's supplies with room for a full list: the
  // translation may append 72 and 73 to it.
  std::vector<std::int16_t> supplies(accessors::kValueListElements, 0);
  if (const int status = GetAvailableValues(accessors::kItemMediaSupply, supplies.data(), nullptr);
      status != 0) {
    empty();
    return status;
  }
  if (wantDefault) {
    *out = ids_->GetComComSupplyID(info.inputBins.defaultBin, supplies.data(),
                                   accessors::kValueListCapacity);
    return 0;
  }
  for (std::uint64_t i = 0; i < bins; ++i)
    out[i + 1] = ids_->GetComComSupplyID(info.inputBins.bins[i], supplies.data(),
                                         accessors::kValueListCapacity);
  out[0] = static_cast<std::int16_t>(bins);
  // The list is complete here, and this step can only take 72 and 73 out of it. That needs a table
  // format type of at least 2, a model with roll supplies that hides them without the unit, and a
  // PPD option whose default choice is "False". If the option is absent, nothing is disabled.
  if (ppd_ != nullptr && tables_->DoGetTableFormatType() >= 2) {
    std::vector<std::int16_t> rolls(accessors::kValueListElements, 0);
    if (const int status = GetAvailableValues(accessors::kItemRollSupplies, rolls.data(), nullptr);
        status != 0)
      return status;
    ppd_option_t* feed = platform::ppd::findOption(ppd_, "KLVQRollFeedUnit");
    const bool feedOff = feed != nullptr && std::strcmp(feed->defchoice, "False") == 0;
    if (rolls[0] > 0 && rolls[1] != accessors::kSupplyNone && feedOff &&
        hidesRollsWithoutFeedUnit(modelID_)) {
      DisableSpecifiedItem(out, 72);
      DisableSpecifiedItem(out, 73);
    }
  }
  return 0;
}
