// NewAccessor: ICC profiles, the application filter ID, operation flags and
// the parameter record, read at the deepest level of the media tree.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "accessors/accessor_status.h"
#include "new_accessor.h"

using accessors::ListName;
using namespace accessors::mediadb;

namespace {

constexpr const char* kStandardProfiles[] = {
    "QKColorPrinter2000.icc", "KelvoVQPrinterProfile2005.icc", "KL_VQPrinter_Profile2015.icc"};

bool isStandardProfile(const char* name) {
  return std::any_of(std::begin(kStandardProfiles), std::end(kStandardProfiles),
                     [&](const char* s) { return std::strcmp(name, s) == 0; });
}

// A profile name of at most 64 characters out of the record's field.
std::string profileName(const _tagMDXPrintQuality& record) {
  return std::string(record.profile, strnlen(record.profile, accessors::kListNameSize - 1));
}

// Copies with memcpy, so the offset needs no alignment. The number of bytes written is the size of
// T, so the deduced type is part of the record's layout.
template <class T>
void put(QkParm* record, std::size_t offset, T value) {
  std::memcpy(reinterpret_cast<unsigned char*>(record) + offset, &value, sizeof value);
}

template <class T>
T get(const QKDEVICE2* record, std::size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(record) + offset, sizeof value);
  return value;
}

}  // namespace

// Goes down the media tree in a fixed order: media, colour mode, margin, purpose. Each
// GetMDX...Info call returns an index, negative when the value is missing, and the node at that
// index is the input to the next call. The quality record is read at the purpose node. The unnamed
// parameters are ignored, and name is written on success alone.
int NewAccessor::GetProfileInfoC(std::int16_t* mediaType, std::int16_t* quality, std::int16_t*,
                                 std::int16_t*, std::int16_t* grayScale, std::int16_t* marginType,
                                 std::int16_t*, std::int16_t*, std::int16_t* purpose, std::int16_t,
                                 char* name) {
  if (mediaType == nullptr || name == nullptr || !database_) return kNotFound;
  ListName keyword{};
  if (const int status = GetTOLMIDOfComComID(*mediaType, keyword); status != 0) return status;
  const int m = GetMDXMediaInfo(*mediaType);
  if (m < 0) return kNotFound;
  MediaInfo& media = mediaList_[static_cast<std::size_t>(m)];
  ColorModeInfo* color = nullptr;
  if (grayScale != nullptr) {
    // Gray-scale setting 3 is looked up as colour mode 1; GetAppFilterID applies the same mapping.
    const int c = GetMDXColorModeInfo(media, *grayScale == 3 ? 1 : *grayScale);
    if (c < 0) return kNotFound;
    color = &media.children[static_cast<std::size_t>(c)];
  } else {
    // Without a gray-scale setting the first colour mode is taken as it
    // stands, without building it.
    if (media.children.empty()) return kNotFound;
    color = &media.children[0];
  }
  if (marginType == nullptr || purpose == nullptr || quality == nullptr) return kNotFound;
  const int b = GetMDXBorderlessInfo(*color, *marginType);
  if (b < 0) return kNotFound;
  BorderlessInfo& margin = color->children[static_cast<std::size_t>(b)];
  const int p = GetMDXPurposeInfo(margin, *purpose);
  if (p < 0) return kNotFound;
  _tagMDXPrintQuality record{};
  if (!database_->GetMDXGetPrintQualityInfo(margin.children[static_cast<std::size_t>(p)].selection,
                                            0, ids_->GetMDXPrintQualityID(*quality), &record))
    return kQueryFailed;
  // A record can be read and still list no resolution; that is reported apart from a failed query.
  if (record.resolutionCount == 0) return kNoValues;
  const std::string profile = profileName(record);
  std::memcpy(name, profile.c_str(), profile.size() + 1);
  return 0;
}

// Fetches the name into a local buffer and classifies it: 0 for a name in kStandardProfiles, 1 for
// another. A failed lookup returns its status and leaves *type unchanged.
int NewAccessor::GetProfileType(std::int16_t* mediaType, std::int16_t* quality, std::int16_t* s3,
                                std::int16_t* s4, std::int16_t* grayScale, std::int16_t* marginType,
                                std::int16_t* s7, std::int16_t* s8, std::int16_t* purpose,
                                std::int16_t selector, std::int16_t* type) {
  char name[accessors::kProfileNameBufferSize] = {};
  const int status = GetProfileInfoC(mediaType, quality, s3, s4, grayScale, marginType, s7, s8,
                                     purpose, selector, name);
  if (status == 0 && type != nullptr) *type = isStandardProfile(name) ? 0 : 1;
  return status;
}

int NewAccessor::GetProfileTypeByName(const char* name, std::int16_t* type) {
  if (name == nullptr || type == nullptr) return -1;
  *type = isStandardProfile(name) ? 0 : 1;
  return 0;
}

// Adds to names without clearing it, so GetProfileInfoList can gather several media in one vector
// and hold each name once, in the order first met. A quality that cannot be read is skipped and,
// when unreadable is given, recorded there; the caller decides whether that is an error.
int NewAccessor::profileNames(std::int16_t mediaType, std::vector<std::string>* names,
                              bool* unreadable) {
  return forEachPurpose(mediaType, [&](PurposeInfo& purpose) {
    for (std::int16_t quality : purpose.list) {
      _tagMDXPrintQuality record{};
      if (!database_->GetMDXGetPrintQualityInfo(purpose.selection, 0,
                                                ids_->GetMDXPrintQualityID(quality), &record)) {
        if (unreadable != nullptr) *unreadable = true;
        continue;
      }
      const std::string name = profileName(record);
      if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
    }
    return 0;
  });
}

// Qualities that cannot be read are passed over here, since profileNames gets no flag to set;
// GetProfileInfoByMedia fails instead. On every error return *count and names keep their old
// contents.
int NewAccessor::GetProfileInfoList(ListName* names, std::int16_t* count) {
  if (names == nullptr || count == nullptr) return -1;
  std::vector<std::int16_t> media(accessors::kValueListElements, 0);
  if (const int status = GetAvailableValues(accessors::kItemMediaType, media.data(), nullptr);
      status != 0)
    return status;
  std::vector<std::string> found;
  for (int i = 1; i <= media[0]; ++i) {
    if (GetMDXMediaInfo(media[i]) < 0) continue;
    if (const int status = profileNames(media[i], &found, nullptr); status != 0) return status;
  }
  if (found.size() > accessors::kProfileListCapacity) return accessors::kAccessorCapacityExceeded;
  // A standard profile comes first: the first of them that the list holds
  // changes places with the first name.
  if (!found.empty() && !isStandardProfile(found[0].c_str())) {
    // The order of kStandardProfiles decides. If A, B, KelvoVQPrinterProfile2005.icc and
    // QKColorPrinter2000.icc were found, the last one is tried first and trades places with A; B
    // and the Kelvo name stay where they are.
    for (const char* standard : kStandardProfiles) {
      auto at = std::find(found.begin(), found.end(), standard);
      if (at != found.end()) {
        std::iter_swap(found.begin(), at);
        break;
      }
    }
  }
  for (std::size_t i = 0; i < found.size(); ++i)
    std::snprintf(names[i], accessors::kListNameSize, "%s", found[i].c_str());
  *count = static_cast<std::int16_t>(found.size());
  return 0;
}

int NewAccessor::GetProfileInfoByMedia(std::int16_t mediaType, ListName* names,
                                       std::int16_t* count) {
  if (names == nullptr || count == nullptr) return -1;
  *count = 0;
  // *count is already 0 here, so a media that is unknown or has no values gives success with an
  // empty list.
  const int m = GetMDXMediaInfo(mediaType);
  if (m < 0 || mediaList_[static_cast<std::size_t>(m)].list.empty()) return 0;
  std::vector<std::string> found;
  bool unreadable = false;
  if (const int status = profileNames(mediaType, &found, &unreadable); status != 0) return status;
  // One unreadable quality rejects the whole list, even when other names were found; *count stays
  // 0.
  if (unreadable) return -1;
  // One media's walk reads at most 2 x 2 x 6 x 6 qualities (the tree keeps
  // no more values per level than the database records hold), so its names
  // always fit today; the check guards the list should the records grow.
  static_assert(kMDXMaxTwoValues * kMDXMaxTwoValues * kMDXMaxSixValues * kMDXMaxSixValues <=
                accessors::kProfileListCapacity);
  if (found.size() > accessors::kProfileListCapacity) return accessors::kAccessorCapacityExceeded;
  for (std::size_t i = 0; i < found.size(); ++i)
    std::snprintf(names[i], accessors::kListNameSize, "%s", found[i].c_str());
  *count = static_cast<std::int16_t>(found.size());
  return 0;
}

// Levels above the item named by changed, and that item itself, use the caller's settings; levels
// below it use their node's default. With kItemGrayScale the colour mode comes from grayScale,
// while margin, purpose and quality are defaults. With kItemMediaType all four are defaults. A
// value that matches none of the tested items takes all four from the caller.
int NewAccessor::GetAppFilterID(std::int16_t* mediaType, std::int16_t* quality, std::int16_t*,
                                std::int16_t*, std::int16_t*, std::int16_t*,
                                std::int16_t* grayScale, std::int16_t* marginType, std::int16_t*,
                                std::int16_t*, std::int16_t*, std::int16_t* purpose,
                                std::int16_t changed, int* filterID) {
  if (mediaType == nullptr || filterID == nullptr || !database_) return kNotFound;
  ListName keyword{};
  if (const int status = GetTOLMIDOfComComID(*mediaType, keyword); status != 0) return status;
  const int m = GetMDXMediaInfo(*mediaType);
  if (m < 0) return kNotFound;
  MediaInfo& media = mediaList_[static_cast<std::size_t>(m)];
  // Chooses the value for one level. A default is taken without searching the list; a caller's
  // setting must be given and be in node.list, otherwise the method ends with kNoValues.
  auto pick = [](bool takeDefault, const TreeNode& node, const std::int16_t* setting,
                 std::int16_t* chosen, bool grayRule) {
    if (takeDefault) {
      *chosen = node.defaultValue;
      return true;
    }
    if (setting == nullptr) return false;
    const std::int16_t value = grayRule && *setting == 3 ? 1 : *setting;
    if (std::find(node.list.begin(), node.list.end(), value) == node.list.end()) return false;
    *chosen = value;
    return true;
  };
  // Once true, defaulted stays true for the rest of the descent, so a default at one level brings
  // defaults at the levels below.
  bool defaulted = changed == accessors::kItemMediaType;
  std::int16_t colorID = -1;
  if (!pick(defaulted, media, grayScale, &colorID, true)) return kNoValues;
  const int c = GetMDXColorModeInfo(media, colorID);
  if (c < 0) return kNotFound;
  ColorModeInfo& color = media.children[static_cast<std::size_t>(c)];
  if (changed == accessors::kItemGrayScale) defaulted = true;
  std::int16_t marginID = -1;
  if (!pick(defaulted, color, marginType, &marginID, false)) return kNoValues;
  const int b = GetMDXBorderlessInfo(color, marginID);
  if (b < 0) return kNotFound;
  BorderlessInfo& margin = color.children[static_cast<std::size_t>(b)];
  if (changed == accessors::kItemMarginType) defaulted = true;
  std::int16_t purposeID = -1;
  if (!pick(defaulted, margin, purpose, &purposeID, false)) return kNoValues;
  const int p = GetMDXPurposeInfo(margin, purposeID);
  if (p < 0) return kNotFound;
  PurposeInfo& node = margin.children[static_cast<std::size_t>(p)];
  std::int16_t qualityID = -1;
  if (!pick(defaulted || changed == accessors::kItemPrintPurpose, node, quality, &qualityID, false))
    return kNoValues;
  const std::int32_t databaseQuality = ids_->GetMDXPrintQualityID(qualityID);
  if (databaseQuality < 0) return kNoValues;
  _tagMDXPrintQuality record{};
  if (!database_->GetMDXGetPrintQualityInfo(node.selection, 0, databaseQuality, &record))
    return kQueryFailed;
  if (record.resolutionCount == 0) return kNoValues;
  const std::string text(record.filterID, strnlen(record.filterID, sizeof record.filterID));
  // This test must come before the hexadecimal check, which would reject the leading n; none is a
  // successful answer with ID 0.
  if (text == "none") {
    *filterID = 0;
    return 0;
  }
  // The whole text must be one hexadecimal number that fits a signed
  // 32-bit integer.
  if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text[0]))) return kQueryFailed;
  // strtoull reports overflow through errno but does not reset it on success, so an ERANGE left by
  // an earlier call would look like a failure here.
  errno = 0;
  char* end = nullptr;
  const unsigned long long number = std::strtoull(text.c_str(), &end, 16);
  // For example, 1A2 gives 418; 1A2G fails because end stops at the G; 80000000 is 2147483648, one
  // more than INT_MAX, and fails too.
  if (errno == ERANGE || *end != '\0' || number > static_cast<unsigned long long>(INT_MAX))
    return kQueryFailed;
  *filterID = static_cast<int>(number);
  return 0;
}

// Returns 0 on every path and writes *flags only after a successful read, so the caller must set
// *flags beforehand to notice that nothing was found.
int NewAccessor::GetPrintPurposeOperationFlag(std::int16_t mediaType, std::int16_t grayScale,
                                              std::int16_t marginType, std::int16_t purpose,
                                              unsigned long long* flags) {
  if (flags == nullptr || !database_) return 0;
  Path path;
  if (walk(mediaType, grayScale, marginType, purpose, &path) != 0) return 0;
  unsigned long long read = 0;
  if (database_->GetPrintPurposeInfoOperationFlag(path.purpose->selection, &read)) *flags = read;
  return 0;
}

// Copies device fields to different offsets in the parameter record, then adds the resolution
// found through the media tree. The copying comes first, so an error from the media lookup leaves
// the parameter record partly updated.
int NewAccessor::GetESCCOMMAND(std::int16_t purpose) {
  if (!device_ || !parameters_ || !database_) return -1;
  const QKDEVICE2* d = device_.get();
  QkParm* p = parameters_.get();
  put(p, 2, get<std::int16_t>(d, 2));
  put(p, 16, get<std::int16_t>(d, 18));
  put(p, 26, get<std::int16_t>(d, 14));
  put(p, 112, get<std::int16_t>(d, 16));
  put(p, 88, get<std::int16_t>(d, 10));
  put(p, 90, get<std::int16_t>(d, 8));
  put(p, 94, get<std::int16_t>(d, 4));
  put(p, 96, get<std::int64_t>(d, 24));
  put(p, 104, get<std::int64_t>(d, 32));
  // These 16 bytes land at 114 to 129, just before the field at 130. The first two of them are
  // read again below as the margin type for the walk.
  std::memcpy(reinterpret_cast<unsigned char*>(p) + 114,
              reinterpret_cast<const unsigned char*>(d) + 330, 16);
  put(p, 130, get<std::int16_t>(d, 360));
  // The explicit 16-bit type matters: a plain 0 would be written as four bytes, 92 to 95, and wipe
  // the value just stored at 94.
  put<std::int16_t>(p, 92, 0);
  put<std::int16_t>(p, 14, 2560);
  put<std::int16_t>(p, 4, 3);
  put<std::int16_t>(p, 6, 3);

  const std::int16_t mediaType = get<std::int16_t>(d, 2);
  ListName keyword{};
  if (const int status = GetTOLMIDOfComComID(mediaType, keyword); status != 0) return status;
  const std::int32_t quality = ids_->GetMDXPrintQualityID(get<std::int16_t>(d, 4));
  std::int16_t margin = 0;
  std::memcpy(&margin, reinterpret_cast<const unsigned char*>(d) + 330, sizeof margin);
  Path path;
  if (walk(mediaType, get<std::int16_t>(d, 18), margin, purpose, &path) != 0) return kNotFound;
  // From here a failure is kept in status instead of returned at once, so the fields at 8 and 12
  // are cleared in either case. The resolutions at 18 and 22 keep their earlier contents on
  // failure.
  int status = 0;
  _tagMDXPrintQuality record{};
  if (!database_->GetMDXGetPrintQualityInfo(path.purpose->selection, 0, quality, &record)) {
    status = kQueryFailed;
  } else if (record.resolutionCount == 0) {
    status = kNoValues;
  } else {
    put(p, 18, record.defaultResolution);
    put(p, 22, record.defaultResolution);
  }
  put<std::int32_t>(p, 8, 0);
  put<std::int16_t>(p, 12, 0);
  return status;
}
