// The command-table accessor: margins, supplies, paper sizes, the disc tray,
// escape commands and ICC profiles.
#include <cstring>

#include "accessors/accessor_status.h"
#include "accessors/comcom_accessor_interface.h"
#include "value_lists.h"

using namespace accessors;

namespace {

// Each constant is the lowest table format that can answer its query, as the checks refuse
// anything below it. A table of format 6, for instance, answers GetOverMargin but
// GetMediaSupplyInfo gives kAccessorTableFormatTooOld.
constexpr std::uint16_t kFormatMediaGroups = 5;
constexpr std::uint16_t kFormatOverMargins = 6;
constexpr std::uint16_t kFormatSupplies = 7;
constexpr std::uint16_t kFormatAutoDuplex = 9;
constexpr std::uint16_t kFormatMediaInformation = 26;
constexpr std::uint16_t kFormatTOLMSupply = 31;

// Keeps the low 16 bits and reads them as signed, so 0xFFFF comes out as -1.
std::int16_t signedValue(const tagQkQuery& row) { return static_cast<std::int16_t>(row.value); }

// Values of the result items of one item whose flag is not 0.
std::vector<std::int16_t> allowedValues(std::span<const tagQkQuery> rows, std::int16_t item) {
  // Any flag other than 0 counts here, while the readers of a single value below accept only flag
  // 1. Row order and duplicates are kept.
  std::vector<std::int16_t> values;
  for (const tagQkQuery& row : rows) {
    if (row.channel == item && row.flag != 0) values.push_back(signedValue(row));
  }
  return values;
}

// The first four fields: the custom-size limits.
void copyLimits(tagQKPaperSize* to, const tagQKPaperSize& from) {
  // A null target is accepted so that callers can pass on an optional record unchecked. Fields
  // other than the four limits keep what the caller had in them.
  if (to == nullptr) return;
  to->customMinWidth = from.customMinWidth;
  to->customMaxWidth = from.customMaxWidth;
  to->customMinHeight = from.customMinHeight;
  to->customMaxHeight = from.customMaxHeight;
}

// A profile name copied whole into a buffer of `size` bytes; a name that
// does not fit is refused rather than cut (a cut name names another profile).
bool copyWholeName(char* buffer, std::size_t size, const char* name) {
  // The bounded length keeps a name without a terminator from being read past its field. One byte
  // must stay free for the terminator: with a size of 32, 31 characters fit and 32 are refused,
  // leaving the buffer untouched.
  const std::size_t length = strnlen(name, kQkProfileNameSize);
  if (length >= size) return false;
  std::memcpy(buffer, name, length);
  buffer[length] = '\0';
  return true;
}

}  // namespace

// ---- margins --------------------------------------------------------------------------

int ComComAccessorInterface::GetOverMargin(std::int16_t duplex, std::int16_t paperSize,
                                           std::int16_t key44, std::int16_t key45,
                                           std::int16_t key50, PMRect* margin) {
  if (margin == nullptr) return kAccessorMissingRecord;
  // Only this failure sets all four sides to -1; when the session's query fails, the margin is
  // left as it was.
  if (tableFormatType_ < kFormatOverMargins) {
    *margin = PMRect{-1.0, -1.0, -1.0, -1.0};
    return kAccessorTableFormatTooOld;
  }
  const int status = session_->GetOverMargin(duplex, paperSize, key44, key45, key50);
  if (status != kAccessorNoErr) return status;
  // A side that has no row with flag 1 keeps the caller's value, so success alone does not mean
  // that all four sides were written.
  for (const tagQkQuery& row : resultItems()) {
    if (row.flag != 1) continue;
    const double value = signedValue(row);  // over-margins may be negative
    switch (row.channel) {
      case kItemOverMarginLeft:
        margin->left = value;
        break;
      case kItemOverMarginRight:
        margin->right = value;
        break;
      case kItemOverMarginTop:
        margin->top = value;
        break;
      case kItemOverMarginBottom:
        margin->bottom = value;
        break;
      default:
        break;
    }
  }
  return kAccessorNoErr;
}

// The unnamed fourth argument plays no part in the query. On success the caller receives the
// session's own record pointer, not a copy, so it stays good only as long as the session keeps
// that record. On failure *paper is not touched.
int ComComAccessorInterface::GetEnumMargin(long width, long height, std::int16_t,
                                           std::int16_t paperSize, std::int16_t mediaType,
                                           std::int16_t supply, std::int16_t banner,
                                           std::int16_t marginType, std::int16_t duplex,
                                           std::int16_t key44, std::int16_t key45,
                                           tagQKPaperSize** paper) {
  const int status = session_->DoGetEnumMargin(width, height, paperSize, mediaType, supply, banner,
                                               marginType, duplex, key44, key45);
  if (status == kAccessorNoErr && paper != nullptr) *paper = session_->DoGetRVAL().lpQKPAPERSIZE;
  return status;
}

int ComComAccessorInterface::GetEnumMarginExt(long width, long height, std::int16_t s1,
                                              std::int16_t paperSize, std::int16_t mediaType,
                                              std::int16_t supply, std::int16_t banner,
                                              std::int16_t marginType, std::int16_t duplex,
                                              std::int16_t key44, std::int16_t key45,
                                              tagQKPaperSize** paper) {
  // The s1 argument is passed along only to fill the slot that GetEnumMargin ignores, so both
  // methods give the same answer.
  return GetEnumMargin(width, height, s1, paperSize, mediaType, supply, banner, marginType, duplex,
                       key44, key45, paper);
}

// ---- media groups, supplies and paper sizes ----------------------------------------------

int ComComAccessorInterface::GetMediaGroupInfo(std::int16_t group, std::int16_t paperSize,
                                               std::int16_t* mediaType, std::int16_t* quality) {
  if (tableFormatType_ < kFormatMediaGroups) return kAccessorTableFormatTooOld;
  const int status = session_->DoGetMediaGroupInfo(group, paperSize);
  if (status != kAccessorNoErr) return status;
  // Either output may be null and is then skipped. An output without a matching row keeps its old
  // value, and if several rows match, the last one wins.
  for (const tagQkQuery& row : resultItems()) {
    if (row.flag != 1) continue;
    if (row.channel == kItemMediaType && mediaType != nullptr) *mediaType = signedValue(row);
    if (row.channel == kItemPrintQuality && quality != nullptr) *quality = signedValue(row);
  }
  return kAccessorNoErr;
}

// Shared by the printer and driver supply queries. Each of the three outputs is optional, and a
// null one is skipped without an error.
int ComComAccessorInterface::supplyQuery(std::int16_t supply, std::int16_t* media,
                                         std::int16_t* papers, tagQKPaperSize* paper) {
  // Asked before the supply query, so that whatever this check does with the session cannot
  // replace the rows that resultItems() reads below.
  const bool withoutAutoDuplex = !autoDuplexSupported();
  if (tableFormatType_ < kFormatSupplies) return kAccessorTableFormatTooOld;
  const int status = session_->DoGetMediaSupplyInfo(supply);
  if (status != kAccessorNoErr) return status;
  std::vector<std::int16_t> mediaValues = allowedValues(resultItems(), kItemMediaType);
  // Media 37, 38 and 39 are dropped when automatic duplex is not supported: allowed values 0, 37,
  // 38, 50 become 0, 50.
  if (withoutAutoDuplex) {
    for (std::int16_t m : {37, 38, 39}) removeAll(mediaValues, m);
  }
  const std::vector<std::int16_t> paperValues = allowedValues(resultItems(), kItemPaperSize);
  // Papers are written before media, and the limits last. If the papers exceed the capacity, media
  // and paper stay untouched; if the media do, the papers have already been filled in.
  if (papers != nullptr) {
    if (const int written = writeValueList(papers, paperValues); written != kAccessorNoErr) {
      return written;
    }
  }
  if (media != nullptr) {
    if (const int written = writeValueList(media, mediaValues); written != kAccessorNoErr) {
      return written;
    }
  }
  copyLimits(paper, *session_->DoGetRVAL().lpQKPAPERSIZE);
  return kAccessorNoErr;
}

int ComComAccessorInterface::GetMediaSupplyInfo(std::int16_t supply, std::int16_t* media,
                                                std::int16_t* papers, tagQKPaperSize* paper) {
  return supplyQuery(supply, media, papers, paper);
}

int ComComAccessorInterface::GetDriverMediaSupplyInfo(std::int16_t supply, std::int16_t* media,
                                                      std::int16_t* papers, tagQKPaperSize* paper) {
  return supplyQuery(supply, media, papers, paper);
}

// A failed session query is reported as kAccessorNoSupplyDefault, not with the session's own
// status, so callers see one code for every case without a usable default except a table that is
// too old.
int ComComAccessorInterface::GetMediaSupplyInfoDefault(std::int16_t supply, std::int16_t* mediaType,
                                                       std::int16_t* paperSize) {
  if (tableFormatType_ < kFormatSupplies) return kAccessorTableFormatTooOld;
  if (session_->DoGetMediaSupplyInfo(supply) != kAccessorNoErr) return kAccessorNoSupplyDefault;
  // Optionals tell "not found" apart from a found value of 0, which is a real media ID (plain
  // paper).
  std::optional<std::int16_t> media, paper;
  for (const tagQkQuery& row : resultItems()) {
    if (row.flag != 1) continue;
    // The first row with flag 1 wins here, unlike in GetMediaGroupInfo, where a later row
    // overwrites an earlier one.
    if (row.channel == kItemMediaType && !media) media = signedValue(row);
    if (row.channel == kItemPaperSize && !paper) paper = signedValue(row);
  }
  // Both defaults must be known before either output is written, so a caller never receives half a
  // pair.
  if (!media || !paper) return kAccessorNoSupplyDefault;
  if (mediaType != nullptr) *mediaType = *media;
  if (paperSize != nullptr) *paperSize = *paper;
  return kAccessorNoErr;
}

int ComComAccessorInterface::GetPaperSizeListForMediaSupply(std::int16_t supply,
                                                            std::int16_t* list) {
  if (tableFormatType_ < kFormatSupplies) return kAccessorTableFormatTooOld;
  const int status = session_->DoGetMediaSupplyInfo(supply);
  if (status != kAccessorNoErr) return status;
  // Unlike in supplyQuery, the list is required: a null one gives kAccessorMissingRecord, though
  // only after the query has succeeded.
  return writeValueList(list, allowedValues(resultItems(), kItemPaperSize));
}

// The paper sizes of the last answer and its custom-size limits.
int ComComAccessorInterface::answerPaperSizes(std::int16_t* papers, tagQKPaperSize* paper) {
  // Reads whatever the session answered last, so it must directly follow a successful query. When
  // the sizes exceed the capacity, the error is returned before the limits are copied.
  if (papers != nullptr) {
    if (const int written = writeValueList(papers, allowedValues(resultItems(), kItemPaperSize));
        written != kAccessorNoErr) {
      return written;
    }
  }
  copyLimits(paper, *session_->DoGetRVAL().lpQKPAPERSIZE);
  return kAccessorNoErr;
}

// Makes the media the session's last answer and leaves reading it to answerPaperSizes; both
// outputs may be null.
int ComComAccessorInterface::GetMediaInfo(std::int16_t mediaType, std::int16_t* papers,
                                          tagQKPaperSize* paper) {
  if (tableFormatType_ < kFormatMediaInformation) return kAccessorTableFormatTooOld;
  const int status = session_->DoGetMediaInfo(mediaType);
  if (status != kAccessorNoErr) return status;
  return answerPaperSizes(papers, paper);
}

// Takes the same path as GetMediaInfo with its own query and a lower format limit, 9 instead of
// 26.
int ComComAccessorInterface::GetDuplexAutoInfo(std::int16_t* papers, tagQKPaperSize* paper) {
  if (tableFormatType_ < kFormatAutoDuplex) return kAccessorTableFormatTooOld;
  const int status = session_->DoGetDuplexAutoInfo();
  if (status != kAccessorNoErr) return status;
  return answerPaperSizes(papers, paper);
}

int ComComAccessorInterface::GetDiscTrayInfo(tagQKPaperSize* paper) {
  if (paper == nullptr) return kAccessorMissingRecord;
  const int status = session_->DoGetDiscTrayInfo();
  // Only trayForm is taken over; the custom-size limits in the caller's record are not changed.
  if (status == kAccessorNoErr) paper->trayForm = session_->DoGetRVAL().lpQKPAPERSIZE->trayForm;
  return status;
}

// The limits come from the query for available values, which is not tied to one supply or media. A
// null record still runs the query and returns its status.
int ComComAccessorInterface::GetPrinterSupportUserDefSize(tagQKPaperSize* paper) {
  const int status = session_->DoGetAvailableValues();
  if (status == kAccessorNoErr) copyLimits(paper, *session_->DoGetRVAL().lpQKPAPERSIZE);
  return status;
}

// Driver and printer share one answer here, so a change to the printer query changes both.
int ComComAccessorInterface::GetDriverSupportUserDefSize(tagQKPaperSize* paper) {
  return GetPrinterSupportUserDefSize(paper);
}

int ComComAccessorInterface::GetTOLMSupplyCmdInfo(std::int16_t supply, std::int16_t* value) {
  if (tableFormatType_ < kFormatTOLMSupply) return kAccessorTableFormatTooOld;
  const int status = session_->DoGetTOLMSupplyCmdInfo(supply);
  if (status != kAccessorNoErr) return status;
  // Starts at 0, so a supply without a flagged command row succeeds with the value 0, which
  // callers cannot tell from a stored 0.
  std::int16_t found = 0;
  for (const tagQkQuery& row : resultItems()) {
    if (row.channel == kItemTOLMSupplyCommand && row.flag == 1) found = signedValue(row);
  }
  if (value != nullptr) *value = found;
  return kAccessorNoErr;
}

// The two queries run in this order and the second is skipped when the first fails. escCommand_ is
// replaced only after both succeed, so a failure leaves the earlier escape block in place. The
// argument is not used.
int ComComAccessorInterface::GetESCCOMMAND(std::int16_t) {
  if (const int status = session_->DoGetCOMPARM(); status != kAccessorNoErr) return status;
  if (const int status = session_->DoGetESCCOMMAND(); status != kAccessorNoErr) return status;
  escCommand_ = session_->DoGetLPQKDEVICE2()->escapeBlock;
  return kAccessorNoErr;
}

// ---- profiles ------------------------------------------------------------------------------

int ComComAccessorInterface::GetProfileInfoC(std::int16_t* s1, std::int16_t* s2, std::int16_t* s3,
                                             std::int16_t* s4, std::int16_t* s5, std::int16_t* s6,
                                             std::int16_t* s7, std::int16_t* s8, std::int16_t*,
                                             std::int16_t selector, char* name) {
  // Both records start zeroed, so an empty name afterwards means that the session filled none in.
  // The tests below depend on this.
  QkProfileInfo first{}, second{};
  const int status =
      session_->DoGetProfileInfoC({s1, s2, s3, s4, s5, s6, s7, s8}, selector, &first, &second);
  if (status != kAccessorNoErr || name == nullptr) return status;
  // The second record takes precedence, and the first is used only when the second has no name. If
  // both are empty the call still returns success and leaves the buffer as it was, so callers
  // should clear it beforehand.
  const char* chosen = second.name[0] != '\0' ? second.name : first.name;
  if (chosen[0] == '\0') return status;
  // The buffer's size is not passed in: the caller must provide kProfileNameBufferSize bytes. A
  // name that does not fit turns success into kAccessorFailed.
  return copyWholeName(name, kProfileNameBufferSize, chosen) ? kAccessorNoErr : kAccessorFailed;
}

int ComComAccessorInterface::GetProfileType(std::int16_t* s1, std::int16_t* s2, std::int16_t* s3,
                                            std::int16_t* s4, std::int16_t* s5, std::int16_t* s6,
                                            std::int16_t* s7, std::int16_t* s8, std::int16_t*,
                                            std::int16_t selector, std::int16_t* type) {
  QkProfileInfo first{}, second{};
  const int status =
      session_->DoGetProfileInfoC({s1, s2, s3, s4, s5, s6, s7, s8}, selector, &first, &second);
  if (status != kAccessorNoErr || type == nullptr) return status;
  // Reports which record GetProfileInfoC would take its name from: 1 for the second, 0 for the
  // first. With neither named, *type is not written although the status is success.
  if (second.name[0] != '\0') {
    *type = 1;
  } else if (first.name[0] != '\0') {
    *type = 0;
  }
  return status;
}

int ComComAccessorInterface::GetProfileInfoList(ListName* names, std::int16_t* count) {
  if (names == nullptr || count == nullptr) return kAccessorMissingRecord;
  ComComAccessor::ProfileList list;
  const int found = session_->DoGetProfileInfoList(&list);
  // An empty list counts as a failure too, and -1 in *count marks both cases.
  if (found < 1) {
    *count = -1;
    return kAccessorFailed;
  }
  // Checked before any name is written, because the caller's array has no length argument. On this
  // path names and *count are left unchanged.
  if (static_cast<std::size_t>(found) > kProfileListCapacity) return kAccessorCapacityExceeded;
  // Every name must fit whole before any is written.
  for (int i = 0; i < found; ++i) {
    // A name exactly kListNameSize long is refused as well, since its terminator would not fit.
    if (strnlen(list.get()[i].name, kQkProfileNameSize) >= kListNameSize) return kAccessorFailed;
  }
  // The result can be ignored because the loop above has already shown that every name fits.
  for (int i = 0; i < found; ++i) copyWholeName(names[i], kListNameSize, list.get()[i].name);
  *count = static_cast<std::int16_t>(found);
  return kAccessorNoErr;
}

// Gives no profiles by media: the count is set to 0 and the call fails whatever the arguments are.
int ComComAccessorInterface::GetProfileInfoByMedia(std::int16_t, ListName*, std::int16_t* count) {
  if (count != nullptr) *count = 0;
  return kAccessorFailed;
}

// Only the first entry of the list is compared. Its name gives type 0; any other name, or a null
// one, gives 1 even if it is not in the list. The check for at least one entry is what makes
// reading entry 0 valid.
int ComComAccessorInterface::GetProfileTypeByName(const char* name, std::int16_t* type) {
  ComComAccessor::ProfileList list;
  if (session_->DoGetProfileInfoList(&list) < 1) return kAccessorFailed;
  if (type != nullptr) {
    *type =
        name != nullptr && std::strncmp(list.get()[0].name, name, kQkProfileNameSize) == 0 ? 0 : 1;
  }
  return kAccessorNoErr;
}
