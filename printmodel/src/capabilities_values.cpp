// PPD values of keys, accessor items and media-ID conversions.
#include <algorithm>
#include <array>

#include "accessors/capacities.h"
#include "printercore/media_ids.h"
#include "printercore/paper.h"
#include "printmodel/print_capabilities.h"

using printmodel::Number;
using printmodel::NumberList;

namespace {

// Values of these items are 16-bit media IDs and need widening. The set differs from
// isMediaDefaultItem in one number, 68 here against 67 there, so the two must not be merged.
bool isMediaListItem(std::int16_t item) {
  return item == 1 || item == 68 || item == 73 || item == 74;
}
bool isMediaDefaultItem(std::int16_t item) {
  return item == 1 || item == 67 || item == 73 || item == 74;
}

// Fallbacks of keys that the PPD may lack.
Number defaultFallback(std::string_view key, const ZEPPrintCapabilities2& model) {
  if (key == "KLVQDuplexPrinting") return model.getCmcmDefValueForDuplexPrinting();
  if (key == "KLVQDuplexPrintArea") return Number(std::int16_t{1});
  if (key == "KLVQAutoDuplexCheckBox") return Number(std::int16_t{0});
  return {};
}

// Counterpart of defaultFallback for lists. Both handle the same three keys, and the fallback
// default of 1 or 0 appears in the list given here; a key added to one belongs in the other too.
NumberList valuesFallback(std::string_view key, const ZEPPrintCapabilities2& model) {
  if (key == "KLVQDuplexPrinting") return model.getCmcmDefValuesForDuplexPrinting();
  if (key == "KLVQDuplexPrintArea") return std::vector<Number>{Number(std::int16_t{1})};
  if (key == "KLVQAutoDuplexCheckBox") {
    return std::vector<Number>{Number(std::int16_t{0}), Number(std::int16_t{1})};
  }
  return std::nullopt;
}

}  // namespace

namespace printmodel {

// Both suffix spellings are matched, as is the DMSIZE_MINUS prefix. The comparison is
// case-sensitive.
bool isBorderlessPaperName(std::string_view name) {
  return name.starts_with("DMSIZE_MINUS") || name.ends_with(".FullBreed") ||
         name.ends_with(".FullBleed");
}

// Entries are compared as 16-bit values, so this suits lists of short choices rather than full
// 32-bit media IDs.
bool listContains(const NumberList& list, std::int16_t v) {
  if (!list) return false;
  for (const auto& n : *list) {
    if (shortValue(n) == v) return true;
  }
  return false;
}

}  // namespace printmodel

Number ZEPPrintCapabilities2::defValueForKey(std::string_view key) const {
  if (key == "PageSize") {
    const auto name = zepPrintInfo_->defPaperName();
    if (!name) return {};
    QKPaper paper{};
    // The last argument tells the lookup whether the name is a borderless one. A nonzero result
    // means the paper was not found, and the key then has no value.
    if (QKPaperFindWithPaperName(name->c_str(), &paper, printmodel::isBorderlessPaperName(*name)) !=
        0) {
      return {};
    }
    return Number(static_cast<std::int16_t>(paper.ID));
  }
  // "Duplex" is never looked up in the PPD here. Since defaultFallback has no entry for it either,
  // its value is null.
  if (key != "Duplex") {
    Number value = zepPrintInfo_->defChoiceForKey(key);
    if (!value.isNull()) return value;
  }
  return defaultFallback(key, *this);
}

NumberList ZEPPrintCapabilities2::defValuesForKey(std::string_view key) const {
  if (key == "PageSize") {
    const auto names = zepPrintInfo_->paperNames();
    if (!names) return std::nullopt;
    std::vector<Number> sizes;
    for (const auto& name : *names) {
      // Borderless, sheet and oversize variants are left out of the sizes, which is why the lookup
      // below can always pass false for borderless.
      if (printmodel::isBorderlessPaperName(name) || name.ends_with(".Sheet") ||
          name.ends_with("_OVERSIZE")) {
        continue;
      }
      QKPaper paper{};
      if (QKPaperFindWithPaperName(name.c_str(), &paper, false) == 0) {
        sizes.emplace_back(static_cast<std::int16_t>(paper.ID));
      }
    }
    // An empty result is turned into nullopt, so a page size list that exists has at least one
    // entry.
    if (sizes.empty()) return std::nullopt;
    return sizes;
  }
  if (key != "Duplex") {
    NumberList values =
        key == "KLVQMediaSupply" ? mediaSupplyList() : zepPrintInfo_->choicesForKey(key);
    if (values) return values;
  }
  return valuesFallback(key, *this);
}

printmodel::StringList ZEPPrintCapabilities2::defValueNamesForKey(std::string_view key) const {
  if (key == "PageSize") return zepPrintInfo_->paperLocalizedNames();
  // Names are built from the same supply list that defValuesForKey returns, so both describe the
  // same choices.
  if (key == "KLVQMediaSupply") return capabilityValueNamesForKey(key, mediaSupplyList());
  return zepPrintInfo_->choiceLocalizedNamesForKey(key);
}

NumberList ZEPPrintCapabilities2::getAvailableValues(std::int16_t item) const {
  if (base_ == nullptr) return std::nullopt;
  accessors::ValueList list{};
  if (base_->GetAvailableValues(item, list, nullptr) != 0) return std::nullopt;
  // Element 0 holds the count and the values start at element 1, so 3, 10, 20, 30 yields 10, 20,
  // 30. The reported count is capped at the capacity to keep the loop inside the buffer.
  const int count = std::min<int>(list[0], static_cast<int>(accessors::kValueListCapacity));
  // A count of zero becomes nullopt, so a returned list is never empty. lastAvailableValue relies
  // on this when it calls back() without a check.
  if (count <= 0) return std::nullopt;
  std::vector<Number> values;
  values.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    values.push_back(isMediaListItem(item) ? convertMediaIDNumFrom16bitTo32bit(list[i])
                                           : Number(list[i]));
  }
  return values;
}

Number ZEPPrintCapabilities2::getDefaultValue(std::int16_t item) const {
  if (base_ == nullptr) return {};
  std::int16_t value = -1;
  if (base_->GetDefaultValue(item, &value) != 0) return {};
  if (isMediaDefaultItem(item)) return convertMediaIDNumFrom16bitTo32bit(value);
  return Number(value);
}

Number ZEPPrintCapabilities2::lastAvailableValue(std::int16_t item) const {
  const NumberList values = getAvailableValues(item);
  if (!values) return {};
  return values->back();
}

// Direction 1 fills the 32-bit ID from the 16-bit one, direction 0 the reverse, and 0 is returned
// on success. With a PPD, the index is built on the first call and reused afterwards; without one,
// each call goes to the utility function.
int ZEPPrintCapabilities2::convertMediaID2(ZEPMediaID2Record* record, int direction) const {
  if (ppd_ == nullptr) return ZEPUtilsConvertMediaID2(nullptr, record, direction);
  if (!mediaID2Index_) mediaID2Index_.emplace(ppd_);
  return mediaID2Index_->convert(record, direction);
}

std::uint32_t ZEPPrintCapabilities2::convertMediaIDFrom16bitTo32bit(std::int16_t mediaID) const {
  ZEPMediaID2Record record{};
  record.mediaID16 = mediaID;
  if (convertMediaID2(&record, 1) == 0) return record.mediaID32;
  // With no conversion the ID is kept, widened with its sign: 5 stays 5, and -1 becomes
  // 0xFFFFFFFF.
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(mediaID));
}

std::int16_t ZEPPrintCapabilities2::convertMediaIDFrom32bitTo16bit(std::uint32_t mediaID) const {
  ZEPMediaID2Record record{};
  record.mediaID32 = mediaID;
  if (convertMediaID2(&record, 0) == 0) return record.mediaID16;
  // With no conversion only the low 16 bits survive: 0x00010005 becomes 5, so different IDs can
  // end up equal.
  return static_cast<std::int16_t>(mediaID);
}

Number ZEPPrintCapabilities2::convertMediaIDNumFrom16bitTo32bit(std::int16_t mediaID) const {
  return Number(convertMediaIDFrom16bitTo32bit(mediaID));
}

std::int16_t ZEPPrintCapabilities2::convertMediaIDFromNumberToShort(const Number& mediaID) const {
  return convertMediaIDFrom32bitTo16bit(static_cast<std::uint32_t>(mediaID.intValue()));
}

// The media in the settings is a 32-bit ID and goes through the conversion. The PPD default used
// in its absence is only shortened.
std::int16_t ZEPPrintCapabilities2::current16bitMediaType() const {
  if (printSettings_ != nullptr && !printSettings_->mediaType().isNull()) {
    return convertMediaIDFromNumberToShort(printSettings_->mediaType());
  }
  return printmodel::shortValue(defValueForKey("KLVQMediaType"));
}

// Searches backwards: it asks the accessor for the bin of each supply and returns the first supply
// whose bin equals the input. Supplies whose query fails are skipped.
Number ZEPPrintCapabilities2::mediaSupplyFromTolmInputBin(const Number& inputBin) const {
  const NumberList supplies = zepPrintInfo_->choicesForKey("KLVQMediaSupply");
  if (!supplies || base_ == nullptr || inputBin.isNull()) return {};
  for (const auto& supply : *supplies) {
    std::int16_t bin = 0;
    if (base_->GetTOLMSupplyCmdInfo(printmodel::shortValue(supply), &bin) == 0 &&
        bin == inputBin.intValue()) {
      return supply;
    }
  }
  return {};
}

Number ZEPPrintCapabilities2::availableCassetteType() const {
  constexpr std::array<std::int64_t, 4> kCassettes = {27, 28, 32, 34};
  const NumberList supplies = zepPrintInfo_->choicesForKey("KLVQMediaSupply");
  if (!supplies) return {};
  // The supplies form the outer loop, so the PPD's order decides, not the order of kCassettes:
  // supplies 7, 32, 27 give 32.
  for (const auto& supply : *supplies) {
    for (const auto cassette : kCassettes) {
      if (supply.intValue() == cassette) return supply;
    }
  }
  return {};
}

// Takes a getter as a member pointer so that one function serves every setting. The result 0 can
// mean either a stored 0 or no settings at all.
std::int16_t ZEPPrintCapabilities2::setting(const Number& (ZEPPrintSettings2::*field)()
                                                const) const {
  if (printSettings_ == nullptr) return 0;
  // The smart pointer is dereferenced first because the standard ones do not overload the ->*
  // operator.
  return printmodel::shortValue(((*printSettings_).*field)());
}
