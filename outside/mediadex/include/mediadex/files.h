// Mediadex's files: the header ("POP"), the media information ("MDX") and
// the media names ("MDN"), each a property list whose root dictionary names
// its Kind and FormatVersion 1. Readers check every value against the record
// it fills: a file with the wrong kind, a missing key, a value of the wrong
// type or range, a list longer than its record holds, or a default outside
// its non-empty list is refused as a whole. Unknown keys (and "Note" keys)
// are ignored, so sources can carry comments.
//
// The same readers serve the library, the mdxtool builder and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace mediadex {

inline constexpr const char* kPopKind = "mediadex-standin/pop-header";
inline constexpr const char* kMdxKind = "mediadex-standin/mdx";
inline constexpr const char* kMdnKind = "mediadex-standin/mdn";
// The prefix of every media keyword; a media's files are named by the rest.
inline constexpr std::string_view kKeywordPrefix = "custom-media-type-kelvo-";
// The largest file a reader takes.
inline constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

// A default and the values of one level, in list order.
struct Choices {
  std::int32_t defaultValue = -1;
  std::vector<std::int32_t> values;
};

struct Quality {
  std::int32_t id = 0;
  std::int32_t mapPosition = -1;
  std::string profile;
  std::int16_t item1001 = 0;
  std::string filterID;
  std::int16_t defaultResolution = 0;
  std::vector<std::int32_t> resolutions;
  std::vector<std::int32_t> clearCoatModes;
};

// A level of the tree: its default and its entries in list order. Absent
// (std::nullopt in the parent) makes that level's availability query fail;
// present and empty answers a count of 0.
template <class Entry>
struct Level {
  std::int32_t defaultValue = -1;
  std::vector<Entry> entries;
};

struct Purpose {
  std::int32_t id = 0;
  std::uint64_t operationFlags = 0;
  std::optional<Choices> duplex;
  std::optional<Choices> cartridges;
  std::vector<std::int32_t> hagakiModes;
  std::vector<std::int32_t> hagakiAutoDuplex;
  std::optional<Level<Quality>> qualities;
};

struct Borderless {
  std::int32_t id = 0;
  std::optional<Level<Purpose>> purposes;
};

struct ColorMode {
  std::int32_t id = 0;
  std::optional<Level<Borderless>> borderless;
};

struct PrintArea {
  std::int64_t minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
};

struct Mdx {
  std::string tolmID;
  std::uint64_t infoFlags = 0;
  std::int16_t category = -1;
  std::vector<std::int32_t> unsupportedPaperSizes;
  std::optional<PrintArea> printArea;
  Choices inputBins;
  std::optional<Level<ColorMode>> colorModes;
};

struct Mdn {
  std::string tolmID;
  std::map<std::string, std::string> names;       // by upper-case locale code
  std::map<std::string, std::string> asciiNames;  // by upper-case locale code
};

struct PopMedia {
  std::string tolmID;
  std::string checksum;
};

struct Pop {
  std::int64_t modelID = 0;
  std::string modified;  // "YYYYMMDDhhmmss"
  std::optional<std::int32_t> mediaArea;
  std::vector<PopMedia> media;
};

// Readers of one file's bytes; sourceName names it in failure messages.
// A POP is read as a property list, or as a printer's answer document whose
// GetCapability contents carry the property list base64-encoded in "data".
platform::Result<Pop> readPop(std::span<const std::uint8_t> bytes, std::string_view sourceName);
platform::Result<Mdx> readMdx(std::span<const std::uint8_t> bytes, std::string_view sourceName);
platform::Result<Mdn> readMdn(std::span<const std::uint8_t> bytes, std::string_view sourceName);

// The POP property list inside a printer's answer document; fails when the
// bytes are no such document.
platform::Result<platform::Data> popFromAnswerDocument(std::span<const std::uint8_t> bytes,
                                                       std::string_view sourceName);
// A printer's answer document to GetCapability that carries the POP bytes.
std::string answerDocumentWithPop(std::span<const std::uint8_t> pop);

// Whether two keywords are the same media (ASCII case-insensitive).
bool sameKeyword(std::string_view a, std::string_view b);
// The file base name of a media keyword (the keyword after the prefix);
// none for a keyword without the prefix or with a "/" in the rest.
std::optional<std::string> fileBaseName(std::string_view keyword);

}  // namespace mediadex
