// Items 22, 23, 24, 28, 118 and 126: borderless printing and margins.
#include "items/borderless_items.h"

#include <array>
#include <cmath>

#include "items/item_steps.h"
#include "items/print_option_keys.h"
#include "printercore/paper.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::kRetNotAvailable;
using optionhub::kRetNotSupported;
using optionhub::kRetOK;
using optionhub::StatusToken;
using printmodel::Number;

namespace {
// Items 22 and 28 share this ticket entry: the amount that item 28 stores is the one item 22 reads
// to work out the cut-off border.
constexpr const char* kExtensionKey = "KLVQAmountOfExtension";
constexpr std::int64_t kRotateOn = 2;
// The margin type under which the guaranteed margins are asked.
constexpr std::int64_t kMarginTypeForGuaranteedQuery = 257;
// Item 28 counts four values; the enumeration never delivers more.
constexpr std::size_t kExtensionCount = 4;
// The media database back end (parameter-module type 2).
constexpr std::int64_t kMediaDatabase = 2;

// The models whose media margin types follow a rule of their own, and
// their rule (the exception type).
constexpr std::array<optionhub::QDMDeviceInfo, 20> kMarginTypeExceptionRows{{
    {280, 1}, {282, 1}, {283, 1}, {353, 1}, {281, 2}, {354, 2}, {378, 3},
    {408, 4}, {423, 4}, {424, 4}, {436, 4}, {440, 4}, {439, 4}, {409, 5},
    {410, 5}, {454, 5}, {453, 5}, {457, 4}, {458, 4}, {422, 6},
}};

// What each exception type gives: a margin type for some 16-bit media IDs.
struct ExceptionRule {
  // Matched against the second number of a row in the model table above, not against a model ID.
  std::int16_t type;
  std::int16_t marginType;
  // An initializer_list does not own its elements. These stay valid because the lists are written
  // out in the namespace-scope table below and live as long as it does; a rule filled from a list
  // local to a function would dangle.
  std::initializer_list<std::int16_t> media;
};
// A model reaches its margin type in two steps: model 409 has type 5, and under type 5 medium 45
// gets margin type 30, while medium 41 is not listed and gets 0. Each type has one entry, so the
// order of the entries does not matter.
const std::array<ExceptionRule, 6> kExceptionRules{{
    {1, 35, {41, 44, 45, 46, 49, 66}},
    {2, 35, {40, 41, 44, 45, 46, 49, 66}},
    {3, 35, {40, 45, 49, 58, 59, 60}},
    {4, 35, {41}},
    {5, 30, {45, 49, 58, 59, 64, 66}},
    {6, 1, {40, 45, 49, 58, 59, 60, 66}},
}};

// Hundredths of a millimetre from points, truncated (computed in floating
// point, as the page-format sizes of items 22 and 23 are).
std::int64_t truncatedMetric(double points) {
  // A point is 1/72 inch and an inch is 2540 hundredths of a millimetre: 595 points make 20990.28,
  // returned as 20990. Rounding to nearest would give sizes with a fraction of a half or more one
  // unit too many.
  return static_cast<std::int64_t>(std::trunc(points * 2540.0 / 72.0));
}
}  // namespace

const optionhub::QDMDeviceTbl& OptionhubDeviceInfo2::marginTypeExceptions() {
  // The table points at the constexpr rows, which have static storage, so the returned reference
  // and the rows behind it stay valid for the whole run.
  static const optionhub::QDMDeviceTbl table{kMarginTypeExceptionRows.data(),
                                             kMarginTypeExceptionRows.size()};
  return table;
}

// --- items 22 and 23 -------------------------------------------------------------

bool BorderlessRecordItem::borderless(StatusToken* error) const {
  // Null settings are treated like an unset margin type. A true answer therefore also proves that
  // settings() is not null, which item 23 relies on when it uses the settings without a test of
  // its own.
  if (settings() == nullptr || settings()->marginType().isNull()) return false;
  if (settings()->marginType().intValue() == optionhub::kMarginTypeBorderless) return true;
  fail(error, kRetNotSupported);
  return false;
}

std::int64_t BorderlessRecordItem::OnGetSize(StatusToken* error) {
  // Only a margin type that is set to something other than borderless brings the size down to 0,
  // with the status from borderless(). Null settings or an unset type still give 16, the room for
  // the four numbers, while OnGetCount gives 0 for them.
  if (settings() != nullptr && !settings()->marginType().isNull() && !borderless(error)) return 0;
  return 16;
}

std::int64_t BorderlessRecordItem::OnGetCount(StatusToken* error) {
  return borderless(error) ? 1 : 0;
}

ItemAnswer2 Item_EDGETOEDGE_CUTOFF_BORDER2::OnGetItem(StatusToken* error) {
  if (!borderless(error)) return {};
  const Number amount = ddiIOTicket->readVQPrintSettingsForKey(kExtensionKey);
  if (amount.isNull()) return {};
  const auto extension = static_cast<std::int16_t>(amount.intValue());
  // Without roll output the extension amount alone selects the border; with it, the page format's
  // size and the rotation go into the query as well.
  if (!zepPrintCapabilities->isOutputTypeRollSupported()) {
    return optionhub::numberList(zepPrintCapabilities->cutOffBorderForBorderless(extension));
  }
  const Number rotate = ddiIOTicket->readVQPrintSettingsForKey("KLVQRotatePage90Deg");
  double widthPoints = 0, heightPoints = 0;
  if (!ddiIOTicket->pageFormatPaperSize(&widthPoints, &heightPoints)) return {};
  const std::int64_t width = truncatedMetric(widthPoints);
  const std::int64_t length = truncatedMetric(heightPoints);
  // Rotation needs both the value 2 in the ticket and a printer that can turn this size. The
  // capability is asked only once the ticket test has succeeded, and it gets the truncated metric
  // size, not points.
  const bool rotated = !rotate.isNull() && rotate.intValue() == kRotateOn &&
                       zepPrintCapabilities->isRotatePage90DegSupported(
                           static_cast<double>(width), static_cast<double>(length));
  return optionhub::numberList(
      zepPrintCapabilities->cutOffBorderForBorderlessCustomSize(extension, width, length, rotated));
}

ItemAnswer2 Item_EDGETOEDGE_GUARANTEED_ON_PAPER2::OnGetItem(StatusToken* error) {
  if (!borderless(error)) return {};
  if (settings()->vqPaperSize().isNull()) return {};
  std::int64_t width = 0, length = 0;
  // The size has two sources: the page format on printers with roll output, otherwise what
  // QKPaperGetPaperSize finds for the settings' paper size, where a non-zero result means failure
  // and leads to an empty answer.
  if (zepPrintCapabilities->isOutputTypeRollSupported()) {
    double widthPoints = 0, heightPoints = 0;
    if (!ddiIOTicket->pageFormatPaperSize(&widthPoints, &heightPoints)) return {};
    width = truncatedMetric(widthPoints);
    length = truncatedMetric(heightPoints);
  } else {
    QKPaperSize paper{};
    if (QKPaperGetPaperSize(printmodel::shortValue(settings()->vqPaperSize()), &paper) != 0) {
      return {};
    }
    width = paper.width;
    length = paper.height;
  }
  // The query is made for margin type 257; the settings go back to 1.
  settings()->setMarginType(Number(kMarginTypeForGuaranteedQuery));
  // The query takes no margin type as an argument, so it has to run between the two writes to the
  // settings. A return added between them would leave 257 behind for every later reader. Writing 1
  // back restores the old value, because borderless() has already established that it was 1.
  const auto guaranteed = zepPrintCapabilities->guaranteedOnPaper(width, length);
  settings()->setMarginType(Number(optionhub::kMarginTypeBorderless));
  return optionhub::numberList(guaranteed);
}

// --- item 24 -------------------------------------------------------------------

std::int64_t Item_EDGETOEDGE_AVAILABLE_MEDIATYPE2::OnGetSize(StatusToken*) { return 4; }

// Counts the same list that OnEnumItems delivers, so the two agree.
std::int64_t Item_EDGETOEDGE_AVAILABLE_MEDIATYPE2::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(
      optionhub::listSize(zepPrintCapabilities->mediaTypesAvailableForBorderless()));
}

platform::Value Item_EDGETOEDGE_AVAILABLE_MEDIATYPE2::OnEnumItems(StatusToken* error) {
  const auto media = zepPrintCapabilities->mediaTypesAvailableForBorderless();
  // A missing list is reported with kRetOK, not with an error code.
  if (!media) fail(error, kRetOK);
  return optionhub::numberList(media);
}

// Values and names are parallel lists: index i names value i, and the loop ends with the shorter
// one. The result follows the order of the allowed media, so allowed media 5, 7, 9 with borderless
// media 9, 5 give the name of 5 and then that of 9.
platform::Value Item_EDGETOEDGE_AVAILABLE_MEDIATYPE2::OnEnumItemNames(StatusToken* error) {
  const auto borderlessMedia = zepPrintCapabilities->mediaTypesAvailableForBorderless();
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(optionhub2::kMediaTypeKey);
  const auto names = zepPrintCapabilities->capabilityValueNamesForKey(optionhub2::kMediaTypeKey);
  std::vector<std::string> found;
  if (allowed && names) {
    for (std::size_t i = 0; i < allowed->size() && i < names->size(); ++i) {
      if (optionhub::listHolds(borderlessMedia, (*allowed)[i].intValue())) {
        found.push_back((*names)[i]);
      }
    }
  }
  if (found.empty()) fail(error, kRetOK);
  return optionhub::nameList(found);
}

// Three cases end without a default, each with its own status: no default medium is "not
// supported", no list of borderless media is a bad parameter, and a default that the list does not
// hold gives kRetOK with an empty answer.
platform::Value Item_EDGETOEDGE_AVAILABLE_MEDIATYPE2::OnGetDefault(StatusToken* error) {
  const Number medium = zepPrintCapabilities->defMediaTypeAvailableForBorderless();
  if (medium.isNull()) {
    fail(error, kRetNotSupported);
    return {};
  }
  const auto media = zepPrintCapabilities->mediaTypesAvailableForBorderless();
  if (!media) {
    fail(error, kRetBadParameter);
    return {};
  }
  if (!optionhub::listHolds(media, medium.intValue())) {
    fail(error, kRetOK);
    return {};
  }
  return medium;
}

// --- item 28 -------------------------------------------------------------------

std::int64_t Item_EDGETOEDGE_EDGEOVERPRINT2::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_EDGETOEDGE_EDGEOVERPRINT2::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(kExtensionCount);
}

ItemAnswer2 Item_EDGETOEDGE_EDGEOVERPRINT2::OnGetItem(StatusToken*) {
  const Number amount = ddiIOTicket->readVQPrintSettingsForKey(kExtensionKey);
  if (amount.isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kExtensionKey, amount);
}

void Item_EDGETOEDGE_EDGEOVERPRINT2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto choices = zepPrintCapabilities->defValuesForKey(kExtensionKey);
  // The PPD's choices are ticket values, so the caller's value is converted before it is looked
  // up. A value outside the choices is refused before the ticket is touched.
  const Number amount = ddiIOTicket->tblConvertDDIToTicket(kExtensionKey, value);
  if (!optionhub::listHolds(choices, amount.intValue())) return fail(error, kRetBadParameter);
  ddiIOTicket->writeVQPrintSettings(amount, kExtensionKey);
}

platform::Value Item_EDGETOEDGE_EDGEOVERPRINT2::OnEnumItems(StatusToken*) {
  const auto choices = zepPrintCapabilities->defValuesForKey(kExtensionKey);
  if (!choices) return {};
  std::vector<std::int64_t> values;
  for (const auto& choice : *choices) {
    // The test comes before the push, so a PPD with six choices yields its first four and the
    // result stays within the count that OnGetCount announces.
    if (values.size() == kExtensionCount) break;
    values.push_back(ddiIOTicket->tblConvertTicketToDDI(kExtensionKey, choice).intValue());
  }
  return optionhub::numberList(values);
}

platform::Value Item_EDGETOEDGE_EDGEOVERPRINT2::OnGetDefault(StatusToken*) {
  return zepPrintCapabilities->defValueForKey(kExtensionKey);
}

// --- item 118 ------------------------------------------------------------------

Number Item_MEDIA_MARGINTYPE2::marginTypeWithMedia(const ZEPPrintCapabilities_ddi2& capabilities,
                                                   const Number& media, const Number& modelType) {
  if (modelType.isNull()) return Number(0);
  // No rule lists -1, so a missing medium passes through the loop without a match and ends with 0.
  const std::int16_t shortMedia =
      media.isNull() ? std::int16_t{-1} : capabilities.convertMediaIDFromNumberToShort(media);
  for (const auto& rule : kExceptionRules) {
    // A type without a rule, or a medium its rule does not list, falls through to the 0 at the
    // end: type 4 gives 35 for medium 41 and 0 for medium 45.
    if (rule.type != modelType.intValue()) continue;
    for (std::int16_t listed : rule.media) {
      if (listed == shortMedia) return Number(rule.marginType);
    }
  }
  return Number(0);
}

std::int64_t Item_MEDIA_MARGINTYPE2::OnGetSize(StatusToken*) { return 8; }

std::int64_t Item_MEDIA_MARGINTYPE2::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(
      optionhub::listSize(zepPrintCapabilities->capabilityValuesForKey(optionhub2::kMediaTypeKey)));
}

platform::Value Item_MEDIA_MARGINTYPE2::OnEnumItems(StatusToken*) {
  // The type depends on the model alone, so it is looked up once for all media. Only the
  // command-table branch of the loop uses it.
  const Number modelType = OptionhubDeviceInfo2::exceptionalTypeWithModelID(
      zepPrintCapabilities->modelID(), OptionhubDeviceInfo2::marginTypeExceptions());
  const auto media = zepPrintCapabilities->capabilityValuesForKey(optionhub2::kMediaTypeKey);
  if (!media) return {};
  const Number module = zepPrintCapabilities->paramModuleType();
  // An unset module type counts as command tables.
  const bool mediaDatabase = !module.isNull() && module.intValue() == kMediaDatabase;
  platform::Array ids, marginTypes;
  // Each pass adds one entry to both arrays, so the same index means the same medium in each. That
  // is why an unknown margin type is stored as 0 and not skipped. The ID goes out in the item's
  // numbering, while the margin type is looked up with the unconverted value.
  for (const auto& medium : *media) {
    ids.push_back(ddiIOTicket->tblConvertTicketToDDI(optionhub2::kMediaTypeKey, medium));
    const Number marginType = mediaDatabase
                                  ? zepPrintCapabilities->getMediaMarginType(medium)
                                  : marginTypeWithMedia(*zepPrintCapabilities, medium, modelType);
    marginTypes.push_back(marginType.isNull() ? Number(0) : marginType);
  }
  return platform::Value(
      platform::Array{platform::Value(std::move(ids)), platform::Value(std::move(marginTypes))});
}

// --- item 126 ------------------------------------------------------------------

std::int64_t Item_CANCELSAFETYPAPERMARGIN::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_CANCELSAFETYPAPERMARGIN::OnGetCount(StatusToken*) { return 1; }

ItemAnswer2 Item_CANCELSAFETYPAPERMARGIN::OnGetItem(StatusToken* error) {
  if (settings() == nullptr || settings()->cancelMarginRegChkBox().isNull()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return settings()->cancelMarginRegChkBox();
}

void Item_CANCELSAFETYPAPERMARGIN::OnSetItem(const platform::Value& value, StatusToken* error) {
  const std::int64_t v = value.intValue();
  // Both checks come before the first write, so a refused value leaves settings and ticket as they
  // were.
  if ((v != 0 && v != 1) || settings() == nullptr) return fail(error, kRetBadParameter);
  const Number regulation(optionhub::choiceOfCheckBox(v));
  // The check box state v and the choice derived from it are stored side by side: 1 goes with
  // choice 2, and 0 with choice 1. OnGetItem reads only the settings, so writing the ticket alone
  // would leave it answering the old state.
  settings()->setCancelMarginReg(regulation);
  settings()->setCancelMarginRegChkBox(Number(v));
  ddiIOTicket->writeVQPrintSettings(regulation, "KLVQCancelMarginRegulation");
  ddiIOTicket->writeVQPrintSettings(Number(v), "KLVQCancelMgnRegChkBox");
}
