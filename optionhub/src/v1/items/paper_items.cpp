// The older interface's paper, borderless, custom-paper and per-media
// margin items.
#include "v1/items/paper_items.h"

#include <array>

#include "printercore/paper.h"
#include "shared/device_table.h"
#include "shared/item_constants.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::kRetNotAvailable;
using optionhub::kRetNotSupported;
using optionhub::kRetOK;
using optionhub::listHolds;
using optionhub::listSize;
using optionhub::StatusToken;
using printmodel::Number;

namespace {

constexpr std::string_view kPageSize = "PageSize";
constexpr std::string_view kPaperSizeSetting = "kKLVQPaperSizeSettingForExtDDI";
constexpr std::string_view kMarginType = "KLVQMarginType";
constexpr std::string_view kSupply = "KLVQMediaSupply";
constexpr std::string_view kExtension = "KLVQAmountOfExtension";
// Item 60 is how a caller sees supply 7 while the paper gap command is 1; OnGetItem of item 50
// makes that translation.
constexpr std::int64_t kPaperGapItem = 60;
constexpr std::int64_t kPaperGapSupply = 7;
// Item 28 offers at most this many amounts of extension.
constexpr std::size_t kMaxExtensions = 4;

}  // namespace

// An inch is 2540 hundredths of a millimetre and 72 points. The product is formed in integers and
// then divided as a double, so the fraction stays: 21000 (210 mm) gives 1512000 / 2540, about
// 595.28 points.
double ToPoint(std::int64_t hundredthsOfMillimetre) {
  return static_cast<double>(hundredthsOfMillimetre * 72) / 2540;
}

// The cast applies to the product, before the division, so the division by 72 is an integer one
// and fractions are cut off at both steps. 595 points give 1511300 / 72 = 20990. A value converted
// to points and back can therefore come out slightly smaller.
std::int64_t ToMetric(double points) { return static_cast<std::int64_t>(points * 2540) / 72; }

// --- item 11 ------------------------------------------------------------------------

std::int64_t Item_DMPAPERSIZEID::OnGetSize(StatusToken*) { return 4; }
// Count and enumeration use the list made for this interface, whereas OnSetItem checks against the
// PageSize capability list.
std::int64_t Item_DMPAPERSIZEID::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(listSize(zepPrintCapabilities->paperSizesAvailableForExtDDI()));
}
ItemAnswer Item_DMPAPERSIZEID::OnGetItem(StatusToken* error) {
  // The ticket's paper name decides whether there is an answer at all. It is already an item value
  // and is returned below without conversion.
  const Number id = ddiIOTicket->paperNameID();
  if (id.isNull()) {
    fail(error, kRetNotSupported);
    return {};
  }
  // A size chosen as its alternate answers as the size the caller chose.
  const Number chosen = ticketValue(kPaperSizeSetting);
  if (settings() != nullptr && !settings()->vqPaperSize().isNull() && !chosen.isNull() &&
      chosen.intValue() != settings()->vqPaperSize().intValue()) {
    return toItem(kPageSize, chosen);
  }
  return id;
}
// Sets the size in three places: the page format, the settings and the ticket's record of the
// caller's choice. The margin type must be known because the page format is built for borderless
// or not. The custom size is refused here, since it needs the name and dimensions that item 119
// takes.
void Item_DMPAPERSIZEID::OnSetItem(const platform::Value& value, StatusToken* error) {
  if (settings() == nullptr || settings()->marginType().isNull()) {
    return fail(error, kRetBadParameter);
  }
  if (value.intValue() == optionhub::kCustomPaperSizeID) return fail(error, kRetNotSupported);
  const auto list = zepPrintCapabilities->capabilityValuesForKey(kPageSize);
  if (!list) return fail(error, kRetNotAvailable);
  // One item value can lead to two ticket sizes. The PageSize conversion has priority, and the
  // alternate is used just when the first is not in the capability list.
  const Number t = toTicket(kPageSize, value);
  const Number alternate = toTicket(kPaperSizeSetting, value);
  Number chosen;
  if (listHolds(list, t.intValue())) {
    chosen = t;
  } else if (listHolds(list, alternate.intValue())) {
    chosen = alternate;
  } else {
    return fail(error, kRetNotAvailable);
  }
  const Number size(printmodel::shortValue(chosen));
  StatusToken status;
  // The page format comes first because it can fail. On a status the call ends with the settings
  // and the recorded choice unchanged, so they do not name a size that the page format lacks.
  ddiIOTicket->updatePageFormat(size, is(settings()->marginType(), 1), &status);
  if (status) {
    if (error != nullptr) *error = status;
    return;
  }
  settings()->setVQPaperSize(size);
  // Records the first conversion even when the alternate was taken. The record then differs from
  // the settings' size, and that difference is what lets OnGetItem answer with the size the caller
  // asked for.
  ddiIOTicket->writeVQPrintSettings(t, kPaperSizeSetting);
}
platform::Value Item_DMPAPERSIZEID::OnEnumItems(StatusToken*) {
  return listToItem(kPageSize, zepPrintCapabilities->paperSizesAvailableForExtDDI());
}
platform::Value Item_DMPAPERSIZEID::OnEnumItemNames(StatusToken*) {
  auto sizes = zepPrintCapabilities->paperSizesAvailableForExtDDI();
  if (!sizes || sizes->empty()) return {};
  // Size 55 is named as 755.
  for (auto& size : *sizes) {
    if (is(size, 55)) size = Number(755);
  }
  // Asks for the names of the sizes this interface offers, not of the entire capability list.
  return optionhub::nameList(zepPrintCapabilities->capabilityValueNamesForKey(kPageSize, sizes));
}
platform::Value Item_DMPAPERSIZEID::OnGetDefault(StatusToken*) {
  return commandToItem(11, zepPrintCapabilities->capabilityDefValueForKey(kPageSize));
}

// --- item 50 ------------------------------------------------------------------------

bool Item_PAPERSOURCE::isSupportedPaperGap() const {
  // Looks at the PPD's choices, that is, whether the model has the command. Whether it can be
  // chosen at present is a second question, which OnSetItem puts to the capability list.
  return listHolds(zepPrintCapabilities->defValuesForKey("KLVQPaperGapCommand"), 1);
}
std::int64_t Item_PAPERSOURCE::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_PAPERSOURCE::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(listSize(zepPrintCapabilities->capabilityValuesForKey(kSupply)));
}
// Both the supply and the paper gap command have to be known, because supply 7 alone is ambiguous:
// with command 1 it answers 60, otherwise it is converted like another supply.
ItemAnswer Item_PAPERSOURCE::OnGetItem(StatusToken*) {
  if (settings() == nullptr || settings()->mediaSupply().isNull() ||
      settings()->paperGapCommand().isNull()) {
    return {};
  }
  if (is(settings()->mediaSupply(), kPaperGapSupply) && is(settings()->paperGapCommand(), 1)) {
    return Number(kPaperGapItem);
  }
  return toItem(kSupply, settings()->mediaSupply());
}
// Works in three stages: accept the value as the paper gap or as a command, work out the ticket's
// supply number, and find that number in the menu. The supply and the menu position are written
// just when the last stage succeeds.
void Item_PAPERSOURCE::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto menu = zepPrintCapabilities->capabilityValuesForKey(kSupply);
  if (!menu || settings() == nullptr) return fail(error, kRetBadParameter);
  const std::int64_t v = value.intValue();
  if (isSupportedPaperGap() && v == kPaperGapItem) {
    if (!listHolds(zepPrintCapabilities->capabilityValuesForKey("KLVQPaperGapCommand"), 1)) {
      return fail(error, kRetNotAvailable);
    }
    settings()->setPaperGapCommand(Number(1));
  } else {
    const Number command = ddiIOTicket->tblConvertDDIToCom(50, value);
    // A command of -1 skips both the menu check and the cascade. For other commands the order
    // matters: the cascade runs just when the menu holds the command, and its failure refuses the
    // value.
    if (!is(command, -1) && (!listHolds(menu, command.intValue()) || !runCascade(4))) {
      return fail(error, kRetNotAvailable);
    }
  }
  Number supply;
  if (v == kPaperGapItem) {
    supply = Number(kPaperGapItem);
  } else if (v == 63) {
    supply = Number(3301);
  } else if (v == 62) {
    // Value 62 is not possible with media types 31 and 32. Leaving the supply null sends them to
    // the refusal below.
    const bool disc = is(settings()->mediaType(), 31) || is(settings()->mediaType(), 32);
    if (!disc) supply = Number(3300);
  } else {
    supply = toTicket(kSupply, value);
  }
  if (supply.isNull()) return fail(error, kRetNotAvailable);
  // The ticket stores the position in the menu counted from 1, next to the supply itself in the
  // settings. With the menu {1, 3300}, supply 3300 is found at index 1 and 2 is written.
  for (std::size_t i = 0; i < menu->size(); ++i) {
    if (is((*menu)[i], supply.intValue())) {
      settings()->setMediaSupply(supply);
      ddiIOTicket->writeVQPrintSettings(Number(static_cast<std::int64_t>(i + 1)),
                                        "KLVQMediaSupplyMenuItem");
      return;
    }
  }
  fail(error, kRetNotAvailable);
}
platform::Value Item_PAPERSOURCE::OnEnumItems(StatusToken*) {
  return listToItem(kSupply, zepPrintCapabilities->capabilityValuesForKey(kSupply));
}
platform::Value Item_PAPERSOURCE::OnEnumItemNames(StatusToken*) {
  return optionhub::nameList(zepPrintCapabilities->capabilityValueNamesForKey(kSupply));
}
// Converted as a command under row 50, the row that OnSetItem uses in the other direction.
platform::Value Item_PAPERSOURCE::OnGetDefault(StatusToken*) {
  return commandToItem(50, zepPrintCapabilities->capabilityDefValueForKey(kSupply));
}

// --- item 21 ------------------------------------------------------------------------

std::int64_t Item_EDGETOEDGE::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_EDGETOEDGE::OnGetCount(StatusToken*) {
  const auto list = zepPrintCapabilities->capabilityValuesForKey(kMarginType);
  if (listSize(list) == 0) return 0;
  // As many as the enumeration gives: 0 and 1 whenever the list holds 1.
  return listHolds(list, 1) ? 2 : 1;
}
ItemAnswer Item_EDGETOEDGE::OnGetItem(StatusToken*) {
  if (settings() == nullptr) return {};
  return toItem(kMarginType, settings()->marginType());
}
// The list check and the settings check share one status. The margin type is stored before the
// cascade so that the cascade sees it, and a cascade that fails is reported as kRetNotAvailable,
// where the media type item sets no status.
void Item_EDGETOEDGE::OnSetItem(const platform::Value& value, StatusToken* error) {
  const Number t = toTicket(kMarginType, value);
  if (!listHolds(zepPrintCapabilities->capabilityValuesForKey(kMarginType), t.intValue()) ||
      settings() == nullptr) {
    return fail(error, kRetNotAvailable);
  }
  settings()->setMarginType(t);
  if (!runCascade(4)) return fail(error, kRetNotAvailable);
  syncCustomMode();
}
// The values are derived from whether the list holds 1 and are not copied from it: 0 and 1 if it
// does, else just 0.
platform::Value Item_EDGETOEDGE::OnEnumItems(StatusToken*) {
  const auto list = zepPrintCapabilities->capabilityValuesForKey(kMarginType);
  if (!list) return {};
  if (listHolds(list, 1)) return optionhub::numberList(std::vector<std::int64_t>{0, 1});
  return optionhub::numberList(std::vector<std::int64_t>{0});
}
platform::Value Item_EDGETOEDGE::OnEnumItemNames(StatusToken* error) { return notSupported(error); }
platform::Value Item_EDGETOEDGE::OnGetDefault(StatusToken*) {
  return commandToItem(21, zepPrintCapabilities->capabilityDefValueForKey(kMarginType));
}

// --- items 22 and 23 ----------------------------------------------------------------

std::int64_t BorderlessAreaItem::OnGetSize(StatusToken* error) {
  // An unknown margin type still answers the size 16. A known type other than 1 answers 0 with
  // kRetNotSupported, as these areas exist for borderless printing alone.
  if (settings() == nullptr || settings()->marginType().isNull()) return 16;
  if (!is(settings()->marginType(), 1)) {
    fail(error, kRetNotSupported);
    return 0;
  }
  return 16;
}
std::int64_t BorderlessAreaItem::OnGetCount(StatusToken* error) {
  // Differs from OnGetSize for an unknown margin type: the count is then 0, without a status.
  if (settings() == nullptr || settings()->marginType().isNull()) return 0;
  if (!is(settings()->marginType(), 1)) {
    fail(error, kRetNotSupported);
    return 0;
  }
  return 1;
}
bool BorderlessAreaItem::borderless(StatusToken* error) const {
  // True guarantees that the settings exist and that the margin type is 1, and the two items below
  // rely on it when they use settings() without a test. False comes with a status just when the
  // margin type is known.
  if (settings() == nullptr || settings()->marginType().isNull()) return false;
  if (!is(settings()->marginType(), 1)) {
    fail(error, kRetNotSupported);
    return false;
  }
  return true;
}

// The ticket's amount of extension goes to the model unconverted. Without an amount the answer is
// empty.
ItemAnswer Item_EDGETOEDGE_CUTOFF_BORDER::OnGetItem(StatusToken* error) {
  if (!borderless(error)) return {};
  const Number amount = ticketValue(kExtension);
  if (amount.isNull()) return {};
  return optionhub::numberList(zepPrintCapabilities->cutOffBorderForBorderless(amount.intValue()));
}

ItemAnswer Item_EDGETOEDGE_GUARANTEED_ON_PAPER::OnGetItem(StatusToken* error) {
  if (!borderless(error)) return {};
  // The settings pointer is used without a null test because borderless() has just established it.
  // A size that the paper lookup does not know, shown by a nonzero result, ends the call before
  // the margin type is touched.
  const Number& size = settings()->vqPaperSize();
  QKPaperSize paper{};
  if (size.isNull() || QKPaperGetPaperSize(printmodel::shortValue(size), &paper) != 0) return {};
  // The area is asked for with the margin type of the question (257), and
  // the margin type is set back to borderless afterwards.
  settings()->setMarginType(Number(257));
  const auto area = zepPrintCapabilities->guaranteedOnPaper(paper.width, paper.height);
  // Writing the constant 1 restores the former state, since borderless() has established that the
  // margin type was 1 on entry.
  settings()->setMarginType(Number(1));
  return optionhub::numberList(area);
}

// --- item 24 ------------------------------------------------------------------------

std::int64_t Item_EDGETOEDGE_AVAILABLE_MEDIATYPE::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_EDGETOEDGE_AVAILABLE_MEDIATYPE::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(
      listSize(zepPrintCapabilities->mediaTypesAvailableForBorderless()));
}
// A missing list is reported with kRetOK and not with an error code.
platform::Value Item_EDGETOEDGE_AVAILABLE_MEDIATYPE::OnEnumItems(StatusToken* error) {
  const auto media = zepPrintCapabilities->mediaTypesAvailableForBorderless();
  if (!media) fail(error, kRetOK);
  return optionhub::numberList(media);
}
// Walks the media types and their names side by side, stopping at the shorter, and keeps the names
// whose type can print borderless. The order is that of the capability list: with types {0, 5, 9},
// names A, B, C and the borderless list {9, 0}, the result is A, C.
platform::Value Item_EDGETOEDGE_AVAILABLE_MEDIATYPE::OnEnumItemNames(StatusToken* error) {
  const auto media = zepPrintCapabilities->mediaTypesAvailableForBorderless();
  const auto values = zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey);
  const auto names = zepPrintCapabilities->capabilityValueNamesForKey(kMediaTypeKey);
  platform::Array found;
  if (values && names) {
    for (std::size_t i = 0; i < values->size() && i < names->size(); ++i) {
      if (listHolds(media, (*values)[i].intValue())) found.emplace_back((*names)[i]);
    }
  }
  if (found.empty()) fail(error, kRetOK);
  return platform::Value(std::move(found));
}
// Once there is a default it is answered in all cases, and just the status tells how it relates to
// the list: kRetBadParameter without a list, kRetOK for a default outside it. Without a default
// the answer is empty and not supported.
platform::Value Item_EDGETOEDGE_AVAILABLE_MEDIATYPE::OnGetDefault(StatusToken* error) {
  const Number def = zepPrintCapabilities->defMediaTypeAvailableForBorderless();
  if (def.isNull()) return notSupported(error);
  const auto media = zepPrintCapabilities->mediaTypesAvailableForBorderless();
  if (!media) {
    fail(error, kRetBadParameter);
  } else if (!listHolds(media, def.intValue())) {
    fail(error, kRetOK);
  }
  return def;
}

// --- item 28 ------------------------------------------------------------------------

std::int64_t Item_EDGETOEDGE_EDGEOVERPRINT::OnGetSize(StatusToken*) { return 4; }
// A fixed upper bound and not the number of choices the PPD has, so the enumeration can give fewer
// values.
std::int64_t Item_EDGETOEDGE_EDGEOVERPRINT::OnGetCount(StatusToken*) { return kMaxExtensions; }
ItemAnswer Item_EDGETOEDGE_EDGEOVERPRINT::OnGetItem(StatusToken*) {
  return toItem(kExtension, ticketValue(kExtension));
}
// The converted value must be among the PPD's choices. The write goes to the ticket alone, where
// OnGetItem and the cut-off border of item 22 read it, and no cascade follows.
void Item_EDGETOEDGE_EDGEOVERPRINT::OnSetItem(const platform::Value& value, StatusToken* error) {
  const Number t = toTicket(kExtension, value);
  if (!listHolds(zepPrintCapabilities->defValuesForKey(kExtension), t.intValue())) {
    return fail(error, kRetBadParameter);
  }
  ddiIOTicket->writeVQPrintSettings(t, kExtension);
}
platform::Value Item_EDGETOEDGE_EDGEOVERPRINT::OnEnumItems(StatusToken*) {
  auto choices = zepPrintCapabilities->defValuesForKey(kExtension);
  // No more values than the count names: a caller sizes its buffer by it.
  if (choices && choices->size() > kMaxExtensions) choices->resize(kMaxExtensions);
  return listToItem(kExtension, choices);
}
platform::Value Item_EDGETOEDGE_EDGEOVERPRINT::OnEnumItemNames(StatusToken* error) {
  return notSupported(error);
}
platform::Value Item_EDGETOEDGE_EDGEOVERPRINT::OnGetDefault(StatusToken*) {
  return toItem(kExtension, zepPrintCapabilities->defValueForKey(kExtension));
}

// --- item 118 -----------------------------------------------------------------------

namespace {

// Model ID and margin-model type of the models with a per-media margin rule.
constexpr std::array<optionhub::QDMDeviceInfo, 20> kMarginModelRows{{
    {280, 1}, {282, 1}, {283, 1}, {353, 1}, {281, 2}, {354, 2}, {378, 3},
    {408, 4}, {423, 4}, {424, 4}, {436, 4}, {440, 4}, {439, 4}, {409, 5},
    {410, 5}, {454, 5}, {453, 5}, {457, 4}, {458, 4}, {422, 6},
}};

// One row per margin-model type, the second number in kMarginModelRows. The media numbers are in
// the form of the capability list, not item values.
struct MediaMarginRule {
  std::int64_t modelType;
  std::vector<std::int64_t> media;
  std::int64_t marginType;
};
// The table is built at the first call and shared from then on, hence the const reference. Types
// must be unique, as the lookup stops at the first row of a type.
const std::array<MediaMarginRule, 6>& mediaMarginRules() {
  static const std::array<MediaMarginRule, 6> rules{{
      {1, {41, 44, 45, 46, 49, 66}, 35},
      {2, {40, 41, 44, 45, 46, 49, 66}, 35},
      {3, {40, 45, 49, 58, 59, 60}, 35},
      {4, {41}, 35},
      {5, {45, 49, 58, 59, 64, 66, 158, 169}, 30},
      {6, {40, 45, 49, 58, 59, 60, 66, 158}, 1},
  }};
  return rules;
}

}  // namespace

// Gives the margin type for a medium on a margin-model type, 0 where no rule applies. Type 1 with
// medium 44 gives 35 and with medium 40 gives 0, while type 2 lists 40 and gives 35.
std::int64_t Item_MEDIA_MARGINTYPE::marginTypeWithMedia(const Number& media,
                                                        const Number& modelType) {
  if (modelType.isNull()) return 0;
  // A missing medium becomes -1, which none of the rows lists, so it ends as 0.
  const std::int64_t m = media.isNull() ? -1 : media.intValue();
  for (const auto& rule : mediaMarginRules()) {
    if (rule.modelType != modelType.intValue()) continue;
    for (std::int64_t listed : rule.media) {
      if (listed == m) return rule.marginType;
    }
    return 0;
  }
  return 0;
}
// First of the two lookup steps, from model ID to margin-model type: 283 gives 1 and 422 gives 6.
// A null type is accepted by marginTypeWithMedia, which turns it into margin type 0.
Number Item_MEDIA_MARGINTYPE::marginModelType(const Number& modelID) {
  return optionhub::exceptionalTypeWithModelID(
      modelID, optionhub::QDMDeviceTbl{kMarginModelRows.data(),
                                       static_cast<std::uint16_t>(kMarginModelRows.size())});
}
std::int64_t Item_MEDIA_MARGINTYPE::OnGetSize(StatusToken*) { return 8; }
std::int64_t Item_MEDIA_MARGINTYPE::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(
      listSize(zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey)));
}
// Answers two arrays of equal length, where position i of the second is the margin type of the
// medium at position i of the first. Without a media list both are empty, but the pair is still
// there.
platform::Value Item_MEDIA_MARGINTYPE::OnEnumItems(StatusToken*) {
  const Number modelType = marginModelType(zepPrintCapabilities->modelID());
  const auto media = zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey);
  platform::Array items, margins;
  if (media) {
    for (const auto& m : *media) {
      items.push_back(toItem(kMediaTypeKey, m));
      // The rule is looked up with the unconverted medium, because the rules are written in those
      // numbers; just the first array gets the item value.
      margins.emplace_back(marginTypeWithMedia(m, modelType));
    }
  }
  return platform::Value(
      platform::Array{platform::Value(std::move(items)), platform::Value(std::move(margins))});
}

// --- item 119 -----------------------------------------------------------------------

std::int64_t Item_CUSTOMPAPERSIZE::OnGetSize(StatusToken*) { return 32; }
std::int64_t Item_CUSTOMPAPERSIZE::OnGetCount(StatusToken*) { return 1; }
// The ticket keeps the custom paper in points, and the answer gives it in hundredths of a
// millimetre through ToMetric. The object is filled while it is still modifiable and then handed
// out as const.
ItemAnswer Item_CUSTOMPAPERSIZE::OnGetItem(StatusToken* error) {
  if (!zepPrintCapabilities->isAvailableCustomPaper()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  std::string id, name;
  double width = 0, height = 0;
  if (!ddiIOTicket->paperInfoForUserCustom(&id, &name, &width, &height)) {
    fail(error, kRetNotSupported);
    return {};
  }
  auto paper = std::make_shared<ZEPExtPaperSize>();
  paper->setCustomPaperID(id);
  paper->setCustomDispName(name);
  paper->setCustomWidth(Number(ToMetric(width)));
  paper->setCustomHeight(Number(ToMetric(height)));
  return std::shared_ptr<const ZEPExtPaperSize>(std::move(paper));
}
// The value argument is ignored: the paper comes from userDefPaperInfo, which must hold an ID and
// a name before this call. Its width and height are in hundredths of a millimetre and are
// converted to points for the page format.
void Item_CUSTOMPAPERSIZE::OnSetItem(const platform::Value&, StatusToken* error) {
  if (!zepPrintCapabilities->isAvailableCustomPaper()) return fail(error, kRetNotAvailable);
  if (settings() != nullptr) settings()->setVQPaperSize(Number(optionhub::kCustomPaperSizeID));
  // The ID and the name are dereferenced for the page format below, so both have to be present
  // here.
  if (userDefPaperInfo == nullptr || !userDefPaperInfo->customPaperID() ||
      !userDefPaperInfo->customDispName()) {
    return fail(error, kRetBadParameter);
  }
  const std::int64_t w = userDefPaperInfo->customWidth().intValue();
  const std::int64_t h = userDefPaperInfo->customHeight().intValue();
  const auto area = zepPrintCapabilities->guaranteedOnPaper(w, h);
  // Four values are read from the area, so a shorter list has to be refused before the indexing.
  if (!area || area->size() < 4) return fail(error, kRetBadParameter);
  const std::int64_t left = (*area)[0].intValue(), top = (*area)[1].intValue();
  const std::int64_t gw = (*area)[2].intValue(), gl = (*area)[3].intValue();
  // The area is left, top, width and length, while PMRect takes top, left, bottom, right, so the
  // last two are what remains of the sheet. For 21000 by 29700 with the area {300, 500, 20400,
  // 28700}, the bottom is 29700 - 500 - 28700 = 500 and the right is 21000 - 300 - 20400 = 300,
  // each then converted to points.
  const PMRect margins{ToPoint(top), ToPoint(left), ToPoint(h - top - gl), ToPoint(w - left - gw)};
  if (!ddiIOTicket->updatePageFormatForUserCustom(*userDefPaperInfo->customPaperID(),
                                                  *userDefPaperInfo->customDispName(), ToPoint(w),
                                                  ToPoint(h), margins)) {
    fail(error, kRetBadParameter);
  }
}
