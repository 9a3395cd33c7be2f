// The command-table accessor: set-up, records, menu links, available and
// default values, media elements.
#include "accessors/comcom_accessor_interface.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "../backends.h"
#include "../media_choice.h"
#include "../media_elements.h"
#include "accessors/accessor_status.h"
#include "value_lists.h"

using namespace accessors;

namespace {

// Below this format the clear coat menu links are refused without asking the tables.
constexpr std::uint16_t kFormatForClearCoatLinks = 19;
// The limit is inclusive: model 463 loses sizes 58 and 59 from its paper list, and model 464 keeps
// them.
constexpr std::int16_t kLastModelWithSizes58And59 = 463;

// Items whose model-wide lists need a table format (others need none).
constexpr struct {
  std::int16_t item;
  // Lowest format that has the item. With format 11, item 67 gives an empty list; with format 12
  // its values are read.
  std::uint16_t format;
} kListFormats[] = {{67, 12}, {69, 14}, {76, 18}, {79, 19}, {81, 21},
                    {84, 24}, {86, 26}, {87, 27}, {89, 29}, {91, 30}};

// Items that have no default below a table format.
constexpr struct {
  // Both ends belong to the range. Item 38 stands in two entries and every matching entry must be
  // met, so it needs format 5 while item 37 needs only 2.
  std::int16_t first, last;
  std::uint16_t format;
} kDefaultFormats[] = {{35, 35, 2}, {37, 38, 2}, {39, 40, 3}, {41, 42, 4},  {38, 38, 5},
                       {43, 48, 5}, {58, 59, 8}, {62, 62, 9}, {64, 64, 10}, {67, 67, 12}};

}  // namespace

namespace accessors {
std::unique_ptr<CommonAccessor> newCommandTableAccessor() {
  // A failed allocation gives null. The session is created by the Initialize methods, and the
  // other methods use it without a test, so one of them has to run first.
  return std::unique_ptr<CommonAccessor>(new (std::nothrow) ComComAccessorInterface());
}
}  // namespace accessors

// ---- set-up -------------------------------------------------------------------

int ComComAccessorInterface::initializeSession(std::int16_t modelID, ppd_file_t* ppd) {
  modelID_ = modelID;
  ppd_ = ppd;
  // A repeated Initialize replaces the session, and record pointers handed out from the old one
  // die with it.
  session_.reset(new (std::nothrow) ComComAccessor());
  idTable_.reset(new (std::nothrow) MDXComComIDTable());
  availableCache_.reset(new (std::nothrow) ItemValue[kValueListCapacity]{});
  if (!session_ || !idTable_ || !availableCache_) return kAccessorAllocationFailed;
  const int status = session_->Initialize(modelID, ppd);
  if (session_->DoGetLPQKDEVICE2() == nullptr) return status;  // the records are missing
  // This is a copy of the session's record: it shares the item array but counts on its own. Menu
  // links use this copy, the other queries the session's record. It is taken even when the status
  // is an error, as long as the device record exists.
  query_ = session_->DoGetRVAL();
  tableFormatType_ = session_->tableFormatType();
  // A count of 0 marks a cache as not filled, so values of an earlier model are not answered.
  availableCount_ = 0;
  defaultCount_ = 0;
  // With the flag set, available values are kept between calls; at 0 they are dropped after each
  // GetAvailableValues.
  cacheFlag_ = 1;
  return status;
}

int ComComAccessorInterface::Initialize(std::int16_t modelID, const char**, unsigned long) {
  // The file list is not used: the tables are found from the model ID alone.
  return initializeSession(modelID, nullptr);
}

int ComComAccessorInterface::Initialize(std::int16_t modelID, ppd_file_t* ppd) {
  // The PPD is used again after set-up, as the source of the media type list, so it must stay open
  // as long as this accessor is used.
  return initializeSession(modelID, ppd);
}

int ComComAccessorInterface::Initialize(std::int16_t modelID, const char**, unsigned long,
                                        unsigned char*, long long) {
  // The file list and the image are both ignored, as the tables are found from the model ID.
  return initializeSession(modelID, nullptr);
}

// ---- records --------------------------------------------------------------------

std::int16_t ComComAccessorInterface::GetDefaultQKNameData() {
  return session_->DoGetDefaultQKNameData();
}
QkNameData* ComComAccessorInterface::GetLPQKNAMEINFO() { return session_->DoGetLPQKNAMEINFO(); }
QKDEVICE2* ComComAccessorInterface::GetLPQKDEVICE2() { return session_->DoGetLPQKDEVICE2(); }
// The record is returned by value, but its item pointer leads to the session's shared array, which
// the next query overwrites.
tagRVAL ComComAccessorInterface::GetRVAL() { return query_; }
QkParm* ComComAccessorInterface::GetLPQKPARM() { return session_->DoGetLPQKPARM(); }
unsigned char* ComComAccessorInterface::GetEscCommand() { return escCommand_; }

void ComComAccessorInterface::SetTableSwitchInfo(long tableSwitch) {
  session_->DoSetTableSwitchInfo(tableSwitch);
  // The cached values were read under the old switch setting, so the next request has to ask the
  // tables again.
  ResetAvailableValues();
}

void ComComAccessorInterface::ResetAvailableValues() { availableCount_ = 0; }

std::span<const tagQkQuery> ComComAccessorInterface::resultItems() const {
  // Reads the session's own record, not query_, so it fits queries run without a record and must
  // be used before the next one. The count was checked by the session's run, so the cast cannot
  // meet a negative number after a successful query.
  const tagRVAL record = session_->DoGetRVAL();
  return {record.lpQK, static_cast<std::size_t>(record.wCount)};
}

// ---- menu links -------------------------------------------------------------------

int ComComAccessorInterface::menuLinkQuery(const SettingsVector& settings, std::int16_t changed,
                                           std::int16_t required) {
  // The tables are asked about a changed print purpose as if the margin type had changed.
  if (changed == kItemPrintPurpose) changed = kItemMarginType;
  // When nothing was changed, the ID table picks the item to mark as changed from the item whose
  // values are wanted.
  if (changed == kItemNone) changed = idTable_->GetComComChangedItem(required);
  // The session's order: media, quality, supply, halftone, banner, cartridge,
  // gray scale, margin type, duplex, special mode, paper size.
  const std::array<const std::int16_t*, 11> sessionOrder = {
      settings[kSlotMediaType],   settings[kSlotPrintQuality], settings[kSlotMediaSupply],
      settings[kSlotHalftone],    settings[kSlotBanner],       settings[kSlotCartridge],
      settings[kSlotGrayScale],   settings[kSlotMarginType],   settings[kSlotDuplexPrinting],
      settings[kSlotSpecialMode], settings[kSlotPaperSize]};
  // The answer lands in query_, and the callers read its rows from there.
  return session_->DoGetMenuLinkInfo(sessionOrder, changed, &query_);
}

int ComComAccessorInterface::GetMenuLinkInfo(const SettingsVector& settings, std::int16_t changed,
                                             std::int16_t required, std::int16_t* list) {
  if (list == nullptr) return kAccessorMissingRecord;
  int status = kAccessorNoErr;
  // With format 18 a clear coat request gets an empty list and the too-old status, and no query is
  // run.
  if (required == kItemClearCoatArea && tableFormatType_ < kFormatForClearCoatLinks) {
    list[0] = 0;
    status = kAccessorTableFormatTooOld;
  } else {
    status = menuLinkQuery(settings, changed, required);
    if (status == kAccessorNoErr) {
      std::vector<std::int16_t> values;
      for (const tagQkQuery& row : std::span(query_.lpQK, query_.wCount)) {
        // The answer mixes rows of several items. Only rows of the wanted item with flags 1 to 5
        // count: a value 7 with flag 1 is listed, while a value 9 with flag 0 or 6 is not.
        if (row.channel == required && row.flag >= 1 && row.flag <= 5) {
          values.push_back(static_cast<std::int16_t>(row.value));
        }
      }
      status = writeValueList(list, values);
    }
  }
  // The first media element category is always answered as one value, 0.
  if (required == kItemFirstMediaElement) {
    // The list starts with its count, so this is one value, 0. It is written after the query and
    // replaces whatever that gave, while the query's status is still returned.
    list[0] = 1;
    list[1] = 0;
  }
  return status;
}

int ComComAccessorInterface::GetMenuLinkInfoDefault(const SettingsVector& settings,
                                                    std::int16_t changed, std::int16_t required,
                                                    std::int16_t* value) {
  if (value == nullptr) return kAccessorMissingRecord;
  int status = kAccessorNoErr;
  if (required == kItemClearCoatArea && tableFormatType_ < kFormatForClearCoatLinks) {
    *value = kNoDefault;
    status = kAccessorTableFormatTooOld;
  } else {
    status = menuLinkQuery(settings, changed, required);
    if (status == kAccessorNoErr) {
      for (const tagQkQuery& row : std::span(query_.lpQK, query_.wCount)) {
        // Flags 1 and 4 mark the value the tables would choose. The loop does not stop at a match,
        // so the last such row wins; without one the caller's value stays as it was.
        if (row.channel == required && (row.flag == 1 || row.flag == 4)) {
          *value = static_cast<std::int16_t>(row.value);
        }
      }
    }
  }
  // Set last, so it holds even when the query failed; the status still tells of the failure.
  if (required == kItemFirstMediaElement) *value = 0;
  return status;
}

// ---- available values -----------------------------------------------------------------

int ComComAccessorInterface::fillAvailableCache() {
  // The tables are asked once and later calls read the cache. An answer with no items leaves the
  // count at 0, so the next call asks again.
  if (availableCount_ != 0) return kAccessorNoErr;
  const int status = session_->DoGetAvailableValues();
  if (status != kAccessorNoErr) return status;
  for (const tagQkQuery& row : resultItems()) {
    if (row.channel == 0) break;  // an item 0 ends the cache
    // The index stays in bounds because the session accepts no answer longer than
    // kValueListCapacity, the size of this array.
    availableCache_[availableCount_++] = {row.channel, static_cast<std::int16_t>(row.value)};
  }
  return kAccessorNoErr;
}

bool ComComAccessorInterface::autoDuplexSupported() {
  // A failed query counts as no automatic duplex. The check walks the raw cache, before
  // GetAvailableValues removes any values.
  if (fillAvailableCache() != kAccessorNoErr) return false;
  for (std::size_t i = 0; i < availableCount_; ++i) {
    if (availableCache_[i].item == kItemDuplexPrinting &&
        availableCache_[i].value == kAutomaticDuplex) {
      return true;
    }
  }
  return false;
}

int ComComAccessorInterface::GetAvailableValues(std::int16_t item, std::int16_t* list,
                                                std::int16_t* flags) {
  if (list == nullptr) return kAccessorMissingRecord;
  // Without the cache flag, what was read is dropped again on every way out.
  struct DropUnlessCaching {
    ComComAccessorInterface* self;
    // Works from a destructor so that the early returns are covered too, and runs only after the
    // duplex check below has finished with the cache.
    ~DropUnlessCaching() {
      if (self->cacheFlag_ == 0) self->ResetAvailableValues();
    }
  } drop{this};

  if (const int status = fillAvailableCache(); status != kAccessorNoErr) return status;

  for (const auto& gate : kListFormats) {
    // An item newer than the tables is not an error here: the list is empty and the status is
    // success, unlike the clear coat case of the menu links.
    if (gate.item == item && tableFormatType_ < gate.format) {
      list[0] = 0;
      return kAccessorNoErr;
    }
  }

  std::vector<std::int16_t> values;
  // With a PPD the media types come from its choices and not from the tables. A PPD without this
  // option gives an empty list; the cache is not used in its place.
  if (item == kItemMediaType && ppd_ != nullptr) {
    if (ppd_option_t* option = platform::ppd::findOption(ppd_, "KLVQMediaType")) {
      for (int i = 0; i < option->num_choices; ++i) {
        // This back end's choices are 16-bit media IDs; any other choice is
        // skipped (read leniently it would become plain paper or a negative ID).
        if (auto id = mediaIDOfChoice(option->choices[i].choice, INT16_MAX))
          values.push_back(static_cast<std::int16_t>(*id));
      }
    }
  } else {
    for (std::size_t i = 0; i < availableCount_; ++i) {
      if (availableCache_[i].item == item) values.push_back(availableCache_[i].value);
    }
  }

  switch (item) {
    case kItemMediaType:
      // Media 37, 38 and 39 are offered only where automatic duplex is among the available values.
      // The rule applies to lists from the PPD as well as from the tables.
      if (!autoDuplexSupported()) {
        for (std::int16_t media : {38, 39, 37}) removeAll(values, media);
      }
      break;
    case kItemHalftone:
      removeAll(values, 3072);
      removeAll(values, 2816);
      break;
    case kItemDuplexPrinting:
    case kItemOverMarginKey45:
      removeAll(values, 1);
      break;
    case kItemSpecialMode:
      removeAll(values, 1);
      removeAll(values, 2);
      break;
    case kItemPaperSize:
      if (modelID_ <= kLastModelWithSizes58And59) {
        removeAll(values, 58);
        removeAll(values, 59);
      }
      // Only the last entry is tested, so this has to follow the removal above: on model 463 a
      // list ending in the custom size and then 59 loses 59 first, and the custom size is then
      // last and goes too.
      if (!values.empty() && values.back() == kCustomPaperSize) values.pop_back();
      // 51 gives way only when 55 is offered as well; a list with 51 alone keeps it. The next line
      // treats 148 and 15 the same way.
      if (contains(values, 51) && contains(values, 55)) removeAll(values, 51);
      if (contains(values, 148) && contains(values, 15)) removeAll(values, 148);
      break;
    default:
      break;
  }

  const int status = writeValueList(list, values);
  // The flags mirror the list's layout, count first and then one 0 for each size, so the caller's
  // array needs one entry more than the number of sizes. For other items it is left untouched.
  if (status == kAccessorNoErr && item == kItemPaperSize && flags != nullptr) {
    flags[0] = list[0];
    for (std::int16_t i = 1; i <= list[0]; ++i) flags[i] = 0;
  }
  return status;
}

// ---- defaults ------------------------------------------------------------------------

int ComComAccessorInterface::fillDefaultCache() {
  if (defaultCount_ != 0) return kAccessorNoErr;
  const int status = session_->DoGetDefaultValue();
  if (status != kAccessorNoErr) return status;
  for (const tagQkQuery& row : resultItems()) {
    // The cache has a fixed size, so rows beyond it are dropped; an item 0 ends the answer early,
    // as with the available values.
    if (defaultCount_ == kDefaultCacheSize || row.channel == 0) break;
    defaultCache_[defaultCount_++] = {row.channel, static_cast<std::int16_t>(row.value)};
  }
  return kAccessorNoErr;
}

int ComComAccessorInterface::GetDefaultValue(std::int16_t item, std::int16_t* value) {
  if (value == nullptr) return kAccessorMissingRecord;
  if (const int status = fillDefaultCache(); status != kAccessorNoErr) return status;
  for (const auto& gate : kDefaultFormats) {
    // An item the format does not know gets kNoDefault with a success status, so a caller has to
    // look at the value too. Item 38 at format 3 passes the entry for 37 to 38 and is stopped by
    // its own entry, which needs 5.
    if (item >= gate.first && item <= gate.last && tableFormatType_ < gate.format) {
      *value = kNoDefault;
      return kAccessorNoErr;
    }
  }
  for (std::size_t i = 0; i < defaultCount_; ++i) {
    // The first row of the item is its default; later rows of the same item are not reached.
    if (defaultCache_[i].item == item) {
      *value = defaultCache_[i].value;
      return kAccessorNoErr;
    }
  }
  // The format allows the item but the tables gave no row for it: this has a status of its own,
  // and the value is left untouched.
  return kAccessorNoDefault;
}

// ---- media by cartridge and media elements ----------------------------------------------

int ComComAccessorInterface::GetAvailableMediaByCartridge(std::int16_t cartridge,
                                                          std::int16_t* list) {
  std::int16_t media = 0, quality = 0, supply = 0, halftone = 0, banner = 0, gray = 0, duplex = 0,
               paperSize = 0;
  const std::pair<std::int16_t, std::int16_t*> defaults[] = {
      {kItemMediaType, &media},       {kItemPrintQuality, &quality}, {kItemMediaSupply, &supply},
      {kItemHalftone, &halftone},     {kItemBanner, &banner},        {kItemGrayScale, &gray},
      {kItemDuplexPrinting, &duplex}, {kItemPaperSize, &paperSize}};
  for (const auto& [item, target] : defaults) {
    // The first default that cannot be read ends the call, and the list is then not written.
    if (const int status = GetDefaultValue(item, target); status != kAccessorNoErr) return status;
  }
  // The margin type is left out (not given): the cartridge decides the media
  // the tables allow, whatever margin is chosen later.
  const std::int16_t specialMode = 0, printPurpose = 0, outputType = 0;
  // Value initialisation makes every slot null, which means not given. The slots point to this
  // method's locals and its parameter, which is enough because the query is finished before the
  // method returns.
  SettingsVector settings{};
  settings[kSlotMediaType] = &media;
  settings[kSlotPrintQuality] = &quality;
  settings[kSlotMediaSupply] = &supply;
  settings[kSlotHalftone] = &halftone;
  settings[kSlotBanner] = &banner;
  settings[kSlotCartridge] = &cartridge;
  settings[kSlotGrayScale] = &gray;
  settings[kSlotSpecialMode] = &specialMode;
  settings[kSlotDuplexPrinting] = &duplex;
  settings[kSlotPaperSize] = &paperSize;
  // menuLinkQuery does not pass on the print purpose and output type slots, so these two do not
  // affect the answer.
  settings[kSlotPrintPurpose] = &printPurpose;
  settings[kSlotOutputType] = &outputType;
  // The cartridge is marked as the changed item, so it goes into the query with flag 3 and the
  // defaults with flag 1.
  return GetMenuLinkInfo(settings, kItemCartridge, kItemMediaType, list);
}

int ComComAccessorInterface::GetMediaElement(std::int16_t media, std::int16_t element,
                                             std::int16_t* value) {
  // Unlike the other getters, a null target is accepted here and answered with success.
  if (value == nullptr) return kAccessorNoErr;
  // Elements that stand for a flag bit are answered with -1 for every media type, as no table is
  // consulted for them.
  if (flagElementBit(element)) {
    *value = -1;
    return kAccessorNoErr;
  }
  // Other elements than the category leave the value untouched.
  if (element != kItemMediaCategory) return kAccessorNoErr;
  static constexpr struct {
    // Media IDs that share the category. No ID stands in two rows, so the order of the rows does
    // not matter.
    std::initializer_list<std::int16_t> media;
    std::int16_t category;
  } kCategories[] = {
      {{50, 51, 42, 22, 28, 60, 61, 52, 62, 63, 64, 65, 67, 68, 69}, 1003},
      {{40, 49, 41, 58, 59, 45, 66}, 1005},
      {{56, 27, 54, 7, 55, 70, 71, 72}, 1010},
      {{16, 31, 32, 18, 36}, 1012},
      {{0}, 1001},
      {{80}, 1015},
      {{8}, 1009},
  };
  for (const auto& entry : kCategories) {
    for (std::int16_t m : entry.media) {
      // Media 42, for example, is found in the first row and gives 1003, and media 80 gives 1015.
      if (m == media) {
        *value = entry.category;
        return kAccessorNoErr;
      }
    }
  }
  // A media type in no row is still a success, with the value untouched, so the caller should set
  // it to something recognisable beforehand.
  return kAccessorNoErr;
}

int ComComAccessorInterface::GetTOLMTagInfo(std::int16_t, unsigned int* value) {
  // The answer is 0 for every media type, and a null target is accepted.
  if (value != nullptr) *value = 0;
  return kAccessorNoErr;
}

int ComComAccessorInterface::GetAppFilterID(std::int16_t*, std::int16_t*, std::int16_t*,
                                            std::int16_t*, std::int16_t*, std::int16_t*,
                                            std::int16_t*, std::int16_t*, std::int16_t*,
                                            std::int16_t*, std::int16_t*, std::int16_t*,
                                            std::int16_t, int*) {
  // Reports success without writing to any of the output parameters, so the caller's values stay
  // as they were.
  return kAccessorNoErr;
}

// ---- what the command tables do not offer ---------------------------------------------------

int ComComAccessorInterface::GetRollWidthInfoForMediaSupply(std::int16_t, std::int16_t*,
                                                            std::int16_t*) {
  // This and the methods below fail at once without touching their outputs or running a query, so
  // callers must test the status before reading a result.
  return kAccessorFailed;
}
int ComComAccessorInterface::GetEnumMarginRoll(long, long, std::int16_t, std::int16_t, std::int16_t,
                                               tagQKPaperSize**) {
  return kAccessorFailed;
}
int ComComAccessorInterface::GetOverMarginRoll(std::int16_t, std::int16_t, std::int16_t, PMRect*) {
  return kAccessorFailed;
}
int ComComAccessorInterface::GetPaperSizeInfo(std::int16_t, std::int16_t*, std::int16_t*,
                                              unsigned char*) {
  return kAccessorFailed;
}
int ComComAccessorInterface::GetOverSizeMargin(std::int16_t, PMRect*) { return kAccessorFailed; }
int ComComAccessorInterface::GetRollWidthInfoForMargin(std::int16_t, std::int16_t, std::int16_t*,
                                                       std::int16_t*) {
  return kAccessorFailed;
}
int ComComAccessorInterface::GetOutputTypeInfoForMargin(std::int16_t, std::int16_t*,
                                                        std::int16_t*) {
  return kAccessorFailed;
}
int ComComAccessorInterface::GetPrintPurposeOperationFlag(std::int16_t, std::int16_t, std::int16_t,
                                                          std::int16_t, unsigned long long*) {
  return kAccessorFailed;
}
int ComComAccessorInterface::GetEjectInfo(std::int16_t, std::int16_t*) { return kAccessorFailed; }
int ComComAccessorInterface::GetTOLMEjectCmdInfo(std::int16_t, std::int16_t*) {
  return kAccessorFailed;
}
