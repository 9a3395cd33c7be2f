// Media keywords, 32-bit media IDs and 16-bit media IDs.
#include "printercore/media_ids.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "media_tables.h"
#include "printercore/status.h"
#include "text.h"

namespace {

constexpr std::size_t kCustomKeywordMinLength = 60;  // 24-character prefix and a 36-character UUID
constexpr std::size_t kCustomKeywordPrefixLength = 24;
constexpr std::size_t kMaxUUIDPartLength = 47;  // the working copy of the UUID part
constexpr std::size_t kMaxWideKeywordLength = 512;
// The remainder is at most 0xFFFBFF, and adding the base of 0x400 gives 0x400 to 0xFFFFFF. The sum
// stays within 24 bits and cannot carry into the top byte, which holds part of the UUID.
constexpr std::uint64_t kMediumIDModulus = 16776192;  // 0xFFFC00
constexpr std::uint32_t kMediumIDBase = 1024;

// Copies keyword with its terminating zero into the caller's buffer; false
// when it does not fit.
bool copyKeyword(char* buffer, std::size_t size, std::string_view keyword) {
  // The comparison is >= because the terminating zero takes one more byte. Nothing is written on
  // failure.
  if (buffer == nullptr || keyword.size() >= size) return false;
  std::memcpy(buffer, keyword.data(), keyword.size());
  buffer[keyword.size()] = '\0';
  return true;
}

// strtoull-like: leading hexadecimal digits, saturating; 0 when none.
std::uint64_t parseHex(std::wstring_view text) {
  std::uint64_t value = 0;
  for (const wchar_t c : text) {
    unsigned digit;
    if (c >= L'0' && c <= L'9')
      digit = static_cast<unsigned>(c - L'0');
    else if (c >= L'a' && c <= L'f')
      digit = static_cast<unsigned>(c - L'a' + 10);
    else if (c >= L'A' && c <= L'F')
      digit = static_cast<unsigned>(c - L'A' + 10);
    else
      break;
    // Tested before multiplying, since the product would wrap: value * 16 + digit fits exactly
    // when value is no larger than this quotient.
    if (value > (UINT64_MAX - digit) / 16) return UINT64_MAX;
    value = value * 16 + digit;
  }
  return value;
}

// Visits the attributes of one keyword in file order.
template <class Visit>
bool forEachAttribute(ppd_file_t* ppd, const char* keyword, Visit visit) {
  // findNextAttr() is given no position and carries on from the previous find, so a visitor must
  // not start another search on the same PPD.
  for (ppd_attr_t* attr = platform::ppd::findAttr(ppd, keyword, nullptr); attr != nullptr;
       attr = platform::ppd::findNextAttr(ppd, keyword, nullptr)) {
    // A visitor returns true to stop the walk and false to see the next attribute.
    if (visit(*attr)) return true;
  }
  return false;
}

// The two directions use different sources. Direction 0 looks the keyword up in list, then tries
// to derive an ID from it, and does not read the PPD. Any other direction searches the PPD alone
// and ignores list.
int convertMediaID(ppd_file_t* ppd, ZEPMediaIDRecord* record, int direction,
                   std::span<const printercore::media::Row> list) {
  if (record == nullptr || record->keyword == nullptr) return kPCErrBadParam;
  if (direction == 0) {
    const std::string_view keyword(record->keyword, strnlen(record->keyword, record->keywordSize));
    for (const auto& row : list) {
      // Rows without a real ID are passed over, so their keywords can still match a later row or
      // reach the derivation below.
      if (row.mediaID != kZEPMediaNone && printercore::equalsIgnoringCase(keyword, row.keyword)) {
        record->mediaID = row.mediaID;
        return kPCNoErr;
      }
    }
    if (keyword.size() > kMaxWideKeywordLength) return kPCErrGeneric;
    std::wstring wide;
    // Going through unsigned char keeps bytes from 0x80 up positive: 0xE9 becomes 233 even where
    // char is signed.
    for (const char c : keyword) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    // A local result leaves record->mediaID unchanged when no ID can be derived.
    std::uint32_t derived = 0;
    if (!ZEPUtilsCreateMediumIDHash(wide.c_str(), &derived)) return kPCErrGeneric;
    record->mediaID = derived;
    return kPCNoErr;
  }
  if (ppd == nullptr) return kPCErrGeneric;
  int status = kPCErrGeneric;
  forEachAttribute(ppd, "KLVQMediaTypeTOLM", [&](const ppd_attr_t& attr) {
    // The selector holds the 32-bit ID and the value holds the keyword. The first attribute with
    // the ID decides: if its keyword does not fit the buffer, the search still ends, with an
    // error.
    if (printercore::parseLeadingUnsigned32(platform::ppd::selectorOf(attr)) != record->mediaID)
      return false;
    status =
        copyKeyword(record->keyword, record->keywordSize, attr.value != nullptr ? attr.value : "")
            ? kPCNoErr
            : kPCErrGeneric;
    return true;
  });
  return status;
}

// Element 0 of both arrays is the count and the IDs follow, so output needs room for count + 1
// elements. An empty list is an error, as is a count too large for the 16-bit element 0.
int convert32to16(const std::uint32_t* input, std::int16_t* output,
                  std::span<const printercore::media::Row> list) {
  if (input == nullptr || output == nullptr || input[0] == 0 || input[0] > INT16_MAX) {
    return kPCErrGeneric;
  }
  const std::uint32_t count = input[0];
  // IDs not in the list are numbered 1000, 1001 and so on in input order. The numbering restarts
  // with each call, so such a number has meaning only within its own output, and a repeated
  // unknown ID gets a new number each time.
  std::int16_t next = 1000;
  output[0] = static_cast<std::int16_t>(count);
  for (std::uint32_t i = 1; i <= count; ++i) {
    // Only the low 16 bits are looked up, so 0x00020005 is treated as 5.
    const std::uint32_t low = input[i] & 0xFFFFu;
    bool known = false;
    for (const auto& row : list) {
      if (row.mediaID == low) {
        known = true;
        break;
      }
    }
    output[i] = known ? static_cast<std::int16_t>(low) : next++;
  }
  return kPCNoErr;
}

// One KLVQMediaTypeTOLM2 attribute: option the 16-bit ID, value the 32-bit.
ZEPMediaID2Record mediaID2PairOf(const ppd_attr_t& attr) {
  return ZEPMediaID2Record{
      static_cast<std::int16_t>(printercore::parseLeadingLong(platform::ppd::selectorOf(attr))),
      printercore::parseLeadingUnsigned32(attr.value != nullptr ? attr.value : "")};
}

// Converts record with pair when pair matches it in that direction.
int convertWithPair(const ZEPMediaID2Record& pair, ZEPMediaID2Record* record, int direction) {
  if (direction == 1 && pair.mediaID16 == record->mediaID16) {
    record->mediaID32 = pair.mediaID32;
    return kPCNoErr;
  }
  if (direction == 0 && pair.mediaID32 == record->mediaID32) {
    record->mediaID16 = pair.mediaID16;
    return kPCNoErr;
  }
  return kPCErrGeneric;
}

}  // namespace

extern "C" {

bool ZEPUtilsCreateMediumIDHash(const wchar_t* keyword, std::uint32_t* mediaID) {
  if (keyword == nullptr || mediaID == nullptr) return false;
  const std::size_t length = std::wcslen(keyword);
  if (length < kCustomKeywordMinLength) return false;
  // With the minimum of 60 characters this leaves 36, the length of a UUID with hyphens; up to 47
  // are accepted, so keywords of 60 to 71 characters pass.
  const std::wstring_view uuid(keyword + kCustomKeywordPrefixLength,
                               length - kCustomKeywordPrefixLength);
  if (uuid.size() > kMaxUUIDPartLength) return false;

  // Five groups split at "-" (empty pieces skipped).
  std::uint64_t groups[5] = {};
  std::size_t found = 0;
  std::size_t start = 0;
  while (start <= uuid.size() && found < 5) {
    std::size_t end = uuid.find(L'-', start);
    if (end == std::wstring_view::npos) end = uuid.size();
    // A piece counts as found even if it has no hexadecimal digits and parses as 0. Text after the
    // fifth piece is ignored.
    if (end > start) groups[found++] = parseHex(uuid.substr(start, end - start));
    start = end + 1;
  }
  if (found < 5) return false;

  // Unsigned 64-bit arithmetic that wraps, as the IDs were first derived.
  const std::uint64_t x = (groups[3] << 48) + groups[4];
  // The third group supplies the top byte, while the first two are only counted. With 4A0B, 0000
  // and 000000001234 as the last three groups, r is 0x1234 and the top byte 0x0B, so the ID is
  // 0x0B000000 + 0x1234 + 0x400 = 0x0B001634.
  const std::uint64_t r = x % kMediumIDModulus;
  *mediaID = static_cast<std::uint32_t>(((groups[2] % 256) << 24) + r) + kMediumIDBase;
  return true;
}

int ZEPUtilsConvertMediaID(ppd_file_t* ppd, ZEPMediaIDRecord* record, int direction) {
  return convertMediaID(ppd, record, direction, printercore::media::builtIn());
}

// The model's list matters only for direction 0; the way back to a keyword reads the PPD whatever
// the model.
int ZEPUtilsConvertMediaIDWithModelID(ppd_file_t* ppd, ZEPMediaIDRecord* record, int direction,
                                      std::int16_t modelID) {
  return convertMediaID(ppd, record, direction, printercore::media::forModel(modelID));
}

// Direction 1 goes from 16 to 32 bits and direction 0 back. A given PPD is the sole source: if its
// attributes hold no match the call fails and the built-in list is not tried.
int ZEPUtilsConvertMediaID2(ppd_file_t* ppd, ZEPMediaID2Record* record, int direction) {
  if (record == nullptr || direction < 0 || direction > 1) return kPCErrGeneric;
  if (ppd != nullptr) {
    int status = kPCErrGeneric;
    forEachAttribute(ppd, "KLVQMediaTypeTOLM2", [&](const ppd_attr_t& attr) {
      // Overwritten for each attribute, but the walk stops at the first match, so the final value
      // is kPCNoErr exactly when one matched.
      status = convertWithPair(mediaID2PairOf(attr), record, direction);
      return status == kPCNoErr;
    });
    return status;
  }
  for (const auto& row : printercore::media::builtIn()) {
    // In the built-in list both forms have the same number. The sign test keeps a negative ID from
    // matching after the cast, which would turn -1 into 4294967295.
    if (direction == 1 && record->mediaID16 >= 0 &&
        row.mediaID == static_cast<std::uint32_t>(record->mediaID16)) {
      record->mediaID32 = row.mediaID;
      return kPCNoErr;
    }
    // An ID above 32767 has no 16-bit form here, so 70000 fails even if it is listed.
    if (direction == 0 && row.mediaID == record->mediaID32 && row.mediaID <= INT16_MAX) {
      record->mediaID16 = static_cast<std::int16_t>(row.mediaID);
      return kPCNoErr;
    }
  }
  return kPCErrGeneric;
}

int ZEPUtilsConvertMediaID32to16Bundle(const std::uint32_t* input, std::int16_t* output) {
  return convert32to16(input, output, printercore::media::builtIn());
}

int ZEPUtilsConvertMediaID32to16BundleWithModelID(const std::uint32_t* input, std::int16_t* output,
                                                  std::int16_t modelID) {
  return convert32to16(input, output, printercore::media::forModel(modelID));
}

// Compares all 32 bits, unlike convert32to16(), which looks only at the low half.
bool ZEPUtilsIsComComID(std::uint32_t mediaID) {
  for (const auto& row : printercore::media::builtIn()) {
    if (row.mediaID == mediaID) return true;
  }
  return false;
}

// Rows with kZEPMediaNone count here although convertMediaID() skips them, so true does not
// promise that the keyword converts to a listed ID.
bool ZEPUtilsIsComComMedia(const char* keyword) {
  if (keyword == nullptr) return false;
  for (const auto& row : printercore::media::builtIn()) {
    if (printercore::equalsIgnoringCase(keyword, row.keyword)) return true;
  }
  return false;
}

}  // extern "C"

// Parses the PPD's pairs once, so that repeated conversions need no further attribute walk. The
// pairs are plain numbers, and convert() does not use the PPD again. With a null PPD the index
// stays empty and each conversion fails, whereas ZEPUtilsConvertMediaID2() would turn to the
// built-in list.
ZEPMediaID2Index::ZEPMediaID2Index(ppd_file_t* ppd) {
  if (ppd == nullptr) return;
  forEachAttribute(ppd, "KLVQMediaTypeTOLM2", [&](const ppd_attr_t& attr) {
    pairs_.push_back(mediaID2PairOf(attr));
    return false;
  });
}

int ZEPMediaID2Index::convert(ZEPMediaID2Record* record, int direction) const {
  if (record == nullptr || direction < 0 || direction > 1) return kPCErrGeneric;
  // The pairs are kept in file order, so where an ID occurs twice the first pair wins, as in
  // ZEPUtilsConvertMediaID2() with a PPD.
  for (const ZEPMediaID2Record& pair : pairs_)
    if (convertWithPair(pair, record, direction) == kPCNoErr) return kPCNoErr;
  return kPCErrGeneric;
}
