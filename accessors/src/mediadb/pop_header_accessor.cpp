/*
 * Answers which media a model offers, with their keywords, 32-bit and 16-bit numbers and
 * checksums, and tells whether two such sources differ. An Initialize overload must succeed first:
 * it sets up the ID table and the Mediadex handle that the queries use. When a PPD is set, the
 * media count and list come from its choices, while dates, media area and checksums still come
 * from the database. Otherwise the list is read through Mediadex, from opened files or from an
 * image in memory. The factory functions at the end choose the source and hand out an initialized
 * accessor.
 */
#include "pop_header_accessor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "../media_choice.h"
#include "accessors/accessor_status.h"
#include "accessors/backend_choice.h"
#include "accessors/items.h"
#include "accessors/pop_header_accessor_factory.h"
#include "database_files.h"
#include "mdx_accessor.h"
#include "printercore/media_ids.h"

namespace accessors {

// Both ends of each range belong to it, so 549 answers true and 550 false. A true answer makes
// readDatabaseList put one extra media at the head of the list.
bool hasPrinterSettingMedia(std::int16_t id) {
  auto in = [id](int low, int high) { return id >= low && id <= high; };
  return in(501, 506) || in(538, 549) || in(611, 618) || id == 650 || id == 652 || id == 653 ||
         id == 655 || in(665, 670) || in(675, 680);
}

}  // namespace accessors

namespace {

using accessors::kTOLMListCapacity;
using accessors::ListName;

constexpr int kNoList = -3001;  // a PPD media number without a keyword
// A PPD choice that is no media ID fails the list as a media ID without a
// 16-bit pair does (the status of ZEPUtilsConvertMediaID2).
constexpr int kNotAMediaID = accessors::kAccessorFailed;
constexpr int kNoCount = -3002;         // the available-media count could not be read
constexpr int kNoDatabaseList = -3007;  // the media list or a media header could not be read

// Frees the keyword array Mediadex hands over, however the walk ends.
struct AvailableMedia {
  // Zeroed at the start, so that the destructor frees a null pointer, which does nothing, if the
  // create call leaves the record untouched.
  _tagMDXAvailableMedia record{};
  ~AvailableMedia() { std::free(record.media); }
};

// Entry 0 of a name list holds the count as decimal text, so 12 media give "12". GetDifferenceInfo
// reads it back with atoi.
void writeCountText(ListName& name, int count) { std::snprintf(name, sizeof name, "%d", count); }

// Null both without a PPD and when the PPD lacks the option. GetAvailableMediaNum takes that as a
// count of 0, mediaListFromPPD as a failure.
ppd_option_t* mediaOption(ppd_file_t* ppd) {
  return ppd != nullptr ? platform::ppd::findOption(ppd, "KLVQMediaType") : nullptr;
}

}  // namespace

// Drops the cached lists first, because they were read from the previous database. handle_ is just
// a plain copy of the pointer that database_ holds, so the two must be set together.
int POPHeaderAccessor::Initialize(const char** files, unsigned long fileCount) {
  databaseLists_ = {};
  idTable_ = std::make_unique<MDXComComIDTable>();
  database_ = accessors::mediadb::openDatabaseWithFiles(files, fileCount);
  handle_ = database_.get();
  return handle_ != nullptr ? 0 : -1;
}

int POPHeaderAccessor::Initialize(ppd_file_t* ppd) {
  return Initialize(ppd, accessors::mediadb::adoptDatabase(MDXOpenWithPPD(ppd)));
}

// Uses a database that is already open; a null one gives -1. The PPD pointer is kept and read
// again by later list calls, so the PPD must stay open for as long as they are made.
int POPHeaderAccessor::Initialize(ppd_file_t* ppd, accessors::SharedMediaDatabase database) {
  databaseLists_ = {};
  idTable_ = std::make_unique<MDXComComIDTable>();
  if (ppd != nullptr) {
    // Without this attribute modelID_ keeps the value it had.
    if (ppd_attr_t* attr = platform::ppd::findAttr(ppd, "cupsModelNumber", nullptr);
        attr != nullptr && attr->value != nullptr) {
      modelID_ = static_cast<std::int16_t>(std::atoi(attr->value));
    }
  }
  ppd_ = ppd;
  database_ = std::move(database);
  handle_ = database_.get();
  return handle_ != nullptr ? 0 : -1;
}

// Keeps the pointer and length without copying the image, and later queries pass them to the
// Direct functions, so the image must outlive them. The open call does not receive the image, so a
// status of 0 says nothing about its content.
int POPHeaderAccessor::Initialize(unsigned char* image, long long imageLength) {
  databaseLists_ = {};
  idTable_ = std::make_unique<MDXComComIDTable>();
  image_ = image;
  imageLength_ = imageLength;
  database_ = accessors::mediadb::adoptDatabase(MDXOpenForDirect());
  handle_ = database_.get();
  return handle_ != nullptr ? 0 : -1;
}

// The model number is stored before the database is opened. The list functions use it to decide on
// the printer-setting media and for the conversions that depend on the model.
int POPHeaderAccessor::Initialize(const char** files, unsigned long fileCount,
                                  std::int16_t modelID) {
  modelID_ = modelID;
  return Initialize(files, fileCount);
}

int POPHeaderAccessor::Initialize(unsigned char* image, long long imageLength,
                                  std::int16_t modelID) {
  modelID_ = modelID;
  return Initialize(image, imageLength);
}

// Answers true on success, unlike the methods around it, whose success is 0.
bool POPHeaderAccessor::commonInfo(_tagMDXCommonInfo* info) {
  if (handle_ == nullptr) return false;
  return image_ != nullptr ? MDXGetCommonInfoDirect(handle_, info, image_, imageLength_) != 0
                           : MDXGetCommonInfo(handle_, info) != 0;
}

// Counts the media of the source itself, without the printer-setting media that readDatabaseList
// may add, so this number can be one less than the count in the list. With neither a PPD nor a
// database it answers 0 media and still succeeds.
int POPHeaderAccessor::GetAvailableMediaNum(std::int16_t* count) {
  if (count == nullptr) return -1;
  if (ppd_ != nullptr) {
    ppd_option_t* option = mediaOption(ppd_);
    *count = static_cast<std::int16_t>(option != nullptr ? option->num_choices : 0);
    return 0;
  }
  if (handle_ == nullptr) {
    *count = 0;
    return 0;
  }
  AvailableMedia media;
  const bool ok = image_ != nullptr ? MDXCreateAvailableMediaDirect(handle_, &media.record, image_,
                                                                    imageLength_, 0, 0) != 0
                                    : MDXCreateAvailableMedia(handle_, &media.record, 0, 0) != 0;
  if (!ok) return kNoCount;
  *count = static_cast<std::int16_t>(media.record.count);
  return 0;
}

// Takes the leading number of the text: "12-34" would give 12, and text that starts with no number
// gives 0.
int POPHeaderAccessor::GetModifiedDate(long long* date) {
  _tagMDXCommonInfo info{};
  if (date == nullptr || !commonInfo(&info)) return -1;
  // The text has 23 bytes and need not end in a zero: never read past them.
  const std::string text(info.modifiedDate, strnlen(info.modifiedDate, sizeof info.modifiedDate));
  *date = std::strtoll(text.c_str(), nullptr, 10);
  return 0;
}

int POPHeaderAccessor::GetMediaArea(std::int16_t* area) {
  _tagMDXCommonInfo info{};
  // Preset so that a query that succeeds without filling the field passes -2, not 0, to the ID
  // table.
  info.mediaArea = -2;
  if (area == nullptr || !commonInfo(&info)) return -1;
  *area = idTable_->GetAccessorMediaAreaID(info.mediaArea);
  return 0;
}

int POPHeaderAccessor::GetTOLMIDList(ListName* tolmIDs, std::int16_t* count) {
  return mediaList(tolmIDs, nullptr, count, false);
}

int POPHeaderAccessor::GetTOLMIDList(ListName* tolmIDs, unsigned int* mediaIDs,
                                     std::int16_t* count) {
  return mediaList(tolmIDs, mediaIDs, count, false);
}

// The model number matters just for lists from the database; with a PPD the result is the same as
// that of GetTOLMIDList.
int POPHeaderAccessor::GetTOLMIDListWithModelID(ListName* tolmIDs, unsigned int* mediaIDs,
                                                std::int16_t* count) {
  return mediaList(tolmIDs, mediaIDs, count, true);
}

// The arrays run in parallel, with the count in entry 0 and the media from entry 1, so each needs
// room for kTOLMListCapacity + 1 entries. mediaIDs may be null, and the 32-bit numbers are then
// left out.
int POPHeaderAccessor::mediaList(ListName* names, unsigned int* mediaIDs, std::int16_t* ids16,
                                 bool withModel) {
  if (names == nullptr || ids16 == nullptr) return -1;
  return ppd_ != nullptr ? mediaListFromPPD(names, mediaIDs, ids16)
                         : mediaListFromDatabase(names, mediaIDs, ids16, withModel);
}

// Turns each choice into its 32-bit number, then that into the 16-bit number and the keyword. The
// first failure ends the call: entries written so far stay in the arrays, but the counts in entry
// 0 are not set.
int POPHeaderAccessor::mediaListFromPPD(ListName* names, unsigned int* mediaIDs,
                                        std::int16_t* ids16) {
  ppd_option_t* option = mediaOption(ppd_);
  if (option == nullptr) return -1;
  // The lists hold kTOLMListCapacity media: a PPD with more is refused, not cut.
  if (option->num_choices > static_cast<int>(kTOLMListCapacity))
    return accessors::kAccessorCapacityExceeded;
  int count = 0;
  for (int i = 0; i < option->num_choices; ++i) {
    const auto choiceID = accessors::mediaIDOfChoice(option->choices[i].choice, UINT32_MAX);
    if (!choiceID) return kNotAMediaID;
    const std::uint32_t id32 = *choiceID;
    ZEPMediaID2Record pair{0, id32};
    if (const int status = ZEPUtilsConvertMediaID2(ppd_, &pair, 0); status != 0) return status;
    // Cleared for each choice, so a conversion that succeeds without writing a keyword is noticed
    // below. The last argument 1 converts number to keyword; readDatabaseList passes 0 for the
    // opposite direction.
    ListName keyword{};
    ZEPMediaIDRecord record{keyword, sizeof keyword, id32};
    if (ZEPUtilsConvertMediaID(ppd_, &record, 1) != 0 || keyword[0] == '\0') return kNoList;
    ++count;
    std::memcpy(names[count], keyword, sizeof keyword);
    ids16[count] = pair.mediaID16;
    if (mediaIDs != nullptr) mediaIDs[count] = id32;
  }
  writeCountText(names[0], count);
  ids16[0] = static_cast<std::int16_t>(count);
  if (mediaIDs != nullptr) mediaIDs[0] = static_cast<unsigned int>(count);
  // An option without choices writes counts of 0 and still answers -1, whereas an empty database
  // list answers 0.
  return count > 0 ? 0 : -1;
}

int POPHeaderAccessor::mediaListFromDatabase(ListName* names, unsigned int* mediaIDs,
                                             std::int16_t* ids16, bool withModel) {
  // A list read from a caller's image is read again each time: the caller
  // may change the image.
  if (image_ != nullptr) return readDatabaseList(names, mediaIDs, ids16, withModel);
  // One slot for lists converted with the model number and one for those without, since the
  // numbers may differ between them.
  std::optional<DatabaseList>& cached = databaseLists_[withModel ? 1 : 0];
  if (!cached) {
    DatabaseList list;
    list.names.resize(kTOLMListCapacity + 1);
    list.mediaIDs.resize(kTOLMListCapacity + 1);
    list.ids16.resize(kTOLMListCapacity + 1);
    // Reads the 32-bit numbers even if this caller did not ask for them, so that the cached list
    // can serve later callers that do. The cast needs the elements of list.names to be laid out
    // exactly like a ListName.
    const int status = readDatabaseList(reinterpret_cast<ListName*>(list.names.data()),
                                        list.mediaIDs.data(), list.ids16.data(), withModel);
    // Only the 32-bit numbers can fail where the list itself would not.
    if (status != 0)
      return mediaIDs == nullptr ? readDatabaseList(names, nullptr, ids16, withModel) : status;
    // The count entry is kept too: 12 media leave 13 entries. A failed read returns before this
    // point, so nothing is cached and the next call tries again.
    const std::size_t entries = static_cast<std::size_t>(list.ids16[0]) + 1;
    list.names.resize(entries);
    list.mediaIDs.resize(entries);
    list.ids16.resize(entries);
    cached = std::move(list);
  }
  for (std::size_t i = 0; i < cached->ids16.size(); ++i) {
    std::memcpy(names[i], cached->names[i].data(), sizeof names[i]);
    ids16[i] = cached->ids16[i];
    if (mediaIDs != nullptr) mediaIDs[i] = cached->mediaIDs[i];
  }
  return 0;
}

int POPHeaderAccessor::readDatabaseList(ListName* names, unsigned int* mediaIDs,
                                        std::int16_t* ids16, bool withModel) {
  if (handle_ == nullptr) return -1;
  AvailableMedia media;
  const bool ok = image_ != nullptr ? MDXCreateAvailableMediaDirect(handle_, &media.record, image_,
                                                                    imageLength_, 0, 0) != 0
                                    : MDXCreateAvailableMedia(handle_, &media.record, 0, 0) != 0;
  if (!ok) return kNoDatabaseList;
  const bool printerSetting = accessors::hasPrinterSettingMedia(modelID_);
  // Keeps one place free for the printer-setting media, so the finished list never exceeds
  // kTOLMListCapacity.
  const std::size_t room = kTOLMListCapacity - (printerSetting ? 1 : 0);
  if (media.record.count > room) return accessors::kAccessorCapacityExceeded;

  // Keywords to 32-bit numbers; the first keyword that cannot be converted
  // ends the walk.
  std::vector<std::uint32_t> ids32(1, 0);
  std::vector<std::string> keywords;
  for (std::uint64_t i = 0; i < media.record.count; ++i) {
    char* keyword = media.record.media[i];
    ZEPMediaIDRecord record{keyword, accessors::kListNameSize, 0};
    const int status = withModel ? ZEPUtilsConvertMediaIDWithModelID(nullptr, &record, 0, modelID_)
                                 : ZEPUtilsConvertMediaID(nullptr, &record, 0);
    // Media after this point are left out without an error: if the third of five keywords fails,
    // the list goes on with two.
    if (status != 0) break;
    ids32.push_back(record.mediaID);
    keywords.emplace_back(keyword, strnlen(keyword, accessors::kListNameSize - 1));
  }
  ids32[0] = static_cast<std::uint32_t>(keywords.size());
  // Has the layout of ids32, count entry included, so the 16-bit number of keywords[i] is bundle[i
  // + 1].
  std::vector<std::int16_t> bundle(ids32.size(), 0);
  const int bundleStatus =
      withModel
          ? ZEPUtilsConvertMediaID32to16BundleWithModelID(ids32.data(), bundle.data(), modelID_)
          : ZEPUtilsConvertMediaID32to16Bundle(ids32.data(), bundle.data());

  int next = 1;
  if (printerSetting) {
    ListName keyword{};
    std::snprintf(keyword, sizeof keyword, "%s", accessors::kPrinterSettingMediaKeyword);
    ZEPMediaIDRecord record{keyword, sizeof keyword, 0};
    if (mediaIDs != nullptr) {
      // This lookup can fail the whole list, but it runs just when 32-bit numbers are wanted. That
      // is why mediaListFromDatabase reads again without them.
      if (const int status = ZEPUtilsConvertMediaID(nullptr, &record, 0); status != 0)
        return status;
      mediaIDs[next] = record.mediaID;
    }
    std::memcpy(names[next], keyword, sizeof keyword);
    ids16[next] = accessors::kCustomMedia;
    ++next;
  }
  // If the 16-bit conversion failed, a model with the printer-setting media still gets a list,
  // holding that media alone with a count of 1; other models get the error.
  if (bundleStatus != 0 && !printerSetting) return bundleStatus;
  if (bundleStatus == 0) {
    for (std::size_t i = 0; i < keywords.size(); ++i, ++next) {
      std::snprintf(names[next], accessors::kListNameSize, "%s", keywords[i].c_str());
      ids16[next] = bundle[i + 1];
      if (mediaIDs != nullptr) mediaIDs[next] = ids32[i + 1];
    }
  }
  // next stands one past the last entry: the printer-setting media and four keywords leave it at
  // 6, so the count is 5.
  const int count = next - 1;
  writeCountText(names[0], count);
  ids16[0] = static_cast<std::int16_t>(count);
  if (mediaIDs != nullptr) mediaIDs[0] = static_cast<unsigned int>(count);
  return 0;
}

// Fills the names as well, so checksums[i] belongs to tolmIDs[i]; both arrays need
// kTOLMListCapacity + 1 entries.
int POPHeaderAccessor::GetCheckSum(ListName* tolmIDs, accessors::Checksum* checksums) {
  if (tolmIDs == nullptr || checksums == nullptr) return -1;
  std::vector<std::int16_t> ids16(kTOLMListCapacity + 1, 0);
  if (const int status = GetTOLMIDList(tolmIDs, ids16.data()); status != 0) return status;
  const int count = ids16[0];
  for (int i = 1; i <= count; ++i) {
    // This entry was added by readDatabaseList, not taken from the database's media, so it gets a
    // fixed text instead of a header query. Both number and keyword must match.
    if (i == 1 && ids16[1] == accessors::kCustomMedia &&
        std::strcmp(tolmIDs[1], accessors::kPrinterSettingMediaKeyword) == 0) {
      std::snprintf(checksums[i], accessors::kChecksumSize, "%s", "0000");
      continue;
    }
    _tagMDXMediaInfoHeader header{};
    const bool ok = image_ != nullptr ? MDXGetMediaInfoHeaderDirect(handle_, tolmIDs[i], &header,
                                                                    image_, imageLength_) != 0
                                      : MDXGetMediaInfoHeader(handle_, tolmIDs[i], &header) != 0;
    if (!ok) return kNoDatabaseList;
    // Copies exactly 32 bytes and adds the ending zero itself, so the header field need not have
    // one.
    std::memcpy(checksums[i], header.checksum, 32);
    checksums[i][32] = '\0';
  }
  std::snprintf(checksums[0], accessors::kChecksumSize, "%d", count);
  return 0;
}

// Answers 2 when the media or their checksums differ, 1 when just the modified dates differ, and 0
// when both agree. Entries are compared by position, so the same media in another order count as
// different. On an error status the output is left unwritten.
int POPHeaderAccessor::GetDifferenceInfo(POPHeaderAccessorBase* other, std::int16_t* difference) {
  if (other == nullptr || difference == nullptr) return -1;
  std::int16_t mine = 0, theirs = 0;
  if (const int status = GetAvailableMediaNum(&mine); status != 0) return status;
  if (const int status = other->GetAvailableMediaNum(&theirs); status != 0) return status;
  if (mine != theirs) {
    *difference = 2;
    return 0;
  }
  // Room for the media, the printer-setting media and the count.
  const std::size_t size = static_cast<std::size_t>(mine) + 2;
  // GetCheckSum can fill kTOLMListCapacity + 1 entries whatever the count above said, hence the
  // lower bound on the size.
  std::vector<ListName> myNames(std::max(size, kTOLMListCapacity + 1));
  std::vector<ListName> theirNames(myNames.size());
  std::vector<accessors::Checksum> mySums(myNames.size()), theirSums(myNames.size());
  if (const int status = GetCheckSum(myNames.data(), mySums.data()); status != 0) return status;
  if (const int status = other->GetCheckSum(theirNames.data(), theirSums.data()); status != 0)
    return status;
  const int count = std::atoi(myNames[0]);
  // Equal source counts can still give lists of different length: with 10 media each, one side may
  // list 11 because of the printer-setting media.
  if (count != std::atoi(theirNames[0])) {
    *difference = 2;
    return 0;
  }
  for (int i = 1; i <= count; ++i) {
    if (std::strcmp(myNames[i], theirNames[i]) != 0 || std::strcmp(mySums[i], theirSums[i]) != 0) {
      *difference = 2;
      return 0;
    }
  }
  long long myDate = 0, theirDate = 0;
  if (const int status = GetModifiedDate(&myDate); status != 0) return status;
  if (const int status = other->GetModifiedDate(&theirDate); status != 0) return status;
  *difference = myDate != theirDate ? 1 : 0;
  return 0;
}

// ---------------------------------------------------------------------------

namespace {

// The argument types select the Initialize overload. Null means that opening failed, while the
// factories answer an UnusedPOPHeaderAccessor when there is no source to open.
template <class... Args>
std::unique_ptr<POPHeaderAccessorBase> initialized(Args... args) {
  auto accessor = std::make_unique<POPHeaderAccessor>();
  if (accessor->Initialize(args...) != 0) return nullptr;
  return accessor;
}

}  // namespace

std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorFactory::POPHeaderAccessorInstance(
    const char** files, unsigned long fileCount) {
  if (files == nullptr) return std::make_unique<UnusedPOPHeaderAccessor>();
  return initialized(files, fileCount);
}

std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorFactory::POPHeaderAccessorInstance(
    ppd_file_t* ppd) {
  return POPHeaderAccessorInstance(ppd, nullptr);
}

// The back end is decided first, so a PPD of another back end gets the unused accessor even if a
// database is given. A null database makes the accessor open its own from the PPD.
std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorFactory::POPHeaderAccessorInstance(
    ppd_file_t* ppd, const accessors::SharedMediaDatabase& database) {
  if (accessors::backendForPPD(ppd) != accessors::Backend::MediaDatabase)
    return std::make_unique<UnusedPOPHeaderAccessor>();
  if (database == nullptr) return initialized(ppd);
  return initialized(ppd, database);
}

std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorFactory::POPHeaderAccessorInstance(
    unsigned char* image, long long imageLength) {
  if (image == nullptr || imageLength == 0) return std::make_unique<UnusedPOPHeaderAccessor>();
  return initialized(image, imageLength);
}

std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorFactory::POPHeaderAccessorInstance(
    const char** files, unsigned long fileCount, std::int16_t modelID) {
  if (files == nullptr) return std::make_unique<UnusedPOPHeaderAccessor>();
  return initialized(files, fileCount, modelID);
}

// An empty image counts as no source, just like a null one. The image stays the caller's and must
// remain valid while the accessor is used.
std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorFactory::POPHeaderAccessorInstance(
    unsigned char* image, long long imageLength, std::int16_t modelID) {
  if (image == nullptr || imageLength == 0) return std::make_unique<UnusedPOPHeaderAccessor>();
  return initialized(image, imageLength, modelID);
}
