// The ICC profiles of the updated media database: the profile list, the
// profiles of one media, and the profile choices and colour profile lines
// of the PPD, and the "icc" list handed to the privileged helper service.
#include <filesystem>
#include <memory>

#include "accessors/capacities.h"
#include "container_files.h"
#include "icc_lines.h"
#include "operation_support.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "text_search.h"

namespace servicekit {

namespace {

// The names of a profile list answered by an accessor, in its order.
std::optional<std::vector<std::string>> profileNames(CommonAccessor* accessor) {
  // The buffer has one slot more than the capacity, and the loop below reads at most
  // kProfileListCapacity of them, so a larger count from the accessor cannot lead past the end.
  std::vector<accessors::ListName> names(accessors::kProfileListCapacity + 1);
  std::int16_t count = 0;
  // A non-zero status and a negative count both give none, which callers can tell apart from an
  // empty list, the answer for a count of 0.
  if (accessor->GetProfileInfoList(names.data(), &count) != 0 || count < 0) return std::nullopt;
  std::vector<std::string> list;
  for (int i = 0; i < count && i < static_cast<int>(accessors::kProfileListCapacity); ++i) {
    // The last byte of the slot is forced to zero before a string is made of it, so a name that
    // fills its whole slot still ends inside it.
    names[i][accessors::kListNameSize - 1] = '\0';
    list.emplace_back(names[i]);
  }
  return list;
}

// The name with ".icc" added when it has no extension.
std::string withICCExtension(std::string_view name) {
  std::string full(name);
  if (icc::extensionOf(full).empty()) {
    // A trailing dot is dropped before the extension goes on, so "Gloss." becomes "Gloss.icc" and
    // not "Gloss..icc".
    if (!full.empty() && full.back() == '.') full.pop_back();
    full += ".icc";
  }
  return full;
}

// A fetched profile's path in the custom folder (links resolved); none for
// a name that could leave the folder.
std::optional<std::string> customProfilePath(const std::string& folder, std::string_view name) {
  const std::string file = withICCExtension(name);
  // The name is tested with its extension already added, so the test sees exactly the file name
  // that is joined to the folder.
  if (!icc::isSafeProfileName(file)) return std::nullopt;
  std::error_code error;
  // weakly_canonical resolves the part of the path that exists and accepts a missing rest, so a
  // profile that is not yet in the folder still gets a path.
  const auto resolved = std::filesystem::weakly_canonical(std::filesystem::path(folder) / file, error);
  if (error) return std::nullopt;
  return resolved.string();
}

bool contains(const std::vector<std::string>& list, std::string_view name) {
  for (const std::string& item : list)
    if (item == name) return true;
  return false;
}

}  // namespace

// Answers the profile names of a set of capability files. None stands for a missing collection, no
// accessor, a failed list call or a cancellation; names gathered before a cancellation are
// dropped, so a caller does not get a partial list.
std::optional<std::vector<std::string>> ZEPMediaUpdateManager::iccProfileArrayWithmodelID(
    std::int16_t modelID, const PathCollection* pathCollection,
    const ZEPMediaUpdateReceiver* receiver, bool* isStoped) const {
  if (pathCollection == nullptr) return std::nullopt;
  support::FileList files(*pathCollection);
  auto accessor = makers_.capabilityForFiles(modelID, files.data(), files.size());
  if (!accessor) return std::nullopt;
  auto names = profileNames(accessor.get());
  if (!names) return std::nullopt;
  std::vector<std::string> list;
  for (std::string& name : *names) {
    if (support::cancellationAsked(receiver, isStoped)) return std::nullopt;
    list.push_back(std::move(name));
  }
  return list;
}

// Opens an accessor on the header and the MDX file of one media in the temporary container and
// keeps the profiles it reports as type 1. A missing file, accessor or list gives the same empty
// answer as a media without such profiles.
std::vector<std::string> ZEPMediaUpdateManager::iccProfileListWithMediaTolmID(Key tolmID) const {
  const auto folder = temporaryContainerPath();
  const auto name = mdxSaveNameWithTOLMID(tolmID);
  if (!folder || !name || !container::holdsFile(*folder, *name)) return {};
  PathCollection paths{*folder, popHeaderSaveName(), *name};
  support::FileList files(paths);
  auto accessor = makers_.capabilityForFiles(zep_modelID(), files.data(), files.size());
  if (!accessor) return {};
  const auto names = profileNames(accessor.get());
  if (!names) return {};
  std::vector<std::string> own;
  for (const std::string& profile : *names) {
    std::int16_t type = 0;
    // The type is reset for each profile and counts only when the call succeeds, so a failed query
    // leaves the profile out instead of reusing the type of the one before.
    if (accessor->GetProfileTypeByName(profile.c_str(), &type) == 0 && type == 1)
      own.push_back(profile);
  }
  return own;
}

// Merges the profile names of the media into one list in the order they are first met: a media
// with A and B followed by one with B and C gives A, B, C. Entries without a profile dictionary
// are passed over; only a null array gives none.
std::optional<std::vector<std::string>> ZEPMediaUpdateManager::zepUpdatingProfileNameListWithMediaArray(
    const platform::Array* mediaArray) {
  if (mediaArray == nullptr) return std::nullopt;
  std::vector<std::string> names;
  for (const platform::Value& entry : *mediaArray) {
    const platform::Dictionary* profiles = entry[kMediaUpdateICCDictionary].asDictionary();
    if (profiles == nullptr) continue;
    for (const auto& profile : *profiles)
      if (!contains(names, profile.key)) names.push_back(profile.key);
  }
  return names;
}

// Reads the colour depth from the default colour model: "RGB8" gives 8, while a PPD without that
// key, or with a model that does not contain "RGB", gives 16. It fails only on a null pointer, so
// true does not mean that the PPD named a depth.
bool ZEPMediaUpdateManager::zepRGBValueWithPPDString(const std::string* text, long* value) const {
  if (text == nullptr || value == nullptr) return false;
  long depth = 16;
  if (const auto model = zepStringValueWithPPDString(text, "*DefaultColorModel")) {
    if (const std::size_t rgb = model->find("RGB"); rgb != std::string::npos)
      depth = text::leadingInteger(std::string_view(*model).substr(rgb + 3));
  }
  *value = depth;
  return true;
}

// Builds the single profile line for a list position. The depth read from the PPD takes part in
// turning the position into an index, and a position without an index has no line.
std::optional<std::string> ZEPMediaUpdateManager::zepCupsICCProfileLineWithIndex(
    long position, Key iccName, Key iccPath, const std::string* text) const {
  long depth = 16;
  if (!iccName || !iccPath || !zepRGBValueWithPPDString(text, &depth)) return std::nullopt;
  const auto index = icc::profileIndex(position, depth);
  if (!index) return std::nullopt;
  return icc::colourProfileLine(depth, *index, *iccName, *iccPath).line;
}

// Swaps the choices of the profile block and keeps what surrounds them: the replaced range runs
// from the first "*" after the default key up to the closing key. The closing key then follows the
// new lines directly, so choiceLines has to bring its own final line end.
bool ZEPMediaUpdateManager::zepReplaceKLVQProfileIDWithString(Key choiceLines,
                                                              std::string* text) const {
  if (!choiceLines || text == nullptr) return false;
  const std::size_t open = text::find(*text, icc::kProfileOpenUI);
  const std::size_t close = text::find(*text, icc::kProfileCloseUI);
  if (open == text::npos || close == text::npos || close < open) return false;
  const std::size_t defaultKey = text::find(*text, icc::kProfileDefaultKey, open, close);
  if (defaultKey == text::npos) return false;
  // The search starts behind the default key, so a "*" in that key is not taken for the first
  // choice, and it stops at the closing key.
  const std::size_t start = text::find(
      *text, "*", defaultKey + std::string_view(icc::kProfileDefaultKey).size(), close);
  // At least one profile choice must already stand in the range; otherwise the text is left
  // untouched.
  if (start == text::npos || text::find(*text, icc::kProfileChoiceKey, start, close) == text::npos)
    return false;
  text->replace(start, close - start, *choiceLines);
  return true;
}

// Walks the languages and, within each, the profile names. The English pass collects the choices
// and the colour profile lines, which are written after the walk; every other language has its own
// block replaced as soon as its names are done.
bool ZEPMediaUpdateManager::writeICCWithICCArray(const std::vector<std::string>* iccArray,
                                                 const platform::Array* mediaArray,
                                                 std::string* text,
                                                 const ZEPMediaUpdateReceiver* receiver,
                                                 bool* isStoped) const {
  if (iccArray == nullptr || mediaArray == nullptr || text == nullptr) return false;
  const platform::Dictionary languages = supportPPDLocalizeDictionary();
  if (languages.empty()) return false;
  const std::vector<std::string> updating =
      zepUpdatingProfileNameListWithMediaArray(mediaArray).value_or(std::vector<std::string>{});
  // The custom folder of the fetched profiles, asked of the scheduler once.
  std::optional<std::optional<std::string>> customFolder;
  long depth = 16;
  // The result needs no test: the function fails only on null pointers, and text was checked
  // above.
  zepRGBValueWithPPDString(text, &depth);

  // Edits go to a copy while lookups go on reading the original text, so an early return of false
  // leaves the caller's text unchanged.
  std::string edited = *text;
  std::string choices, colourProfiles;
  bool cancelled = false;
  for (const auto& [language, codeValue] : languages) {
    if (support::isStopped(isStoped)) {
      cancelled = true;
      break;
    }
    const std::string code = codeValue.stringValue();
    const bool english = language == "English";
    std::string localized;
    long position = 0;
    for (const std::string& name : *iccArray) {
      // The position counts every name, including those that get no line, so a profile has the
      // same index in the choices, the localized lines and the colour profile lines.
      ++position;
      if (support::cancellationAsked(receiver, isStoped)) {
        cancelled = true;
        break;
      }
      const auto index = icc::profileIndex(position, depth);
      if (!english) {
        if (!index) continue;
        const icc::BuiltLine line = icc::localizedChoiceLine(code, *index, name);
        if (line.refused) return false;
        localized += *line.line;
        continue;
      }
      if (index) {
        const icc::BuiltLine line = icc::choiceLine(*index, name);
        if (line.refused) return false;
        choices += *line.line;
      }
      std::optional<std::string> path;
      if (contains(updating, name)) {
        // The outer optional tells whether the folder was asked for, the inner one what the answer
        // was. A lookup that found no folder is therefore remembered too and not repeated for the
        // next name.
        if (!customFolder) customFolder = customICCDirectoryWithPPDString(text);
        if (*customFolder) {
          path = customProfilePath(**customFolder, name);
          // A fetched profile whose name yields no path fails the whole edit, even when it has no
          // index. A missing custom folder is milder: the path stays empty and the name only goes
          // without a colour profile line.
          if (!path) return false;
        }
      } else {
        // A profile that is not being updated keeps the path the PPD already gives it; if the PPD
        // has none, it can still appear as a choice.
        path = zepICCPathWithPPDString(text, name);
      }
      if (!index || !path) continue;
      const icc::BuiltLine line = icc::colourProfileLine(depth, *index, name, *path);
      if (line.refused) return false;
      colourProfiles += *line.line;
    }
    // Leaving here skips the block of the language that was interrupted, so a half-collected list
    // does not replace its lines; the languages finished earlier are already in the copy.
    if (cancelled) break;
    if (!english && !localized.empty() &&
        !zepReplaceLinesWithkeyWords("*" + code + ".KLVQProfileID", "\"\"", localized, &edited))
      return false;
  }
  const bool choicesWritten =
      !choices.empty() && zepReplaceKLVQProfileIDWithString(choices, &edited);
  // This is tried even when the choices could not be written, because a cancelled walk keeps
  // whichever of the two edits succeeded.
  const bool profilesWritten =
      !colourProfiles.empty() &&
      zepReplaceLinesWithkeyWords(icc::kColourProfileKey, std::nullopt, colourProfiles, &edited);
  // A cancelled walk still writes what it collected (the update then ends
  // unsaved); any other failure leaves the text as it was.
  if (cancelled) {
    *text = std::move(edited);
    return false;
  }
  if (!choicesWritten || !profilesWritten) return false;
  *text = std::move(edited);
  return true;
}

// Maps the file name of each profile to its full path, taken from the first quoted string after
// each "cupsICCProfile". A value "/Profiles/Gloss.icc" is stored under "Gloss.icc". None is
// returned when no quoted string is an ICC name.
std::optional<platform::Dictionary> ZEPMediaUpdateManager::zepICCPathDictionaryWithPPDString(
    const std::string* text) const {
  if (text == nullptr) return std::nullopt;
  platform::Dictionary paths;
  std::size_t from = 0;
  for (;;) {
    const std::size_t key = text::find(*text, "cupsICCProfile", from);
    if (key == text::npos) break;
    const std::size_t open = text->find('"', key);
    if (open == std::string::npos) break;
    const std::size_t close = text->find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string path = text->substr(open + 1, close - open - 1);
    if (icc::isICCProfileName(path)) paths.set(icc::lastPathComponent(path), path);
    // Scanning goes on behind the closing quote, so a path that itself contains the key is not
    // read as another entry.
    from = close + 1;
  }
  if (paths.empty()) return std::nullopt;
  return paths;
}

std::optional<std::string> ZEPMediaUpdateManager::zepICCPathWithPPDString(const std::string* text,
                                                                         Key iccName) const {
  if (!iccName) return std::nullopt;
  const auto paths = zepICCPathDictionaryWithPPDString(text);
  if (!paths) return std::nullopt;
  // The dictionary is keyed by file name, so the extension is added before the lookup: "Gloss"
  // finds the entry "Gloss.icc".
  const platform::Value* path = paths->find(withICCExtension(*iccName));
  if (path == nullptr || !path->isString()) return std::nullopt;
  return *path->asString();
}

std::optional<std::string> ZEPMediaUpdateManager::zepCustomICCResolveLinkPathWithICCName(
    Key iccName, const std::string* text) const {
  if (!iccName) return std::nullopt;
  const auto folder = customICCDirectoryWithPPDString(text);
  if (!folder) return std::nullopt;
  return customProfilePath(*folder, *iccName);
}

// Makes one entry per name, in list order. A name for which no media carries data still gets an
// entry, holding the name alone, so the result has as many entries as iccArray.
std::optional<platform::Array> ZEPMediaUpdateManager::iccProfileDicForMediaUpdateWithICCNameArray(
    const std::vector<std::string>* iccArray, const platform::Array* mediaArray,
    const std::string* text) const {
  if (iccArray == nullptr || mediaArray == nullptr) return std::nullopt;
  std::optional<std::optional<std::string>> folder;
  platform::Array entries;
  for (const std::string& name : *iccArray) {
    platform::Dictionary entry;
    entry.set(kRequestICCName, name);
    for (const platform::Value& media : *mediaArray) {
      const platform::Dictionary* profiles = media[kMediaUpdateICCDictionary].asDictionary();
      const platform::Value* data = profiles != nullptr ? profiles->find(name) : nullptr;
      if (data == nullptr || !data->isData()) continue;
      // The folder is looked up at the first profile that has data, so a request without any data
      // does not ask for it.
      if (!folder) folder = customICCDirectoryWithPPDString(text);
      const auto path = *folder ? customProfilePath(**folder, name) : std::nullopt;
      // Path and data are set together or not at all; without a path the data is left out as well.
      if (!path) continue;
      entry.set(kRequestICCPath, *path);
      entry.set(kRequestICCData, *data);
    }
    entries.emplace_back(std::move(entry));
  }
  return entries;
}

}  // namespace servicekit
