/*
 * Finds the name of a media type for display, either in the media database or in the localized
 * strings framework. The factory picks the accessor class from its input, initializes it and hands
 * it out only if that succeeded. MDNAccessor first turns the numeric type into a keyword, through
 * the conversion tables or else the header accessor's list, and then asks Mediadex for the name in
 * the current locale. LocalizeFwAccessor keeps one framework session from Initialize to its
 * destructor and looks the number up there.
 */
#include "media_names.h"

#include <cstring>
#include <vector>

#include "accessors/accessor_status.h"
#include "accessors/backend_choice.h"
#include "accessors/media_name_accessor_factory.h"
#include "accessors/pop_header_accessor_factory.h"
#include "database_files.h"
#include "mdx_accessor.h"
#include "printercore/media_ids.h"

namespace {

// These tell apart the steps at which MDNAccessor::name can stop: no keyword for the type, no open
// database, or no name for the keyword.
constexpr int kNoTOLMID = -3001;
constexpr int kNoDatabase = -3002;
constexpr int kNoName = -3003;
constexpr int kNoDisplayText = accessors::kAccessorNoMediaName;

struct LocaleRow {
  const char* language;
  const char* code;
};
constexpr LocaleRow kLocales[] = {
    {"English", "EN"}, {"Japanese", "JP"}, {"Dutch", "NL"}, {"French", "FR"}, {"German", "DE"},
    {"Italian", "IT"}, {"Spanish", "ES"},  {"zh_CN", "SC"}, {"pl", "PL"},     {"ru", "RU"},
    {"pt", "PT"},      {"zh_TW", "TC"},    {"ko", "KO"},    {"da", "DA"},     {"nb", "NO"},
    {"sv", "SV"},      {"fi", "FI"},       {"cs", "CS"},    {"ar", "AR"},     {"tr", "TR"},
    {"th", "TH"},
};

}  // namespace

// The header accessor is let go while database_ is still held. The member order gives the same
// result, so keep header_ declared after database_.
MDNAccessor::~MDNAccessor() { header_.reset(); }

// The database is taken first, so its opening is in use while the header accessor is made and can
// be shared with it. Only the database decides the result: without a header, just the list lookup
// in name is lost. ppd_ stays null here.
int MDNAccessor::Initialize(std::int16_t modelID, const char** files, unsigned long fileCount) {
  modelID_ = modelID;
  database_ = accessors::mediadb::openDatabaseWithFiles(files, fileCount);
  handle_ = database_.get();
  header_ = POPHeaderAccessorFactory::POPHeaderAccessorInstance(files, fileCount, modelID);
  locale_ = "EN";
  return handle_ != nullptr ? 0 : -1;
}

// Makes no header accessor, so a type unknown to the tables ends in kNoTOLMID. The locale stays
// empty too, and name passes null for it until setLocaleID is called.
int MDNAccessor::Initialize(std::int16_t modelID, ppd_file_t* ppd) {
  modelID_ = modelID;
  ppd_ = ppd;
  database_ = accessors::mediadb::adoptDatabase(MDXOpenWithPPD(ppd));
  handle_ = database_.get();
  return handle_ != nullptr ? 0 : -1;
}

int MDNAccessor::Initialize(std::int16_t modelID, const char** files, unsigned long fileCount,
                            unsigned char* image, long long imageLength) {
  modelID_ = modelID;
  database_ = accessors::mediadb::openDatabaseWithFiles(files, fileCount);
  handle_ = database_.get();
  // The header is read from the image in memory, while the names still come from the files.
  header_ = POPHeaderAccessorFactory::POPHeaderAccessorInstance(image, imageLength, modelID);
  locale_ = "EN";
  return handle_ != nullptr ? 0 : -1;
}

int MDNAccessor::setLocaleID(const char* localeID) {
  // Set before the search, so a null or unknown name also drops an earlier choice: after "ko", an
  // unknown name gives EN and not KO.
  locale_ = "EN";
  if (localeID == nullptr) return 0;
  for (const LocaleRow& row : kLocales) {
    if (std::strcmp(row.language, localeID) == 0) {
      locale_ = row.code;
      break;
    }
  }
  return 0;
}

int MDNAccessor::GetMediaName(std::int16_t mediaType, char* buffer, unsigned long size,
                              unsigned long* length, unsigned char flag) {
  return name(mediaType, buffer, size, length, flag, false);
}

// Differs from GetMediaName only when the tables do not know the type and the header's list is
// read.
int MDNAccessor::GetMediaNameWithModelID(std::int16_t mediaType, char* buffer, unsigned long size,
                                         unsigned long* length, unsigned char flag) {
  return name(mediaType, buffer, size, length, flag, true);
}

// Works in two stages, type to keyword and keyword to name. The keyword is tested before the
// database, so when both are missing the caller sees kNoTOLMID.
int MDNAccessor::name(std::int16_t mediaType, char* buffer, unsigned long size,
                      unsigned long* length, unsigned char flag, bool withModel) {
  accessors::ListName keyword{};
  ZEPMediaID2Record pair{mediaType, 0};
  bool found = false;
  // Two conversions in a row: the 16-bit type to a 32-bit ID, then that ID to the keyword, written
  // into the local buffer. An empty keyword counts as not found even if the call succeeded.
  if (ZEPUtilsConvertMediaID2(ppd_, &pair, 1) == 0) {
    ZEPMediaIDRecord record{keyword, sizeof keyword, pair.mediaID32};
    found = ZEPUtilsConvertMediaID(ppd_, &record, 1) == 0 && keyword[0] != '\0';
  }
  if (!found) {
    // A media the tables do not know is found through the header's list.
    if (!header_) return kNoTOLMID;
    // The list writes its names up to its count: 16 KB need no clearing.
    constexpr std::size_t kEntries = accessors::kTOLMListCapacity + 1;
    // Has one entry more than the capacity because entry 0 is not a media: ids16[0] holds the
    // count. The names start out uninitialized, so only those within the count may be read.
    const auto names = std::make_unique_for_overwrite<accessors::ListName[]>(kEntries);
    std::vector<unsigned int> ids32(kEntries, 0);
    std::vector<std::int16_t> ids16(kEntries, 0);
    const int status =
        withModel ? header_->GetTOLMIDListWithModelID(names.get(), ids32.data(), ids16.data())
                  : header_->GetTOLMIDList(names.get(), ids16.data());
    if (status != 0) return kNoTOLMID;
    // The limit keeps the loop inside the arrays whatever count is reported. A count of 3 reads
    // entries 1 to 3; zero or less reads none and ends in kNoTOLMID.
    const int count = std::min<int>(ids16[0], static_cast<int>(accessors::kTOLMListCapacity));
    for (int i = 1; i <= count && !found; ++i) {
      // The first match wins if a type is listed twice.
      if (ids16[i] == mediaType) {
        std::memcpy(keyword, names[i], sizeof keyword);
        found = true;
      }
    }
    if (!found) return kNoTOLMID;
  }
  if (handle_ == nullptr) return kNoDatabase;
  // Mediadex reports success as nonzero, which is turned round here into the accessors' 0.
  return MDXGetMediaName(handle_, keyword, locale_.empty() ? nullptr : locale_.c_str(), buffer,
                         size, length, flag) != 0
             ? 0
             : kNoName;
}

// ---------------------------------------------------------------------------

LocalizeFwAccessor::~LocalizeFwAccessor() {
  if (session_) VQPDELSRelease(session_);
}

// The session must exist before it can be initialized. If the second call fails, session_ stays
// set and the destructor releases it.
int LocalizeFwAccessor::start(std::int16_t modelID) {
  if (const int status = VQPDELSCreate(&session_); status != 0) return status;
  return VQPDELSInitialize(session_.get(), modelID, std::nullopt);
}

// The files play no part: the framework needs only the model, so the Initialize overloads all end
// in start.
int LocalizeFwAccessor::Initialize(std::int16_t modelID, const char**, unsigned long) {
  return start(modelID);
}
int LocalizeFwAccessor::Initialize(std::int16_t modelID, ppd_file_t*) { return start(modelID); }
int LocalizeFwAccessor::Initialize(std::int16_t modelID, const char**, unsigned long,
                                   unsigned char*, long long) {
  return start(modelID);
}

// A null name keeps the strings loaded so far, whereas MDNAccessor goes back to EN. The result is
// 0 even without a session.
int LocalizeFwAccessor::setLocaleID(const char* localeID) {
  if (session_ && localeID != nullptr)
    VQPDELSLoadLocalizableStringsForLocalization(session_.get(), localeID);
  return 0;
}

int LocalizeFwAccessor::unsetLocaleID() {
  if (session_) VQPDELSUnloadLocalizableStrings(session_.get());
  return 0;
}

// With a null buffer and a length this is a size query; otherwise the text is copied. With both
// null it returns kNoDisplayText.
int LocalizeFwAccessor::GetMediaName(std::int16_t mediaType, char* buffer, unsigned long size,
                                     unsigned long* length, unsigned char) {
  static constexpr const char* kKeyword = "KLVQMediaType";
  // The framework answers the keyword itself when nothing names the value.
  std::string text;
  bool named = false;
  if (session_) {
    text = VQPDELSCopyLocalizedString(session_.get(), kKeyword, mediaType);
    named = text != kKeyword;
  }
  if (buffer == nullptr && length != nullptr) {
    // The size counts the terminator: "Plain" gives 6. If nothing names the type, *length keeps
    // the caller's value and the result is still 0.
    if (named) *length = text.empty() ? 0 : text.size() + 1;
    return 0;
  }
  // A short buffer is refused, not filled in part: "Plain" needs a size of at least 6. Neither
  // buffer nor *length is written then.
  if (!named || buffer == nullptr || size < text.size() + 1) return kNoDisplayText;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  if (length != nullptr) *length = text.size() + 1;
  return 0;
}

// ---------------------------------------------------------------------------

namespace {

// The argument types select the Initialize overload. An accessor that fails to initialize is
// destroyed here, so the factory's callers get either a working one or null.
template <class Accessor, class... Args>
std::unique_ptr<MediaNameAccessor> initialized(std::int16_t modelID, Args... args) {
  auto accessor = std::make_unique<Accessor>();
  if (accessor->Initialize(modelID, args...) != 0) return nullptr;
  return accessor;
}

}  // namespace

// Only the pointer decides, not the count. A non-null list with count 0 still goes to MDNAccessor,
// whose database cannot be opened, and the result is null; there is no second try with the
// framework.
std::unique_ptr<MediaNameAccessor> MediaNameAccessorFactory::MediaNameAccessorInstance(
    const char** files, unsigned long fileCount, std::int16_t modelID) {
  return files != nullptr ? initialized<MDNAccessor>(modelID, files, fileCount)
                          : initialized<LocalizeFwAccessor>(modelID, files, fileCount);
}

// The back end must be settled here, since MDNAccessor opens the PPD without asking for it.
std::unique_ptr<MediaNameAccessor> MediaNameAccessorFactory::MediaNameAccessorInstance(
    ppd_file_t* ppd, std::int16_t modelID) {
  return accessors::backendForPPD(ppd) == accessors::Backend::MediaDatabase
             ? initialized<MDNAccessor>(modelID, ppd)
             : initialized<LocalizeFwAccessor>(modelID, ppd);
}

std::unique_ptr<MediaNameAccessor> MediaNameAccessorFactory::MediaNameAccessorInstance(
    const char** files, unsigned long fileCount, unsigned char* image, long long imageLength,
    std::int16_t modelID) {
  // Without files the image is not used either, because LocalizeFwAccessor ignores it.
  return files != nullptr
             ? initialized<MDNAccessor>(modelID, files, fileCount, image, imageLength)
             : initialized<LocalizeFwAccessor>(modelID, files, fileCount, image, imageLength);
}
