// Print presets: one photo preset per photo media of the preset table whose
// settings the model allows, and the two plain-paper general presets, with
// their localized names.
#include "operation_support.h"
#include "phrasebook/phrasebook.h"
#include "ppd_line_rules.h"
#include "printercore/photo_presets.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "text_search.h"

namespace servicekit {

namespace {

constexpr const char* kPresetKey = "*APPrinterPreset";
constexpr const char* kEndKey = "*End";
// Searched for in the PPD text to tell whether general presets are present. The next constant has
// the same value but serves as the key of a name in the rows of generalPresetArray.
constexpr const char* kGeneralPresetMark = "ZEP_General_";
constexpr const char* kGeneralNameKey = "ZEP_General_";
constexpr const char* kGeneralPrintModeKey = "*KLVQPrintMode2";
constexpr const char* kPhotoPresetKeyword = "KLVQiPhotoPreset";
constexpr const char* kGeneralPresetKeyword = "KLVQGeneralPreset";

// A localized-strings session for the model, released with the object. A
// text that only repeats its strings-table key counts as missing, as it
// does for the queue setup tool.
class PresetTexts {
 public:
  // If the session cannot be created or initialized it is dropped, and ready() then returns false.
  // Callers have to test that before load, unload or displayName, which use the session without a
  // check of their own.
  explicit PresetTexts(std::int16_t modelID) {
    if (VQPDELSCreate(&session_) != kVQPDELSNoErr ||
        VQPDELSInitialize(session_.get(), modelID, std::nullopt) != kVQPDELSNoErr)
      session_.reset();
    if (session_) vq_loadModelTypeInfoDBWithModelID(modelID, &databases_);
  }
  ~PresetTexts() {
    vq_releaseModelTypeInfoDBWithModelID(&databases_);
    if (session_) VQPDELSRelease(session_);
  }
  bool ready() const { return session_ != nullptr; }
  // Each load is paired with an unload before the next language is loaded, and displayName answers
  // from the strings loaded at that moment.
  void load(std::string_view language) {
    VQPDELSLoadLocalizableStringsForLocalization(session_.get(), language);
  }
  void unload() { VQPDELSUnloadLocalizableStrings(session_.get()); }
  // The display text of (keyword, number); none when nothing names it.
  std::optional<std::string> displayName(const char* keyword, std::int16_t number) {
    std::optional<std::string> key;
    // The databases are asked in slot order and the first one that knows the pair wins. The
    // strings session is asked only after a key was found.
    for (const auto& database : databases_.slot)
      if (database && (key = vq_getLocalizeKeyString(&*database, keyword, number))) break;
    if (!key) return std::nullopt;
    std::string text = VQPDELSCopyLocalizedString(session_.get(), keyword, number);
    if (text.empty() || text == keyword || text == *key) return std::nullopt;
    return text;
  }

 private:
  VQPDELSContextRef session_;
  VQModelTypeInfoDB databases_;
};

// The English preset entry and a language's localized preset line. The
// display name is shortened at a character boundary when the line would
// not fit libcups's 255 bytes.
std::string presetEntry(std::string_view presetName, std::string_view displayName,
                        std::uint32_t mediaID, int printMode, std::optional<int> quality,
                        const char* graphicsType) {
  // The first line opens a quoted value that runs over several lines. It is closed by the
  // quotation mark after the graphics type, and the end key follows on its own line.
  std::string entry =
      rules::fittedLine(text::format("%s %.*s/", kPresetKey, static_cast<int>(presetName.size()),
                                     presetName.data()),
                        displayName, ": \"\n")
          .value_or("");
  entry += text::format("\t*KLVQMediaType %u\n\t*KLVQPrintMode2 %d\n", mediaID, printMode);
  // General presets pass no quality and so leave this setting out.
  if (quality) entry += text::format("\t*KLVQPrintQuality %d\n", *quality);
  entry += text::format("\tcom.apple.print.preset.graphicsType %s\"\n%s\n", graphicsType, kEndKey);
  return entry;
}

// For the code "de" this gives a line that starts with *de.APPrinterPreset, then the preset name,
// a slash and the display text, with an empty quoted value. The settings stand in the English
// entry alone.
std::string localizedPresetLine(std::string_view code, std::string_view presetName,
                                std::string_view displayName) {
  return rules::fittedLine(text::format("*%.*s.APPrinterPreset %.*s/",
                                        static_cast<int>(code.size()), code.data(),
                                        static_cast<int>(presetName.size()), presetName.data()),
                           displayName, ": \"\"\n")
      .value_or("");
}

// The table decides which media can have a photo preset: an ID without a row gives none, and the
// media is then skipped.
std::optional<std::string> photoPresetName(std::uint32_t mediaID) {
  for (const printercore::PhotoPreset& row : printercore::kPhotoPresets)
    if (row.mediaID == mediaID) return std::string(row.name);
  return std::nullopt;
}

// What a photo preset of one media needs besides its display name; none
// when the media gets no preset.
struct PhotoPresetSettings {
  std::string presetName;
  std::uint32_t mediaID32 = 0;
  int printMode = 0;
  int quality = 0;
};

// The span of the preset entries: from the first "*APPrinterPreset" to the
// end of the line of the last "*End" of a run of entries. With
// generalOnly, the run is extended only while "ZEP_General_" still follows.
std::optional<PPDRange> presetSpan(const ZEPMediaUpdateManager& manager, const std::string& text,
                                   bool generalOnly) {
  if (generalOnly && text::find(text, kGeneralPresetMark) == text::npos) return std::nullopt;
  // Localized lines do not match this key, because a language code stands between their "*" and
  // the keyword.
  const std::size_t start = text::find(text, kPresetKey);
  if (start == text::npos) return std::nullopt;
  std::size_t end = text::find(text, kEndKey, start + std::string_view(kPresetKey).size());
  if (end == text::npos) return std::nullopt;
  const std::size_t endKeyLength = std::string_view(kEndKey).size();
  // Takes in one more entry per round, as long as a further preset key with an end key behind it
  // follows. An entry that lacks its end key stays outside the span, and whatever stands between
  // two entries becomes part of it.
  for (;;) {
    const std::size_t after = end + endKeyLength;
    if (after >= text.size()) break;
    if (generalOnly && text::find(text, kGeneralPresetMark, after) == text::npos) break;
    const std::size_t next = text::find(text, kPresetKey, after);
    if (next == text::npos) break;
    const std::size_t nextEnd = text::find(text, kEndKey, next + std::string_view(kPresetKey).size());
    if (nextEnd == text::npos) break;
    end = nextEnd;
  }
  const std::size_t after = end + endKeyLength;
  // The line of the last end key reaches up to the next keyword, blank lines included. If no line
  // end follows, the span stops right behind the end key.
  const PPDRange line = manager.zepFindLineRangeWithString(&text, end, {after, text.size() - after});
  return PPDRange{start, (line.found() ? line.end() : after) - start};
}

}  // namespace

// The IDs become decimal strings, since the dictionary is keyed by text.
platform::Dictionary ZEPMediaUpdateManager::presetDictionary() {
  platform::Dictionary table;
  for (const printercore::PhotoPreset& row : printercore::kPhotoPresets)
    table.set(std::to_string(row.mediaID), row.name);
  return table;
}

platform::Array ZEPMediaUpdateManager::generalPresetArray() {
  platform::Array rows;
  for (const auto& [name, printMode] : {std::pair{"ZEP_General_0", 3}, std::pair{"ZEP_General_1", 1}}) {
    platform::Dictionary row;
    row.set(kGeneralNameKey, name);
    row.set(kGeneralPrintModeKey, printMode);
    // The key is a 32-bit media ID in decimal. The builder of the general presets checks just that
    // the key is there, so both rows apply to the media with ID 0.
    row.set("0", "Photo_on_Plain_Paper");
    rows.emplace_back(std::move(row));
  }
  return rows;
}

// Works in two passes: first the accessor settles which media get a preset and with which
// settings, then each language turns that list into text. The result maps a language to its lines,
// with full entries for English and single localized lines for the others.
std::optional<platform::Dictionary> ZEPMediaUpdateManager::zepPresetDictionaryWithCommonAccessor(
    CommonAccessor* accessor, const platform::Array* mediaArray, const std::string* /*text*/) const {
  if (accessor == nullptr || mediaArray == nullptr) return std::nullopt;
  PresetTexts texts(zep_modelID());
  if (!texts.ready()) return std::nullopt;
  const bool borderlessModel = isBorderlessSupportedWithCommonAccessor(accessor);
  // The accessor's answers do not depend on the language: asked once.
  std::vector<PhotoPresetSettings> presets;
  for (const platform::Value& entry : *mediaArray) {
    PhotoPresetSettings preset;
    preset.mediaID32 = support::mediaID32Of(entry, kMediaUpdateMediaID32);
    const std::int16_t id16 = support::mediaID16Of(entry, kMediaUpdateMediaID16);
    const auto name = photoPresetName(preset.mediaID32);
    // Looked up first, so media outside the preset table cost no accessor queries.
    if (!name) continue;
    preset.presetName = *name;
    // Applies only to models that print borderless at all: there a media without borderless
    // support gets no photo preset. On other models this test would reject everything, so it is
    // skipped.
    if (borderlessModel && !isBorderlessSupportedWithCommonAccessor(accessor, id16)) continue;
    preset.printMode = defaultPrintModeWithCommonAccessor(accessor, id16);
    // Zero and negative modes both mean no preset, whereas a quality of zero is accepted below and
    // only a negative one rejects the media.
    if (preset.printMode <= 0) continue;
    preset.quality = defaultPrintQualityWithCommonAccessor(accessor, id16);
    if (preset.quality < 0) continue;
    presets.push_back(std::move(preset));
  }
  platform::Dictionary dictionary;
  for (const auto& [language, code] : supportPPDLocalizeDictionary()) {
    texts.load(language);
    std::string text;
    for (const PhotoPresetSettings& preset : presets) {
      // The texts are numbered by the low 16 bits of the 32-bit ID, so 0x00010005 asks for number
      // 5. The separate 16-bit ID is used for the accessor alone.
      const auto display = texts.displayName(
          kPhotoPresetKeyword, static_cast<std::int16_t>(preset.mediaID32 & 0xFFFF));
      // A missing text drops the preset for this language only; the other languages keep theirs.
      if (!display) continue;
      text += language == "English"
                  ? presetEntry(preset.presetName, *display, preset.mediaID32, preset.printMode,
                                preset.quality, "Photo")
                  : localizedPresetLine(code.stringValue(), preset.presetName, *display);
    }
    // A language without lines gets no entry, which writePresets later reads as a request to
    // remove the lines that are there.
    if (!text.empty()) dictionary.set(language, std::move(text));
    texts.unload();
  }
  if (dictionary.empty()) return std::nullopt;
  return dictionary;
}

std::optional<platform::Dictionary> ZEPMediaUpdateManager::zepPresetDictionaryWithMediaArray(
    const platform::Array* mediaArray, ppd_file_t* ppd, const std::string* text) const {
  if (mediaArray == nullptr || text == nullptr) return std::nullopt;
  // The accessor is owned here and lent to the shared builder as a plain pointer for the length of
  // the call.
  auto accessor = makers_.capabilityForPPD(zep_modelID(), ppd);
  if (!accessor) return std::nullopt;
  return zepPresetDictionaryWithCommonAccessor(accessor.get(), mediaArray, text);
}

std::optional<platform::Dictionary> ZEPMediaUpdateManager::zepPresetDictionaryWithMediaArray(
    const platform::Array* mediaArray, const PathCollection* pathCollection,
    const std::string* text) const {
  if (mediaArray == nullptr || pathCollection == nullptr || text == nullptr) return std::nullopt;
  support::FileList files(*pathCollection);
  auto accessor = makers_.capabilityForFiles(zep_modelID(), files.data(), files.size());
  if (!accessor) return std::nullopt;
  return zepPresetDictionaryWithCommonAccessor(accessor.get(), mediaArray, text);
}

// Needs no accessor, because the print modes come from the fixed rows and no quality is written.
// Every pair of media and row that matches gives one preset per language, provided a display text
// exists.
std::optional<platform::Dictionary> ZEPMediaUpdateManager::zepGeneralPresetDictionaryWithMediaArray(
    const platform::Array* mediaArray, const std::string* /*text*/) const {
  if (mediaArray == nullptr) return std::nullopt;
  PresetTexts texts(zep_modelID());
  if (!texts.ready()) return std::nullopt;
  const platform::Array rows = generalPresetArray();
  platform::Dictionary dictionary;
  for (const auto& [language, code] : supportPPDLocalizeDictionary()) {
    texts.load(language);
    std::string text;
    for (const platform::Value& entry : *mediaArray) {
      const std::uint32_t id32 = support::mediaID32Of(entry, kMediaUpdateMediaID32);
      const std::int16_t id16 = support::mediaID16Of(entry, kMediaUpdateMediaID16);
      for (const platform::Value& row : rows) {
        // The rows are built by generalPresetArray as dictionaries, which is why the result of
        // asDictionary is used without a null check. A row added there must be a dictionary that
        // holds the name and the print mode.
        if (!row.asDictionary()->contains(std::to_string(id32))) continue;
        const int printMode = static_cast<int>(row[kGeneralPrintModeKey].intValue());
        // The number joins mode and media: mode 3 with 16-bit ID 0 asks for 3000, and mode 1 for
        // 1000.
        const auto display = texts.displayName(
            kGeneralPresetKeyword, static_cast<std::int16_t>(printMode * 1000 + (id16 & 0xFFFF)));
        if (!display) continue;
        const std::string& name = *row[kGeneralNameKey].asString();
        text += language == "English"
                    ? presetEntry(name, *display, id32, printMode, std::nullopt, "General")
                    : localizedPresetLine(code.stringValue(), name, *display);
      }
    }
    if (!text.empty()) dictionary.set(language, std::move(text));
    texts.unload();
  }
  if (dictionary.empty()) return std::nullopt;
  return dictionary;
}

namespace {

// Steps shared by both preset writers: the English entries into their span
// (or at the anchor), then each other language's localized lines.
bool writePresets(const ZEPMediaUpdateManager& manager, const platform::Dictionary* presets,
                  std::string* text, bool general) {
  if (text == nullptr) return false;
  // Null presets are a valid input: they lead to the same steps with nothing to write, so the
  // entries and localized lines already in the text are removed.
  const platform::Value* english = presets != nullptr ? presets->find("English") : nullptr;
  const std::string* entries = english != nullptr ? english->asString() : nullptr;
  bool entriesWritten = true;
  // An existing span is replaced where it stands. Its end lies after the line of the last end key,
  // so the new entries meet the next keyword directly.
  if (const auto span = presetSpan(manager, *text, general); span && span->length > 0) {
    text->replace(span->location, span->length, entries != nullptr ? *entries : std::string());
  } else if (entries != nullptr) {
    // Used when there is no span to replace. General presets go before the first constraint line
    // and photo presets before the first media ID line, or to the end of the text if that anchor
    // is missing.
    entriesWritten = manager.zepInsertStringWithString(
        *entries, NextKey{general ? "*UIConstraints" : "*KLVQMediaTypeTOLM"}, text);
  }
  int languages = 0;
  for (const auto& [language, code] : manager.supportPPDLocalizeDictionary()) {
    // The English entries were written above and have no localized line of their own.
    if (language == "English") continue;
    ++languages;
    const std::string key = "*" + code.stringValue() + ".APPrinterPreset";
    // There are three cases: lines for the language replace its block or are added, a block
    // without new lines is emptied, and a language with neither is left alone.
    const platform::Value* lines = presets != nullptr ? presets->find(language) : nullptr;
    if (lines != nullptr && lines->isString())
      manager.zepAddLinesWithKeyWords(key, PrevKey{""}, *lines->asString(), text);
    else if (text::find(*text, key) != text::npos)
      manager.zepReplaceLinesWithkeyWords(key, std::nullopt, "", text);
  }
  // Failures of single languages do not show in the result. It is false when the table holds no
  // language besides English, even if the entries were written.
  return entriesWritten && languages > 0;
}

}  // namespace

bool ZEPMediaUpdateManager::zepWritePresetWithPresetDic(const platform::Dictionary* presets,
                                                        std::string* text) const {
  return writePresets(*this, presets, text, false);
}

bool ZEPMediaUpdateManager::zepWriteGeneralPresetWithPresetDic(const platform::Dictionary* presets,
                                                               std::string* text) const {
  return writePresets(*this, presets, text, true);
}

bool ZEPMediaUpdateManager::writePresetWithMediaArray(const platform::Array* mediaArray,
                                                      const PathCollection* pathCollection,
                                                      std::string* text) const {
  // When no presets can be built, for instance without an accessor, null is passed on. The old
  // presets are then removed and do not stay behind with outdated media.
  const auto presets = zepPresetDictionaryWithMediaArray(mediaArray, pathCollection, text);
  return zepWritePresetWithPresetDic(presets ? &*presets : nullptr, text);
}

bool ZEPMediaUpdateManager::writePresetWithMediaArray(const platform::Array* mediaArray,
                                                      ppd_file_t* ppd, std::string* text) const {
  const auto presets = zepPresetDictionaryWithMediaArray(mediaArray, ppd, text);
  return zepWritePresetWithPresetDic(presets ? &*presets : nullptr, text);
}

bool ZEPMediaUpdateManager::writeGeneralPresetWithMediaArray(const platform::Array* mediaArray,
                                                             std::string* text) const {
  // The text is handed over for the signature's sake and is not read while the presets are built;
  // it is changed only by the writer below.
  const auto presets = zepGeneralPresetDictionaryWithMediaArray(mediaArray, text);
  return zepWriteGeneralPresetWithPresetDic(presets ? &*presets : nullptr, text);
}

}  // namespace servicekit
