// The device-mode printer information: the session's current printer and
// what its PPD says.
#include "cups_print_info.h"

#include <limits>

#include "decimal_text.h"
#include "option_keys.h"
#include "paper_names.h"
#include "platform/printing/papers.h"
#include "printercore/media_ids.h"
#include "printercore/model.h"
#include "printercore/paper.h"
#include "printmodel/ppd_readers.h"

namespace optionhub {

namespace {

using printmodel::Number;

// Answers questions about the session's current printer from its PPD, turning keywords into
// numbers; an empty Number or nullopt means there is no answer. Initialization retains the session
// and opens the PPD, and updatePrintInfo opens it again when the printer or the session's copy has
// changed. The paper list is read on first use and dropped whenever the PPD is closed, so both
// belong to the same printer state. Option values, attributes, display texts and profile data are
// read from the open PPD on request.
Number booleanChoice(std::string_view text) {
  if (text == "True") return Number(2);
  if (text == "False") return Number(1);
  return {};
}

}  // namespace

// The key decides how the text is read. With list false, spot colour keys turn "True" into 2 and
// "False" into 1; with list true they are parsed as 16-bit numbers, except
// KLVQFluorescenceSpotColor, which is read as a boolean both ways.
Number choiceNumberForKey(std::string_view key, std::string_view text, bool list) {
  if (key == "KLVQMediaType") {
    // Media types need the full unsigned 32-bit range: 70000 is valid here but would not fit the
    // 16-bit parse below.
    const auto id = parseWhole<std::uint32_t>(text);
    return id ? Number(*id) : Number();
  }
  if (key == "KLVQFluorescenceSpotColor" || (!list && isSpotColourKey(key))) {
    return booleanChoice(text);
  }
  const auto value = parseWhole<std::int16_t>(text);
  return value ? Number(*value) : Number();
}

std::int16_t textLookupNumber(ppd_file_t* ppd, std::string_view key, const Number& value) {
  if (key != "KLVQMediaType") return static_cast<std::int16_t>(value.intValue());
  ZEPMediaID2Record record{};
  record.mediaID32 = static_cast<std::uint32_t>(value.intValue());
  // The conversion returns 0 on success and supplies the 16-bit ID. Otherwise the low 16 bits of
  // the record's 32-bit ID are used, so 65541 gives 5.
  if (ZEPUtilsConvertMediaID2(ppd, &record, 0) == 0) return record.mediaID16;
  return static_cast<std::int16_t>(record.mediaID32 & 0xFFFF);
}

CupsPrintInfoCommon::~CupsPrintInfoCommon() = default;

Number CupsPrintInfoCommon::choiceNumber(std::string_view key, std::string_view text,
                                         bool list) const {
  return choiceNumberForKey(key, text, list);
}

// Writes a number back as a choice keyword in the width its key uses: 65541 becomes "65541" for
// KLVQMediaType but "5" for another key.
std::string CupsPrintInfoCommon::choiceKeyword(std::string_view key, const Number& value) const {
  return key == "KLVQMediaType" ? std::to_string(static_cast<std::uint32_t>(value.intValue()))
                                : std::to_string(static_cast<std::int16_t>(value.intValue()));
}

std::int16_t CupsPrintInfoCommon::textNumber(std::string_view key, const Number& value) const {
  return textLookupNumber(ppd(), key, value);
}

bool CupsPrintInfoCommon::initWithPMPrintSession(PMPrintSession session) {
  // All checks come before the first member is set, so a failed call leaves the object as it was.
  if (session == nullptr) return false;
  const auto printer = session->session->currentPrinter();
  if (printer == nullptr || !printer->printerID()) return false;
  pmPrintSession_ = platform::PMReference<PMPrintSession>::retain(session);
  printerID_ = printer->printerID();
  // A PPD that cannot be opened does not make initialization fail; updatePrintInfo tries again
  // later.
  openCurrentPPD();
  return true;
}

void CupsPrintInfoCommon::closePPD() {
  paperList_.reset();
  // The counter moves on closing as well as on opening, but only if a PPD was open. Replacing an
  // open PPD therefore raises it by two, and a count noted earlier no longer matches once that PPD
  // is gone.
  if (ppdFile_ != nullptr) ++ppdOpenings_;
  ppdFile_.reset();
  ppdFilePath_.clear();
}

void CupsPrintInfoCommon::openCurrentPPD() {
  // Closing first means that a failure further down leaves no PPD open, rather than the previous
  // printer's.
  closePPD();
  auto copy = pmPrintSession_->session->currentPrinterPPD();
  if (!copy.ok()) return;
  // The path reaches libcups as the file system's bytes.
  ppdFile_ = platform::ppd::open(copy->path.c_str());
  ppdGeneration_ = copy->generation;
  if (ppdFile_ == nullptr) return;
  ++ppdOpenings_;
  ppdFilePath_ = copy->path.string();
  platform::localizePPD(ppdFile_.get());  // display texts in the user's language
}

void CupsPrintInfoCommon::updatePrintInfo() {
  if (!pmPrintSession_) return;
  const auto printer = pmPrintSession_->session->currentPrinter();
  // With no usable printer the ID is cleared too, so a printer that appears later counts as a
  // different one and its PPD is opened.
  if (printer == nullptr || !printer->printerID()) {
    closePPD();
    printerID_.reset();
    return;
  }
  // This comparison has to come before the next line overwrites the old ID.
  const bool otherPrinter = printerID_ != printer->printerID();
  printerID_ = printer->printerID();
  // Asking for the PPD brings the session's copy up to date; the PPD is
  // opened again only when the copy was replaced or the printer changed.
  auto copy = pmPrintSession_->session->currentPrinterPPD();
  // The new printer ID is already stored at this point, but the closed PPD alone makes the next
  // successful call open it again.
  if (!copy.ok()) {
    closePPD();
    return;
  }
  if (otherPrinter || ppdFile_ == nullptr || copy->generation != ppdGeneration_) openCurrentPPD();
}

Number CupsPrintInfoCommon::modelID() const {
  const auto product = printmodel::ppdAttributeValue(ppd(), "Product");
  // A missing Product attribute is passed on as null, and an ID of 0 is reported as no model.
  const std::int16_t id = VQUtilsGetModleIDFromProduct(product ? product->c_str() : nullptr);
  if (id == 0) return {};
  return Number(id);
}

Number CupsPrintInfoCommon::ppdOptionDefChoiceForKey(std::string_view key) const {
  const auto choice = printmodel::ppdDefaultChoice(ppd(), key);
  if (!choice) return {};
  // A default is a single choice, not a list, so a spot colour's "True" or "False" becomes 2 or 1
  // here.
  return choiceNumber(key, *choice, false);
}

printmodel::StringList CupsPrintInfoCommon::ppdOptionChoicesForKey(std::string_view key) const {
  return printmodel::ppdChoiceKeywords(ppd(), key);
}

// Attributes are parsed as 16-bit whole numbers whatever the key, without the special cases
// choiceNumber has.
Number CupsPrintInfoCommon::ppdAttrForKey(std::string_view key) const {
  const auto value = printmodel::ppdAttributeValue(ppd(), key);
  if (!value) return {};
  const auto number = parseWhole<std::int16_t>(*value);
  return number ? Number(*number) : Number();
}

Number CupsPrintInfoCommon::defChoiceForKey(std::string_view key) const {
  Number value = ppdOptionDefChoiceForKey(key);
  // The attribute is used both when the option is missing and when its default choice does not
  // convert to a number.
  if (value.isNull()) value = ppdAttrForKey(key);
  return value;
}

printmodel::NumberList CupsPrintInfoCommon::choicesForKey(std::string_view key) const {
  const auto choices = ppdOptionChoicesForKey(key);
  if (!choices) return std::nullopt;
  std::vector<Number> numbers;
  for (const auto& choice : *choices) {
    Number n = choiceNumber(key, choice, true);
    // Choices that do not convert are dropped, so positions here need not match those in
    // ppdOptionChoicesForKey or choiceLocalizedNamesForKey.
    if (!n.isNull()) numbers.push_back(std::move(n));
  }
  if (numbers.empty()) return std::nullopt;
  return numbers;
}

std::optional<std::string> CupsPrintInfoCommon::choiceLocalizedNameForKey(
    std::string_view key, const Number& value) const {
  if (value.isNull()) return std::nullopt;
  if (key == "PageSize") {
    // The name at the position of the first paper (borderless names
    // skipped) whose paper ID is the value.
    for (const auto& paper : currentPaperList()) {
      if (isBorderlessPaperName(paper.ppdPaperName)) continue;
      QKPaper record{};
      // The look-up runs with the borderless flag off, and both IDs are compared as 16-bit values.
      if (QKPaperFindWithPaperName(paper.ppdPaperName.c_str(), &record, false) == 0 &&
          static_cast<std::int16_t>(record.ID) == static_cast<std::int16_t>(value.intValue())) {
        return paper.name;
      }
    }
    return std::nullopt;
  }
  return ppdOptionLocalizedNameForKey(key, choiceKeyword(key, value));
}

printmodel::StringList CupsPrintInfoCommon::choiceLocalizedNamesForKey(std::string_view key) const {
  return printmodel::ppdChoiceTexts(ppd(), key);
}

std::optional<std::string> CupsPrintInfoCommon::ppdOptionLocalizedNameForKey(
    std::string_view key, std::string_view choice) const {
  return printmodel::ppdChoiceText(ppd(), key, choice);
}

printmodel::StringList CupsPrintInfoCommon::ppdOptionLocalizedNamesForKey(
    std::string_view key, const std::vector<std::string>& choices) const {
  std::vector<std::string> names;
  for (const auto& choice : choices) {
    // A choice without a display text is skipped, so the result can be shorter than the list
    // passed in.
    if (auto name = ppdOptionLocalizedNameForKey(key, choice)) names.push_back(std::move(*name));
  }
  if (names.empty()) return std::nullopt;
  return names;
}

namespace {
std::optional<tagChangeInfo> changeInfoOf(ppd_file_t* ppd) {
  tagChangeInfo info{};
  // The reader returns 0 on success. The record is read afresh on each call, so the callers below
  // follow a reopened PPD without any cache to clear.
  if (VQUtilsReadChangeInfoFromPPDForCUPS(ppd, &info) != 0) return std::nullopt;
  return info;
}
}  // namespace

std::optional<std::string> CupsPrintInfoCommon::nameTblPath() const {
  const auto info = changeInfoOf(ppd());
  if (!info) return std::nullopt;
  return printmodel::utf8Text(info->nameTblPath);
}

Number CupsPrintInfoCommon::db_profile_spec() const {
  const auto info = changeInfoOf(ppd());
  if (!info) return {};
  return Number(static_cast<std::uint32_t>(info->dbProfileSpec));
}

Number CupsPrintInfoCommon::combinedDBModelID() const {
  const auto info = changeInfoOf(ppd());
  // A table ID of 0 means there is none, whereas db_profile_spec passes a 0 on as a value.
  if (!info || info->tableID == 0) return {};
  return Number(info->tableID);
}

std::optional<std::string> CupsPrintInfoCommon::profileConvTableName() const {
  const auto info = changeInfoOf(ppd());
  if (!info) return std::nullopt;
  return printmodel::asciiText(info->convName);
}

Number CupsPrintInfoCommon::tableSwitchInfo() const {
  // Only the option's default choice counts here; there is no fallback to an attribute as in
  // defChoiceForKey.
  return ppdOptionDefChoiceForKey("KLVQTableSwitchInfo");
}

// Matches the display text, not the keyword. Those texts were localized when the PPD was opened,
// so the name must be in the same language.
Number CupsPrintInfoCommon::profileIDWithName(std::optional<std::string_view> name) const {
  ppd_option_t* option = printmodel::findPPDOption(ppd(), "KLVQProfileID");
  if (option == nullptr || !name) return {};
  for (int i = 0; i < option->num_choices; ++i) {
    const auto text = printmodel::utf8Text(option->choices[i].text);
    if (text && *text == *name)
      return choiceNumber("KLVQProfileID", option->choices[i].choice, true);
  }
  return {};
}

std::optional<std::string> CupsPrintInfoCommon::profilePathWithName(std::string_view name) const {
  if (ppd() == nullptr) return std::nullopt;
  // The attribute may occur many times. libcups keeps the search position in the PPD itself, so
  // the loop body must not start another attribute search on it.
  for (ppd_attr_t* attr = platform::ppd::findAttr(ppd(), "cupsICCProfile", nullptr);
       attr != nullptr; attr = platform::ppd::findNextAttr(ppd(), "cupsICCProfile", nullptr)) {
    const auto text = printmodel::utf8Text(attr->text);
    // The first matching text decides, even if its path then maps to nothing.
    if (text && *text == name) return printmodel::mappedPPDPath(printmodel::utf8Text(attr->value));
  }
  return std::nullopt;
}

// The list is fetched once and kept. The returned reference holds only until closePPD drops the
// list, so callers must not keep it across updatePrintInfo.
const std::vector<platform::PMPaper>& CupsPrintInfoCommon::currentPaperList() const {
  if (paperList_) return *paperList_;
  std::vector<platform::PMPaper> papers;
  // Without an open PPD there is nothing to keep: the next call asks again.
  if (!pmPrintSession_ || ppdFile_ == nullptr ||
      pmPrintSession_->session->createPaperList(&papers) != platform::kPMNoError) {
    static const std::vector<platform::PMPaper> none;
    return none;
  }
  return paperList_.emplace(std::move(papers));
}

// Nothing is filtered out here or in paperLocalizedNames, so while the same list is kept, equal
// positions in the two results mean the same paper. Empty PPD names stay in as empty strings.
printmodel::StringList CupsPrintInfoCommon::paperNames() const {
  std::vector<std::string> names;
  for (const auto& paper : currentPaperList()) names.push_back(paper.ppdPaperName);
  if (names.empty()) return std::nullopt;
  return names;
}

printmodel::StringList CupsPrintInfoCommon::paperLocalizedNames() const {
  std::vector<std::string> names;
  for (const auto& paper : currentPaperList()) names.push_back(paper.name);
  if (names.empty()) return std::nullopt;
  return names;
}

std::optional<std::string> CupsPrintInfoCommon::defPaperName() const {
  return printmodel::ppdDefaultChoice(ppd(), "PageSize");
}

// This and the similar readers below give an empty number when the attribute is missing or is no
// 16-bit whole number.
Number CupsPrintInfoCommon::utilPrefType() const { return ppdAttrForKey("KLVQUtilPrefType"); }
Number CupsPrintInfoCommon::imageProcessingType() const {
  return ppdAttrForKey("KLVQImageProcessingType");
}
Number CupsPrintInfoCommon::paramModuleType() const { return ppdAttrForKey("KLVQParamModuleType"); }
Number CupsPrintInfoCommon::snmpType() const { return ppdAttrForKey("KLVQSNMPType"); }
Number CupsPrintInfoCommon::productType() const { return ppdAttrForKey("KLVQProductType"); }
Number CupsPrintInfoCommon::paperSourceSizeErrSupported() const {
  return ppdAttrForKey("KLVQPaperSourceSizeErrSupported");
}

Number CupsPrintInfoCommon::utilsValueSettingsWithPPD(std::string_view keyword) const {
  long value = 0;
  // The keyword is copied into a string because a string_view need not end in a null character,
  // which the C call relies on.
  if (!VQUtilsGetLongValueSettingsWithPPD(ppd(), std::string(keyword).c_str(), &value)) return {};
  return Number(value);
}

}  // namespace optionhub
