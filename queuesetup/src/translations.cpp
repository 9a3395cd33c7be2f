// Translation entries and the translation lines of every language.
#include "queuesetup/translations.h"

#include <algorithm>
#include <cstring>

#include "failure_report.h"
#include "platform/printing/cups_ppd.h"
#include "ppd_line_search.h"
#include "queuesetup/text_encoding.h"

namespace queuesetup {

namespace {

constexpr std::size_t kEntryFieldCharacters = 40;
constexpr std::size_t kTranslationCharacters = 80;
constexpr std::size_t kLookupBufferSize = 256;

std::string cut(std::string_view text, std::size_t characters) {
  return std::string(firstCharacters(text, characters));
}

}  // namespace

int AutoSetupCreateTranslationList(std::int16_t modelID,
                                   std::unique_ptr<AutoSetupTranslationList>* list) {
  auto created = std::make_unique<AutoSetupTranslationList>();
  int status = VQPDELSCreate(&created->session);
  if (status != kVQPDELSNoErr) return status;
  status = VQPDELSInitialize(created->session.get(), modelID, std::nullopt);
  if (status != kVQPDELSNoErr) return status;
  // The model-type databases tell a missing text from a text: the session
  // answers a missing one with its key.
  if (vq_loadModelTypeInfoDBWithModelID(modelID, &created->databases) == kVQPDELSNoErr)
    created->databasesLoaded = true;
  *list = std::move(created);
  return kAutoSetupNoErr;
}

int AutoSetupLoadLocalization(AutoSetupContext* context, const char* localization) {
  AutoSetupTranslationList* list = context->translations.get();
  if (list == nullptr) return kAutoSetupNoErr;
  list->strings = VQPDELSLoadLocalizableStringsForLocalization(list->session.get(), localization);
  return kAutoSetupNoErr;
}

void AutoSetupUnloadLocalization(AutoSetupContext* context) {
  AutoSetupTranslationList* list = context->translations.get();
  if (list == nullptr) return;
  VQPDELSUnloadLocalizableStrings(list->session.get());
  list->strings = nullptr;
}

namespace {

// The strings-table key of a (table, number) text, found in the model-type
// databases once per run: it is the same in every language. The reference
// stays valid for the run (the map's nodes never move).
const std::optional<std::string>& localizedKey(AutoSetupTranslationList& list,
                                               std::string_view table, std::int16_t value) {
  std::string cacheKey(table);
  cacheKey.push_back('\0');
  cacheKey.append(std::to_string(value));
  auto cached = list.keys.find(cacheKey);
  if (cached == list.keys.end()) {
    std::optional<std::string> key;
    for (const auto& database : list.databases.slot) {
      if (!database) continue;
      key = vq_getLocalizeKeyString(&*database, table, value);
      if (key) break;
    }
    cached = list.keys.emplace(std::move(cacheKey), std::move(key)).first;
  }
  return cached->second;
}

// The loaded localization's text of a key. The session's own lookup would
// read the model-type databases a second time; the loaded strings table
// answers the key directly.
bool copyTextOfKey(const AutoSetupTranslationList& list, std::string_view table,
                   const std::string& key, std::string* text, std::size_t size) {
  std::string found = vq_copyStringForLocalizationWithPlist(list.strings, key);
  if (found.empty() || found == key || found == table) return false;
  if (found.size() + 1 > size) return false;
  *text = std::move(found);
  return true;
}

bool localizationReady(const AutoSetupTranslationList* list) {
  return list != nullptr && list->strings != nullptr && list->databasesLoaded;
}

}  // namespace

bool AutoSetupCopyLocalizedText(AutoSetupContext* context, std::string_view table,
                                std::int32_t number, std::string* text, std::size_t size) {
  AutoSetupTranslationList* list = context->translations.get();
  if (!localizationReady(list) || table.empty()) return false;
  if (number < INT16_MIN || number > INT16_MAX) return false;
  const auto& key = localizedKey(*list, table, static_cast<std::int16_t>(number));
  return key && copyTextOfKey(*list, table, *key, text, size);
}

void AutoSetupAddTranslationWithAlias(AutoSetupContext* context, std::string_view keyword,
                                      std::string_view name, const char* table, std::int32_t number,
                                      const char* text, const char* alias) {
  if (context->translations == nullptr) return;
  AutoSetupTranslationEntry entry;
  entry.keyword = cut(keyword, kEntryFieldCharacters);
  entry.name = cut(name, kEntryFieldCharacters);
  if (table != nullptr) entry.table = table;
  entry.number = number;
  if (text != nullptr) entry.text = text;
  if (alias != nullptr) entry.alias = alias;
  context->translations->entries.push_back(std::move(entry));
}

void AutoSetupAddTranslation(AutoSetupContext* context, std::string_view keyword,
                             std::string_view name, const char* table, std::int32_t number,
                             const char* text) {
  AutoSetupAddTranslationWithAlias(context, keyword, name, table, number, text, nullptr);
}

bool AutoSetupCopyPPDText(ppd_file_t* ppd, const char* keyword, const char* choice,
                          std::string* text, std::size_t size) {
  if (ppd == nullptr || keyword == nullptr || size == 0) return false;
  const char* found = nullptr;
  if (ppd_option_t* option = platform::ppd::findOption(ppd, keyword)) {
    if (choice == nullptr) {
      found = option->text;
    } else if (ppd_choice_t* c = platform::ppd::findChoice(option, choice)) {
      found = c->text;
    }
  } else if (ppd_attr_t* attr = platform::ppd::findAttr(ppd, keyword, choice)) {
    // An attribute's text is as the file holds it, an option's in UTF-8.
    const std::string decoded = AutoSetupAttributeText(ppd, attr->text);
    if (decoded.empty()) return false;
    *text = std::string(cutAtCharacter(decoded, size - 1));
    return true;
  }
  if (found == nullptr || found[0] == '\0') return false;
  *text = std::string(cutAtCharacter(found, size - 1));
  return true;
}

std::vector<AutoSetupLanguage> AutoSetupReadPPDLanguages(ppd_file_t* ppd, std::size_t maximum) {
  std::vector<AutoSetupLanguage> languages;
  if (ppd == nullptr) return languages;
  ppd_attr_t* attr = platform::ppd::findAttr(ppd, "cupsLanguages", nullptr);
  if (attr == nullptr || attr->value == nullptr) return languages;
  const std::string value(firstCharacters(attr->value, 255));
  std::size_t start = 0;
  while (start <= value.size() && languages.size() < maximum) {
    std::size_t end = value.find(' ', start);
    if (end == std::string::npos) end = value.size();
    const std::string_view word(value.data() + start, end - start);
    if (!word.empty()) {
      // A language listed twice is written once: a second copy of its
      // translations would only repeat every line.
      for (const AutoSetupLanguage& language : kAutoSetupLanguages)
        if (word == language.code) {
          const bool listed = std::any_of(
              languages.begin(), languages.end(),
              [&](const AutoSetupLanguage& l) { return std::strcmp(l.code, language.code) == 0; });
          if (!listed) languages.push_back(language);
          break;
        }
    }
    start = end + 1;
  }
  return languages;
}

namespace {

// "*" code "." keyword " " name "/" text ": \"\"": the text is cut at a
// character so that the line fits the PPD line limit.
template <typename Output>
void appendTranslationLine(Output& output, std::string_view code, std::string_view keyword,
                           std::string_view name, std::string_view text) {
  constexpr std::string_view kTail = ": \"\"\n";
  const std::size_t head =
      1 + (code.empty() ? 0 : code.size() + 1) + keyword.size() + 1 + name.size() + 1;
  const std::size_t fixed = head + kTail.size() - 1;  // the line end is not counted
  const std::size_t room = kMaxPPDLineBytes > fixed ? kMaxPPDLineBytes - fixed : 0;
  output.append("*");
  if (!code.empty()) {
    output.append(code);
    output.append(".");
  }
  output.append(keyword);
  output.append(" ");
  output.append(name);
  output.append("/");
  output.append(cutAtCharacter(text, room));
  output.append(kTail);
}

}  // namespace

void AutoSetupAppendTranslationLine(PPDOutput& output, std::string_view code,
                                    std::string_view keyword, std::string_view name,
                                    std::string_view text) {
  appendTranslationLine(output, code, keyword, name, text);
}

std::string AutoSetupTranslationLine(std::string_view code, std::string_view keyword,
                                     std::string_view name, std::string_view text) {
  std::string line;
  appendTranslationLine(line, code, keyword, name, text);
  return line;
}

namespace {

// The text of one entry in the loaded localization: its fixed text, or the
// localized text of its table and number. No when it is missing or longer
// than the PPD allows.
bool entryText(AutoSetupContext* context, const AutoSetupTranslationEntry& entry,
               std::string* text) {
  if (entry.text) {
    *text = *entry.text;
    return true;
  }
  AutoSetupTranslationList* list = context->translations.get();
  if (!entry.table || !localizationReady(list)) return false;
  if (entry.number < INT16_MIN || entry.number > INT16_MAX) return false;
  // The entry keeps its key for the languages after the first.
  if (entry.key == nullptr)
    entry.key = &localizedKey(*list, *entry.table, static_cast<std::int16_t>(entry.number));
  if (!*entry.key || !copyTextOfKey(*list, *entry.table, **entry.key, text, kLookupBufferSize))
    return false;
  return characterCount(*text) <= kTranslationCharacters;
}

}  // namespace

int AutoSetupWriteTranslations(AutoSetupContext* context) {
  for (const AutoSetupLanguage& language : kAutoSetupLanguages) {
    AutoSetupLoadLocalization(context, language.localization);
    context->output.append("\n");
    for (const AutoSetupTranslationEntry& entry : context->translations->entries) {
      std::string text;
      if (!entryText(context, entry, &text)) {
        AutoSetupNoteFailure("no %s text for %s %s (table %s, number %d)", language.code,
                             entry.keyword.c_str(), entry.name.c_str(),
                             entry.table ? entry.table->c_str() : "-", entry.number);
        AutoSetupUnloadLocalization(context);
        return kAutoSetupFailed;
      }
      AutoSetupAppendTranslationLine(context->output, language.code, entry.keyword, entry.name,
                                     text);
    }
    AutoSetupUnloadLocalization(context);
  }
  return kAutoSetupNoErr;
}

// ---------------------------------------------------------------------------
// Queue mode: texts copied from the old PPD file line by line.

namespace {

bool isPaperKeyword(const std::string& keyword) {
  return keyword == "PageSize" || keyword == "PageRegion" || keyword == "ImageableArea" ||
         keyword == "PaperDimension";
}

}  // namespace

int AutoSetupWriteTranslationsFromPPD(AutoSetupContext* context) {
  AutoSetupPPDLineSearch search(context->ppdPath);
  if (!search.isOpen()) return kAutoSetupNoErr;
  for (const AutoSetupLanguage& language : AutoSetupReadPPDLanguages(context->oldPPD, 256)) {
    AutoSetupLoadLocalization(context, language.localization);
    context->output.append("\n");
    for (const AutoSetupTranslationEntry& entry : context->translations->entries) {
      if (entry.text) {
        AutoSetupAppendTranslationLine(context->output, language.code, entry.keyword, entry.name,
                                       *entry.text);
        continue;
      }
      const std::string prefix = std::string(language.code) + "." + entry.keyword + " ";
      const std::string key = prefix + entry.name + "/";
      if (entry.alias || !isPaperKeyword(entry.keyword)) {
        const std::string searchKey = entry.alias ? prefix + *entry.alias + "/" : key;
        // A text found in the old PPD that libcups could not read in the new
        // one (the search also finds text inside quoted values) is not
        // copied: the localized text takes its place.
        auto found = search.find(std::string(firstCharacters(searchKey, 255)));
        if (found && AutoSetupIsReadableTranslation(*found)) {
          AutoSetupAppendTranslationLine(context->output, language.code, entry.keyword, entry.name,
                                         *found);
          continue;
        }
      }
      std::string text;
      if (!entryText(context, entry, &text)) {
        AutoSetupNoteFailure("no %s text for %s %s (table %s, number %d)", language.code,
                             entry.keyword.c_str(), entry.name.c_str(),
                             entry.table ? entry.table->c_str() : "-", entry.number);
        AutoSetupUnloadLocalization(context);
        return kAutoSetupFailed;
      }
      AutoSetupAppendTranslationLine(context->output, language.code, entry.keyword, entry.name,
                                     text);
    }
    AutoSetupUnloadLocalization(context);
  }
  return kAutoSetupNoErr;
}

}  // namespace queuesetup
