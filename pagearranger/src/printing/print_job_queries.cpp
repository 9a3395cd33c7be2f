// The job-setting, paper, PPD-option and capability-accessor queries of a
// print being prepared.
#include <algorithm>
#include <charconv>

#include "accessors/common_accessor.h"
#include "pagearranger/ZEPFLPrinterList.h"
#include "pagearranger/printing/ZEPFLPrintJobQueries.h"
#include "printercore/media_ids.h"
#include "printercore/model.h"
#include "printercore/paper.h"
#include "printercore/ppd.h"
#include "printercore/status.h"

namespace pagearranger {

namespace {

// createRollFitcustomPaper writes these three settings; paperName and chosenPaperName read them
// back to tell whether a mapped paper replaces the page format's.
constexpr const char* kMappingMediaNameKey = "com.apple.print.PageToPaperMappingMediaName";
constexpr const char* kMappingTypeKey = "com.apple.print.PageToPaperMappingType";
constexpr const char* kPaperInfoIsSuggestedKey = "PaperInfoIsSuggested";

bool endsWith(std::string_view text, std::string_view end) {
  // The length test must come first: with a shorter text the subtraction wraps round and substr
  // throws.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}
bool beginsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Borderless page names: their sizes come from the borderless table.
bool isBorderlessName(std::string_view name) {
  return beginsWith(name, "DMSIZE_MINUS") || endsWith(name, ".FullBreed") ||
         endsWith(name, ".FullBleed");
}

// A name the C paper functions can take: no embedded NUL.
bool hasPlainCForm(std::string_view name) {
  return name.find('\0') == std::string_view::npos;
}

// Media-type items whose values are 16-bit media IDs to widen.
bool isMediaTypeListItem(std::int16_t item) {
  return item == 1 || item == 68 || item == 73 || item == 74;
}
bool isMediaTypeDefaultItem(std::int16_t item) {
  return item == 1 || item == 67 || item == 73 || item == 74;
}

// Element 0 holds the count and the values follow, so {3, 10, 20, 30} becomes 10, 20, 30. The
// count is capped at kValueListCapacity, and a count of zero or less gives nullopt rather than an
// empty vector.
std::optional<std::vector<std::int64_t>> listOf(const std::int16_t* valueList) {
  const int count = std::min<int>(valueList[0], static_cast<int>(accessors::kValueListCapacity));
  if (count <= 0) return std::nullopt;
  return std::vector<std::int64_t>(valueList + 1, valueList + 1 + count);
}

}  // namespace

// The largest double has 309 digits before the point, so 400 characters hold that, the sign and
// six decimals. to_chars ignores the locale: 1.5 gives 1.500000 with a dot everywhere.
std::string fixedText(double value) {
  char text[400];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  return std::string(text, end.ptr);
}

// Gives the fewest characters that read back as the same double, 595.5 as 595.5 and 612.0 as 612,
// which never needs more than 24 of them.
std::string shortestText(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

ZEPFLPrintJobQueries::ZEPFLPrintJobQueries(ZEPFLPrintSources sources)
    : sources_(std::move(sources)) {}

// ---- Job settings ----

const platform::Value* ZEPFLPrintJobQueries::settingsValue(std::string_view key) const {
  // The pointer found leads into the job's own settings, so do not hold it across a setSetting
  // call.
  if (!sources_.printSettings) return nullptr;
  return sources_.printSettings->values().find(key);
}

// Const because it changes the settings object that sources_ points to, not this one. Without
// settings the value is dropped.
void ZEPFLPrintJobQueries::setSetting(std::string_view key, platform::Value value) const {
  if (!sources_.printSettings) return;
  // The keys written here are all valid setting names.
  (void)sources_.printSettings->setValue(key, std::move(value));
}

// Absent settings read as 0, so callers that test a state compare with nonzero codes such as 1, 2
// or 3.
std::int32_t ZEPFLPrintJobQueries::getPrintSettingsValue(std::string_view key) const {
  const platform::Value* value = settingsValue(key);
  if (value == nullptr) return 0;
  // Only numbers and texts have an integer reading; int32Value gives 0 for
  // every other kind.
  return value->int32Value();
}

// A setting holding null counts as absent, which lets a null written by setSetting stand for
// cleared. The result is a copy and survives later writes.
std::optional<platform::Value> ZEPFLPrintJobQueries::readNonPPDSettingsFromPrintSettingsForKey(
    std::string_view key) const {
  const platform::Value* value = settingsValue(key);
  if (value == nullptr || value->isNull()) return std::nullopt;
  return *value;
}

platform::Value ZEPFLPrintJobQueries::pageToPaperMappingType() const {
  auto value = readNonPPDSettingsFromPrintSettingsForKey(kMappingTypeKey);
  return value ? *value : platform::Value(static_cast<std::int16_t>(1));
}

platform::Value ZEPFLPrintJobQueries::paperInfoIsSuggested() const {
  auto value = readNonPPDSettingsFromPrintSettingsForKey(kPaperInfoIsSuggestedKey);
  return value ? *value : platform::Value(false);
}

// ---- Paper of the job ----

std::optional<std::string> ZEPFLPrintJobQueries::defPaperName() const {
  if (sources_.ppd == nullptr) return std::nullopt;
  ppd_option_t* option = platform::ppd::findOption(sources_.ppd, "PageSize");
  if (option == nullptr) return std::nullopt;
  return std::string(option->defchoice);
}

std::optional<std::vector<std::string>> ZEPFLPrintJobQueries::paperNames() const {
  if (sources_.ppd == nullptr) return std::nullopt;
  ppd_option_t* option = platform::ppd::findOption(sources_.ppd, "PageSize");
  if (option == nullptr || option->num_choices <= 0) return std::nullopt;
  std::vector<std::string> names;
  for (int i = 0; i < option->num_choices; ++i) names.emplace_back(option->choices[i].choice);
  return names;
}

// A mapped name counts when the PPD has a size for it; otherwise the PPD's default paper stands
// in.
std::optional<std::string> ZEPFLPrintJobQueries::paperName() const {
  const platform::Value* mapped = settingsValue(kMappingMediaNameKey);
  if (mapped != nullptr && mapped->asString() != nullptr) {
    const std::string& name = *mapped->asString();
    // c_str() would stop at the NUL and look up a shorter name, so such a name is returned without
    // asking the PPD.
    if (!hasPlainCForm(name)) return name;
    if (sources_.ppd != nullptr && platform::ppd::pageSize(sources_.ppd, name.c_str()) != nullptr)
      return name;
  }
  return defPaperName();
}

// Any missing piece, be it the ID, the accessor or its list, answers false, and
// pageFormatPaperName then falls back to paperName().
bool ZEPFLPrintJobQueries::isCurrentPaperSizeCutPaperSupported(
    std::optional<std::int64_t> paperSizeID) const {
  if (!paperSizeID) return false;
  // Without a printer there is no PPD to name another supply.
  unsigned supply = kRollMediaSupply;
  if (!sources_.printerType.empty())
    ZEPFLPrinterList::getCutPaperMediaSupplyIDFromPpd(sources_.printerType, &supply);
  const auto available = paperSizeAvailableForMediaSupply(static_cast<std::int64_t>(supply));
  if (!available) return false;
  // List entries came from 16-bit values, so the wanted ID is cut the same way: 40000 would be
  // held as -25536 on both sides.
  const auto wanted = static_cast<std::int16_t>(*paperSizeID);
  return std::any_of(available->begin(), available->end(), [&](std::int64_t id) {
    return static_cast<std::int16_t>(id) == wanted;
  });
}

std::optional<std::string> ZEPFLPrintJobQueries::pageFormatPaperName() const {
  if (!sources_.cutSizePageFormat || !sources_.cutSizePageFormat->paper) return std::nullopt;
  const platform::PMPaper& paper = *sources_.cutSizePageFormat->paper;
  std::optional<std::string> name;
  if (!paper.ppdPaperName.empty()) name = paper.ppdPaperName;
  // Stays empty when the rectangle is missing or the table lookup fails, which counts as
  // unsupported below. A missing name or an unknown paper becomes the custom ID instead.
  std::optional<std::int64_t> id;
  PMRect rect{};
  if (!name) {
    id = kCustomPaperSizeID;
  } else if (documentPaperRect(&rect)) {
    QKPaper found{};
    std::int16_t marginKind = 0;
    const int status = QKPaperFindWithPaperNameAndPaperRectAndMargin(name->c_str(), &found, &marginKind);
    if (status == 0) id = found.ID;
    else if (status == kQKPaperErrNotFound) id = kCustomPaperSizeID;
  }
  if (!isCurrentPaperSizeCutPaperSupported(id)) return paperName();
  // May be nullopt for a supported custom paper; paperID turns that into kCustomPaperSizeID.
  return name;
}

// One test picks both name and rectangle: type 2 that is not merely suggested takes the mapped
// paper, all else the page format. *rect is written on every path, and stays with the page format
// even when pageFormatPaperName falls back to paperName().
std::optional<std::string> ZEPFLPrintJobQueries::chosenPaperName(
    std::optional<PMRect>* rect) const {
  PMRect found{};
  const bool mapped = pageToPaperMappingType().int32Value() == 2 && !paperInfoIsSuggested().boolValue();
  std::optional<std::string> name = mapped ? paperName() : pageFormatPaperName();
  const bool hasRect = mapped ? paperRect(&found) : documentPaperRect(&found);
  *rect = hasRect ? std::optional<PMRect>(found) : std::nullopt;
  return name;
}

// No name and not-found both mean a custom size. nullopt is kept for a paper that cannot be
// judged: no rectangle, or a lookup failing for another reason.
std::optional<std::int64_t> ZEPFLPrintJobQueries::paperID() const {
  std::optional<PMRect> rect;
  const auto name = chosenPaperName(&rect);
  if (!name) return kCustomPaperSizeID;
  if (!rect) return std::nullopt;
  QKPaper found{};
  std::int16_t marginKind = 0;
    const int status = QKPaperFindWithPaperNameAndPaperRectAndMargin(name->c_str(), &found, &marginKind);
  if (status == 0) return found.ID;
  if (status == kQKPaperErrNotFound) return kCustomPaperSizeID;
  return std::nullopt;
}

bool ZEPFLPrintJobQueries::isCutSheetPaperSize() const {
  std::optional<PMRect> rect;
  const auto name = chosenPaperName(&rect);
  return name && endsWith(*name, ".Sheet");
}

bool ZEPFLPrintJobQueries::isOverSizePaperSize() const {
  std::optional<PMRect> rect;
  const auto name = chosenPaperName(&rect);
  return name && endsWith(*name, "_OVERSIZE");
}

// ---- PPD options and attributes ----

std::optional<std::string> ZEPFLPrintJobQueries::attributeForKey(std::string_view key) const {
  if (sources_.ppd == nullptr) return std::nullopt;
  // A string_view need not end in a NUL, so the C lookup gets its own copy.
  const std::string name(key);
  ppd_attr_t* attr = platform::ppd::findAttr(sources_.ppd, name.c_str(), nullptr);
  if (attr == nullptr || attr->value == nullptr) return std::nullopt;
  return std::string(attr->value);
}

std::optional<std::int64_t> ZEPFLPrintJobQueries::modelID() const {
  const auto product = attributeForKey("Product");
  if (!product) return std::nullopt;
  const std::int16_t id = VQUtilsGetModleIDFromProduct(product->c_str());
  if (id == 0) return std::nullopt;
  return id;
}

// Which converter applies depends on the key: 32-bit values for media type and custom roll width,
// fixed 1 or 2 for the two switches, and 16-bit values looked up with the PPD for the rest.
std::optional<std::int64_t> ZEPFLPrintJobQueries::choiceNumberForKey(
    std::string_view key, std::string_view choice) const {
  if (key == "KLVQMediaType" || key == "KLVQCustomRollWidth") {
    std::uint32_t value = 0;
    if (!VQUtilsGetVQLongValueWithPPDCFValue(choice, &value)) return std::nullopt;
    return value;
  }
  // Exact match: True gives 2, and any other text, true in small letters included, gives 1. So
  // these two keys never yield nullopt.
  if (key == "KLVQThreeSidedBorderless" || key == "KLVQPINPrinting") return choice == "True" ? 2 : 1;
  std::int16_t value = 0;
  if (!VQUtilsGetVQShortValueWithPPDCFValue(sources_.ppd, choice, &value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> ZEPFLPrintJobQueries::defChoiceForKey(std::string_view key) const {
  if (sources_.ppd == nullptr) return std::nullopt;
  ppd_option_t* option = platform::ppd::findOption(sources_.ppd, std::string(key).c_str());
  if (option == nullptr) return std::nullopt;
  return choiceNumberForKey(key, option->defchoice);
}

std::optional<std::vector<std::int64_t>> ZEPFLPrintJobQueries::choicesForKey(
    std::string_view key) const {
  if (sources_.ppd == nullptr) return std::nullopt;
  ppd_option_t* option = platform::ppd::findOption(sources_.ppd, std::string(key).c_str());
  if (option == nullptr) return std::nullopt;
  std::vector<std::int64_t> numbers;
  for (int i = 0; i < option->num_choices; ++i) {
    // Choices without a number are dropped, so positions here need not match the PPD's choice
    // indexes.
    if (auto number = choiceNumberForKey(key, option->choices[i].choice)) numbers.push_back(*number);
  }
  if (numbers.empty()) return std::nullopt;
  return numbers;
}

// Sources are tried in turn: paper names for PageSize, the accessor for KLVQMediaSupply, PPD
// choices for other keys, then fixed or accessor values for three duplex keys. Duplex itself skips
// the PPD and ends as nullopt.
std::optional<std::vector<std::int64_t>> ZEPFLPrintJobQueries::defValuesForKey(
    std::string_view key) const {
  if (key == "PageSize") {
    std::vector<std::int64_t> ids;
    for (const std::string& name : paperNames().value_or(std::vector<std::string>{})) {
      // Borderless, sheet and oversize names are left out, so roll fit draws its candidates from
      // the remaining names alone.
      if (beginsWith(name, "DMSIZE_MINUS") || endsWith(name, ".FullBreed") ||
          endsWith(name, ".FullBleed") || endsWith(name, ".Sheet") || endsWith(name, "_OVERSIZE"))
        continue;
      QKPaper found{};
      if (QKPaperFindWithPaperName(name.c_str(), &found, false) == 0)
        ids.push_back(static_cast<std::int16_t>(found.ID));
    }
    if (ids.empty()) return std::nullopt;
    return ids;
  }
  if (key == "KLVQMediaSupply") {
    // Unlike defValueForKey, which asks the PPD for this key's default, the list comes from the
    // accessor alone; without one the result is nullopt.
    if (auto supplies = mediaSupplyList()) return supplies;
  } else if (key != "Duplex") {
    if (auto choices = choicesForKey(key)) return choices;
  }
  if (key == "KLVQDuplexPrinting") return getCmcmDefValuesForDuplexPrinting();
  if (key == "KLVQDuplexPrintArea") return std::vector<std::int64_t>{1};
  if (key == "KLVQAutoDuplexCheckBox") return std::vector<std::int64_t>{0, 1};
  return std::nullopt;
}

std::optional<std::int64_t> ZEPFLPrintJobQueries::defValueForKey(std::string_view key) const {
  if (key == "PageSize") {
    const auto name = defPaperName();
    if (!name) return std::nullopt;
    QKPaper found{};
    // The default paper may be a borderless one, and the last argument then sends the lookup to
    // the borderless table; defValuesForKey can pass false because it has skipped those names.
    if (QKPaperFindWithPaperName(name->c_str(), &found, isBorderlessName(*name)) != 0)
      return std::nullopt;
    return static_cast<std::int16_t>(found.ID);
  }
  if (key != "Duplex") {
    // A PPD default wins; the values below serve printers whose PPD lacks the option or has a
    // default choice with no number.
    if (auto choice = defChoiceForKey(key)) return choice;
  }
  if (key == "KLVQDuplexPrinting") return getCmcmDefValueForDuplexPrinting();
  if (key == "KLVQDuplexPrintArea") return 1;
  if (key == "KLVQAutoDuplexCheckBox") return 0;
  return std::nullopt;
}

// ---- Capability accessor ----

std::optional<std::vector<std::int64_t>> ZEPFLPrintJobQueries::getAvailableValues(
    std::int16_t item) const {
  if (sources_.accessor == nullptr) return std::nullopt;
  // Zeroed, so a call that succeeds without filling it reads as a count of 0, hence nullopt.
  accessors::ValueList list{};
  if (sources_.accessor->GetAvailableValues(item, list, nullptr) != 0) return std::nullopt;
  auto values = listOf(list);
  if (values && isMediaTypeListItem(item)) {
    for (std::int64_t& value : *values)
      value = convertMediaIDFrom16bitTo32bit(static_cast<std::int16_t>(value));
  }
  return values;
}

std::optional<std::int64_t> ZEPFLPrintJobQueries::getDefaultValue(std::int16_t item) const {
  if (sources_.accessor == nullptr) return std::nullopt;
  std::int16_t value = 0;
  if (sources_.accessor->GetDefaultValue(item, &value) != 0) return std::nullopt;
  if (isMediaTypeDefaultItem(item)) return convertMediaIDFrom16bitTo32bit(value);
  return value;
}

std::optional<std::vector<std::int64_t>> ZEPFLPrintJobQueries::mediaSupplyList() const {
  return getAvailableValues(5);
}
std::optional<std::vector<std::int64_t>>
ZEPFLPrintJobQueries::getCmcmDefValuesForDuplexPrinting() const {
  return getAvailableValues(38);
}
std::optional<std::int64_t> ZEPFLPrintJobQueries::getCmcmDefValueForDuplexPrinting() const {
  return getDefaultValue(38);
}

std::optional<std::vector<std::int64_t>> ZEPFLPrintJobQueries::paperSizeAvailableForMediaSupply(
    std::optional<std::int64_t> supply) const {
  if (sources_.accessor == nullptr || !supply) return std::nullopt;
  accessors::ValueList list{};
  if (sources_.accessor->GetPaperSizeListForMediaSupply(static_cast<std::int16_t>(*supply), list) != 0)
    return std::nullopt;
  return listOf(list);
}

std::optional<ZEPFLPaperSizeInfo> ZEPFLPrintJobQueries::paperSizeInfoForMediaSupply(
    std::optional<std::int64_t> supply) const {
  if (sources_.accessor == nullptr || !supply) return std::nullopt;
  // The accessor fills the custom-size block of its query record; an
  // accessor without one gets a block of our own.
  tagQKPaperSize ownBlock{};
  tagQKPaperSize* block = sources_.accessor->GetRVAL().lpQKPAPERSIZE;
  if (block == nullptr) block = &ownBlock;
  accessors::ValueList media{};
  accessors::ValueList papers{};
  if (sources_.accessor->GetMediaSupplyInfo(static_cast<std::int16_t>(*supply), media, papers,
                                            block) != 0)
    return std::nullopt;
  ZEPFLPaperSizeInfo info;
  // An empty paper list is no failure, since checkOverMaxRollWidthAndUnderMinRollWidth wants the
  // custom limits on their own.
  info.paperSizeList = listOf(papers).value_or(std::vector<std::int64_t>{});
  // Copied by value after the query, because the block is either the accessor's own record or a
  // local that ends with this call.
  info.customPaperInfo = {block->customMinWidth, block->customMaxWidth, block->customMinHeight,
                          block->customMaxHeight};
  return info;
}

std::uint32_t ZEPFLPrintJobQueries::convertMediaIDFrom16bitTo32bit(std::int16_t mediaID) const {
  ZEPMediaID2Record record{mediaID, 0};
  // On failure the 16-bit ID is widened with its sign: 5 stays 5, -2 becomes 4294967294.
  if (ZEPUtilsConvertMediaID2(sources_.ppd, &record, 1) != 0)
    return static_cast<std::uint32_t>(mediaID);
  return record.mediaID32;
}

}  // namespace pagearranger
