// The PPD blocks written from the media data: the encoded POP header and
// MDX blocks, the POP time line and the relation lines between the media
// IDs and the TOLM IDs.
#include <filesystem>

#include "accessors/capacities.h"
#include "container_files.h"
#include "operation_support.h"
#include "ppd_line_rules.h"
#include "printercore/ppdx.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "text_search.h"

namespace servicekit {

namespace {

constexpr const char* kMDXKey = "*KLVQMDX";
constexpr const char* kPOPKey = "*KLVQPOP";
// Unlike its neighbours, this name has no "*"; writePopDBTimeWithPPDString adds it.
constexpr const char* kPOPTimeKeyword = "KLVQPrinterPOPDBTime";
// This key is the beginning of kTOLM2Key, so a plain text search for it also hits the lines of the
// other table.
constexpr const char* kTOLMKey = "*KLVQMediaTypeTOLM";
constexpr const char* kTOLM2Key = "*KLVQMediaTypeTOLM2";

}  // namespace

// Gathers one encoded block per media: a fetched media is encoded from its file, any other keeps
// the block that the current PPD holds. A media without a usable source is skipped; no block at
// all, or a stop, gives none.
std::optional<std::vector<std::string>> ZEPMediaUpdateManager::base64HostMediaInfoArrayWithMediaArray(
    const platform::Array* mediaArray, Key containerPath, Key defaultDirPath,
    const ZEPMediaUpdateReceiver* receiver, bool* isStoped) const {
  const auto text = ppdString();
  if (mediaArray == nullptr || !containerPath || !defaultDirPath) return std::nullopt;
  const std::string container(*containerPath);
  std::vector<std::string> blocks;
  for (const platform::Value& entry : *mediaArray) {
    if (support::cancellationAsked(receiver, isStoped)) break;
    if (support::isFetched(entry)) {
      const auto tolmID = support::stringOf(entry, kMediaUpdateTOLMID);
      const auto name = mdxSaveNameWithTOLMID(tolmID);
      if (!tolmID || !name) continue;
      std::string path;
      // The newly fetched file in the container is preferred; the one in the default folder serves
      // only when the container has none.
      if (container::holdsFile(container, *name)) {
        path = (std::filesystem::path(container) / *name).string();
      } else {
        std::error_code error;
        const auto installed = std::filesystem::path(std::string(*defaultDirPath)) / *name;
        if (!std::filesystem::is_regular_file(installed, error)) continue;
        path = installed.string();
      }
      std::string block;
      // The ID is a view that need not end in a zero byte, so it is copied before being passed as
      // a C string.
      const std::string keyword(*tolmID);
      if (ZEPUtilsCreateBase64DataFromFileWithModelID(path.c_str(), true, keyword.c_str(), &block,
                                                      zep_modelID()) != 0)
        continue;
      blocks.push_back(std::move(block));
      continue;
    }
    if (!text) continue;
    // The ID is padded to ten digits, enough for the largest 32-bit value, so no key is the
    // beginning of another: 4660 gives "*KLVQMDX0000004660".
    const std::string key =
        text::format("%s%010u", kMDXKey, support::mediaID32Of(entry, kMediaUpdateMediaID32));
    const std::size_t at = text::find(*text, key);
    if (at == text::npos) continue;
    const std::size_t empty = text::find(*text, "\"\"", at + key.size());
    if (empty == text::npos) continue;
    // A block runs from its key through the first pair of quotes behind it; the 2 takes in both
    // quotes.
    blocks.push_back(text->substr(at, empty + 2 - at));
  }
  if (blocks.empty() || support::isStopped(isStoped)) return std::nullopt;
  return blocks;
}

bool ZEPMediaUpdateManager::writeMDX64WithMDX64Array(const std::vector<std::string>* blocks,
                                                     std::string* text) const {
  if (blocks == nullptr || text == nullptr) return false;
  std::string joined;
  for (std::size_t i = 0; i < blocks->size(); ++i) {
    joined += (*blocks)[i];
    // A block copied from the PPD ends at its quotes, without a line end. One is added where
    // missing, and a further one puts an empty line between blocks but not after the last.
    if (!text::endsWithLineEnd((*blocks)[i])) joined += '\n';
    if (i + 1 < blocks->size()) joined += '\n';
  }
  return zepWriteBase64String(joined, text, kMDXKey);
}

bool ZEPMediaUpdateManager::writePopHeader64(Key blockText, std::string* text) const {
  return zepWriteBase64String(blockText, text, kPOPKey);
}

// Takes the modified date from the header in the temporary container, so that file must be in
// place before this is called.
bool ZEPMediaUpdateManager::writePopDBTimeWithPPDString(std::string* text) const {
  const auto folder = temporaryContainerPath();
  if (text == nullptr || !folder) return false;
  PathCollection files{*folder, popHeaderSaveName()};
  support::FileList list(files);
  auto header = makers_.headerForFiles(list.data(), list.size(), std::nullopt);
  long long date = 0;
  if (!header || header->GetModifiedDate(&date) != 0) return false;
  const std::string key = std::string("*") + kPOPTimeKeyword;
  const std::string line = text::format("*%s: %lld\n", kPOPTimeKeyword, date);
  return zepAddLinesWithKeyWords(key, PrevKey{"*KLVQConvName"}, line, text);
}

// Writes two tables: the 32-bit ID to the TOLM ID, and the 16-bit ID to the 32-bit one. For IDs
// 70000 and 5, the second holds `*KLVQMediaTypeTOLM2 5: "70000"`. An empty array succeeds without
// touching the text.
bool ZEPMediaUpdateManager::writeRelationBetweenHashAndTolmIDWithMediaArray(
    const platform::Array* mediaArray, std::string* text) const {
  if (mediaArray == nullptr || text == nullptr) return false;
  if (mediaArray->empty()) return true;
  std::string tolmLines, tolm2Lines;
  for (const platform::Value& entry : *mediaArray) {
    const std::string_view tolmID = support::stringOf(entry, kMediaUpdateTOLMID).value_or("");
    // The TOLM ID comes from the printer and stands in a quoted value: one
    // that could end the value or the line is refused, and the update with
    // it.
    if (!rules::isSafeTOLMID(tolmID)) return false;
    const std::uint32_t id32 = support::mediaID32Of(entry, kMediaUpdateMediaID32);
    const auto id16 = static_cast<std::uint16_t>(support::mediaID16Of(entry, kMediaUpdateMediaID16));
    tolmLines += text::format("%s %u: \"%.*s\"\n", kTOLMKey, id32,
                              static_cast<int>(tolmID.size()), tolmID.data());
    tolm2Lines += text::format("%s %u: \"%u\"\n", kTOLM2Key, id16, id32);
  }
  if (!zepAddLinesWithKeyWords(kTOLMKey, PrevKey{kMDXKey}, tolmLines, text)) return false;
  // This table names the first one's key as its previous key, so the order of the two calls
  // matters. If this call fails, the text already holds the first table.
  return zepAddLinesWithKeyWords(kTOLM2Key, PrevKey{kTOLMKey}, tolm2Lines, text);
}

// Searches the second table in reverse: the quoted 32-bit ID is compared, and the number before
// the colon is the answer. It is -1 when no line matches.
long ZEPMediaUpdateManager::zepMediaID16WithMediaID32(std::uint32_t mediaID32,
                                                      const std::string* text) const {
  const auto lines = zepFindLineArrayWithPPDString(text, kTOLM2Key);
  if (!lines) return -1;
  // The blank after the key makes the position found here the start of the 16-bit number.
  const std::string head = std::string(kTOLM2Key) + " ";
  for (const std::string& line : *lines) {
    const std::size_t at = line.find(head);
    if (at == std::string::npos) continue;
    const std::string_view rest = std::string_view(line).substr(at + head.size());
    const std::size_t colon = rest.find(':');
    const std::size_t open = rest.find('"');
    const std::size_t close = rest.rfind('"');
    if (colon == std::string_view::npos || open == std::string_view::npos || open == close)
      continue;
    const auto value = text::leadingUnsigned(rest.substr(open + 1, close - open - 1));
    if (value != mediaID32) continue;
    // The table holds the ID unsigned, so it is turned back into a signed 16-bit value: 65534 in
    // the line returns as -2.
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(text::leadingInteger(rest.substr(0, colon)) & 0xFFFF));
  }
  return -1;
}

}  // namespace servicekit
