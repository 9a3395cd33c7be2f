// Media and paper identifiers.
//
// A media is named by a keyword (a PPD choice of KLVQMediaType), by a 32-bit
// media ID (print settings, tickets, the PPD's media attributes) and by a
// 16-bit ID inside the capability accessors; 30 means none. A queue's PPD
// carries the mapping in KLVQMediaTypeTOLM (option: 32-bit ID, value:
// keyword) and KLVQMediaTypeTOLM2 (option: 16-bit ID, value: 32-bit ID);
// without a PPD the built-in media table answers.
//
// Keyword buffers are the caller's memory; their size is passed with them,
// and a keyword that does not fit (with its terminating zero) is not
// converted (-1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <vector>

#include "platform/printing/cups_ppd.h"

// Record of ZEPUtilsConvertID.
struct ZEPConvertIDRecord {
  char* keyword;            // zero-terminated, or null
  std::size_t keywordSize;  // bytes available at keyword
  std::int16_t ID;
  std::int16_t type;    // keyword to ID: 1 media type, 2 paper size, 3 input bin, 4 media via PPD
  std::int16_t option;  // ID to keyword: 1 media type, 10 paper size, 99 input bin
};

// Kinds of ZEPUtilsConvertID.
inline constexpr int kZEPConvertIDToKeyword = 2;
inline constexpr int kZEPConvertKeywordToID = 3;
// IDs that mean "no value set" (keyword to ID without a keyword buffer).
inline constexpr std::int16_t kZEPNoMediaTypeID = 10002;
inline constexpr std::int16_t kZEPNoPaperSizeID = 10003;

// Record of ZEPUtilsConvertMediaID.
struct ZEPMediaIDRecord {
  char* keyword;
  std::size_t keywordSize;
  std::uint32_t mediaID;
};

// Record of ZEPUtilsConvertMediaID2.
struct ZEPMediaID2Record {
  std::int16_t mediaID16;
  std::uint32_t mediaID32;
};

inline constexpr std::uint32_t kZEPMediaNone = 30;

extern "C" {

// Keyword <-> 16-bit ID by table (kind 3: keyword to ID, kind 2: ID to
// keyword): 0, -1 not found, -50 bad kind, type or option.
int ZEPUtilsConvertID(ppd_file_t* ppd, ZEPConvertIDRecord* record, int kind);

// Keyword <-> 32-bit media ID. Direction 0: keyword to ID through the
// built-in table (or the model's list), else derived from a custom media
// keyword; other directions: ID to keyword through the PPD. 0, -1, or -50 for
// a missing record or keyword buffer.
int ZEPUtilsConvertMediaID(ppd_file_t* ppd, ZEPMediaIDRecord* record, int direction);
int ZEPUtilsConvertMediaIDWithModelID(ppd_file_t* ppd, ZEPMediaIDRecord* record, int direction,
                                      std::int16_t modelID);

// 16-bit <-> 32-bit media IDs (direction 1: 16 to 32, 0: 32 to 16): 0 or -1.
int ZEPUtilsConvertMediaID2(ppd_file_t* ppd, ZEPMediaID2Record* record, int direction);

// The 32-bit media ID of a custom media keyword
// ("custom-media-type-kelvo-" and a UUID); false when the keyword is not of
// that form.
bool ZEPUtilsCreateMediumIDHash(const wchar_t* keyword, std::uint32_t* mediaID);

// Lists: input words are 32-bit with the count first; the output gets the
// count and then one 16-bit word per input (room for count + 1 words). Known
// IDs are copied, unknown ones numbered 1000, 1001, ... 0, or -1 for missing
// lists or a count of 0 (or one that does not fit the output's count word).
int ZEPUtilsConvertMediaID32to16Bundle(const std::uint32_t* input, std::int16_t* output);
int ZEPUtilsConvertMediaID32to16BundleWithModelID(const std::uint32_t* input, std::int16_t* output,
                                                  std::int16_t modelID);

// Whether an ID or keyword (ignoring case) is in the built-in media table.
bool ZEPUtilsIsComComID(std::uint32_t mediaID);
bool ZEPUtilsIsComComMedia(const char* keyword);

// The ICC profile index of a media ID for profile type 8 or 16: 0; -16018 for
// a media ID of 284 or more (index = the ID); -16019 for another type.
int ZEPUtilsGetSupportICCProfileIndex(std::int32_t mediaID, std::int16_t* index,
                                      std::int16_t profileType);

}  // extern "C"

// A PPD's KLVQMediaTypeTOLM2 pairs read once, in file order: convert answers
// as ZEPUtilsConvertMediaID2 with that PPD does, without walking the PPD's
// attributes on every conversion. Made for one open PPD; its owner makes a
// new one when the PPD changes.
class ZEPMediaID2Index {
 public:
  explicit ZEPMediaID2Index(ppd_file_t* ppd);
  // 16-bit <-> 32-bit media IDs (direction 1: 16 to 32, 0: 32 to 16): 0 or
  // -1.
  int convert(ZEPMediaID2Record* record, int direction) const;

 private:
  std::vector<ZEPMediaID2Record> pairs_;
};
