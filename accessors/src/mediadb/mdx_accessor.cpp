/*
 * Puts Mediadex behind one object that holds the open database and passes its handle to each
 * query. The Initialize overloads end in the one that takes a shared database, and until it has
 * stored a non-null one the queries fail. Selections are narrowed in a fixed order, media, color
 * mode, borderless, print purpose, each filter taking the result of the one before. Queries for a
 * part of a media or purpose record fetch the whole record through mediaInfo or purposeInfo and
 * copy that part out.
 */
#include "mdx_accessor.h"

#include <cstring>
#include <utility>

#include "accessors/backend_choice.h"
#include "database_files.h"

namespace accessors {

namespace mediadb {
// The null test matters because a shared pointer made with a deleter runs it even for a null
// pointer, so MDXClose would be called with null.
SharedMediaDatabase adoptDatabase(MDXHandle handle) {
  if (handle == nullptr) return nullptr;
  return SharedMediaDatabase(handle, MDXClose);
}
}  // namespace mediadb

// Null has two meanings here: the PPD belongs to another back end, or Mediadex could not open it.
SharedMediaDatabase openMediaDatabase(ppd_file_t* ppd) {
  if (backendForPPD(ppd) != Backend::MediaDatabase) return nullptr;
  return mediadb::adoptDatabase(MDXOpenWithPPD(ppd));
}

}  // namespace accessors

// May join an opening that this thread already uses, so the handle need not be this object's own.
int MDXAccessor::Initialize(const char** files, unsigned long count) {
  return Initialize(accessors::mediadb::openDatabaseWithFiles(files, count));
}

// Opens a new handle on every call and does not ask backendForPPD, so the caller must have chosen
// the back end already.
int MDXAccessor::Initialize(ppd_file_t* ppd) {
  return Initialize(accessors::mediadb::adoptDatabase(MDXOpenWithPPD(ppd)));
}

// Replaces whatever was held before; if this object was its last user, the old database closes at
// the assignment. The raw handle has to be taken again after that, or it would still point at the
// old one. A null database leaves handle_ null, which makes the later calls refuse.
int MDXAccessor::Initialize(accessors::SharedMediaDatabase database) {
  database_ = std::move(database);
  handle_ = database_.get();
  return handle_ != nullptr ? 0 : -1;
}

// Hands the record on as the caller left it; neither this call nor CreateAvailableMedia clears it
// first.
bool MDXAccessor::GetMDXGetCommonInfo(_tagMDXCommonInfo* info) {
  return handle_ != nullptr && info != nullptr && MDXGetCommonInfo(handle_, info) != 0;
}

bool MDXAccessor::CreateAvailableMedia(_tagMDXAvailableMedia* list) {
  return handle_ != nullptr && list != nullptr && MDXCreateAvailableMedia(handle_, list, 0, 0) != 0;
}

// Clears the record before looking at the handle or the entry, so info must not be null: the
// public members test their own argument first. After a refusal the record is all zero.
bool MDXAccessor::mediaInfo(const void* entry, _tagMDXMediaInfo* info) {
  std::memset(info, 0, sizeof *info);
  return handle_ != nullptr && entry != nullptr && MDXGetMediaInfo(handle_, entry, info) != 0;
}

// The null test stands before the query, so a missing output costs no call. When the query fails,
// *infoFlags keeps its old value.
bool MDXAccessor::GetMediaInfo(const void* entry, unsigned long long* infoFlags) {
  _tagMDXMediaInfo info;
  if (infoFlags == nullptr || !mediaInfo(entry, &info)) return false;
  *infoFlags = info.infoFlags;
  return true;
}

// Fills the caller's record directly, so after a failure it no longer holds its old contents,
// unlike the outputs of the members that copy a part.
bool MDXAccessor::GetMDXGetMediaInfo(const void* entry, _tagMDXMediaInfo* info) {
  return info != nullptr && mediaInfo(entry, info);
}

bool MDXAccessor::GetMediaInfoPrintArea(const void* entry, _tagMDXPrintArea* area) {
  _tagMDXMediaInfo info;
  if (area == nullptr || !mediaInfo(entry, &info)) return false;
  *area = info.printArea;
  return true;
}

// The part is copied by value out of a local record; if it holds pointers, they still point to
// what Mediadex gave.
bool MDXAccessor::GetMediaInfoUnsupportedPaperSize(const void* entry,
                                                   _tagMDXUnsupportedSizes* sizes) {
  _tagMDXMediaInfo info;
  if (sizes == nullptr || !mediaInfo(entry, &info)) return false;
  *sizes = info.unsupportedSizes;
  return true;
}

bool MDXAccessor::GetMediaInfoSupply(const void* entry, _tagMDXAvailableInputBin* bins) {
  _tagMDXMediaInfo info;
  if (bins == nullptr || !mediaInfo(entry, &info)) return false;
  *bins = info.inputBins;
  return true;
}

// The arguments are tested before the clearing, so a refused call leaves modes as it was, while a
// call that Mediadex fails does not.
bool MDXAccessor::GetMediaInfoColorMode(MDXSelection media, _tagMDXAvailableColorMode* modes) {
  if (handle_ == nullptr || media == nullptr || modes == nullptr) return false;
  std::memset(modes, 0, sizeof *modes);
  return MDXGetAvailableColorMode(handle_, media, modes) != 0;
}

// Start of the filter chain. A null result can be passed straight to the next filter, which
// returns null in turn, so a caller may test only the last one.
MDXSelection MDXAccessor::GetMDXFilterMedia(const char* keyword) {
  return handle_ != nullptr && keyword != nullptr ? MDXFilterMedia(handle_, keyword) : nullptr;
}

MDXSelection MDXAccessor::GetMDXFilterColorMode(MDXSelection media, int colorMode) {
  return handle_ != nullptr && media != nullptr ? MDXFilterColorMode(handle_, media, colorMode)
                                                : nullptr;
}

// Takes the selection that GetMDXFilterColorMode returned, not the media selection.
MDXSelection MDXAccessor::GetMDXFilterBorderless(MDXSelection colorMode, int borderless) {
  return handle_ != nullptr && colorMode != nullptr
             ? MDXFilterBorderless(handle_, colorMode, borderless)
             : nullptr;
}

MDXSelection MDXAccessor::GetMDXFilterPrintPurpose(MDXSelection borderless, int purpose) {
  return handle_ != nullptr && borderless != nullptr
             ? MDXFilterPrintPurpose(handle_, borderless, purpose)
             : nullptr;
}

// Asks about the selection one step before GetMDXFilterBorderless, to learn which values that
// filter can be given.
bool MDXAccessor::GetMDXGetAvailableBorderless(MDXSelection colorMode,
                                               _tagMDXAvailableBorderless* record) {
  if (handle_ == nullptr || colorMode == nullptr || record == nullptr) return false;
  std::memset(record, 0, sizeof *record);
  return MDXGetAvailableBorderless(handle_, colorMode, record) != 0;
}

// Needs the borderless selection; its answer lists the purposes to narrow by with
// GetMDXFilterPrintPurpose.
bool MDXAccessor::GetMDXGetAvailablePrintPurpose(MDXSelection borderless,
                                                 _tagMDXAvailablePrintPurpose* record) {
  if (handle_ == nullptr || borderless == nullptr || record == nullptr) return false;
  std::memset(record, 0, sizeof *record);
  return MDXGetAvailablePrintPurpose(handle_, borderless, record) != 0;
}

// With a record given, purposeInfo clears it even when the purpose is null.
bool MDXAccessor::GetMDXGetPrintPurposeInfo(MDXSelection purpose, _tagMDXPrintPurpose* record) {
  return record != nullptr && purposeInfo(purpose, record);
}

bool MDXAccessor::GetMDXGetAvailablePrintQuality(MDXSelection purpose, int colorSpace,
                                                 _tagMDXAvailablePrintQuality* record) {
  if (handle_ == nullptr || purpose == nullptr || record == nullptr) return false;
  std::memset(record, 0, sizeof *record);
  return MDXGetAvailablePrintQuality(handle_, purpose, colorSpace, record) != 0;
}

// The quality belongs to a purpose and color space together, so pass the same pair that was given
// to GetMDXGetAvailablePrintQuality.
bool MDXAccessor::GetMDXGetPrintQualityInfo(MDXSelection purpose, int colorSpace, int quality,
                                            _tagMDXPrintQuality* record) {
  if (handle_ == nullptr || purpose == nullptr || record == nullptr) return false;
  std::memset(record, 0, sizeof *record);
  return MDXGetPrintQualityInfo(handle_, purpose, colorSpace, quality, record) != 0;
}

// The counterpart of mediaInfo for purposes: info must not be null, and it is zeroed before the
// handle and the purpose are tested.
bool MDXAccessor::purposeInfo(MDXSelection purpose, _tagMDXPrintPurpose* info) {
  std::memset(info, 0, sizeof *info);
  return handle_ != nullptr && purpose != nullptr &&
         MDXGetPrintPurposeInfo(handle_, purpose, info) != 0;
}

// Fetches the whole purpose record for one field. A caller that needs several parts can get them
// with a single GetMDXGetPrintPurposeInfo.
bool MDXAccessor::GetPrintPurposeInfoOperationFlag(MDXSelection purpose,
                                                   unsigned long long* flags) {
  _tagMDXPrintPurpose info;
  if (flags == nullptr || !purposeInfo(purpose, &info)) return false;
  *flags = info.operationFlags;
  return true;
}

bool MDXAccessor::GetPrintPurposeInfoAvailableDuplexPrint(MDXSelection purpose,
                                                          _tagMDXAvailableDuplexPrint* record) {
  _tagMDXPrintPurpose info;
  if (record == nullptr || !purposeInfo(purpose, &info)) return false;
  *record = info.duplex;
  return true;
}

bool MDXAccessor::GetPrintPurposeInfoAvailableCartridge(MDXSelection purpose,
                                                        _tagMDXAvailableCartridge* record) {
  _tagMDXPrintPurpose info;
  if (record == nullptr || !purposeInfo(purpose, &info)) return false;
  *record = info.cartridges;
  return true;
}

bool MDXAccessor::GetPrintPurposeInfoAvailableAppHagakiMode(MDXSelection purpose,
                                                            _tagMDXAvailableAppHagakiMode* record) {
  _tagMDXPrintPurpose info;
  if (record == nullptr || !purposeInfo(purpose, &info)) return false;
  *record = info.hagakiModes;
  return true;
}

bool MDXAccessor::GetPrintPurposeInfoAvailableHagakiAutoDuplex(
    MDXSelection purpose, _tagMDXAvailableHagakiAutoDuplex* record) {
  _tagMDXPrintPurpose info;
  if (record == nullptr || !purposeInfo(purpose, &info)) return false;
  *record = info.hagakiAutoDuplex;
  return true;
}

// Reads the RGB list embedded in the purpose record, so no color space is passed, unlike
// GetMDXGetAvailablePrintQuality.
bool MDXAccessor::GetPrintPurposeInfoAvailablePrintQuality_RGB(
    MDXSelection purpose, _tagMDXAvailablePrintQuality* record) {
  _tagMDXPrintPurpose info;
  if (record == nullptr || !purposeInfo(purpose, &info)) return false;
  *record = info.qualitiesRGB;
  return true;
}
