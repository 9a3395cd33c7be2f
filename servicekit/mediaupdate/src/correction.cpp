// The media correction: profiles the PPD names that moved into the model's
// ICC-profile folder get their new path; media whose profiles are gone
// leave the choices, the localized names, the default and the presets, and
// the profile lines are renumbered. Best effort: an edit that fails leaves
// its part of the text as it was.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "accessors/capacities.h"
#include "icc_lines.h"
#include "media_type_group.h"
#include "operation_support.h"
#include "ppd_keywords.h"
#include "platform/core/paths.h"
#include "printercore/resource_paths.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "text_search.h"

namespace servicekit {

namespace {

namespace fs = std::filesystem;

// Where a path named in a PPD is on this system: only the platform's
// "/Library/..." paths are mapped (once); other absolute paths, which the
// queue setup tool writes already resolved, stand as they are.
fs::path onThisSystem(std::string_view ppdPath) {
  if (ppdPath.starts_with("/Library/")) return platform::resolvePath(ppdPath);
  return fs::path(ppdPath);
}

// An empty path counts as missing. The error_code overload answers false on a lookup error instead
// of throwing, so a file that cannot be examined counts as missing too.
bool fileExists(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::exists(path, error);
}

// The 32-bit media ID of a choice line ("*KLVQMediaType <ID>/..."), when the
// line has that shape.
std::optional<std::uint32_t> choiceMediaID(std::string_view line) {
  // The space after the key keeps longer keywords that merely begin the same from matching. In
  // "*KLVQMediaType 65541/Plain" the text between this head and the slash, "65541", becomes the
  // ID.
  const std::string head = std::string(mediatype::kChoiceKey) + " ";
  const std::size_t at = line.find(head);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t slash = line.find('/', at + head.size());
  if (slash == std::string_view::npos) return std::nullopt;
  return static_cast<std::uint32_t>(
      text::leadingUnsigned(line.substr(at + head.size(), slash - at - head.size())));
}

// Removes the "*UIConstraints" lines that name a removed media's choice
// ("*KLVQMediaType <ID>"); nothing else changes.
void dropConstraintsOfRemovedMedia(std::string* text, const std::set<std::uint32_t>& removed) {
  if (removed.empty()) return;
  const std::string mediaKey = std::string(mediatype::kChoiceKey) + " ";
  std::string kept;
  kept.reserve(text->size());
  std::size_t start = 0;
  while (start < text->size()) {
    std::size_t end = text->find('\n', start);
    // The end steps past the newline so that a kept line carries it along; a last line without one
    // ends where the text ends.
    end = end == std::string::npos ? text->size() : end + 1;
    // The view points into *text, so the text must not change inside the loop. Kept lines are
    // gathered in a second string that replaces it at the end.
    const std::string_view line(text->data() + start, end - start);
    bool namesRemoved = false;
    if (line.starts_with(keywords::kConstraints)) {
      // A constraint can name the media option in either of its halves, so each occurrence of the
      // key in the line is tried; one removed ID is enough to drop the line.
      for (std::size_t at = line.find(mediaKey); at != std::string_view::npos;
           at = line.find(mediaKey, at + 1)) {
        const std::string_view rest = line.substr(at + mediaKey.size());
        // The digit test tells a choice from a bare option. In "*UIConstraints: *KLVQMediaType
        // *Duplex" the key is followed by another keyword, not by an ID, and the line stays.
        if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front())) &&
            removed.contains(static_cast<std::uint32_t>(text::leadingUnsigned(rest))))
          namesRemoved = true;
      }
    }
    if (!namesRemoved) kept.append(line);
    start = end;
  }
  *text = std::move(kept);
}

}  // namespace

// ---------------------------------------------------------------------------
// The ICC order list.

std::optional<platform::Array> ZEPMediaUpdateManager::iccOrderArrayWithPPDString(
    const std::string* text) const {
  if (text == nullptr) return std::nullopt;
  platform::Array entries;
  const auto lines = zepFindLineArrayWithPPDString(text, icc::kColourProfileKey);
  // A PPD without colour-profile lines gives an empty list; only a null text gives no list at all.
  if (!lines) return entries;
  for (const std::string& line : *lines) {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    // With a single quote both searches land on the same place, and with none the first finds
    // nothing; neither line holds a path.
    if (open == std::string::npos || open == close) continue;
    const std::string path = line.substr(open + 1, close - open - 1);
    const std::string name = icc::lastPathComponent(path);
    // A line skipped here gets no entry, so it takes up no position when the profiles are
    // renumbered later from this list.
    if (name.empty() || name == "/" || !icc::isICCProfileName(name)) continue;
    std::optional<std::string> convertPath;
    const std::int32_t order = zepCorrectMediaOrderWithICCPath(path, name, &convertPath);
    platform::Dictionary entry;
    entry.set(kICCOrderPath, path);
    entry.set(kICCOrderName, name);
    entry.set(kICCOrderOrder, order);
    // The new path is stored beside the old one, not over it. The colour-profile builder later
    // chooses between the two by the order value.
    if (order == kICCOrderMoved && convertPath) entry.set(kICCOrderConvertPath, *convertPath);
    entries.emplace_back(std::move(entry));
  }
  return entries;
}

// Sorts a profile into one of three states. Found at its PPD path, it exists; found only under the
// same file name in the model's folder, it has moved; found in neither, it is removed. Missing
// arguments or an unknown model folder also answer "exists", so a profile is never given up just
// because the question could not be settled. defaultPath is written only for a moved profile.
std::int32_t ZEPMediaUpdateManager::zepCorrectMediaOrderWithICCPath(
    Key iccPath, Key iccName, std::optional<std::string>* defaultPath) const {
  if (!iccPath || !iccName || fileExists(onThisSystem(*iccPath))) return kICCOrderExists;
  char* folder = VQUtilsCreateICCProfilePathWithProfileGroupID(zep_modelID());
  if (folder == nullptr) return kICCOrderExists;
  const fs::path moved = fs::path(folder) / std::string(*iccName);
  // The C string belongs to this function. The path built above holds its own copy, so the string
  // can be freed before the file test and no return below leaks it.
  std::free(folder);
  if (!fileExists(moved)) return kICCOrderRemoved;
  if (defaultPath != nullptr) *defaultPath = moved.string();
  return kICCOrderMoved;
}

// Collects names, not paths, because the media are later matched against profile names. A null
// list gives an empty result, which the media correction takes as nothing to remove.
std::vector<std::string> ZEPMediaUpdateManager::removeICCNameArrayWithICCOrderArray(
    const platform::Array* iccOrderArray) {
  std::vector<std::string> names;
  if (iccOrderArray == nullptr) return names;
  for (const platform::Value& entry : *iccOrderArray) {
    const platform::Value& order = entry[kICCOrderOrder];
    if (order.isNumber() && order.intValue() == kICCOrderRemoved && entry[kICCOrderName].isString())
      names.push_back(*entry[kICCOrderName].asString());
  }
  return names;
}

// Finds the media that stay. The 32-bit ID of each choice line is looked up in the header
// accessor's table, the 16-bit ID found there is used to ask for the media's profiles, and the
// media goes as soon as one of those profiles bears a removed name, even if its others still
// exist. Choice lines without a readable ID are left out of the result.
std::optional<platform::Array> ZEPMediaUpdateManager::correctMediaExistArrayWithRemoveICCArray(
    const std::vector<std::string>* removeNames, ppd_file_t* ppd, const std::string* text) const {
  if (removeNames == nullptr || ppd == nullptr || text == nullptr) return std::nullopt;
  auto accessor = makers_.capabilityForPPD(zep_modelID(), ppd);
  auto header = makers_.headerForPPD(ppd);
  if (!accessor || !header) return std::nullopt;
  // Slot 0 of the 16-bit list holds the count and the media start at slot 1, hence one slot more
  // than the capacity in each buffer.
  std::vector<accessors::ListName> tolmIDs(accessors::kTOLMListCapacity + 1);
  std::vector<unsigned int> ids32(accessors::kTOLMListCapacity + 1, 0);
  std::vector<std::int16_t> ids16(accessors::kTOLMListCapacity + 1, 0);
  if (header->GetTOLMIDList(tolmIDs.data(), ids32.data(), ids16.data()) != 0) return std::nullopt;
  // The clamp keeps the loop below inside the buffers whatever count comes back; a negative count
  // becomes 0 and no media is looked up.
  const int count = std::clamp<int>(ids16[0], 0, static_cast<int>(accessors::kTOLMListCapacity));

  platform::Array remaining;
  const auto lines = zepFindLineArrayWithPPDString(text, mediatype::kChoiceKey);
  for (const std::string& line : lines.value_or(std::vector<std::string>{})) {
    const auto id32 = choiceMediaID(line);
    if (!id32) continue;
    std::int16_t id16 = static_cast<std::int16_t>(*id32 & 0xFFFF);
    bool removed = false;
    for (int i = 1; i <= count; ++i) {
      if (ids32[i] != *id32) continue;
      id16 = ids16[i];
      std::vector<accessors::ListName> profiles(accessors::kProfileListCapacity + 1);
      std::int16_t found = 0;
      // If the profiles cannot be read, the media is kept. Unlike the media lists, this list is
      // read from slot 0.
      if (accessor->GetProfileInfoByMedia(id16, profiles.data(), &found) == 0) {
        for (int p = 0; p < found && p < static_cast<int>(accessors::kProfileListCapacity); ++p) {
          // Forces an end into the fixed-size name, so that the comparison cannot run past the
          // buffer.
          profiles[p][accessors::kListNameSize - 1] = '\0';
          for (const std::string& name : *removeNames)
            removed = removed || text::equalIgnoringCase(profiles[p], name);
        }
      }
      // The first table row with this ID decides; later rows with the same ID are not looked at.
      break;
    }
    if (removed) continue;
    platform::Dictionary entry;
    entry.set(kRemainingMediaChoiceLine, line);
    entry.set(kMediaUpdateMediaID16, id16);
    entry.set(kMediaUpdateMediaID32, *id32);
    remaining.emplace_back(std::move(entry));
  }
  // No media left counts as a failure. The caller then returns before its first edit, instead of
  // writing a media option without choices.
  if (remaining.empty()) return std::nullopt;
  return remaining;
}

// ---------------------------------------------------------------------------
// The corrected PPD.

std::optional<platform::Data> ZEPMediaUpdateManager::ppdWithICCOrderArray(
    const platform::Array* iccOrderArray, bool isSupportPreset, bool isSupportLocalizedENMedia,
    bool isSupportGeneralPreset) const {
  if (iccOrderArray == nullptr) return std::nullopt;
  auto text = ppdString();
  if (!text) return std::nullopt;
  // Best effort: the answers of the two corrections do not change the outcome.
  zepCorrectICCStringWithICCOrderArray(iccOrderArray, &*text);
  // Works on the text as the profile edits left it, with the same order list. The bytes are
  // returned even if neither correction changed anything.
  zepCorrectMediaStringWithICCOrderArray(iccOrderArray, &*text, isSupportPreset,
                                         isSupportLocalizedENMedia, isSupportGeneralPreset);
  return platform::Data(text->begin(), text->end());
}

// Rebuilds the profile lines from the order list. The lines for "en" are the unprefixed choices
// and the colour profiles; they are made inside the loop and written after it, while other
// languages are written at once. The result is true only if both "en" writes succeeded and at
// least one other language is listed; a localized edit that fails does not show in it.
bool ZEPMediaUpdateManager::zepCorrectICCStringWithICCOrderArray(
    const platform::Array* iccOrderArray, std::string* text) const {
  if (iccOrderArray == nullptr || text == nullptr) return false;
  const platform::Dictionary languages = supportPPDLocalizeDictionary();
  if (languages.empty()) return false;
  std::optional<std::string> colourProfiles, choices;
  int otherLanguages = 0;
  for (const auto& [language, codeValue] : languages) {
    const std::string code = codeValue.stringValue();
    if (code == "en") {
      colourProfiles = zepEditedCupsICCProfileStringWithICCOrderArray(iccOrderArray, text);
      choices = zepEditedKLVQProfileIDStringWithICCOrderArray(iccOrderArray, text);
      continue;
    }
    ++otherLanguages;
    if (const auto lines =
            zepEditedLocalizedKLVQProfileIDStringWithICCOrderArray(iccOrderArray, code, text))
      zepReplaceLinesWithkeyWords("*" + code + ".KLVQProfileID", "\"\"", *lines, text);
  }
  // Both writes are worked out before they are combined, so a failure with the choices does not
  // keep the colour profiles from being written.
  const bool choicesWritten = choices && zepReplaceKLVQProfileIDWithString(*choices, text);
  const bool profilesWritten =
      colourProfiles &&
      zepReplaceLinesWithkeyWords(icc::kColourProfileKey, std::nullopt, *colourProfiles, text);
  return choicesWritten && profilesWritten && otherLanguages > 0;
}

// Takes the media of removed profiles out of the text. The remaining media are worked out first,
// from the unedited text; then the choice block, the constraints, the default media with its own
// defaults, the localized names and the presets follow. The later steps rely on the choice block
// being replaced already.
bool ZEPMediaUpdateManager::zepCorrectMediaStringWithICCOrderArray(
    const platform::Array* iccOrderArray, std::string* text, bool isSupportPreset,
    bool isSupportLocalizedENMedia, bool isSupportGeneralPreset) const {
  if (text == nullptr) return false;
  const std::vector<std::string> removeNames = removeICCNameArrayWithICCOrderArray(iccOrderArray);
  // Moved profiles need no media edits, so without a removed one the text is left alone and this
  // counts as success.
  if (removeNames.empty()) return true;
  platform::ppd::File ppd = openQueuePPD();
  if (!ppd) return false;
  const std::size_t defaultKey = text::find(*text, mediatype::kDefaultKey);
  const std::size_t closeUI = text::find(*text, mediatype::kCloseUI);
  if (defaultKey == text::npos || closeUI == text::npos) return false;
  // The search is bounded by the default line and the closing line because the choice key can also
  // stand elsewhere, for instance in constraint lines.
  const PPDRange first = zepFindRangeWithString(
      text, mediatype::kChoiceKey, {defaultKey, std::string_view(mediatype::kDefaultKey).size()},
      {closeUI, std::string_view(mediatype::kCloseUI).size()});
  if (!first.found()) return false;

  const auto remaining = correctMediaExistArrayWithRemoveICCArray(&removeNames, ppd.get(), text);
  if (!remaining) return false;
  std::string choices;
  std::set<std::uint32_t> kept;
  for (const platform::Value& entry : *remaining) {
    choices += entry[kRemainingMediaChoiceLine].stringValue();
    kept.insert(support::mediaID32Of(entry, kMediaUpdateMediaID32));
  }
  // The media whose choices go: their constraint lines go with them, or the
  // PPD would constrain choices that no longer exist.
  std::set<std::uint32_t> removed;
  // Both offsets were taken from the unedited text. The old block must be copied and replaced
  // before any other edit shifts the positions.
  const std::string oldChoices = text->substr(first.location, closeUI - first.location);
  for (const std::string& line : zepFindLineArrayWithPPDString(&oldChoices, mediatype::kChoiceKey)
                                     .value_or(std::vector<std::string>{}))
    if (const auto id = choiceMediaID(line); id && !kept.contains(*id)) removed.insert(*id);
  // The whole span from the first choice to the closing line is replaced, so whatever stood there
  // besides the remaining choice lines goes as well.
  text->replace(first.location, closeUI - first.location, choices);
  dropConstraintsOfRemovedMedia(text, removed);

  std::uint32_t defaultMedia = 0;
  // Only when this step succeeds is defaultMedia used to set the media's own quality and
  // resolution. A negative 16-bit ID means none was found, and those defaults stay. Failures in
  // this block do not affect the result.
  if (zepEditDefaultKLVQMediaTypeWithSupportMediaStrings(&choices, text, &defaultMedia)) {
    const long id16 = zepMediaID16WithMediaID32(defaultMedia, text);
    if (id16 >= 0) zepCorrectDefaultMediaStringWithPPDString(text, static_cast<std::int16_t>(id16));
  }
  bool ok = zepCorrectLocalizedMediaWithExistsMediaArray(&*remaining, text,
                                                         isSupportLocalizedENMedia);
  // The call stands to the left of "&&" so that the presets are still written after an earlier
  // failure, while that failure stays in the result. With the operands swapped they would be
  // skipped.
  if (isSupportPreset) ok = writePresetWithMediaArray(&*remaining, ppd.get(), text) && ok;
  if (isSupportGeneralPreset) ok = writeGeneralPresetWithMediaArray(&*remaining, text) && ok;
  return ok;
}

bool ZEPMediaUpdateManager::zepCorrectLocalizedMediaWithExistsMediaArray(
    const platform::Array* remainingMedia, std::string* text,
    bool isSupportLocalizedENMedia) const {
  if (remainingMedia == nullptr || text == nullptr) return false;
  std::set<std::uint32_t> kept;
  for (const platform::Value& entry : *remainingMedia)
    kept.insert(support::mediaID32Of(entry, kMediaUpdateMediaID32));
  bool result = false;
  for (const auto& [language, codeValue] : supportPPDLocalizeDictionary()) {
    const std::string code = codeValue.stringValue();
    // The "*en." names are edited only when the caller says that the PPD supports them.
    if (code == "en" && !isSupportLocalizedENMedia) continue;
    const std::string key = "*" + code + ".KLVQMediaType";
    const std::size_t first = text::find(*text, key);
    if (first == text::npos) {
      result = false;
      continue;
    }
    std::string keptLines;
    bool anyKept = false;
    std::size_t spanEnd = first;
    // Each search starts at the end of the line found before. The text is not changed during this
    // walk, so the offsets stay valid until the span is replaced in one step below.
    for (std::size_t at = first; at != text::npos; at = text::find(*text, key, spanEnd)) {
      const std::size_t keyEnd = at + key.size();
      const PPDRange line = zepFindLineRangeWithString(text, at, {keyEnd, text->size() - keyEnd});
      if (!line.found()) break;
      const std::string_view lineText(text->data() + line.location, line.length);
      const std::string head = key + " ";
      const std::size_t slash = lineText.find('/');
      // Only a line with an ID between the key and the slash can be judged; one of another shape
      // is kept. For "*de.KLVQMediaType " the head is 18 characters long, so a slash at 18 would
      // mean an empty ID.
      const bool shaped = lineText.starts_with(head) && slash != std::string_view::npos &&
                          slash > head.size();
      const bool keep =
          !shaped || kept.contains(static_cast<std::uint32_t>(
                         text::leadingUnsigned(lineText.substr(head.size(), slash - head.size()))));
      if (keep) {
        keptLines += lineText;
        anyKept = true;
      }
      spanEnd = line.end();
    }
    // When no line would stay, the old ones are left in place rather than deleted.
    if (!anyKept) {
      result = false;
      continue;
    }
    text->replace(first, spanEnd - first, keptLines);
    result = true;
  }
  return result;
}

// The values are read from the queue's PPD, opened anew here, while the edits go into the given
// text. Both writes are tried even if the first fails.
bool ZEPMediaUpdateManager::zepCorrectDefaultMediaStringWithPPDString(std::string* text,
                                                                      std::int16_t mediaID) const {
  if (text == nullptr) return false;
  platform::ppd::File ppd = openQueuePPD();
  if (!ppd) return false;
  const bool quality = writeDefaultPrintQualityWithPPDFile(ppd.get(), mediaID, text);
  const bool resolution = writeDefaultResolutionWithPPDFile(ppd.get(), mediaID, text);
  return quality && resolution;
}

// ---------------------------------------------------------------------------
// The renumbered profile lines: removed profiles give up their positions.

namespace {

// Walks the ICC order list as the three builders do, calling line(n, entry)
// for every entry that keeps a position n.
template <class Line>
std::string walkProfiles(const platform::Array& order, Line line) {
  std::string lines;
  // Positions count from 1. Three entries that exist, are removed and have moved get 1, none and
  // 2. All three builders use this walk, so a position stands for the same profile in each kind of
  // line.
  long position = 1;
  for (const platform::Value& entry : order) {
    const platform::Value& kind = entry[kICCOrderOrder];
    // An incomplete entry gets no line but still uses up its number, so the profiles after it do
    // not shift.
    if (!kind.isNumber() || !entry[kICCOrderName].isString()) {
      ++position;
      continue;
    }
    if (kind.intValue() == kICCOrderRemoved) continue;
    // The position goes up even when no line could be made, which leaves a gap instead of giving
    // the number to the next profile.
    if (auto made = line(position, entry)) lines += *made;
    ++position;
  }
  return lines;
}

}  // namespace

std::optional<std::string> ZEPMediaUpdateManager::zepEditedCupsICCProfileStringWithICCOrderArray(
    const platform::Array* iccOrderArray, const std::string* text) const {
  if (iccOrderArray == nullptr || text == nullptr) return std::nullopt;
  return walkProfiles(*iccOrderArray, [&](long position, const platform::Value& entry) {
    const bool moved = entry[kICCOrderOrder].intValue() == kICCOrderMoved;
    const std::string path = entry[moved ? kICCOrderConvertPath : kICCOrderPath].stringValue();
    // The walk passes on only entries whose name is a string, so the name can be dereferenced
    // without a test here and in the two builders below.
    return zepCupsICCProfileLineWithIndex(position, *entry[kICCOrderName].asString(), path, text);
  });
}

std::optional<std::string> ZEPMediaUpdateManager::zepEditedKLVQProfileIDStringWithICCOrderArray(
    const platform::Array* iccOrderArray, const std::string* text) const {
  long depth = 16;
  // Without a bit depth no index can be worked out. The caller then writes nothing, whereas an
  // empty string would count as a list of lines and be written.
  if (iccOrderArray == nullptr || !zepRGBValueWithPPDString(text, &depth)) return std::nullopt;
  return walkProfiles(*iccOrderArray, [&](long position, const platform::Value& entry) {
    const auto index = icc::profileIndex(position, depth);
    return index ? icc::choiceLine(*index, *entry[kICCOrderName].asString()).line : std::nullopt;
  });
}

// Uses the same walk and depth lookup as the plain choices, which is what ties a translated line
// to its choice: position and index are derived alike, and only the language prefix differs.
std::optional<std::string>
ZEPMediaUpdateManager::zepEditedLocalizedKLVQProfileIDStringWithICCOrderArray(
    const platform::Array* iccOrderArray, Key ppdLanguage, const std::string* text) const {
  long depth = 16;
  if (iccOrderArray == nullptr || !ppdLanguage || !zepRGBValueWithPPDString(text, &depth))
    return std::nullopt;
  const std::string code(*ppdLanguage);
  return walkProfiles(*iccOrderArray, [&](long position, const platform::Value& entry) {
    const auto index = icc::profileIndex(position, depth);
    return index ? icc::localizedChoiceLine(code, *index, *entry[kICCOrderName].asString()).line
                 : std::nullopt;
  });
}

}  // namespace servicekit
