// The look-up context: one model, one print queue, one strings table.
#include <string>

#include "phrasebook/phrasebook.h"
#include "phrasebook_internal.h"
#include "platform/printing/printers.h"

// State of one look-up sequence. While strings is set, texts come from that table through
// databases; without it, from the printer's papers or the framework bundle. The context holds the
// strings table, so a pointer lent by the loader lasts until the next load, unload or release.
struct VQPDELSContext {
  int16_t modelID = 0;
  std::optional<std::string> printerID;
  std::shared_ptr<const platform::Bundle> bundle;
  std::shared_ptr<void> reserved;  // released with the strings; nothing sets it
  std::shared_ptr<const platform::StringsTable> strings;
  VQModelTypeInfoDB databases;
  // Set only after both databases loaded, so a failed load is tried again at the next look-up.
  bool databasesLoaded = false;
  std::optional<platform::PrinterDescription> printer;
  platform::ppd::File ppd;  // closed on unload; the context never opens one
};

using namespace phrasebook;

void VQPDELSContextDeleter::operator()(VQPDELSContext* context) const {
  std::default_delete<VQPDELSContext>()(context);
}

int32_t VQPDELSCreate(VQPDELSContextRef* context) {
  if (context == nullptr) return kVQPDELSNoErr;
  // A context the caller still held is destroyed by this reset.
  context->reset(std::make_unique<VQPDELSContext>().release());
  return kVQPDELSNoErr;
}

int32_t VQPDELSInitialize(VQPDELSContext* context, int16_t modelID,
                          std::optional<std::string_view> printerID) {
  if (context == nullptr) return kVQPDELSBundleNotFound;
  context->modelID = modelID;
  context->printerID =
      printerID ? std::optional<std::string>(std::string(*printerID)) : std::nullopt;
  context->bundle = ownBundle();
  return context->bundle != nullptr ? kVQPDELSNoErr : kVQPDELSBundleNotFound;
}

void VQPDELSLoadLocalizableStrings(VQPDELSContext* context) {
  if (context == nullptr || context->printer || !context->printerID) return;
  auto printer = platform::lookupPrinter(*context->printerID);
  // A failed look-up leaves printer empty, so a later call asks again; one that succeeded is not
  // repeated.
  if (printer.ok()) context->printer = std::move(printer).value();
}

const platform::StringsTable* VQPDELSLoadLocalizableStringsForLocalization(
    VQPDELSContext* context, std::string_view localization) {
  if (context == nullptr) return nullptr;
  // Dropped before loading, so a failed load leaves no table and look-ups take the route without
  // one instead of answering in the previous localization.
  context->strings.reset();
  context->strings = vq_loadLocalizableStringsWithPlist(localization);
  return context->strings.get();
}

std::string VQPDELSCopyLocalizedString(VQPDELSContext* context, std::string_view keyword,
                                       int16_t value) {
  if (context == nullptr) return std::string(keyword);
  if (context->strings != nullptr) {
    if (!context->databasesLoaded) {
      if (vq_loadModelTypeInfoDBWithModelID(context->modelID, &context->databases) != kVQPDELSNoErr)
        return std::string(keyword);
      context->databasesLoaded = true;
    }
    // The model type's slot comes before the generic one. The first key found ends the search even
    // when the table has no text for it; the key itself is then the answer.
    for (const auto& database : context->databases.slot)
      if (auto key = vq_getLocalizeKeyString(&*database, keyword, value))
        return vq_copyStringForLocalizationWithPlist(context->strings.get(), *key);
    return std::string(keyword);
  }
  // printer is set only by VQPDELSLoadLocalizableStrings; without that call, paper sizes go to the
  // model look-up like other keywords.
  if (context->printer && equalsIgnoringCase(keyword, "PageSize")) {
    if (auto name = createPaperSizeLocalizedNameFromPMPaper(systemHasPPDTranslations(),
                                                            context->printer->id, value))
      return *name;
  }
  if (context->bundle == nullptr) return std::string(keyword);
  return VQ_CFBundleCopyLocalizedStringWithModelID(*context->bundle, context->modelID, keyword,
                                                   value);
}

void VQPDELSUnloadLocalizableStrings(VQPDELSContext* context) {
  if (context == nullptr) return;
  // Databases, printer and bundle stay, so later look-ups still work, without the table.
  context->ppd.reset();
  context->reserved.reset();
  context->strings.reset();
}

void VQPDELSRelease(VQPDELSContextRef& context) { context.reset(); }
