// VQUtilityLocalize: every text the utility shows, chosen in two steps: a
// localisation list says which key of the application's string table
// (Localizable.strings of the main bundle) to use, possibly per printer
// model, and the string table turns the key into the text of the user's
// language at the time of each question.
//
// List shape: function -> key [-> sub-key] -> entry, an entry being
// {"LocalizeType": {variant: "id,id,..."}, "LocalizeKey": {variant: K}}
// with the default variant "DEFAULT". What K holds (one key, a list of keys,
// a dictionary of keys) depends on the operation; a K of another kind counts
// as absent. A key the table lacks shows as the key itself. A list that
// exists but cannot be read is reported once; the English list stands in
// for a damaged translation, and without any readable list each single
// text shows as the last key of its path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "caretaker/VQUtilityInformation.h"

namespace caretaker {

class VQUtilityLocalize : public VQUtilityInformation {
 public:
  using Text = std::optional<std::string_view>;
  using Texts = std::vector<std::string>;
  using KeyPath = std::vector<std::string>;

  // The application's shared list "ZEPLocalizeInfo".
  explicit VQUtilityLocalize(std::int64_t modelID);
  // Any named list (spelled as the view creator calls it).
  VQUtilityLocalize(std::int64_t modelID, std::string_view resorceName);

  std::int64_t modelID() const { return modelID_; }

  // The text of one string-table key in the user's language: the key itself
  // when the table lacks it, empty for none.
  static std::string localizedText(Text key);

  // Variant choice: the last variant of "LocalizeType" whose list holds the
  // model ID (pieces split at ",", not trimmed, compared ignoring case);
  // "DEFAULT" when none does.
  std::string zepLocalizeStringTypeForFunction(Text function, Text key) const;
  std::string zepLocalizeStringTypeForFunction(Text function, Text key, Text subKey) const;
  std::string zepLocalizeStringTypeWithDictionary(const platform::Dictionary* entry) const;

  // Texts by function and key.
  std::optional<std::string> zepLocalizeStringForFunction(Text function, Text key) const;
  std::optional<std::string> zepLocalizeStringForFunctionFeeder(Text function, Text key,
                                                                Text feeder) const;
  std::optional<std::string> zepLocalizeStringForFunction(Text function, Text key,
                                                          Text subKey) const;
  std::optional<std::string> zepLocalizeStringForFunction(Text function, Text key, Text subKey,
                                                          Text feeder) const;
  Texts zepLocalizeStringSetForFunction(Text function, Text key) const;
  Texts zepLocalizeStringSetForFunction(Text function, Text key, Text subKey) const;
  std::optional<Texts> zepLocalizeStringArrayWithFunction(Text function, Text cartridgeState,
                                                          Text key) const;
  std::optional<platform::Dictionary> zepLocalizeStringDicWithFunction(Text function, Text key,
                                                                       Text subKey) const;
  std::optional<std::string> menuTitle(Text panelName) const;

  // Texts by key path.
  std::optional<std::string> localizeStringWithKeyArray(const KeyPath& path) const;
  std::optional<Texts> localizeStringArrayWithKeyArray(const KeyPath& path) const;
  std::optional<Texts> localizeStringArrayWithKeyArray(const KeyPath& path,
                                                       Text cartridgeType) const;
  std::optional<platform::Dictionary> localizeStringDicWithKeyArray(const KeyPath& path) const;

  // Common texts of the application.
  std::optional<std::string> zepLocalizeStringJobTitleApplySettings() const;
  std::optional<std::string> zepLocalizeStringJobTitleGetStatus() const;
  std::optional<std::string> zepLocalizeStringJobStatusWaiting() const;
  // The translation filled as a format with the one argument ("%@", "%1$@";
  // never printf: a stray "%d" stays text).
  std::optional<std::string> zepLocalizeStringJobStatusSendError(std::string_view argument) const;

 protected:
  // For the per-panel classes: the shared list is not read.
  struct OwnList {
    std::string_view resourceName;
  };
  VQUtilityLocalize(std::int64_t modelID, OwnList list);

  // The entry at a path of keys from the root; none when a step is missing
  // or not a dictionary (an empty path gives none).
  const platform::Dictionary* entryAt(std::initializer_list<Text> keys) const;
  const platform::Dictionary* entryAtPath(const KeyPath& path) const;
  // K: the entry's "LocalizeKey" / chosen variant. hasKeys tells whether the
  // entry had "LocalizeKey" at all.
  const platform::Value* chosenKey(const platform::Dictionary* entry, bool* hasKeys) const;

  // Loads the list; a list that exists but cannot be read is reported once.
  void loadTexts(std::string_view resourceName);
  // The key itself when the list could not be read at all (a text in place
  // of none); none otherwise.
  std::optional<std::string> keyInPlaceOfText(Text key) const;

  static Texts textsOf(const platform::Value* keys);
  static platform::Dictionary textDictionaryOf(const platform::Dictionary& keys);

 private:
  std::int64_t modelID_;
};

}  // namespace caretaker
