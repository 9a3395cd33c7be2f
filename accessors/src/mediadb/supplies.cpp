// NewAccessor: media supplies, rolls and paper sizes. The media a supply
// serves come from the database (each media's input bins); sizes, rolls and
// command values come from the media tables.
#include <algorithm>
#include <cstring>
#include <vector>

#include "accessors/accessor_status.h"
#include "new_accessor.h"
#include "printercore/paper.h"

using accessors::ListName;
using namespace accessors::mediadb;

namespace {

constexpr int kNoRollWidth = -3008;
constexpr int kNoSupplyDefault = accessors::kAccessorNoSupplyDefault;
// The table queries for paper sizes and roll widths use the first other roll in place of this
// value; GetEjectInfo combines two rolls instead.
constexpr std::int16_t kAutomaticRoll = 71;

std::vector<std::int16_t> fullList() {
  return std::vector<std::int16_t>(accessors::kValueListElements, 0);
}

// Element 0 is the count and is not searched: in {2, 72, 73} the value 72 is held, but 2 is not.
bool holds(const std::int16_t* list, std::int16_t value) {
  return std::find(list + 1, list + 1 + list[0], value) != list + 1 + list[0];
}

}  // namespace

// Reads the answer the latest DoGet query left in tables_, so it must run before another query is
// made. Entries with flag 0 are skipped; flag 1 marks a default, which is listed too. Values 5, 6
// and 7 with flags 1, 0 and 2 give the list {2, 5, 7} and the default 5. Without a flag 1,
// *defaultValue is left alone, which lets callers preset -1 to detect that case. Either pointer
// may be null.
void NewAccessor::answerList(std::int16_t item, std::int16_t* list, std::int16_t* defaultValue) {
  const tagRVAL answer = tables_->DoGetRVAL();
  int count = 0;
  for (int i = 0; i < answer.wCount; ++i) {
    const tagQkQuery& q = answer.lpQK[i];
    if (q.channel != item || q.flag == 0) continue;
    if (list != nullptr && count < static_cast<int>(accessors::kValueListCapacity))
      list[++count] = static_cast<std::int16_t>(q.value);
    // The default is still picked up when the list is full; if several entries have flag 1, the
    // last one wins.
    if (defaultValue != nullptr && q.flag == 1) *defaultValue = static_cast<std::int16_t>(q.value);
  }
  if (list != nullptr) list[0] = static_cast<std::int16_t>(count);
}

// Takes the rolls in list order: {3, 71, 72, 73} gives 72. Without another roll, *supply keeps its
// value; a failed list query returns the same status as an empty search.
int NewAccessor::firstOtherRollSupply(std::int16_t* supply) {
  auto rolls = fullList();
  if (GetAvailableValues(accessors::kItemRollSupplies, rolls.data(), nullptr) != 0)
    return kNoSupplyDefault;
  for (int i = 1; i <= rolls[0]; ++i) {
    if (rolls[i] != kAutomaticRoll && rolls[i] != accessors::kSupplyNone) {
      *supply = rolls[i];
      return 0;
    }
  }
  return kNoSupplyDefault;
}

// Joins two sources: the media whose database record names the supply among its input bins, and
// the paper sizes the tables give for it. Both counts are cleared first, so the lists read as
// empty after an early error. A model without available media is a success with two empty lists
// and paper untouched.
int NewAccessor::GetMediaSupplyInfo(std::int16_t supply, std::int16_t* media, std::int16_t* papers,
                                    tagQKPaperSize* paper) {
  if (media == nullptr || papers == nullptr || !tables_) return -1;
  media[0] = 0;
  papers[0] = 0;
  auto available = fullList();
  const int mediaStatus = GetAvailableValues(accessors::kItemMediaType, available.data(), nullptr);
  if (mediaStatus != 0 || available[0] == 0) return mediaStatus;
  // Translated before the automatic roll is replaced, so media are matched against the supply the
  // caller asked for, while the sizes further down come from the first other roll.
  const std::int32_t databaseSupply = ids_->GetMDXSupplyID(supply);
  // A media with an unreadable record or no bins does not stop the loop, but it makes the call
  // fail afterwards; with several such media the last status is returned.
  int noted = 0;
  int count = 0;
  for (int i = 1; i <= available[0]; ++i) {
    const int m = GetMDXMediaInfo(available[i]);
    if (m < 0) continue;
    _tagMDXMediaInfo info{};
    if (!database_->GetMDXGetMediaInfo(mediaList_[static_cast<std::size_t>(m)].selection, &info)) {
      noted = kQueryFailed;
      continue;
    }
    const std::uint64_t bins = std::min<std::uint64_t>(info.inputBins.count, kMDXMaxInputBins);
    if (bins == 0) {
      noted = kNoValues;
      continue;
    }
    for (std::uint64_t b = 0; b < bins; ++b) {
      if (info.inputBins.bins[b] == databaseSupply &&
          count < static_cast<int>(accessors::kValueListCapacity))
        media[++count] = available[i];
    }
  }
  if (noted != 0) return noted;
  // The count is stored only once no problem was noted, so after a failure media reads as empty
  // even though later elements may have been written.
  media[0] = static_cast<std::int16_t>(count);
  if (supply == kAutomaticRoll) {
    if (const int status = firstOtherRollSupply(&supply); status != 0) return status;
  }
  if (const int status = tables_->DoGetMediaSupplyInfo(supply); status != 0) return status;
  answerList(accessors::kItemPaperSize, papers, nullptr);
  if (paper != nullptr) {
    copyCustomLimits(*tables_->DoGetRVAL().lpQKPAPERSIZE, paper);
  }
  return 0;
}

// Starts from the limits of the supply and, for a roll supply, widens them where the driver's
// custom sizes go beyond the printer's. For other supplies the result of GetMediaSupplyInfo
// stands.
int NewAccessor::GetDriverMediaSupplyInfo(std::int16_t supply, std::int16_t* media,
                                          std::int16_t* papers, tagQKPaperSize* paper) {
  if (const int status = GetMediaSupplyInfo(supply, media, papers, paper); status != 0)
    return status;
  auto rolls = fullList();
  if (const int status = GetAvailableValues(accessors::kItemRollSupplies, rolls.data(), nullptr);
      status != 0)
    return status;
  if (paper == nullptr || !holds(rolls.data(), supply)) return 0;
  tagQKPaperSize printer{}, driver{};
  if (const int status = GetPrinterSupportUserDefSize(&printer); status != 0) return status;
  if (const int status = GetDriverSupportUserDefSize(&driver); status != 0) return status;
  // Each limit is decided on its own, against the printer's value and not against paper. With a
  // printer minimum width of 100, a driver minimum of 80 is stored, while one of 120 leaves the
  // supply's own limit in place.
  if (driver.customMinWidth < printer.customMinWidth) paper->customMinWidth = driver.customMinWidth;
  if (driver.customMinHeight < printer.customMinHeight)
    paper->customMinHeight = driver.customMinHeight;
  if (driver.customMaxWidth > printer.customMaxWidth) paper->customMaxWidth = driver.customMaxWidth;
  if (driver.customMaxHeight > printer.customMaxHeight)
    paper->customMaxHeight = driver.customMaxHeight;
  return 0;
}

// The paper size comes from the default in the tables; the media type comes from the model's
// default media, if its input bins include the supply. Unless both are found the call fails, but
// one output may already have been written, so a caller should use them only after status 0.
int NewAccessor::GetMediaSupplyInfoDefault(std::int16_t supply, std::int16_t* mediaType,
                                           std::int16_t* paperSize) {
  if (mediaType == nullptr || paperSize == nullptr || !tables_) return -1;
  bool mediaFound = false, paperFound = false;
  if (supply == 26) {
    auto available = fullList();
    if (const int status = GetAvailableValues(accessors::kItemMediaType, available.data(), nullptr);
        status != 0)
      return status;
    // The loop does not stop at a match, so if both 31 and 32 are available the later one is kept.
    // The default media can still replace it below.
    for (int i = 1; i <= available[0]; ++i) {
      if (available[i] == 31 || available[i] == 32) {
        *mediaType = available[i];
        mediaFound = true;
      }
    }
  }
  // The bins are compared with the supply as asked for, since supply itself may be replaced for
  // the table query.
  const std::int16_t asked = supply;
  if (supply == kAutomaticRoll) {
    if (const int status = firstOtherRollSupply(&supply); status != 0) return status;
  }
  if (tables_->DoGetMediaSupplyInfo(supply) != 0) return kNoSupplyDefault;
  std::int16_t paperDefault = -1;
  answerList(accessors::kItemPaperSize, nullptr, &paperDefault);
  if (paperDefault != -1) {
    *paperSize = paperDefault;
    paperFound = true;
  }
  int noted = 0;
  std::int16_t defaultMedia = -1;
  const int defaultStatus = GetDefaultValue(accessors::kItemMediaType, &defaultMedia);
  // A missing default ends the call, while another error is only noted: a media found above for
  // supply 26 can still be delivered, together with that status.
  if (defaultStatus == accessors::kAccessorNoDefault) return defaultStatus;
  if (defaultStatus != 0) {
    noted = defaultStatus;
  } else {
    ListName keyword{};
    const int m =
        GetTOLMIDOfComComID(defaultMedia, keyword) == 0 ? GetMDXMediaInfo(defaultMedia) : -1;
    if (m < 0) return kNotFound;
    _tagMDXMediaInfo info{};
    if (!database_->GetMDXGetMediaInfo(mediaList_[static_cast<std::size_t>(m)].selection, &info)) {
      noted = kQueryFailed;
    } else if (info.inputBins.count == 0) {
      noted = kNoValues;
    } else {
      auto supplies = fullList();
      noted = GetAvailableValues(accessors::kItemMediaSupply, supplies.data(), nullptr);
      const std::uint64_t bins = std::min<std::uint64_t>(info.inputBins.count, kMDXMaxInputBins);
      for (std::uint64_t b = 0; b < bins; ++b) {
        if (ids_->GetComComSupplyID(info.inputBins.bins[b], supplies.data(),
                                    accessors::kValueListCapacity) == asked) {
          *mediaType = defaultMedia;
          mediaFound = true;
          break;
        }
      }
    }
  }
  if (!mediaFound || !paperFound) return kNoSupplyDefault;
  return noted;
}

// Gives the paper sizes GetMediaSupplyInfo would, without reading the database record of each
// media.
int NewAccessor::GetPaperSizeListForMediaSupply(std::int16_t supply, std::int16_t* list) {
  if (list == nullptr || !tables_) return -1;
  if (supply == kAutomaticRoll) {
    if (const int status = firstOtherRollSupply(&supply); status != 0) return status;
  }
  if (const int status = tables_->DoGetMediaSupplyInfo(supply); status != 0) return status;
  answerList(accessors::kItemPaperSize, list, nullptr);
  return 0;
}

// A null paper has its own status and is tested first. The custom limits are stored before the
// size list is read, so a later error leaves them in paper while papers is emptied.
int NewAccessor::GetMediaInfo(std::int16_t mediaType, std::int16_t* papers, tagQKPaperSize* paper) {
  if (paper == nullptr) return accessors::kAccessorMissingRecord;
  if (papers == nullptr || !database_) return -1;
  ListName keyword{};
  if (const int status = GetTOLMIDOfComComID(mediaType, keyword); status != 0) return status;
  const int m = GetMDXMediaInfo(mediaType);
  if (m < 0) return kNotFound;
  _tagMDXPrintArea area{};
  if (!database_->GetMediaInfoPrintArea(mediaList_[static_cast<std::size_t>(m)].selection, &area)) {
    papers[0] = 0;
    return kQueryFailed;
  }
  // This is a success with an empty size list, and paper is not changed.
  if (area.available == 0) {
    papers[0] = 0;
    return 0;
  }
  paper->customMinWidth = area.minWidth;
  paper->customMaxWidth = area.maxWidth;
  paper->customMinHeight = area.minHeight;
  paper->customMaxHeight = area.maxHeight;
  if (const int status = GetAvailableValues(accessors::kItemPaperSize, papers, nullptr);
      status != 0) {
    papers[0] = 0;
    return status;
  }
  _tagMDXUnsupportedSizes unsupported{};
  if (!database_->GetMediaInfoUnsupportedPaperSize(keyword, &unsupported)) {
    papers[0] = 0;
    return kQueryFailed;
  }
  const std::uint64_t n = std::min<std::uint64_t>(unsupported.count, kMDXMaxUnsupportedSizes);
  for (std::uint64_t i = 0; i < n; ++i)
    DisableSpecifiedItem(papers, static_cast<std::int16_t>(unsupported.sizes[i]));
  return 0;
}

int NewAccessor::GetDuplexAutoInfo(std::int16_t* papers, tagQKPaperSize* paper) {
  if (papers == nullptr || !tables_) return -1;
  if (const int status = tables_->DoGetDuplexAutoInfo(); status != 0) return status;
  answerList(accessors::kItemPaperSize, papers, nullptr);
  if (paper != nullptr) {
    copyCustomLimits(*tables_->DoGetRVAL().lpQKPAPERSIZE, paper);
  }
  return 0;
}

int NewAccessor::GetDiscTrayInfo(tagQKPaperSize* paper) {
  if (paper == nullptr || !tables_) return -1;
  if (const int status = tables_->DoGetDiscTrayInfo(); status != 0) return status;
  const tagQKPaperSize& result = *tables_->DoGetRVAL().lpQKPAPERSIZE;
  // With a trayValue of 10 the caller's trayForm stays as it was and the status is still 0.
  if (result.trayForm.trayValue != 10) paper->trayForm = result.trayForm;
  return 0;
}

// A failed query, an empty answer and an answer without a default width all end in kNoRollWidth.
// *defaultWidth is written on success alone.
int NewAccessor::GetRollWidthInfoForMediaSupply(std::int16_t supply, std::int16_t* list,
                                                std::int16_t* defaultWidth) {
  if (list == nullptr || defaultWidth == nullptr || !tables_) return -1;
  if (supply == kAutomaticRoll) {
    if (const int status = firstOtherRollSupply(&supply); status != 0) return status;
  }
  list[0] = 0;
  if (tables_->DoGetMediaSupplyInfo(supply) != 0 || tables_->DoGetRVAL().wCount == 0)
    return kNoRollWidth;
  std::int16_t found = -1;
  answerList(accessors::kItemRollWidth, list, &found);
  if (found == -1) return kNoRollWidth;
  *defaultWidth = found;
  return 0;
}

int NewAccessor::GetRollWidthInfoForMargin(std::int16_t outputType, std::int16_t marginType,
                                           std::int16_t* list, std::int16_t* defaultWidth) {
  if (list == nullptr || !tables_) return -1;
  list[0] = 0;
  // Another output type gives success with an empty list, and *defaultWidth is not touched.
  if (outputType != 2) return 0;
  if (const int status = tables_->DoGetMarginInfo(marginType); status != 0) return status;
  answerList(accessors::kItemRollWidth, list, defaultWidth);
  return 0;
}

int NewAccessor::GetOutputTypeInfoForMargin(std::int16_t marginType, std::int16_t* list,
                                            std::int16_t* defaultType) {
  if (list == nullptr || !tables_) return -1;
  list[0] = 0;
  const int status = tables_->DoGetMarginInfo(marginType);
  if (status == 0) answerList(accessors::kItemOutputType, list, defaultType);
  return status;
}

// Delivers two values from the tables, then tests whether the size with its oversize margins fits
// a roll. The table answer is read out first because GetMediaSupplyInfo below queries the same
// tables_ again.
int NewAccessor::GetPaperSizeInfo(std::int16_t paperSize, std::int16_t* value112,
                                  std::int16_t* value113, unsigned char* fitsRoll) {
  if (value112 == nullptr || value113 == nullptr || fitsRoll == nullptr || !tables_) return -1;
  if (const int status = tables_->DoGetPaperSizeInfo(paperSize); status != 0) return status;
  const tagRVAL answer = tables_->DoGetRVAL();
  for (int i = 0; i < answer.wCount; ++i) {
    const tagQkQuery& q = answer.lpQK[i];
    if (q.channel == accessors::kItemPaperSizeInfoFirst)
      *value112 = static_cast<std::int16_t>(q.value);
    if (q.channel == accessors::kItemPaperSizeInfoSecond)
      *value113 = static_cast<std::int16_t>(q.value);
  }
  QKPaperSize size{};
  if (const int status = QKPaperGetPaperSize(paperSize, &size); status != 0) return status;
  *fitsRoll = 0;
  auto rolls = fullList();
  if (const int status = GetAvailableValues(accessors::kItemRollSupplies, rolls.data(), nullptr);
      status != 0)
    return status;
  if (rolls[0] == 0 || rolls[1] == accessors::kSupplyNone) return 0;
  PMRect over{};
  if (const int status = GetOverSizeMargin(2, &over); status != 0) return status;
  for (int i = 1; i <= rolls[0]; ++i) {
    if (rolls[i] == kAutomaticRoll) continue;
    auto media = fullList();
    auto papers = fullList();
    tagQKPaperSize limits{};
    if (const int status = GetMediaSupplyInfo(rolls[i], media.data(), papers.data(), &limits);
        status != 0)
      return status;
    // A size this roll does not list gets limits of 0, so a sheet with positive dimensions cannot
    // pass the comparison.
    const bool listed = holds(papers.data(), paperSize);
    const double maxWidth = listed ? static_cast<double>(limits.customMaxWidth) : 0;
    const double maxHeight = listed ? static_cast<double>(limits.customMaxHeight) : 0;
    // With left and right margins of 3 each, a width of 210 needs a customMaxWidth of at least
    // 216. Width is compared with width and height with height; the turned sheet is not tried.
    if (over.left + static_cast<double>(size.width) + over.right <= maxWidth &&
        over.top + static_cast<double>(size.height) + over.bottom <= maxHeight) {
      *fitsRoll = 1;
      return 0;
    }
  }
  return 0;
}

// For the automatic roll the direct answer is dropped and the method calls itself for 72 and 73.
// Neither equals kAutomaticRoll, so the recursion ends one level down. An error from either roll
// leaves list empty.
int NewAccessor::GetEjectInfo(std::int16_t supply, std::int16_t* list) {
  if (list == nullptr || !tables_) return -1;
  list[0] = 0;
  int status = tables_->DoGetSupplyInfoEject(supply);
  if (status == 0) answerList(accessors::kItemTOLMEjectKey, list, nullptr);
  if (supply != kAutomaticRoll) return status;
  // The automatic roll supply ejects what both rolls can. Each roll's list
  // is read into a full buffer: the tables may answer more than four values.
  auto first = fullList();
  auto second = fullList();
  list[0] = 0;
  if ((status = GetEjectInfo(72, first.data())) != 0) return status;
  if ((status = GetEjectInfo(73, second.data())) != 0) return status;
  int count = 0;
  // The result keeps the order of the first roll: {3, 1, 2, 4} and {2, 4, 1} give {2, 1, 4}.
  for (int i = 1; i <= first[0]; ++i)
    if (holds(second.data(), first[i])) list[++count] = first[i];
  list[0] = static_cast<std::int16_t>(count);
  return status;
}

// The value is that of the entry with flag 1; if the answer has none, *value is unchanged although
// the status is 0.
int NewAccessor::GetTOLMSupplyCmdInfo(std::int16_t supply, std::int16_t* value) {
  if (value == nullptr || !tables_) return -1;
  if (const int status = tables_->DoGetTOLMSupplyCmdInfo(supply); status != 0) return status;
  answerList(accessors::kItemTOLMSupplyCommand, nullptr, value);
  return 0;
}

int NewAccessor::GetTOLMEjectCmdInfo(std::int16_t ejectValue, std::int16_t* value) {
  if (value == nullptr || !tables_) return -1;
  if (const int status = tables_->DoGetTOLMEjectCmdInfo(ejectValue); status != 0) return status;
  answerList(accessors::kItemTOLMEjectCommand, nullptr, value);
  return 0;
}

int NewAccessor::GetTOLMTagInfo(std::int16_t tag, unsigned int* value) {
  if (value == nullptr || !tables_) return -1;
  // Room for every tag the media tables may write, not only the nine a
  // model usually has.
  tagMPILTolmTagInfo tags[kMPILMaxTolmTags] = {};
  std::int16_t count = 0;
  if (const int status = tables_->DoGetTOLMTagInfo(&count, tags); status != 0) return status;
  if (count <= 0) return -1;
  // The reported count is limited to the size of the array, and the first entry with the tag wins.
  for (int i = 0; i < std::min<int>(count, kMPILMaxTolmTags); ++i) {
    if (tags[i].tag == tag) {
      *value = static_cast<unsigned int>(tags[i].value);
      return 0;
    }
  }
  return -1;
}
