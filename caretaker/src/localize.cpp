// The localisation layer: variant choice and every text look-up.
#include "caretaker/VQUtilityLocalize.h"

#include <cctype>

#include "caretaker/report_once.h"
#include "platform/core/bundle.h"
#include "text_compare.h"
#include "platform/core/text_format.h"

namespace caretaker {

namespace {
// Each piece between commas is compared whole, so the id "12" is found in "7,12" but not in
// "7,112". Nothing here strips blanks, so a piece keeps the spaces written around its comma.
bool listHolds(std::string_view list, std::string_view id) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    if (equalIgnoringCase(list.substr(start, comma == std::string_view::npos
                                                 ? std::string_view::npos
                                                 : comma - start),
                          id))
      return true;
    if (comma == std::string_view::npos) return false;
    // After a trailing comma start equals the list's size. That is still a valid position for
    // substr, which gives one last empty piece before the loop ends.
    start = comma + 1;
  }
}

// Only a value that is not a string gives none. A string key gives at least itself, because
// localizedText falls back to the key.
std::optional<std::string> textOfKeyValue(const platform::Value* key) {
  if (auto text = stringOf(key)) return VQUtilityLocalize::localizedText(text);
  return std::nullopt;
}
}  // namespace

// The list is loaded during construction, while the model number is only stored. It matters later,
// when each look-up chooses its variant.
VQUtilityLocalize::VQUtilityLocalize(std::int64_t modelID) : modelID_(modelID) {
  loadTexts("ZEPLocalizeInfo");
}

VQUtilityLocalize::VQUtilityLocalize(std::int64_t modelID, std::string_view resorceName)
    : modelID_(modelID) {
  loadTexts(resorceName);
}

VQUtilityLocalize::VQUtilityLocalize(std::int64_t modelID, OwnList list) : modelID_(modelID) {
  loadTexts(list.resourceName);
}

// An unreadable path together with loaded information means another list took its place, so the
// report has two endings. Without an unreadable path nothing is reported, even if no list was
// loaded.
void VQUtilityLocalize::loadTexts(std::string_view resourceName) {
  loadList(resourceName);
  if (!unreadablePath()) return;
  reportOnce("the text list " + *unreadablePath() + " cannot be read; " +
             (information() ? "the English list is read instead"
                            : "its texts show as their keys"));
}

// Gives the raw key only when a list was found unreadable and nothing was loaded instead. In every
// other case it gives none, which tells the caller to go on with its normal look-up.
std::optional<std::string> VQUtilityLocalize::keyInPlaceOfText(Text key) const {
  // A damaged list must not leave a sheet without its message and button
  // titles (an untitled button that starts a cleaning): its texts show as
  // their keys.
  if (information() || !unreadablePath() || !key) return std::nullopt;
  return std::string(*key);
}

// The first preferred language that has a table decides alone. With "fr" before "en", "en" is
// asked only if "fr" has no table; a key missing from an existing "fr" table shows as the key
// itself. An absent key gives an empty text, and a missing main bundle gives the key.
std::string VQUtilityLocalize::localizedText(Text key) {
  if (!key) return "";
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle) return std::string(*key);
  // The language is resolved at each question, not once per process.
  const auto localizations = (*bundle)->preferredLocalizations();
  for (const auto& localization : localizations) {
    const auto table = (*bundle)->stringsTable("Localizable", localization);
    if (table == nullptr) continue;
    if (auto text = table->find(*key)) return std::string(*text);
    break;  // the preferred table lacks the key: the key shows
  }
  return std::string(*key);
}

// Walks down from the root one key at a time, and each value on the way must be a dictionary. An
// absent key, a missing step or a value of another type ends the walk with null. The result points
// into the loaded list, so it must not outlive it. No keys at all gives null, not the root.
const platform::Dictionary* VQUtilityLocalize::entryAt(std::initializer_list<Text> keys) const {
  if (!information() || keys.size() == 0) return nullptr;
  const platform::Dictionary* node = &*information();
  for (const auto& key : keys) {
    if (!key) return nullptr;
    node = dictionaryOf(node->find(*key));
    if (node == nullptr) return nullptr;
  }
  return node;
}

// The same walk as entryAt for a path built at run time. Its keys are plain strings, so there is
// no absent key to test for.
const platform::Dictionary* VQUtilityLocalize::entryAtPath(const KeyPath& path) const {
  if (!information() || path.empty()) return nullptr;
  const platform::Dictionary* node = &*information();
  for (const auto& key : path) {
    node = dictionaryOf(node->find(key));
    if (node == nullptr) return nullptr;
  }
  return node;
}

// Each name in "LocalizeType" is a variant, and its text lists model numbers. With "A" holding
// "12,15" and "B" holding "20", model 15 gives "A" and model 30 gives "DEFAULT". A null entry or a
// missing "LocalizeType" gives "DEFAULT" too, so that answer does not prove that the entry exists.
std::string VQUtilityLocalize::zepLocalizeStringTypeWithDictionary(
    const platform::Dictionary* entry) const {
  std::string variant = "DEFAULT";
  if (entry == nullptr) return variant;
  const auto* types = dictionaryOf(entry->find("LocalizeType"));
  if (types == nullptr) return variant;
  // The number is compared as plain decimal text, so a list that writes 15 as "015" does not
  // match.
  const std::string id = std::to_string(modelID_);
  // The last matching variant wins; the lists of one entry should not overlap.
  for (const auto& [name, list] : *types)
    if (const auto* text = list.asString(); text != nullptr && listHolds(*text, id))
      variant = name;
  return variant;
}

// Returns the variant's name, not a text. An entry that cannot be reached gives "DEFAULT".
std::string VQUtilityLocalize::zepLocalizeStringTypeForFunction(Text function, Text key) const {
  return zepLocalizeStringTypeWithDictionary(entryAt({function, key}));
}

std::string VQUtilityLocalize::zepLocalizeStringTypeForFunction(Text function, Text key,
                                                                Text subKey) const {
  return zepLocalizeStringTypeWithDictionary(entryAt({function, key, subKey}));
}

// Null has two meanings, and hasKeys tells them apart: false means the entry or its "LocalizeKey"
// is missing, true means that only the chosen variant is. Callers that return an optional list or
// dictionary turn the first into none and the second into an empty result. hasKeys is written on
// every path and must not be null.
const platform::Value* VQUtilityLocalize::chosenKey(const platform::Dictionary* entry,
                                                    bool* hasKeys) const {
  *hasKeys = false;
  if (entry == nullptr) return nullptr;
  const auto* keys = dictionaryOf(entry->find("LocalizeKey"));
  if (keys == nullptr) return nullptr;
  *hasKeys = true;
  // The variant is chosen first: a model listed under a variant that
  // "LocalizeKey" lacks gets nothing, not the default text.
  return keys->find(zepLocalizeStringTypeWithDictionary(entry));
}

// Keeps one text for each array element, with an empty text where the element is not a string, so
// positions still match the list. A null value or one that is not an array gives no texts.
VQUtilityLocalize::Texts VQUtilityLocalize::textsOf(const platform::Value* keys) {
  Texts texts;
  const auto* array = keys ? keys->asArray() : nullptr;
  if (array == nullptr) return texts;
  for (const auto& key : *array)
    texts.push_back(localizedText(key.asString() ? Text(*key.asString()) : std::nullopt));
  return texts;
}

// The names stay as they are and only the values are looked up. A value that is not a string
// becomes an empty text, so no name is lost.
platform::Dictionary VQUtilityLocalize::textDictionaryOf(const platform::Dictionary& keys) {
  platform::Dictionary texts;
  for (const auto& [name, key] : keys)
    texts.set(name, localizedText(key.asString() ? Text(*key.asString()) : std::nullopt));
  return texts;
}

// Gives none both for a missing entry and for a missing variant; hasKeys is not looked at.
// localizeStringWithKeyArray differs here, since it gives an empty text for the second case.
std::optional<std::string> VQUtilityLocalize::zepLocalizeStringForFunction(Text function,
                                                                           Text key) const {
  // This test must come before the walk: with no list loaded entryAt gives null, and the caller
  // would get none instead of the key.
  if (auto shown = keyInPlaceOfText(key)) return shown;
  bool hasKeys = false;
  return textOfKeyValue(chosenKey(entryAt({function, key}), &hasKeys));
}

namespace {
// K itself when it is a string, else K / feeder.
const platform::Value* feederKey(const platform::Value* chosen, VQUtilityLocalize::Text feeder) {
  // A plain string serves every feeder, even an absent one. Only a dictionary needs the feeder's
  // name, and a feeder it lacks gives null.
  if (chosen == nullptr || chosen->isString()) return chosen;
  const auto* byFeeder = chosen->asDictionary();
  if (byFeeder == nullptr || !feeder) return nullptr;
  return byFeeder->find(*feeder);
}
}  // namespace

std::optional<std::string> VQUtilityLocalize::zepLocalizeStringForFunctionFeeder(
    Text function, Text key, Text feeder) const {
  if (auto shown = keyInPlaceOfText(key)) return shown;
  bool hasKeys = false;
  return textOfKeyValue(feederKey(chosenKey(entryAt({function, key}), &hasKeys), feeder));
}

std::optional<std::string> VQUtilityLocalize::zepLocalizeStringForFunction(Text function,
                                                                           Text key,
                                                                           Text subKey) const {
  // The last step of the path stands in for the text, so a page's message shows as "GuideMsg"
  // rather than as the page number.
  if (auto shown = keyInPlaceOfText(subKey)) return shown;
  bool hasKeys = false;
  return textOfKeyValue(chosenKey(entryAt({function, key, subKey}), &hasKeys));
}

std::optional<std::string> VQUtilityLocalize::zepLocalizeStringForFunction(Text function,
                                                                           Text key, Text subKey,
                                                                           Text feeder) const {
  if (auto shown = keyInPlaceOfText(subKey)) return shown;
  bool hasKeys = false;
  return textOfKeyValue(feederKey(chosenKey(entryAt({function, key, subKey}), &hasKeys), feeder));
}

// A missing entry, a missing variant and a value that is not an array all give an empty list. Keys
// are not shown in place of texts here, so with no list loaded the result is empty as well.
VQUtilityLocalize::Texts VQUtilityLocalize::zepLocalizeStringSetForFunction(Text function,
                                                                            Text key) const {
  bool hasKeys = false;
  return textsOf(chosenKey(entryAt({function, key}), &hasKeys));
}

VQUtilityLocalize::Texts VQUtilityLocalize::zepLocalizeStringSetForFunction(Text function,
                                                                            Text key,
                                                                            Text subKey) const {
  bool hasKeys = false;
  return textsOf(chosenKey(entryAt({function, key, subKey}), &hasKeys));
}

// The state comes before the key in the parameters but is looked up last: function, key, variant,
// then state. None means that the entry has no "LocalizeKey"; a missing variant, state or array
// gives an empty list.
std::optional<VQUtilityLocalize::Texts> VQUtilityLocalize::zepLocalizeStringArrayWithFunction(
    Text function, Text cartridgeState, Text key) const {
  bool hasKeys = false;
  const auto* chosen = chosenKey(entryAt({function, key}), &hasKeys);
  if (!hasKeys) return std::nullopt;
  const auto* byState = chosen ? chosen->asDictionary() : nullptr;
  if (byState == nullptr || !cartridgeState) return Texts{};
  return textsOf(byState->find(*cartridgeState));
}

// None means that there is no "LocalizeKey". A variant that is missing or is not a dictionary
// gives an empty dictionary, so callers can tell the two apart.
std::optional<platform::Dictionary> VQUtilityLocalize::zepLocalizeStringDicWithFunction(
    Text function, Text key, Text subKey) const {
  bool hasKeys = false;
  const auto* chosen = chosenKey(entryAt({function, key, subKey}), &hasKeys);
  if (!hasKeys) return std::nullopt;
  const auto* names = chosen ? chosen->asDictionary() : nullptr;
  if (names == nullptr) return platform::Dictionary{};
  return textDictionaryOf(*names);
}

std::optional<std::string> VQUtilityLocalize::menuTitle(Text panelName) const {
  return zepLocalizeStringForFunction(panelName, "MenuItem");
}

// There are three answers: the text, an empty text when the variant is missing or holds no string,
// and none when the entry has no "LocalizeKey".
std::optional<std::string> VQUtilityLocalize::localizeStringWithKeyArray(
    const KeyPath& path) const {
  // back() on an empty path would be undefined, hence the test. An empty path then gives none
  // through entryAtPath.
  if (!path.empty())
    if (auto shown = keyInPlaceOfText(path.back())) return shown;
  bool hasKeys = false;
  const auto* chosen = chosenKey(entryAtPath(path), &hasKeys);
  if (!hasKeys) return std::nullopt;
  if (auto text = textOfKeyValue(chosen)) return text;
  return std::string();
}

std::optional<VQUtilityLocalize::Texts> VQUtilityLocalize::localizeStringArrayWithKeyArray(
    const KeyPath& path) const {
  bool hasKeys = false;
  const auto* chosen = chosenKey(entryAtPath(path), &hasKeys);
  if (!hasKeys) return std::nullopt;
  return textsOf(chosen);
}

// The list may hold one array for all cartridge types or a dictionary of arrays by type. With a
// plain array the type is ignored; with a dictionary an absent or unknown type gives an empty
// list.
std::optional<VQUtilityLocalize::Texts> VQUtilityLocalize::localizeStringArrayWithKeyArray(
    const KeyPath& path, Text cartridgeType) const {
  bool hasKeys = false;
  const auto* chosen = chosenKey(entryAtPath(path), &hasKeys);
  if (!hasKeys) return std::nullopt;
  if (chosen != nullptr && chosen->isDictionary()) {
    if (!cartridgeType) return Texts{};
    return textsOf(chosen->asDictionary()->find(*cartridgeType));
  }
  return textsOf(chosen);
}

std::optional<platform::Dictionary> VQUtilityLocalize::localizeStringDicWithKeyArray(
    const KeyPath& path) const {
  bool hasKeys = false;
  const auto* chosen = chosenKey(entryAtPath(path), &hasKeys);
  if (!hasKeys) return std::nullopt;
  const auto* names = chosen ? chosen->asDictionary() : nullptr;
  if (names == nullptr) return platform::Dictionary{};
  return textDictionaryOf(*names);
}

std::optional<std::string> VQUtilityLocalize::zepLocalizeStringJobTitleApplySettings() const {
  return localizeStringWithKeyArray({"Common", "ApplySettingTitle"});
}

std::optional<std::string> VQUtilityLocalize::zepLocalizeStringJobTitleGetStatus() const {
  return localizeStringWithKeyArray({"Common", "CollectingSettingTitle"});
}

std::optional<std::string> VQUtilityLocalize::zepLocalizeStringJobStatusWaiting() const {
  return localizeStringWithKeyArray({"Common", "StandbyAlert"});
}

// The argument is filled into the looked-up format. Only a missing entry gives none; an empty
// format is still passed to fillTextFormat.
std::optional<std::string> VQUtilityLocalize::zepLocalizeStringJobStatusSendError(
    std::string_view argument) const {
  const auto format = localizeStringWithKeyArray({"Common", "NotExecutedAlert"});
  if (!format) return std::nullopt;
  return platform::fillTextFormat(*format, {std::string(argument)});
}

}  // namespace caretaker
