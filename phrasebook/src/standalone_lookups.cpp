// Look-ups without a context: by bundle and model, by print queue, from an
// open PPD, for a named localization, and the numbered variants of plain
// bundle strings.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "phrasebook/phrasebook.h"
#include "phrasebook_internal.h"
#include "platform/core/file_io.h"
#include "platform/core/text_encoding.h"
#include "platform/printing/printers.h"

namespace phrasebook {
namespace {

// The fallback chain of the numbered variants, in order.
constexpr uint16_t kVariantChain[] = {1, 257, 4353, 513, 769, 1025, 1281, 1537};
constexpr size_t kMaxPPDPathLength = 255;

// The top four bits are the tens and the next four the units: 4353 is 0x1101, so 1 x 10 + 1 = 11,
// and 1537 is 0x0601, so 6. Flags 1 gives 0, the plain key.
int variantNumber(uint16_t flags) { return (flags >> 12) * 10 + ((flags >> 8) & 15); }

std::string numberedKey(std::string_view key, int number) {
  // variantNumber yields at most 15 x 10 + 15 = 165, so "_165" and its terminator fit.
  char suffix[8];
  std::snprintf(suffix, sizeof suffix, "_%02d", number);
  return std::string(key) + suffix;
}

// The bundle's "VQLocalizable.strings" of a localization read as text, the
// way systems before 10.5 read it: UTF-16 with a byte-order mark, with the
// escapes \r and \" turned into their characters.
std::optional<std::string> readStringsText(const platform::Bundle& bundle,
                                           std::string_view localization) {
  const auto path = bundle.resourcePath(kTableVQ, "strings", {}, localization);
  if (!path) return std::nullopt;
  auto bytes = platform::readFile(*path, platform::StringsTable::kMaxFileBytes);
  if (!bytes.ok()) return std::nullopt;
  auto text = platform::decodeText(*bytes, platform::TextEncoding::Utf16);
  if (!text.ok()) return std::nullopt;
  std::string out;
  const std::string& in = *text;
  for (size_t i = 0; i < in.size(); ++i) {
    // The bound on i + 1 keeps a backslash at the very end as it is; other escapes, such as \n,
    // are also copied unchanged.
    if (in[i] == '\\' && i + 1 < in.size() && (in[i + 1] == 'r' || in[i + 1] == '"')) {
      out.push_back(in[i + 1] == 'r' ? '\r' : '"');
      ++i;
    } else {
      out.push_back(in[i]);
    }
  }
  return out;
}

}  // namespace
}  // namespace phrasebook

using namespace phrasebook;

std::shared_ptr<const platform::StringsTable> vq_loadLocalizableStringsWithPlist(
    std::string_view localization) {
  auto bundle = ownBundle();
  // An empty localization is refused here rather than passed on to a resource look-up that names
  // none.
  if (bundle == nullptr || localization.empty()) return nullptr;
  const auto path = bundle->resourcePath(kTableVQ, "strings", {}, localization);
  if (!path) return nullptr;
  auto table = platform::StringsTable::readFile(*path);
  if (!table.ok()) return nullptr;
  return std::make_shared<const platform::StringsTable>(std::move(table).value());
}

std::string vq_copyStringForLocalizationWithPlist(const platform::StringsTable* table,
                                                  std::string_view key) {
  if (table == nullptr) return std::string(key);
  return table->lookup(key);
}

void vq_releaseLocalizableStringsWithPlist(std::shared_ptr<const platform::StringsTable>& table) {
  table.reset();
}

std::string PDE_CFBundleCopyLocalizedString(const platform::Bundle& bundle, std::string_view key) {
  return bundle.localizedString(key);
}

std::string UTL_CFBundleCopyLocalizedString(const platform::Bundle& bundle, std::string_view key,
                                            uint16_t flags) {
  const std::string_view table = (flags & 0xff) == 1 ? kTableCLS : std::string_view{};
  const auto chainEnd = std::end(kVariantChain);
  int number = variantNumber(flags);
  // Flags 513 (0x0201) read "CLSLocalizable" and try key_02; stepping back, 4353 gives key_11, 257
  // gives key_01, and 1 gives number 0, which ends the loop at the plain key. Flags 512 are not in
  // the chain: they try key_02 in the default table, then the plain key.
  auto position = std::find(std::begin(kVariantChain), chainEnd, flags);
  while (number > 0) {
    const std::string numbered = numberedKey(key, number);
    const std::string text = lookupOr(bundle, table, numbered, kMissing);
    // lookupOr returns exactly kMissing both for a missing entry and for a "none" in another case,
    // so a plain comparison is enough.
    if (text != kMissing) return text;
    // Step back along the chain; flags outside it go straight to the plain key.
    if (position == chainEnd || position == std::begin(kVariantChain)) break;
    --position;
    number = variantNumber(*position);
  }
  return lookup(bundle, table, key);
}

namespace phrasebook {
namespace {

// The model's text of (keyword, value) with its databases loaded (status
// that of vq_loadModelTypeInfoDBWithModelID).
std::string modelText(const platform::Bundle& bundle, const VQModelTypeInfoDB& databases,
                      int32_t loadStatus, std::string_view keyword, int16_t value) {
  // After a failed load a slot may be null, so this return has to come before the slots are
  // dereferenced.
  if (loadStatus != kVQPDELSNoErr) return lookup(bundle, kTableVQ, keyword);
  // The model type's text wins over the generic one. A key without a text does not end the search,
  // so the generic database gets its turn.
  for (const auto& database : databases.slot) {
    if (auto key = vq_getLocalizeKeyString(&*database, keyword, value)) {
      const std::string text = lookupOr(bundle, kTableVQ, *key, kMissing);
      if (text != kMissing) return text;
    }
  }
  // No key had a text. The generic key is now looked up with itself as the fallback, and the
  // keyword's own text serves only if the generic database has no key for the pair.
  if (auto key = vq_getLocalizeKeyString(&*databases.slot[1], keyword, value))
    return lookup(bundle, kTableVQ, *key);
  return lookup(bundle, kTableVQ, keyword);
}

}  // namespace
}  // namespace phrasebook

std::string VQ_CFBundleCopyLocalizedStringWithModelID(const platform::Bundle& bundle,
                                                      int16_t modelID, std::string_view keyword,
                                                      int16_t value) {
  // Held for this call only: unless someone else holds the same databases, the next call parses
  // the files again. VQPPDLookupCache avoids that for repeated look-ups.
  VQModelTypeInfoDB databases;
  const int32_t status = vq_loadModelTypeInfoDBWithModelID(modelID, &databases);
  return modelText(bundle, databases, status, keyword, value);
}

std::string UTL_CFBundleCopyLocalizedString2(const platform::Bundle& bundle, int16_t modelID,
                                             std::string_view keyword, int16_t value) {
  return VQ_CFBundleCopyLocalizedStringWithModelID(bundle, modelID, keyword, value);
}

namespace {

// The queue's answer for (keyword, value): its paper's name for "PageSize",
// its PPD's translation for other keywords; none when it has none.
std::optional<std::string> queueAnswer(std::optional<std::string_view> printerID,
                                       std::string_view keyword, int16_t value) {
  if (!printerID || printerID->empty() || keyword.empty()) return std::nullopt;
  // An unknown queue gives none here, before its papers or its PPD are asked for.
  if (!platform::lookupPrinter(*printerID).ok()) return std::nullopt;
  const bool translations = systemHasPPDTranslations();
  // A paper size ends here even without an answer; the PPD's choices are not searched for it.
  if (equalsIgnoringCase(keyword, "PageSize"))
    return createPaperSizeLocalizedNameFromPMPaper(translations, *printerID, value);
  if (!translations) return std::nullopt;
  auto path = platform::copyPrinterPPDPath(*printerID);
  if (!path.ok() || path->string().size() > kMaxPPDPathLength) return std::nullopt;
  // Opened and closed within this call; the returned text is a copy.
  platform::ppd::File ppd = platform::ppd::open(path->c_str());
  return createLocalizedNameFromPPD(keyword, value, ppd.get());
}

}  // namespace

std::string VQ_CopyLocalizedStringWithPrinterID(const platform::Bundle& bundle, int16_t modelID,
                                                std::string_view keyword, int16_t value,
                                                std::optional<std::string_view> printerID) {
  if (auto text = queueAnswer(printerID, keyword, value)) return *text;
  return VQ_CFBundleCopyLocalizedStringWithModelID(bundle, modelID, keyword, value);
}

std::string VQ_CopyLocalizedStringWithPrinterIDForLocalization(
    const platform::Bundle& bundle, int16_t modelID, std::string_view keyword, int16_t value,
    std::optional<std::string_view> printerID, std::string_view localization) {
  // localization has no part in the queue's answer; it is used only when the queue has none.
  if (auto text = queueAnswer(printerID, keyword, value)) return *text;
  return VQ_CFBundleCopyLocalizedStringWithModelIDForLocalization(bundle, modelID, keyword, value,
                                                                  localization);
}

std::optional<std::string> VQ_CopyLocalizedStringFromPPD(const platform::Bundle& bundle,
                                                         int16_t modelID, std::string_view keyword,
                                                         int16_t value, ppd_file_t* ppd) {
  // Its ownPPD is null, so an open PPD counts as foreign and is localized in this call.
  VQPPDLookupCache once;
  return VQ_CopyLocalizedStringFromPPD(bundle, modelID, keyword, value, ppd, once);
}

std::optional<std::string> VQ_CopyLocalizedStringFromPPD(const platform::Bundle& bundle,
                                                         int16_t modelID, std::string_view keyword,
                                                         int16_t value, ppd_file_t* ppd,
                                                         VQPPDLookupCache& cache) {
  if (equalsIgnoringCase(keyword, "PageSize")) return std::nullopt;
  if (systemHasPPDTranslations() && ppd != nullptr) {
    std::optional<std::string> text;
    if (ppd != cache.ownPPD) {
      text = createLocalizedNameFromPPD(keyword, value, ppd);
    } else {
      // A failed localization is not recorded and is tried again at the next look-up.
      if (!cache.ownPPDLocalized) cache.ownPPDLocalized = platform::localizePPD(ppd);
      if (cache.ownPPDLocalized) text = nameFromLocalizedPPD(keyword, value, ppd);
    }
    if (text) return text;
  }
  if (equalsIgnoringCase(keyword, "KLVQMediaType") && ppd != nullptr) {
    // Reached only when no PPD translation was found. With module type "2" the databases are left
    // out, and value 5 gives "KLVQMediaType 5", in the caller's spelling of the keyword.
    if (ppd_attr_t* moduleType = platform::ppd::findAttr(ppd, "KLVQParamModuleType", nullptr)) {
      if (moduleType->value != nullptr && std::string_view(moduleType->value) == "2")
        return std::string(keyword) + " " + std::to_string(value);
    }
  }
  // The status is kept even for a failed load, so there is no second try. modelID counts only in
  // that first load: a cache must serve a single model.
  if (!cache.loadStatus)
    cache.loadStatus = vq_loadModelTypeInfoDBWithModelID(modelID, &cache.databases);
  return modelText(bundle, cache.databases, *cache.loadStatus, keyword, value);
}

bool VQ_IsUnresolvedText(const platform::Bundle& bundle, const VQPPDLookupCache& cache,
                         std::string_view keyword, int16_t value, std::string_view text) {
  if (text.empty() || text == keyword || text == "String not found") return true;
  // A value whose real text equals the option's name is also reported as unresolved.
  if (bundle.localizedString(keyword, "", "VQLocalizable") == text) return true;
  for (const auto& database : cache.databases.slot) {
    // Slots stay empty while no look-up with this cache has needed the databases, or where a load
    // failed.
    if (database == nullptr) continue;
    if (auto stringKey = vq_getLocalizeKeyString(database.get(), keyword, value);
        stringKey && *stringKey == text)
      return true;
  }
  return false;
}

std::string VQ_CFBundleCopyLocalizedStringWithModelIDForLocalization(
    const platform::Bundle& bundle, int16_t modelID, std::string_view keyword, int16_t value,
    std::string_view localization) {
  const bool platformTables = systemHasPPDTranslations();
  std::shared_ptr<const platform::StringsTable> table;
  std::optional<std::string> text;
  if (platformTables) {
    // From 10.5 on the table comes from the framework's own bundle; before that, the text is read
    // from the bundle passed in.
    table = vq_loadLocalizableStringsWithPlist(localization);
    if (table == nullptr) return std::string(keyword);
  } else {
    text = readStringsText(bundle, localization);
    if (!text || text->empty()) return std::string(keyword);
  }
  VQModelTypeInfoDB databases;
  if (vq_loadModelTypeInfoDBWithModelID(modelID, &databases) != kVQPDELSNoErr)
    return std::string(keyword);

  // The generic database contributes its string key as it stands; no text is looked up for it.
  const auto genericKeyOrKeyword = [&]() {
    auto genericKey = vq_getLocalizeKeyString(&*databases.slot[1], keyword, value);
    return genericKey ? *genericKey : std::string(keyword);
  };
  const auto key = vq_getLocalizeKeyString(&*databases.slot[0], keyword, value);
  if (!key) return genericKeyOrKeyword();
  std::string answer;
  if (platformTables) {
    answer = vq_copyStringForLocalizationWithPlist(table.get(), *key);
  } else {
    answer = parseStringsText(*text, *key).value_or(*key);
  }
  // Both sources give the key back when they lack it, so equality means no text; a translation
  // identical to its key is treated the same way.
  if (answer == *key) return genericKeyOrKeyword();
  return answer;
}
