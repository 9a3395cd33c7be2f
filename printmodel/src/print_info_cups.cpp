// Printer information from the print dialog host and the queue's PPD.
#include <cstdlib>

#include "dialogshell/shell_helpers.h"
#include "printercore/media_ids.h"
#include "printercore/model.h"
#include "printmodel/ppd_readers.h"
#include "printmodel/print_info.h"

using printmodel::Number;

namespace {

using printmodel::asciiText;
using printmodel::mappedPPDPath;
using printmodel::utf8Text;

// An upper bound for the scan in profilePaths, which otherwise ends at the first profile the PPD
// lacks.
constexpr int kMaxProfileIndexScan = 1023;

}  // namespace

namespace printmodel {

std::int16_t profileTypeOfColorModel(const std::optional<std::string>& colorModel) {
  // "RGB16" -> 16. A missing or shorter default (PPD input) is type 0, never a
  // read past the name's end.
  if (!colorModel || colorModel->size() < 4) return 0;
  // The first three characters are skipped whatever they are, and the number is read from the
  // rest.
  return static_cast<std::int16_t>(platform::Value(colorModel->substr(3)).intValue());
}

}  // namespace printmodel

// An object is handed out only after the PPD's change information has been read. The methods that
// use ppdAttrChangeInfo_ rely on this and do not check again.
std::shared_ptr<ZEPCupsPrintInfo2> ZEPCupsPrintInfo2::initWithCallback(
    std::shared_ptr<const platform::ZEPPDEPluginCallback> callback) {
  if (callback == nullptr) return nullptr;
  std::shared_ptr<ZEPCupsPrintInfo2> info(new ZEPCupsPrintInfo2(std::move(callback)));
  if (!info->readChangeInfo()) return nullptr;
  return info;
}

bool ZEPCupsPrintInfo2::readChangeInfo() {
  // Zero is the success code of this call.
  return VQUtilsReadChangeInfoFromPPDForCUPS(ppd(), &ppdAttrChangeInfo_) == 0;
}

std::optional<std::string> ZEPCupsPrintInfo2::attributeForKey(std::string_view keyword) const {
  return printmodel::ppdAttributeValue(ppd(), keyword);
}

// A missing attribute gives a null Number, which callers can tell from an attribute whose value is
// 0.
Number ZEPCupsPrintInfo2::integerAttribute(std::string_view keyword) const {
  const auto value = attributeForKey(keyword);
  if (!value) return {};
  return Number(static_cast<long>(platform::Value(*value).intValue()));
}

std::optional<std::string> ZEPCupsPrintInfo2::optionLocalizedNameForKey(
    std::string_view key) const {
  return printmodel::ppdOptionText(ppd(), key);
}

// Works in two steps: the converter turns the number into the PPD's choice keyword, and the PPD
// gives that keyword's text. If either is missing there is no name.
std::optional<std::string> ZEPCupsPrintInfo2::choiceLocalizedNameForKey(std::string_view key,
                                                                        const Number& value) const {
  const auto keyword = converter().choiceStringForKey(key, value);
  if (!keyword) return std::nullopt;
  return printmodel::ppdChoiceText(ppd(), key, *keyword);
}

printmodel::StringList ZEPCupsPrintInfo2::choiceLocalizedNamesForKey(std::string_view key) const {
  return printmodel::ppdChoiceTexts(ppd(), key);
}

// Keeps the answers per key for the PPD they came from, so repeated queries need neither the PPD
// search nor the conversion.
Number ZEPCupsPrintInfo2::defChoiceForKey(std::string_view key) const {
  ppd_file_t* file = ppd();
  // A different PPD pointer makes the kept answers worthless, so they are cleared before the
  // lookup.
  if (file != defaultChoicesPPD_) {
    defaultChoices_.clear();
    defaultChoicesPPD_ = file;
  }
  if (const auto known = defaultChoices_.find(key); known != defaultChoices_.end())
    return known->second;
  const auto choice = printmodel::ppdDefaultChoice(file, key);
  Number value = choice ? converter().choiceNumberForKey(key, *choice) : Number();
  // A null answer is kept as well, so a key without a default is not searched for again.
  defaultChoices_.emplace(std::string(key), value);
  return value;
}

// Choices that the converter has no number for are left out. This list can therefore be shorter
// than choiceLocalizedNamesForKey, and the two must not be paired by index.
printmodel::NumberList ZEPCupsPrintInfo2::choicesForKey(std::string_view key) const {
  const auto keywords = printmodel::ppdChoiceKeywords(ppd(), key);
  if (!keywords) return std::nullopt;
  std::vector<Number> numbers;
  for (const auto& keyword : *keywords) {
    Number n = converter().choiceNumberForKey(key, keyword);
    if (!n.isNull()) numbers.push_back(std::move(n));
  }
  if (numbers.empty()) return std::nullopt;
  return numbers;
}

// The ID is worked out once per PPD. Without a PPD nothing kept is used and the lookup runs each
// time.
Number ZEPCupsPrintInfo2::modelID() const {
  ppd_file_t* file = ppd();
  if (file != nullptr && file == modelIDPPD_) return modelID_;
  const auto value = product();
  const std::int16_t id = VQUtilsGetModleIDFromProduct(value ? value->c_str() : nullptr);
  // The lookup's 0 stands for an unknown product and becomes a null Number, so callers test isNull
  // rather than compare with 0.
  modelID_ = id == 0 ? Number() : Number(id);
  modelIDPPD_ = file;
  return modelID_;
}

std::optional<std::string> ZEPCupsPrintInfo2::product() const { return attributeForKey("Product"); }

std::optional<std::string> ZEPCupsPrintInfo2::nameTblPath() const {
  return utf8Text(ppdAttrChangeInfo_.nameTblPath);
}

// A PPD without this default counts as 0, so the result is not null, unlike that of
// defChoiceForKey itself.
Number ZEPCupsPrintInfo2::tableSwitchInfo() const {
  Number value = defChoiceForKey("KLVQTableSwitchInfo");
  return value.isNull() ? Number(std::int16_t{0}) : value;
}

// Finds the name's place among the PPD's profile names and converts it to the index used in the
// cupsICCProfile entries. No name, or one not in the list, goes through the same conversion as
// position 0.
Number ZEPCupsPrintInfo2::profileIDWithName(std::optional<std::string_view> name) const {
  // The names and the colour model are always the PPD's own (this class's
  // operations, never a subclass's), so the position matches the PPD's
  // cupsICCProfile entries.
  std::int16_t position = 0;
  const auto names = ZEPCupsPrintInfo2::choiceLocalizedNamesForKey("KLVQProfileID");
  if (name && names) {
    for (std::size_t i = 0; i < names->size(); ++i) {
      if ((*names)[i] == *name) {
        // Positions count from 1, because 0 is taken for "not found": the second name gives 2. The
        // first of two equal names wins.
        position = static_cast<std::int16_t>(i + 1);
        break;
      }
    }
  }
  const std::int16_t type = printmodel::profileTypeOfColorModel(ZEPCupsPrintInfo2::defColorModel());
  std::int16_t index = 0;
  // Where the conversion does not succeed, the position itself serves as the ID.
  if (ZEPUtilsGetSupportICCProfileIndex(position, &index, type) == 0) return Number(index);
  return Number(position);
}

std::optional<std::string> ZEPCupsPrintInfo2::printerUtilityPath() const {
  return mappedPPDPath(attributeForKey("APPrinterUtilityPath"));
}

// The address the host's printer reports comes first, and the PPD's entry serves when there is no
// printer or the call fails. ioCapability differs: it looks at the PPD's entry alone.
std::optional<std::string> ZEPCupsPrintInfo2::deviceURI() const {
  if (const auto printer = callback_->PMPrinter()) {
    if (auto uri = printer->copyDeviceURI(); uri.ok()) return std::move(uri).value();
  }
  return attributeForKey("KLVQDeviceURI");
}

// The host's printer ID serves as the queue name; without a printer there is none.
std::optional<std::string> ZEPCupsPrintInfo2::queueName() const {
  const auto printer = callback_->PMPrinter();
  if (printer == nullptr) return std::nullopt;
  return printer->printerID();
}

// Walks the profile positions from 1 and looks up the PPD entry for each index the colour model
// supports. Positions that are not supported are passed over, while a supported one without an
// entry ends the scan.
printmodel::StringList ZEPCupsPrintInfo2::profilePaths() const {
  const auto colorModel = defColorModel();
  const std::int16_t type = printmodel::profileTypeOfColorModel(colorModel);
  std::vector<std::string> paths;
  if (ppd() == nullptr || !colorModel) return std::nullopt;
  for (int i = 1; i <= kMaxProfileIndexScan; ++i) {
    std::int16_t index = 0;
    if (ZEPUtilsGetSupportICCProfileIndex(i, &index, type) != 0) continue;
    // The selector joins colour model and index with dots, the last one included: "RGB16" and
    // index 5 give "RGB16.5.".
    const std::string selector = *colorModel + "." + std::to_string(index) + ".";
    ppd_attr_t* attr = platform::ppd::findAttr(ppd(), "cupsICCProfile", selector.c_str());
    if (attr == nullptr) break;  // the first missing profile ends the scan
    // A profile whose path cannot be decoded or resolved is left out, but the scan goes on.
    if (auto path = mappedPPDPath(utf8Text(attr->value))) paths.push_back(std::move(*path));
  }
  if (paths.empty()) return std::nullopt;
  return paths;
}

// These are the PPD's keywords for the paper sizes, not the texts shown to the user.
printmodel::StringList ZEPCupsPrintInfo2::paperNames() const {
  return printmodel::ppdChoiceKeywords(ppd(), "PageSize");
}

std::optional<std::string> ZEPCupsPrintInfo2::defPaperName() const {
  return printmodel::ppdDefaultChoice(ppd(), "PageSize");
}

Number ZEPCupsPrintInfo2::db_profile_spec() const {
  return Number(static_cast<std::uint32_t>(ppdAttrChangeInfo_.dbProfileSpec));
}

Number ZEPCupsPrintInfo2::combinedDBModelID() const { return Number(ppdAttrChangeInfo_.tableID); }

std::optional<std::string> ZEPCupsPrintInfo2::profileConvTableName() const {
  return asciiText(ppdAttrChangeInfo_.convName);
}

Number ZEPCupsPrintInfo2::helpBundleType() const { return integerAttribute("KLVQHelpType"); }

std::optional<std::string> ZEPCupsPrintInfo2::helpBundleURL() const {
  return attributeForKey("APHelpBook");
}

Number ZEPCupsPrintInfo2::utilPrefType() const { return integerAttribute("KLVQUtilPrefType"); }

Number ZEPCupsPrintInfo2::ioCapability() const {
  // 0 none, 1 one-way, 2 two-way over the driver's own transports, 3 two-way
  // by SNMP over IPP; judged by the PPD's KLVQDeviceURI.
  const auto uri = attributeForKey("KLVQDeviceURI");
  if (!uri) return Number(0);
  // The schemes are compared by prefix and with case, so an upper-case scheme matches none and
  // ends as 0.
  const auto startsWith = [&](std::string_view prefix) { return uri->starts_with(prefix); };
  if (startsWith("mdns") || startsWith("dnssd")) {
    // For a discovered printer the service type inside the URI decides, as the scheme says nothing
    // about the transport.
    const auto type = dialogshell::serviceTypeOfURI(*uri);
    if (!type) return Number(0);
    if (*type == "_printer._tcp") return Number(1);
    if (*type == "_riousbprint._tcp") return Number(2);
    // The two IPP types are the ones that go on past this chain, to the same test as an "ipp" URI.
    if (*type != "_ipp._tcp" && *type != "_ipps._tcp") return Number(0);
  } else if (startsWith("lpd") || startsWith("smb")) {
    return Number(1);
  } else if (!startsWith("ipp")) {  // "ipp" also covers "ipps"
    for (const char* own :
         {"usb", "kelvovqnetwork", "bluetooth", "kelvovqfirewire", "riousbprint"}) {
      if (startsWith(own)) return Number(2);
    }
    return Number(0);
  }
  // IPP: two-way by SNMP only where the PPD records 10.9 or later and SNMP type 1.
  if (!RunningOn109OrLaterWithPPD(ppd())) return Number(1);
  return Number(snmpType().intValue() == 1 ? 3 : 1);
}

// Read by strtoll rather than integerAttribute, which narrows to long. Text without leading digits
// gives 0, while a missing attribute gives null.
Number ZEPCupsPrintInfo2::popDBTime() const {
  const auto value = attributeForKey("KLVQPrinterPOPDBTime");
  if (!value) return {};
  return Number(static_cast<long long>(std::strtoll(value->c_str(), nullptr, 10)));
}

printmodel::StringList ZEPCupsPrintInfo2::duplexes() const {
  return printmodel::ppdChoiceKeywords(ppd(), "Duplex");
}

std::optional<std::string> ZEPCupsPrintInfo2::defDuplex() const {
  return printmodel::ppdDefaultChoice(ppd(), "Duplex");
}

bool ZEPCupsPrintInfo2::isReportLevelsSupported() const {
  const auto commands = attributeForKey("cupsCommands");
  // A plain substring search, so a longer command name that contains ReportLevels would count too.
  return commands && commands->find("ReportLevels") != std::string::npos;
}

Number ZEPCupsPrintInfo2::imageProcessingType() const {
  return integerAttribute("KLVQImageProcessingType");
}
Number ZEPCupsPrintInfo2::paramModuleType() const {
  return integerAttribute("KLVQParamModuleType");
}
Number ZEPCupsPrintInfo2::snmpType() const { return integerAttribute("KLVQSNMPType"); }

// Keeps two cases apart: an unset entry has a known meaning and gives 1, while missing settings or
// a failed read give null.
Number ZEPCupsPrintInfo2::pageToPaperScaleToFit() const {
  const auto settings = callback_->printSettings();
  if (settings == nullptr) return {};
  const auto read = settings->getValue("com.apple.print.PageToPaperMappingType");
  if (!read.ok()) return {};
  if (!read->has_value()) return Number(1);  // unset: the page is not scaled
  if (!(*read)->isNumber()) return {};       // not a number: the read failed
  return Number(static_cast<long>((*read)->intValue()));
}

// Here an unset entry and a failed read both count as false; null is left for the case without
// print settings.
Number ZEPCupsPrintInfo2::suggestedPaper() const {
  const auto settings = callback_->printSettings();
  if (settings == nullptr) return {};
  const auto read = settings->getValue("PaperInfoIsSuggested");
  if (!read.ok() || !read->has_value()) return Number(false);
  return Number((*read)->boolValue());
}

Number ZEPCupsPrintInfo2::paperSourceSizeErrSupported() const {
  return integerAttribute("KLVQPaperSourceSizeErrSupported");
}
Number ZEPCupsPrintInfo2::statusType() const { return integerAttribute("KLVQStatusType"); }
// The key is spelled differently from the method's name, so search for both when changing it.
Number ZEPCupsPrintInfo2::xrmpType() const { return integerAttribute("KLVQNMMPType"); }

// The result, such as "RGB16", supplies both the profile type and the first part of the profile
// selector.
std::optional<std::string> ZEPCupsPrintInfo2::defColorModel() const {
  return printmodel::ppdDefaultChoice(ppd(), "ColorModel");
}
