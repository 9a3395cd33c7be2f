// Accessor queries and display texts shared by the writers.
#include <cstdio>

#include "failure_report.h"
#include "writers.h"

namespace queuesetup {

namespace {

// Asks the device's accessor which values an option offers and what its default is, and finds the
// texts shown for options, titles and media. The queries return a status, with accessor lists
// unpacked into an OptionList, while small wrappers turn a failed query into false or a fallback.
// Menu queries go through pointersOf, which lays a MenuSettings out as the pointer vector the
// accessor takes. Display texts come from the old PPD first, unless the PPD is generated, and then
// from the localized tables. Defaults are kept in the context between calls.
constexpr std::size_t kTextBufferSize = 100;  // texts of at most 99 bytes

}  // namespace

// The accessor's status is passed on unchanged, and *values is emptied first, so after a failure
// the caller holds an empty list and not an earlier answer.
int availableValues(AutoSetupContext* context, std::int16_t item, OptionList* values) {
  values->clear();
  if (context->accessor == nullptr) return kAutoSetupFailed;
  accessors::ValueList list{};
  const int status = context->accessor->GetAvailableValues(item, list, nullptr);
  if (status != 0) return status;
  // The first element is the count and the values follow it: {3, 1, 2, 5} gives the list 1, 2, 5.
  const int count = list[0];
  // The count becomes the end of a pointer range below, so a negative or oversized one is refused
  // before it is used.
  if (count < 0 || static_cast<std::size_t>(count) > accessors::kValueListCapacity)
    return kAutoSetupFailed;
  values->assign(list + 1, list + 1 + count);
  return kAutoSetupNoErr;
}

bool contains(const OptionList& list, std::int16_t value) {
  for (std::int16_t v : list)
    if (v == value) return true;
  return false;
}

// A failed query counts as "not offered"; callers that must tell the two apart use availableValues
// with contains.
bool itemOffers(AutoSetupContext* context, std::int16_t item, std::int16_t value) {
  OptionList values;
  return availableValues(context, item, &values) == kAutoSetupNoErr && contains(values, value);
}

int defaultValue(AutoSetupContext* context, std::int16_t item, std::int16_t* value) {
  if (context->accessor == nullptr) return kAutoSetupFailed;
  // The writers ask for the same defaults hundreds of times; the accessor's
  // answers change only with its table switch (which forgets them). A
  // failed query is asked again: what it leaves in *value is the caller's.
  if (auto known = context->defaultValues.find(item); known != context->defaultValues.end()) {
    *value = known->second;
    return kAutoSetupNoErr;
  }
  const int status = context->accessor->GetDefaultValue(item, value);
  if (status == 0) context->defaultValues.emplace(item, *value);
  return status;
}

// The fallback is returned by name on failure, because the failed query may already have written
// something into value.
std::int16_t defaultOr(AutoSetupContext* context, std::int16_t item, std::int16_t fallback) {
  std::int16_t value = fallback;
  if (defaultValue(context, item, &value) != 0) return fallback;
  return value;
}

bool hasRollSupply(AutoSetupContext* context) {
  OptionList rolls;
  if (availableValues(context, accessors::kItemRollSupplies, &rolls) != kAutoSetupNoErr)
    return false;
  for (std::int16_t v : rolls)
    if (v != accessors::kSupplyNone) return true;
  return false;
}

namespace {

// A set slot gets a pointer to its copy in store and an unset one stays null, so a slot set to 0
// still differs from one not set. The pointers lead into store, which must outlive the returned
// vector.
accessors::SettingsVector pointersOf(
    const MenuSettings& settings, std::array<std::int16_t, accessors::kSettingSlotCount>& store) {
  accessors::SettingsVector vector{};
  for (std::size_t i = 0; i < store.size(); ++i) {
    if (settings.values[i]) {
      store[i] = *settings.values[i];
      vector[i] = &store[i];
    }
  }
  return vector;
}

}  // namespace

int menuLinkInfo(AutoSetupContext* context, const MenuSettings& settings, std::int16_t changed,
                 std::int16_t required, OptionList* list) {
  list->clear();
  if (context->accessor == nullptr) return kAutoSetupFailed;
  // Declared in this function, not inside pointersOf, so that the pointers in vector are still
  // good during the accessor call.
  std::array<std::int16_t, accessors::kSettingSlotCount> store{};
  const accessors::SettingsVector vector = pointersOf(settings, store);
  accessors::ValueList values{};
  const int status = context->accessor->GetMenuLinkInfo(vector, changed, required, values);
  if (status != 0) return status;
  const int count = values[0];
  if (count < 0 || static_cast<std::size_t>(count) > accessors::kValueListCapacity)
    return kAutoSetupFailed;
  list->assign(values + 1, values + 1 + count);
  return kAutoSetupNoErr;
}

int menuLinkInfoDefault(AutoSetupContext* context, const MenuSettings& settings,
                        std::int16_t changed, std::int16_t required, std::int16_t* value) {
  if (context->accessor == nullptr) return kAutoSetupFailed;
  std::array<std::int16_t, accessors::kSettingSlotCount> store{};
  const accessors::SettingsVector vector = pointersOf(settings, store);
  return context->accessor->GetMenuLinkInfoDefault(vector, changed, required, value);
}

// Items without a default are set to 0 and not left out, so the accessor receives a value for each
// slot named here. Margin type, special mode and output type are fixed and not queried.
MenuSettings defaultMenuSettings(AutoSetupContext* context, std::int16_t media) {
  MenuSettings settings;
  settings.set(accessors::kSlotMediaType, media);
  settings.set(accessors::kSlotPrintQuality, defaultOr(context, accessors::kItemPrintQuality, 0));
  settings.set(accessors::kSlotMediaSupply, defaultOr(context, accessors::kItemMediaSupply, 0));
  settings.set(accessors::kSlotHalftone, defaultOr(context, accessors::kItemHalftone, 0));
  settings.set(accessors::kSlotBanner, defaultOr(context, accessors::kItemBanner, 0));
  settings.set(accessors::kSlotCartridge, defaultOr(context, accessors::kItemCartridge, 0));
  settings.set(accessors::kSlotGrayScale, defaultOr(context, accessors::kItemGrayScale, 0));
  settings.set(accessors::kSlotMarginType, 0);
  settings.set(accessors::kSlotSpecialMode, 0);
  settings.set(accessors::kSlotDuplexPrinting,
               defaultOr(context, accessors::kItemDuplexPrinting, 0));
  settings.set(accessors::kSlotPaperSize, defaultOr(context, accessors::kItemPaperSize, 0));
  settings.set(accessors::kSlotPrintPurpose, defaultOr(context, accessors::kItemPrintPurpose, 0));
  settings.set(accessors::kSlotOutputType, 1);
  return settings;
}

std::string mediaDisplayName(AutoSetupContext* context, std::int16_t media) {
  MediaNameAccessor* names = context->mediaNameAccessor.get();
  if (names == nullptr) return {};
  // Models from 501 up give 1, except 507 and 508: 500 gives 0, 501 gives 1, 507 gives 0.
  const unsigned char modelVariant =
      context->modelID >= 501 && context->modelID != 507 && context->modelID != 508 ? 1 : 0;
  unsigned long needed = 0;
  // The first call has no buffer and fetches the length; the second fills a buffer of that size.
  if (names->GetMediaNameWithModelID(media, nullptr, 0, &needed, modelVariant) != 0 || needed == 0)
    return {};
  // The extra zeroed byte leaves room for a terminator if the reported length does not count one.
  std::vector<char> buffer(needed + 1);
  if (names->GetMediaNameWithModelID(media, buffer.data(), buffer.size(), &needed, modelVariant) !=
      0)
    return {};
  return buffer.data();
}

// A null keyword skips the old PPD and goes straight to the localized title.
std::optional<std::string> titleText(AutoSetupContext* context, const char* keyword,
                                     std::int32_t number) {
  std::string text;
  if (!context->generatedMode() && keyword != nullptr &&
      AutoSetupCopyPPDText(context->oldPPD, keyword, nullptr, &text, kTextBufferSize))
    return text;
  if (AutoSetupCopyLocalizedText(context, kPDETitle, number, &text, 256))
    return std::string(cutAtCharacter(text, kTextBufferSize - 1));
  AutoSetupNoteFailure("no title %d for %s", number, keyword != nullptr ? keyword : "-");
  return std::nullopt;
}

// The value in decimal is the choice name looked up in the old PPD, so 5 is searched as "5". The
// keyword must not be null: it also names the localized table and is printed in the failure note.
std::optional<std::string> choiceText(AutoSetupContext* context, const char* keyword,
                                      std::int32_t value) {
  std::string text;
  if (!context->generatedMode()) {
    const std::string choice = std::to_string(value);
    if (AutoSetupCopyPPDText(context->oldPPD, keyword, choice.c_str(), &text, kTextBufferSize))
      return text;
  }
  if (AutoSetupCopyLocalizedText(context, keyword, value, &text, 256))
    return std::string(cutAtCharacter(text, kTextBufferSize - 1));
  AutoSetupNoteFailure("no text for %s %d", keyword, value);
  return std::nullopt;
}

}  // namespace queuesetup
