// Blocks of media information and paper-source headers: their names, reading
// them from a PPD and encoding files or memory as PPD text.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/file_io.h"
#include "printercore/cstring.h"
#include "printercore/media_ids.h"
#include "printercore/ppdx.h"
#include "printercore/status.h"
#include "text.h"

namespace {

using platform::Data;

// Counts the terminator, so the longest accepted keyword has 255 bytes.
constexpr std::size_t kMaxMediaKeywordBytes = 256;

// The ID is padded to ten digits, the width of the largest 32-bit value, so names have a fixed
// length for a given base. ID 42 appends "0000000042"; the codec then adds the piece number,
// making the first keyword end in "000000004200".
std::string mediaBlockName(std::string_view base, std::uint32_t mediaID) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%010u", mediaID);
  return std::string(base) + digits;
}

// The media ID of a keyword through the PPD's KLVQMediaTypeTOLM attributes
// (option: the ID, value: the keyword); none when no attribute names it.
std::optional<std::uint32_t> mediaIDInPPD(ppd_file_t* ppd, std::string_view keyword) {
  // The search position is kept in the PPD itself, so another attribute search on the same PPD
  // inside this loop would disturb the iteration.
  for (ppd_attr_t* attr = platform::ppd::findAttr(ppd, "KLVQMediaTypeTOLM", nullptr);
       attr != nullptr; attr = platform::ppd::findNextAttr(ppd, "KLVQMediaTypeTOLM", nullptr)) {
    // The first match wins, and attributes without a value are skipped.
    if (attr->value != nullptr && printercore::equalsIgnoringCase(attr->value, keyword)) {
      return printercore::parseLeadingUnsigned32(platform::ppd::selectorOf(*attr));
    }
  }
  return std::nullopt;
}

// The media ID of a keyword through the built-in table (or the model's list).
std::optional<std::uint32_t> mediaIDInTable(const char* keyword,
                                            std::optional<std::int16_t> modelID) {
  // Overlong keywords are refused before the copy, because a truncated one could match a different
  // medium.
  if (keyword == nullptr || std::strlen(keyword) >= kMaxMediaKeywordBytes) return std::nullopt;
  char buffer[kMaxMediaKeywordBytes];
  printercore::copyTruncated(buffer, sizeof buffer, keyword);
  ZEPMediaIDRecord record{buffer, sizeof buffer, 0};
  // The choice depends on whether a model ID is present, not on its value: model ID 0 still goes
  // to the model lookup.
  const int found = modelID ? ZEPUtilsConvertMediaIDWithModelID(nullptr, &record, 0, *modelID)
                            : ZEPUtilsConvertMediaID(nullptr, &record, 0);
  if (found != kPCNoErr) return std::nullopt;
  return record.mediaID;
}

// Without mediaFlag the base name is used as it stands and mediaKeyword is ignored. On failure
// *data keeps its former content, so callers must check the return code first.
int readBlock(ppd_file_t* ppd, bool mediaFlag, std::optional<Data>* data, const char* baseName,
              const char* mediaKeyword) {
  if (ppd == nullptr || data == nullptr || baseName == nullptr) return kPCErrBadParam;
  std::string name = baseName;
  if (mediaFlag) {
    if (mediaKeyword == nullptr) return kPCErrGeneric;
    // The ID comes from the PPD's own attributes, whereas encode() takes it from the tables. A
    // media block is found again only if both give the same ID for the keyword.
    const auto mediaID = mediaIDInPPD(ppd, mediaKeyword);
    if (!mediaID) return kPCErrGeneric;
    name = mediaBlockName(baseName, *mediaID);
  }
  auto block = printercore::ppdxRead(ppd, name);
  // Tests for presence, not size: a block written from empty data is read back as empty data with
  // kPCNoErr.
  if (!block) return kPCErrGeneric;
  *data = std::move(block);
  return kPCNoErr;
}

// The caller must have checked that text is not null. The base name is fixed by mediaFlag, and
// modelID matters only when that flag is set.
int encode(std::span<const std::uint8_t> bytes, bool mediaFlag, const char* mediaKeyword,
           std::string* text, std::optional<std::int16_t> modelID) {
  std::string name = kPPDXPOPBaseName;
  if (mediaFlag) {
    const auto mediaID = mediaIDInTable(mediaKeyword, modelID);
    if (!mediaID) return kPCErrGeneric;
    name = mediaBlockName(kPPDXMediaBaseName, *mediaID);
  }
  // Null stands for a refused name, oversized data or failed memory alike, so they share one error
  // code. *text is assigned only after this check and stays unchanged on failure.
  const printercore::OwnedCString encoded(ppdxWriteData(name.c_str(), bytes.data(), bytes.size()));
  if (!encoded) return kPCErrGeneric;
  *text = encoded.get();
  return kPCNoErr;
}

int encodeFile(const char* path, bool mediaFlag, const char* mediaKeyword, std::string* text,
               std::optional<std::int16_t> modelID) {
  if (path == nullptr || text == nullptr) return kPCErrBadParam;
  // The read limit equals the codec's own, so a larger file is not loaded just to be refused
  // later.
  auto contents = platform::readFile(path, kPPDXMaxDataSize);
  if (!contents) return kPCErrGeneric;
  return encode(*contents, mediaFlag, mediaKeyword, text, modelID);
}

int encodeData(const void* data, std::size_t size, bool mediaFlag, const char* mediaKeyword,
               std::string* text, std::optional<std::int16_t> modelID) {
  if (text == nullptr) return kPCErrBadParam;
  // Null data is refused even with size 0, although ppdxWriteData would accept that. A non-null
  // pointer with size 0 gives a single line with an empty piece.
  if (data == nullptr) return kPCErrGeneric;
  return encode({static_cast<const std::uint8_t*>(data), size}, mediaFlag, mediaKeyword, text,
                modelID);
}

}  // namespace

int ZEPUtilsGetXMLDataFromPPD(ppd_file_t* ppd, bool mediaFlag, std::optional<Data>* data,
                              const char* baseName, const char* mediaKeyword) {
  return readBlock(ppd, mediaFlag, data, baseName, mediaKeyword);
}

// Behaves exactly like ZEPUtilsGetXMLDataFromPPD. Despite "Create" in the name, the optional owns
// the bytes and the caller has nothing to free.
int ZEPUtilsCreateXMLDataFromPPD(ppd_file_t* ppd, bool mediaFlag, std::optional<Data>* data,
                                 const char* baseName, const char* mediaKeyword) {
  return readBlock(ppd, mediaFlag, data, baseName, mediaKeyword);
}

int ZEPUtilsCreateBase64DataFromFile(const char* path, bool mediaFlag, const char* mediaKeyword,
                                     std::string* text) {
  // No model ID, so a media keyword is looked up through ZEPUtilsConvertMediaID.
  return encodeFile(path, mediaFlag, mediaKeyword, text, std::nullopt);
}

int ZEPUtilsCreateBase64DataFromData(const void* data, std::size_t size, bool mediaFlag,
                                     const char* mediaKeyword, std::string* text) {
  return encodeData(data, size, mediaFlag, mediaKeyword, text, std::nullopt);
}

int ZEPUtilsCreateBase64DataFromFileWithModelID(const char* path, bool mediaFlag,
                                                const char* mediaKeyword, std::string* text,
                                                std::int16_t modelID) {
  // The plain integer becomes a filled optional, so the model lookup is used for whatever value is
  // passed, including 0 and negative ones.
  return encodeFile(path, mediaFlag, mediaKeyword, text, modelID);
}

int ZEPUtilsCreateBase64DataFromDataWithModelID(const void* data, std::size_t size, bool mediaFlag,
                                                const char* mediaKeyword, std::string* text,
                                                std::int16_t modelID) {
  return encodeData(data, size, mediaFlag, mediaKeyword, text, modelID);
}
