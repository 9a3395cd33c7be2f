// Media names for every supported language and the media-type choices, the
// default media type and the localized media names of the PPD.
#include <memory>

#include "media_type_group.h"
#include "operation_support.h"
#include "ppd_line_rules.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "text_search.h"

namespace servicekit {

namespace mediatype {

// Reads and writes the media names of a PPD in two places: the choices and default inside its
// media-type option group, and the per-language lines outside it. mdnDictionaryWithModelID
// collects one array of entries per language, taking fetched media from an accessor over the given
// files and the others from the PPD text; writeMDNWithMDNDic turns such a dictionary back into
// lines. The group's parts are plain offsets into one text, which go stale as soon as that text
// changes length, so the edit of the default searches the group again after the choices have been
// replaced.
std::optional<Group> findGroup(std::string_view text) {
  Group group;
  group.openUI = text::find(text, kOpenUI);
  if (group.openUI == text::npos) return std::nullopt;
  group.closeUI = text::find(text, kCloseUI);
  if (group.closeUI == text::npos || group.closeUI < group.openUI) return std::nullopt;
  group.defaultKey = text::find(text, kDefaultKey, group.openUI, group.closeUI);
  if (group.defaultKey == text::npos) return std::nullopt;
  const std::size_t keyEnd = group.defaultKey + std::string_view(kDefaultKey).size();
  const std::size_t star = text::find(text, "*", keyEnd, group.closeUI);
  group.defaultLineEnd = star != text::npos ? star : group.closeUI;
  return group;
}

// The search stops at the CloseUI line because that line itself contains the choice keyword;
// without the bound, a group with no choices would seem to have one.
std::optional<std::size_t> findChoices(std::string_view text, const Group& group) {
  const std::size_t keyEnd = group.defaultKey + std::string_view(kDefaultKey).size();
  const std::size_t start = text::find(text, "*", keyEnd, group.closeUI);
  if (start == text::npos || text::find(text, kChoiceKey, start, group.closeUI) == text::npos)
    return std::nullopt;
  return start;
}

std::optional<std::string> choiceLine(std::uint32_t mediaID32, std::string_view name) {
  if (!rules::isSafeDisplayText(name)) return std::nullopt;
  // ID 12 with the name Plain gives *KLVQMediaType 12/Plain: "" and a line end, which is the form
  // the readers below search for.
  return rules::fittedLine(text::format("%s %u/", kChoiceKey, mediaID32), name, ": \"\"\n");
}

std::optional<std::string> localizedLine(std::string_view code, std::uint32_t mediaID32,
                                         std::string_view name) {
  if (!rules::isSafeDisplayText(name)) return std::nullopt;
  // The code is a view that need not end in a null character, so its length is passed to the
  // format explicitly.
  return rules::fittedLine(text::format("*%.*s.KLVQMediaType %u/", static_cast<int>(code.size()),
                                        code.data(), mediaID32),
                           name, ": \"\"\n");
}

}  // namespace mediatype

namespace {

const std::string* stringIn(const platform::Value& entry, std::string_view key) {
  return entry[key].asString();
}

}  // namespace

// ---------------------------------------------------------------------------
// Collecting the names.

std::optional<platform::Dictionary> ZEPMediaUpdateManager::mdnDictionaryWithModelID(
    std::int16_t modelID, const std::vector<std::string>* languageArray,
    const platform::Array* mediaArray, const PathCollection* filePathCollection,
    bool isSupportLocalizedENMedia, const ZEPMediaUpdateReceiver* receiver,
    bool* isStoped) const {
  if (filePathCollection == nullptr || languageArray == nullptr || mediaArray == nullptr)
    return std::nullopt;
  // The list holds pointers into the caller's path strings and copies none of them, so the
  // collection must outlive it.
  support::FileList files(*filePathCollection);
  std::unique_ptr<MediaNameAccessor> accessor =
      makers_.mediaNamesForFiles(files.data(), files.size(), modelID);
  if (!accessor) return std::nullopt;
  const auto text = ppdString();
  // Points into the optional above, which must stay in place while the loops run; without a PPD
  // the pointer is null and media that are not fetched simply get no name.
  const std::string* ppd = text ? &*text : nullptr;
  platform::Dictionary names;
  for (const std::string& language : *languageArray) {
    if (support::isStopped(isStoped)) break;
    accessor->setLocaleID(language.c_str());
    platform::Array entries;
    for (const platform::Value& media : *mediaArray) {
      // Leaves the current language with a partial array. That array is still stored below, but
      // the stop flag is set by then and the check after the loops discards the whole result.
      if (support::cancellationAsked(receiver, isStoped)) break;
      const std::uint32_t id32 = support::mediaID32Of(media, kMediaUpdateMediaID32);
      const std::int16_t id16 = support::mediaID16Of(media, kMediaUpdateMediaID16);
      // A medium counts as fetched when its entry has the order key, whatever the value. Its name
      // then comes from the files by 16-bit ID; otherwise it is read back from the PPD by 32-bit
      // ID.
      const bool fetched = support::isFetched(media);
      const auto name = fetched
                            ? zepMediaNameWithMDNUpdateObject(accessor.get(), id16, false)
                            : zepMediaNameWithPPDString(ppd, language, id32,
                                                        isSupportLocalizedENMedia);
      std::optional<std::string> openUIName;
      // English needs a second name for the choices inside the option group. With localized
      // English support this is the ASCII name of a fetched medium or the existing choice of an
      // installed one; without it, or when that lookup fails, the ordinary name serves for both.
      if (language == "English") {
        if (isSupportLocalizedENMedia)
          openUIName = fetched ? zepMediaNameWithMDNUpdateObject(accessor.get(), id16, true)
                               : zepOpenUIMediaNameWithPPDString(ppd, id32);
        if (!openUIName) openUIName = name;
      }
      platform::Dictionary entry;
      entry.set(kResultInfoMediaID32, id32);
      entry.set(kResultInfoMediaID16, id16);
      // A medium without a name keeps its entry and IDs but lacks the name key, and the writers
      // skip it for that reason.
      if (name) entry.set(kResultInfoMediaName, *name);
      if (openUIName) entry.set(kResultInfoOpenUIMediaName, *openUIName);
      entries.emplace_back(std::move(entry));
    }
    names.set(language, std::move(entries));
  }
  if (support::isStopped(isStoped)) return std::nullopt;
  return names;
}

unsigned long ZEPMediaUpdateManager::zepMediaNameBufferSizeWithMDNUpdateObject(
    MediaNameAccessor* accessor, std::int16_t mediaID, bool isASCII) const {
  if (accessor == nullptr) return 0;
  unsigned long length = 0;
  // A null buffer of size 0 asks only for the length. A refused query answers 0, which the caller
  // treats as no name.
  if (accessor->GetMediaNameWithModelID(mediaID, nullptr, 0, &length, isASCII ? 1 : 0) != 0)
    return 0;
  return length;
}

std::optional<std::string> ZEPMediaUpdateManager::zepMediaNameWithMDNUpdateObject(
    MediaNameAccessor* accessor, std::int16_t mediaID, bool isASCII) const {
  // Works in two calls with the same ID and ASCII choice: the first gives the size, the second
  // fills a buffer of that size.
  const unsigned long size = zepMediaNameBufferSizeWithMDNUpdateObject(accessor, mediaID, isASCII);
  if (size == 0) return std::nullopt;
  std::string buffer(size, '\0');
  unsigned long length = 0;
  if (accessor->GetMediaNameWithModelID(mediaID, buffer.data(), size, &length,
                                        isASCII ? 1 : 0) != 0)
    return std::nullopt;
  // Cuts the name at the first null character. A buffer of 6 holding Plain and its terminator
  // shrinks to 5; when there is none, find gives npos and the minimum keeps the full size.
  buffer.resize(std::min<std::size_t>(buffer.find('\0'), buffer.size()));
  if (buffer.empty() || !text::isUTF8(buffer)) return std::nullopt;
  return buffer;
}

std::optional<std::string> ZEPMediaUpdateManager::zepMediaNameWithPPDString(
    const std::string* text, Key language, std::uint32_t mediaID32, bool isASCII) const {
  if (text == nullptr || !language) return std::nullopt;
  std::string search;
  // The English name stands in the choices of the option group unless the flag is set.
  // mdnDictionaryWithModelID passes its localized English option here, so with that option English
  // is looked up under its language code like the other languages.
  if (!isASCII && *language == "English") {
    // The slash belongs to the search text: a search for ID 12 must not stop at the line of ID
    // 123.
    search = text::format("%s %u/", mediatype::kChoiceKey, mediaID32);
  } else {
    const auto code = languageCode(*language);
    if (!code) return std::nullopt;
    search = text::format("*%s.KLVQMediaType %u/", code->c_str(), mediaID32);
  }
  const std::size_t at = text::find(*text, search);
  if (at == text::npos) return std::nullopt;
  const std::size_t start = at + search.size();
  // The name runs from the slash to the next colon, so Plain is taken from *KLVQMediaType
  // 12/Plain: "". A name containing a colon would come back cut short, and choiceLine and
  // localizedLine refuse such names when writing.
  const std::size_t colon = text->find(':', start);
  if (colon == std::string::npos) return std::nullopt;
  return text->substr(start, colon - start);
}

std::optional<std::string> ZEPMediaUpdateManager::zepOpenUIMediaNameWithPPDString(
    const std::string* text, std::uint32_t mediaID32) const {
  if (text == nullptr) return std::nullopt;
  // Looks up the choice line whatever the language options are, so that the name in the group can
  // be kept apart from the localized English one.
  const std::string search = text::format("%s %u/", mediatype::kChoiceKey, mediaID32);
  const std::size_t at = text::find(*text, search);
  if (at == text::npos) return std::nullopt;
  const std::size_t start = at + search.size();
  const std::size_t colon = text->find(':', start);
  if (colon == std::string::npos) return std::nullopt;
  return text->substr(start, colon - start);
}

// ---------------------------------------------------------------------------
// Writing the names.

bool ZEPMediaUpdateManager::writeMDNWithMDNDic(const platform::Dictionary* mdnDictionary,
                                               std::string* text,
                                               bool isSupportedLocalizedENMedia,
                                               const ZEPMediaUpdateReceiver* receiver,
                                               bool* isStoped) const {
  // An empty dictionary counts as a failure, since there would be nothing to write.
  if (mdnDictionary == nullptr || text == nullptr || mdnDictionary->empty()) return false;
  // Every language is written into a copy, kept only when all were written:
  // a refused name leaves the PPD as it was.
  std::string edited = *text;
  int written = 0;
  for (const auto& [language, value] : *mdnDictionary) {
    if (support::cancellationAsked(receiver, isStoped)) {
      *text = std::move(edited);
      // Unlike a refused name, a cancellation keeps the languages finished so far: they have just
      // been moved into the caller's text, and the answer is true if there was at least one.
      return written > 0;
    }
    const platform::Array* entries = value.asArray();
    bool ok;
    if (language == "English") {
      // English always rewrites the choices in the option group; its localized lines are written
      // as well only when the option asks for them, and then both edits must succeed.
      ok = zepEditOpenUIMediaTypeWithMediaArray(entries, &edited) &&
           (!isSupportedLocalizedENMedia ||
            zepEditLocalizedMediaTypeWithMediaArray(entries, "English", &edited));
    } else {
      ok = zepEditLocalizedMediaTypeWithMediaArray(entries, language, &edited);
    }
    if (!ok) return false;
    ++written;
  }
  *text = std::move(edited);
  return true;
}

bool ZEPMediaUpdateManager::zepEditOpenUIMediaTypeWithMediaArray(const platform::Array* mediaNames,
                                                                 std::string* text) const {
  if (mediaNames == nullptr || text == nullptr) return false;
  std::string choices;
  for (const platform::Value& entry : *mediaNames) {
    const std::string* name = stringIn(entry, kResultInfoOpenUIMediaName);
    // Entries without a group name or a numeric ID are passed over, while a name that choiceLine
    // refuses ends the whole edit.
    if (name == nullptr || !entry[kResultInfoMediaID32].isNumber()) continue;
    const auto line =
        mediatype::choiceLine(support::mediaID32Of(entry, kResultInfoMediaID32), *name);
    if (!line) return false;
    choices += *line;
  }
  const auto group = mediatype::findGroup(*text);
  if (!group) return false;
  const auto start = mediatype::findChoices(*text, *group);
  if (!start) return false;
  std::string edited = *text;
  // The offsets were found in the original text and fit the copy because it is still identical.
  // Everything from the first choice up to the CloseUI line is replaced, so old choices missing
  // from the array disappear.
  edited.replace(*start, group->closeUI - *start, choices);
  // Must follow the replacement: it finds the group anew in the edited copy and sets the default
  // from the same media array.
  if (!zepEditDefaultKLVQMediaTypeWithMediaNameArray(mediaNames, &edited)) return false;
  *text = std::move(edited);
  return true;
}

bool ZEPMediaUpdateManager::zepEditDefaultKLVQMediaTypeWithMediaNameArray(
    const platform::Array* mediaNames, std::string* text) const {
  if (mediaNames == nullptr || text == nullptr) return false;
  const auto group = mediatype::findGroup(*text);
  if (!group) return false;
  std::optional<std::uint32_t> chosen;
  // The preferred default is the one the capability files in the temporary container name. If the
  // folder, the accessor or the value is missing, the search is skipped and the fallback below
  // decides.
  if (const auto folder = temporaryContainerPath()) {
    PathCollection paths{*folder, popHeaderSaveName()};
    support::FileList files(paths);
    auto accessor = makers_.capabilityForFiles(zep_modelID(), files.data(), files.size());
    std::int16_t databaseDefault = 0;
    if (accessor && accessor->GetDefaultValue(accessors::kItemMediaType, &databaseDefault) == 0) {
      for (const platform::Value& entry : *mediaNames) {
        // The database gives a 16-bit ID but the PPD line needs the 32-bit one, so the matching
        // entry serves as the translation between them.
        if (support::mediaID16Of(entry, kResultInfoMediaID16) == databaseDefault) {
          chosen = support::mediaID32Of(entry, kResultInfoMediaID32);
          break;
        }
      }
    }
  }
  // Falls back to the first medium of the array, or to 0 when the array is empty.
  if (!chosen)
    chosen = mediaNames->empty() ? 0u : support::mediaID32Of(mediaNames->front(), kResultInfoMediaID32);
  // The replaced range reaches to the next asterisk or the CloseUI line and so includes the old
  // line end, which is why the new line brings its own.
  text->replace(group->defaultKey, group->defaultLineEnd - group->defaultKey,
                text::format("%s %u\n", mediatype::kDefaultKey, *chosen));
  return true;
}

bool ZEPMediaUpdateManager::zepEditLocalizedMediaTypeWithMediaArray(
    const platform::Array* mediaNames, Key language, std::string* text) const {
  if (mediaNames == nullptr || !language || text == nullptr) return false;
  const auto code = languageCode(*language);
  if (!code) return false;
  // The lines are gathered before the text is touched, so a refused name returns with the text
  // unchanged.
  std::string lines;
  for (const platform::Value& entry : *mediaNames) {
    const std::string* name = stringIn(entry, kResultInfoMediaName);
    if (name == nullptr || !entry[kResultInfoMediaID32].isNumber()) continue;
    const auto line =
        mediatype::localizedLine(*code, support::mediaID32Of(entry, kResultInfoMediaID32), *name);
    if (!line) return false;
    lines += *line;
  }
  return zepReplaceLinesWithkeyWords("*" + *code + ".KLVQMediaType", "\"\"", lines, text);
}

bool ZEPMediaUpdateManager::zepEditDefaultKLVQMediaTypeWithSupportMediaStrings(
    const std::string* choices, std::string* text, std::uint32_t* defaultMediaID32) const {
  if (choices == nullptr || text == nullptr) return false;
  const auto group = mediatype::findGroup(*text);
  if (!group) return false;
  // This view points into the text that is replaced further down, so the current ID is turned into
  // a number before that happens.
  const std::string_view line =
      std::string_view(*text).substr(group->defaultKey, group->defaultLineEnd - group->defaultKey);
  const std::string withBlank = std::string(mediatype::kDefaultKey) + " ";
  if (line.empty() || line.find(withBlank) == std::string_view::npos) return false;
  std::string_view value = line.substr(line.find(withBlank) + withBlank.size());
  value = value.substr(0, value.find('\n'));
  const auto current = static_cast<std::uint32_t>(text::leadingUnsigned(value));
  const auto lines = zepFindLineArrayWithPPDString(choices, mediatype::kChoiceKey);
  if (lines) {
    // A default that is still among the choices stays as it is: with a default of 12 and choices 5
    // and 12, the text is not changed and 12 is reported.
    for (const std::string& choice : *lines) {
      const auto id = zepMediaIDStringWithKLVQMediaTypeString(choice);
      if (id && static_cast<std::uint32_t>(text::leadingUnsigned(*id)) == current) {
        if (defaultMediaID32 != nullptr) *defaultMediaID32 = current;
        return true;
      }
    }
  }
  if (!lines) return false;
  // The default is no longer offered, so the first choice takes its place: with a default of 7 and
  // choices 5 and 12, the line becomes 5. If no ID can be cut out of that choice, 0 is written.
  const auto first = zepMediaIDStringWithKLVQMediaTypeString(lines->front());
  const auto chosen = static_cast<std::uint32_t>(first ? text::leadingUnsigned(*first) : 0);
  text->replace(group->defaultKey, group->defaultLineEnd - group->defaultKey,
                text::format("%s %u\n", mediatype::kDefaultKey, chosen));
  if (defaultMediaID32 != nullptr) *defaultMediaID32 = chosen;
  return true;
}

std::optional<std::string> ZEPMediaUpdateManager::zepMediaIDStringWithKLVQMediaTypeString(
    Key choiceLine) {
  if (!choiceLine) return std::nullopt;
  // The blank after the keyword marks where the ID starts; from *KLVQMediaType 12/Plain: "" the
  // answer is the text 12. The characters up to the slash are returned without a check that they
  // are digits.
  const std::string head = std::string(mediatype::kChoiceKey) + " ";
  const std::size_t at = choiceLine->find(head);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + head.size();
  const std::size_t slash = choiceLine->find('/', start);
  if (slash == std::string_view::npos) return std::nullopt;
  return std::string(choiceLine->substr(start, slash - start));
}

}  // namespace servicekit
