// Translation entries and the translation lines of every language.
#include "queuesetup/translations.h"

#include <algorithm>
#include <cstring>

#include "failure_report.h"
#include "platform/printing/cups_ppd.h"
#include "ppd_line_search.h"
#include "text_encoding.h"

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
  list->localizationLoaded =
      VQPDELSLoadLocalizableStringsForLocalization(list->session.get(), localization) != nullptr;
  return kAutoSetupNoErr;
}

void AutoSetupUnloadLocalization(AutoSetupContext* context) {
  AutoSetupTranslationList* list = context->translations.get();
  if (list == nullptr) return;
  VQPDELSUnloadLocalizableStrings(list->session.get());
  list->localizationLoaded = false;
}

bool AutoSetupCopyLocalizedText(AutoSetupContext* context, std::string_view table,
                                std::int32_t number, std::string* text, std::size_t size) {
  AutoSetupTranslationList* list = context->translations.get();
  if (list == nullptr || !list->localizationLoaded || !list->databasesLoaded || table.empty())
    return false;
  if (number < INT16_MIN || number > INT16_MAX) return false;
  const auto value = static_cast<std::int16_t>(number);
  std::optional<std::string> key;
  for (const auto& database : list->databases.slot) {
    if (!database) continue;
    key = vq_getLocalizeKeyString(&*database, table, value);
    if (key) break;
  }
  if (!key) return false;
  std::string found = VQPDELSCopyLocalizedString(list->session.get(), table, value);
  if (found.empty() || found == *key || found == table) return false;
  if (found.size() + 1 > size) return false;
  *text = std::move(found);
  return true;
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
      for (const AutoSetupLanguage& language : kAutoSetupLanguages)
        if (word == language.code) {
          languages.push_back(language);
          break;
        }
    }
    start = end + 1;
  }
  return languages;
}

std::string AutoSetupTranslationLine(std::string_view code, std::string_view keyword,
                                     std::string_view name, std::string_view text) {
  std::string head = "*";
  if (!code.empty()) {
    head.append(code);
    head.push_back('.');
  }
  head.append(keyword);
  head.push_back(' ');
  head.append(name);
  head.push_back('/');
  const std::string tail = ": \"\"";
  const std::size_t room = kMaxPPDLineBytes > head.size() + tail.size()
                               ? kMaxPPDLineBytes - head.size() - tail.size()
                               : 0;
  std::string line = head;
  line.append(cutAtCharacter(text, room));
  line.append(tail);
  line.push_back('\n');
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
  if (!entry.table) return false;
  if (!AutoSetupCopyLocalizedText(context, *entry.table, entry.number, text, kLookupBufferSize))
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
      context->output.append(
          AutoSetupTranslationLine(language.code, entry.keyword, entry.name, text));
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
        context->output.append(
            AutoSetupTranslationLine(language.code, entry.keyword, entry.name, *entry.text));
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
          context->output.append(
              AutoSetupTranslationLine(language.code, entry.keyword, entry.name, *found));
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
      context->output.append(
          AutoSetupTranslationLine(language.code, entry.keyword, entry.name, text));
    }
    AutoSetupUnloadLocalization(context);
  }
  return kAutoSetupNoErr;
}

}  // namespace queuesetup
