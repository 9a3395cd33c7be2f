// Phrasebook2: the display texts of a printer model's print options.
//
// A (PPD keyword, numeric value) pair of a model becomes the text a user
// sees in two steps: the model's model-type database (a property list per
// model type, with a generic one of number 0) maps the pair to a string key,
// and the key is looked up in the "VQLocalizable" strings table. Paper sizes
// are named through the printer's own paper list, option values through the
// translations of the queue's PPD.
//
// The framework's own resources (strings tables per localization, model-type
// databases) live in its bundle, /Library/Printers/Kelvo/QKPrinter/Frameworks/
// Phrasebook2.framework, found through the platform's path table.
//
// Every look-up ends in a text: the string key, the keyword or, failing all
// else, "String not found". Functions that may have no answer say so.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "phrasebook/model_type.h"
#include "platform/core/bundle.h"
#include "platform/core/strings_table.h"
#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"

// Status codes.
inline constexpr int32_t kVQPDELSNoErr = 0;
inline constexpr int32_t kVQPDELSBundleNotFound = -10003;
inline constexpr int32_t kVQPDELSDatabaseNotFound = -1006;

// The framework bundle's identifier.
inline constexpr const char* kPhrasebookBundleIdentifier = "org.kelvo.qk.phrasebook2";

// ---------------------------------------------------------------------------
// Look-up context: create, initialize, load a printer or a localization's
// strings table, copy strings, unload, release.

struct VQPDELSContext;
struct VQPDELSContextDeleter {
  void operator()(VQPDELSContext* context) const;
};
using VQPDELSContextRef = std::unique_ptr<VQPDELSContext, VQPDELSContextDeleter>;

// 0; *context receives a new, empty context.
int32_t VQPDELSCreate(VQPDELSContextRef* context);
// Sets the model and the print queue (or none) and finds the framework's own
// bundle: 0, or -10003 when the bundle is not installed.
int32_t VQPDELSInitialize(VQPDELSContext* context, int16_t modelID,
                          std::optional<std::string_view> printerID);
// Creates the printing-manager printer of the context's queue (once).
void VQPDELSLoadLocalizableStrings(VQPDELSContext* context);
// Loads the "VQLocalizable" table of the named localization into the context
// (replacing one loaded before) and lends it; null when it cannot be read.
const platform::StringsTable* VQPDELSLoadLocalizableStringsForLocalization(
    VQPDELSContext* context, std::string_view localization);
// The display text of (keyword, value); the keyword when nothing names it.
std::string VQPDELSCopyLocalizedString(VQPDELSContext* context, std::string_view keyword,
                                       int16_t value);
// Closes the context's PPD and drops its strings table.
void VQPDELSUnloadLocalizableStrings(VQPDELSContext* context);
// Releases everything the context holds, and the context.
void VQPDELSRelease(VQPDELSContextRef& context);

// The localized name of a paper-size ID among the papers of a print queue:
// the queue's paper whose PPD paper name (or paper ID) is one of the names
// the paper-size ID goes by. None when the ID has no system name, no paper
// matches, or flag is false.
std::optional<std::string> createPaperSizeLocalizedNameFromPMPaper(bool flag,
                                                                   std::string_view printerID,
                                                                   int16_t paperSizeID);
// The translated text of (keyword, value) in an open PPD for the user's
// language: the choice's text, or for "KLVQPDETitle" the text of the option
// whose keyword number the value is. None for an unknown option or choice.
std::optional<std::string> createLocalizedNameFromPPD(std::string_view keyword, int16_t value,
                                                      ppd_file_t* ppd);

// ---------------------------------------------------------------------------
// Model-type databases and stand-alone look-ups.

// Slot 0: the model type's database; slot 1: the generic database (number 0).
// A database file is parsed once while some holder still uses it: loading
// it again then shares that reading, unless the file changed since.
struct VQModelTypeInfoDB {
  std::shared_ptr<const platform::Dictionary> slot[2];
};

// The model type whose database a model uses.
int16_t VQModelTypeOfModelID(int16_t modelID);

// 0 when both databases loaded; -1006 when either is missing (a loaded slot
// stays filled); -10003 when the framework bundle is missing.
int32_t vq_loadModelTypeInfoDBWithModelID(int16_t modelID, VQModelTypeInfoDB* databases);
// The string key of (keyword, value), or none.
std::optional<std::string> vq_getLocalizeKeyString(const platform::Dictionary* database,
                                                   std::string_view keyword, int16_t value);
void vq_releaseModelTypeInfoDBWithModelID(VQModelTypeInfoDB* databases);

// The framework's "VQLocalizable" table of a localization, or null.
std::shared_ptr<const platform::StringsTable> vq_loadLocalizableStringsWithPlist(
    std::string_view localization);
// The table's entry for key, or the key itself.
std::string vq_copyStringForLocalizationWithPlist(const platform::StringsTable* table,
                                                  std::string_view key);
void vq_releaseLocalizableStringsWithPlist(std::shared_ptr<const platform::StringsTable>& table);

// The bundle's default strings table entry for key (the key when missing).
std::string PDE_CFBundleCopyLocalizedString(const platform::Bundle& bundle, std::string_view key);
// Numbered variants: the low byte of flags picks the table ("CLSLocalizable"
// for 1, the default table otherwise), the high byte a two-digit number d =
// (flags >> 12) x 10 + ((flags >> 8) & 15); key "_dd" is tried, then the
// variants before it in the chain 1, 257, 4353, 513, 769, 1025, 1281, 1537,
// ending at the plain key.
std::string UTL_CFBundleCopyLocalizedString(const platform::Bundle& bundle, std::string_view key,
                                            uint16_t flags);
// The model's text of (keyword, value) in the bundle's "VQLocalizable" table.
std::string VQ_CFBundleCopyLocalizedStringWithModelID(const platform::Bundle& bundle,
                                                      int16_t modelID, std::string_view keyword,
                                                      int16_t value);
std::string UTL_CFBundleCopyLocalizedString2(const platform::Bundle& bundle, int16_t modelID,
                                             std::string_view keyword, int16_t value);
// Through the print queue (its papers, its PPD's translations), else the
// model look-up.
std::string VQ_CopyLocalizedStringWithPrinterID(const platform::Bundle& bundle, int16_t modelID,
                                                std::string_view keyword, int16_t value,
                                                std::optional<std::string_view> printerID);
// From an open PPD; none for "PageSize".
std::optional<std::string> VQ_CopyLocalizedStringFromPPD(const platform::Bundle& bundle,
                                                         int16_t modelID, std::string_view keyword,
                                                         int16_t value, ppd_file_t* ppd);
// What the look-up above prepares on every call, kept for a caller that asks
// many texts of one model: the model's databases, loaded on the first
// look-up and kept (a changed file is not read again for this caller), and
// the caller's own PPD, localized once on the first look-up that reads its
// translations. ownPPD must stay open and unchanged while the cache is used.
struct VQPPDLookupCache {
  explicit VQPPDLookupCache(ppd_file_t* ownPPD = nullptr) : ownPPD(ownPPD) {}
  ppd_file_t* ownPPD;
  VQModelTypeInfoDB databases;
  std::optional<int32_t> loadStatus;  // of vq_loadModelTypeInfoDBWithModelID, once loaded
  bool ownPPDLocalized = false;
};
// The same look-up with the cache; another PPD than the cache's own is
// localized on every call, as above.
std::optional<std::string> VQ_CopyLocalizedStringFromPPD(const platform::Bundle& bundle,
                                                         int16_t modelID, std::string_view keyword,
                                                         int16_t value, ppd_file_t* ppd,
                                                         VQPPDLookupCache& cache);
// Whether an answer of the look-up above for (keyword, value) names
// nothing, so no label may show it: empty text, or one of the look-up's
// fall-backs when nothing names the pair (the keyword itself, "String not
// found", the keyword's own text, which is the option's name and names no
// value, or the string key a model-type database of the cache maps the pair
// to when no strings table has it).
bool VQ_IsUnresolvedText(const platform::Bundle& bundle, const VQPPDLookupCache& cache,
                         std::string_view keyword, int16_t value, std::string_view text);
// A PPD file opened for text look-ups, with its look-up cache (the cache's
// own PPD). Localizing a PPD and loading the model's databases cost more
// than most look-ups, and every reader of a dialog (the printer information,
// the panels' texts) asks of the same file: the one opened last is kept and
// answered again while the file is unchanged (device, inode, size, time) and
// the model and the language are the same. The look-ups only read the PPD;
// they prepare the cache on first use, so it is shared on the main thread
// only. With no path, or a file that does not open, a fresh one without a
// PPD, kept by nobody.
struct VQPPDTextFile {
  platform::ppd::File ppd;
  VQPPDLookupCache lookups;
};
std::shared_ptr<VQPPDTextFile> VQ_OpenKeptPPDTextFile(const char* ppdPath, int16_t modelID);
// For a named localization.
std::string VQ_CFBundleCopyLocalizedStringWithModelIDForLocalization(const platform::Bundle& bundle,
                                                                     int16_t modelID,
                                                                     std::string_view keyword,
                                                                     int16_t value,
                                                                     std::string_view localization);
std::string VQ_CopyLocalizedStringWithPrinterIDForLocalization(
    const platform::Bundle& bundle, int16_t modelID, std::string_view keyword, int16_t value,
    std::optional<std::string_view> printerID, std::string_view localization);
