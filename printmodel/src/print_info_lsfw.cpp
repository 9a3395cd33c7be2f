// Printer information whose option and choice names come from the localized
// strings framework.
#include <utility>

#include "phrasebook/phrasebook.h"
#include "printercore/media_ids.h"
#include "printmodel/option_titles.h"
#include "printmodel/print_info.h"

using printmodel::Number;

// Succeeds even when the strings framework is not found: the object then works as printer
// information but gives no names. Only a missing callback or unreadable change information gives
// null.
std::shared_ptr<ZEPPrintInfo_LSfw2> ZEPPrintInfo_LSfw2::initWithCallback(
    std::shared_ptr<const platform::ZEPPDEPluginCallback> callback) {
  if (callback == nullptr) return nullptr;
  std::shared_ptr<ZEPPrintInfo_LSfw2> info(new ZEPPrintInfo_LSfw2(std::move(callback)));
  if (!info->readChangeInfo()) return nullptr;
  // The ID is taken once here, because the name lookups below pass modelID_ on without asking for
  // it again.
  info->modelID_ = printmodel::shortValue(info->modelID());
  info->fwBundle_ = printmodel::stringsFrameworkBundle();
  // The host's PPD stays the same for the host callback's life, which the
  // object holds: the framework localizes it once.
  info->lookups_ = std::make_unique<VQPPDLookupCache>(info->ppd());
  return info;
}

// Deleting the unique_ptr members needs their types to be complete, as they are after this file's
// includes.
ZEPPrintInfo_LSfw2::~ZEPPrintInfo_LSfw2() = default;

// Switches the source of the names to another PPD. A file whose PPD does not open changes nothing,
// so the earlier source stays in use.
void ZEPPrintInfo_LSfw2::readNamesFromPPDFile(const char* ppdPath) {
  auto file = VQ_OpenKeptPPDTextFile(ppdPath, modelID_);
  if (file->ppd != nullptr) namesFile_ = std::move(file);
}

ppd_file_t* ZEPPrintInfo_LSfw2::namesPPD() const {
  return namesFile_ != nullptr ? namesFile_->ppd.get() : ppd();
}

// Must choose by the same test as namesPPD: a lookup cache belongs to one PPD, and mixing the two
// would give names from the wrong file.
VQPPDLookupCache& ZEPPrintInfo_LSfw2::namesLookups() const {
  return namesFile_ != nullptr ? namesFile_->lookups : *lookups_;
}

// Both the single name and the name list come through here, so a value has the same name in
// either.
std::optional<std::string> ZEPPrintInfo_LSfw2::choiceName(std::string_view key,
                                                          const Number& value) const {
  if (value.isNull() || fwBundle_ == nullptr) return std::nullopt;
  std::int16_t number = printmodel::shortValue(value);
  // Media IDs can be wider than the 16-bit number the lookup takes, so they are converted first.
  // If that fails the low 16 bits are used: 0x10005 becomes 5. The conversion asks the host's PPD,
  // even when the names come from another file.
  if (key == "KLVQMediaType") {
    ZEPMediaID2Record record{};
    record.mediaID32 = static_cast<std::uint32_t>(value.intValue());
    number = ZEPUtilsConvertMediaID2(ppd(), &record, 0) == 0
                 ? record.mediaID16
                 : static_cast<std::int16_t>(record.mediaID32 & 0xFFFF);
  }
  return VQ_CopyLocalizedStringFromPPD(*fwBundle_, modelID_, key, number, namesPPD(),
                                       namesLookups());
}

std::optional<std::string> ZEPPrintInfo_LSfw2::optionLocalizedNameForKey(
    std::string_view key) const {
  const auto title = printmodel::optionTitleNumber(key);
  if (!title || fwBundle_ == nullptr) return std::nullopt;
  auto text = VQ_CopyLocalizedStringFromPPD(*fwBundle_, modelID_, "KLVQPDETitle", *title,
                                            namesPPD(), namesLookups());
  // A title the framework cannot name (it falls back to the table's
  // keyword or string key) is no title: no label shows a keyword.
  if (text && VQ_IsUnresolvedText(*fwBundle_, namesLookups(), "KLVQPDETitle", *title, *text))
    return std::nullopt;
  return text;
}

std::optional<std::string> ZEPPrintInfo_LSfw2::choiceLocalizedNameForKey(
    std::string_view key, const Number& value) const {
  return choiceName(key, value);
}

printmodel::StringList ZEPPrintInfo_LSfw2::choiceLocalizedNamesForKey(std::string_view key) const {
  const auto numbers = choicesForKey(key);
  if (!numbers) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& number : *numbers) {
    // A choice without a name is dropped, so the names do not line up by index with choicesForKey.
    if (auto name = choiceName(key, number)) names.push_back(std::move(*name));
  }
  if (names.empty()) return std::nullopt;
  return names;
}
