// Display texts of the PPD: the translation entries the writers record, the
// localized-strings session they are looked up in, the old PPD's texts, and
// the translation, reason and marker lines at the end of the PPD.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "phrasebook/phrasebook.h"
#include "queuesetup/context.h"

namespace queuesetup {

struct AutoSetupLanguage {
  const char* localization;  // strings of Phrasebook2 and Statuskit
  const char* code;          // PPD prefix and cupsLanguages word
};
inline constexpr std::array<AutoSetupLanguage, 20> kAutoSetupLanguages = {{
    {"Japanese", "ja"}, {"Dutch", "nl"},    {"French", "fr"}, {"German", "de"}, {"Italian", "it"},
    {"Spanish", "es"},  {"zh_CN", "zh_CN"}, {"pl", "pl"},     {"ru", "ru"},     {"pt", "pt"},
    {"zh_TW", "zh_TW"}, {"ko", "ko"},       {"da", "da"},     {"nb", "no"},     {"sv", "sv"},
    {"fi", "fi"},       {"cs", "cs"},       {"ar", "ar"},     {"tr", "tr"},     {"th", "th"},
}};

struct AutoSetupTranslationEntry {
  std::string keyword;  // at most 40 characters
  std::string name;     // at most 40 characters
  std::optional<std::string> table;
  std::int32_t number = 0;
  std::optional<std::string> text;   // fixed text: no lookup
  std::optional<std::string> alias;  // name searched in the old PPD
  // The strings-table key of table and number, once looked up (the same in
  // every language); it lives in the list's key cache.
  mutable const std::optional<std::string>* key = nullptr;
};

class AutoSetupTranslationList {
 public:
  std::vector<AutoSetupTranslationEntry> entries;
  VQPDELSContextRef session;
  VQModelTypeInfoDB databases;
  bool databasesLoaded = false;
  // The loaded localization's strings (the session owns them), or none.
  const platform::StringsTable* strings = nullptr;
  // The strings-table key of a (table, number) text, found once in the
  // model-type databases: it is the same in every language.
  std::unordered_map<std::string, std::optional<std::string>> keys;
};

// Table of the group, option and preset titles.
inline constexpr const char* kPDETitle = "KLVQPDETitle";
inline constexpr const char* kBackendMessagesLine = "*% Backend error messages -----------------";

int AutoSetupCreateTranslationList(std::int16_t modelID,
                                   std::unique_ptr<AutoSetupTranslationList>* list);
int AutoSetupLoadLocalization(AutoSetupContext* context, const char* localization);
void AutoSetupUnloadLocalization(AutoSetupContext* context);

// The loaded localization's text of (table, number), in at most size-1 bytes
// of UTF-8. No when the session, the key or the text is missing (a text that
// would only repeat its key counts as missing), or when it does not fit.
bool AutoSetupCopyLocalizedText(AutoSetupContext* context, std::string_view table,
                                std::int32_t number, std::string* text, std::size_t size);

void AutoSetupAddTranslation(AutoSetupContext* context, std::string_view keyword,
                             std::string_view name, const char* table, std::int32_t number,
                             const char* text);
void AutoSetupAddTranslationWithAlias(AutoSetupContext* context, std::string_view keyword,
                                      std::string_view name, const char* table, std::int32_t number,
                                      const char* text, const char* alias);

// The old PPD's text of an option (choice == null), of one of its choices, or
// of the attribute keyword/choice. At most size-1 bytes, cut at a character.
bool AutoSetupCopyPPDText(ppd_file_t* ppd, const char* keyword, const char* choice,
                          std::string* text, std::size_t size);

// The languages of the old PPD's cupsLanguages that the language table knows.
std::vector<AutoSetupLanguage> AutoSetupReadPPDLanguages(ppd_file_t* ppd, std::size_t maximum);

int AutoSetupWriteTranslations(AutoSetupContext* context);
int AutoSetupWriteTranslationsFromPPD(AutoSetupContext* context);
int AutoSetupWriteBackendMessages(AutoSetupContext* context);
int AutoSetupCopyBackendMessages(AutoSetupContext* context);

// The percent-encoded reason entry, folded into lines (exposed for tests).
std::string AutoSetupFoldReasonEntry(std::string_view prefix, std::string_view keyword,
                                     std::string_view text, const std::string* anchor,
                                     const std::string* bookID);

// A translation line "*<code>.<keyword> <name>/<text>: """ whose text is
// shortened at a character boundary so the line fits the PPD line limit.
std::string AutoSetupTranslationLine(std::string_view code, std::string_view keyword,
                                     std::string_view name, std::string_view text);
// The same line appended to the PPD text.
void AutoSetupAppendTranslationLine(PPDOutput& output, std::string_view code,
                                    std::string_view keyword, std::string_view name,
                                    std::string_view text);

}  // namespace queuesetup
