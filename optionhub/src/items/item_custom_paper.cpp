// Items 119 to 121: the custom paper size and its limits.
#include "items/built_items.h"

using optionhub::StatusToken;
using printmodel::Number;

namespace {
// Item 119's value is a QDMCUSTOMPAPERINFO; the caller provides 32 bytes.
constexpr std::int64_t kCustomPaperRecordSize = 32;
// Reported size of a limit answer, which is one width and one length.
constexpr std::int64_t kLimitPairSize = 8;
}  // namespace

std::int64_t Item_CUSTOMPAPERSIZE2::OnGetSize(StatusToken*) { return kCustomPaperRecordSize; }
std::int64_t Item_CUSTOMPAPERSIZE2::OnGetCount(StatusToken*) { return 1; }

// Builds a new paper object from the ticket's page format. The capability check comes first, so a
// model without custom paper reports "not available" and a table paper in use reports "not
// supported".
optionhub::ItemAnswer<ZEPExtPaperSize2> Item_CUSTOMPAPERSIZE2::OnGetItem(StatusToken* error) {
  if (!zepPrintCapabilities->isAvailableCustomPaper()) {
    *error = optionhub::token(optionhub::kRetNotAvailable);
    return {};
  }
  auto paper = std::make_shared<ZEPExtPaperSize2>();
  std::string id, name;
  double width = 0, height = 0;
  if (!ddiIOTicket->paperInfoForUserCustom(&id, &name, &width, &height)) {
    *error = optionhub::token(optionhub::kRetNotSupported);  // a paper of the paper tables
    return {};
  }
  paper->setCustomPaperID(std::move(id));
  paper->setCustomDispName(std::move(name));
  // The ticket's sizes are in points, while the paper object carries 0.01 mm, the unit OnSetItem
  // reads back from it.
  paper->setCustomWidth(Number(optionhub2::toMetric(width)));
  paper->setCustomHeight(Number(optionhub2::toMetric(height)));
  return std::shared_ptr<const ZEPExtPaperSize2>(std::move(paper));
}

// The value argument is ignored: the paper comes from userDefPaperInfo, which must be in place
// before the call. The steps run from capability check to paper size, margins and finally the page
// format.
void Item_CUSTOMPAPERSIZE2::OnSetItem(const platform::Value&, StatusToken* error) {
  if (!zepPrintCapabilities->isAvailableCustomPaper()) {
    *error = optionhub::token(optionhub::kRetNotAvailable);
    return;
  }
  // The paper size is custom from here on, whatever the checks below say.
  if (settings() != nullptr) settings()->setVQPaperSize(Number(optionhub::kCustomPaperSizeID));
  if (userDefPaperInfo == nullptr) {
    *error = optionhub::token(optionhub::kRetBadParameter);
    return;
  }
  const std::int64_t width = userDefPaperInfo->customWidth().intValue();
  const std::int64_t height = userDefPaperInfo->customHeight().intValue();
  // Left margin, top margin, printable width and length (0.01 mm).
  const auto guaranteed = zepPrintCapabilities->guaranteedOnPaper(width, height);
  // All four numbers are read by index below, so a shorter list is refused before any access.
  if (!guaranteed || guaranteed->size() < 4) {
    *error = optionhub::token(optionhub::kRetBadParameter);
    return;
  }
  const double g0 = (*guaranteed)[0].doubleValue(), g1 = (*guaranteed)[1].doubleValue();
  const double g2 = (*guaranteed)[2].doubleValue(), g3 = (*guaranteed)[3].doubleValue();
  // Zero margins stay in force for borderless printing on a roll model, where the printable area
  // is the whole sheet.
  PMRect margins{0, 0, 0, 0};
  const bool borderlessRoll =
      zepPrintCapabilities->isOutputTypeRollSupported() && settings() != nullptr &&
      settings()->marginType().intValue() == optionhub::kMarginTypeBorderless;
  if (!borderlessRoll) {
    // PMRect takes top, left, bottom, right, so the top margin g1 comes before the left margin g0.
    // Bottom and right are what remains of the paper: a height of 29700 with a top margin of 300
    // and a printable length of 29000 leaves 400, or 4 mm, at the bottom.
    margins = PMRect{optionhub2::toPoint(g1), optionhub2::toPoint(g0),
                     optionhub2::toPoint(static_cast<double>(height) - g1 - g3),
                     optionhub2::toPoint(static_cast<double>(width) - g0 - g2)};
  }
  // A missing ID or name is passed as empty text. Width and height are converted to points like
  // the margins, so the page format is given one unit throughout.
  if (!ddiIOTicket->updatePageFormatForUserCustom(userDefPaperInfo->customPaperID().value_or(""),
                                                  userDefPaperInfo->customDispName().value_or(""),
                                                  optionhub2::toPoint(static_cast<double>(width)),
                                                  optionhub2::toPoint(static_cast<double>(height)),
                                                  margins)) {
    *error = optionhub::token(optionhub::kRetBadParameter);
  }
}

// The custom paper is a single record and not a choice from a list, so enumeration, names and
// default all report "not supported".
platform::Value Item_CUSTOMPAPERSIZE2::OnEnumItems(StatusToken* error) {
  notOffered(error);
  return {};
}
platform::Value Item_CUSTOMPAPERSIZE2::OnEnumItemNames(StatusToken* error) {
  notOffered(error);
  return {};
}
platform::Value Item_CUSTOMPAPERSIZE2::OnGetDefault(StatusToken* error) {
  notOffered(error);
  return {};
}

std::int64_t CustomPaperSizeLimitItem::OnGetSize(StatusToken*) { return kLimitPairSize; }
std::int64_t CustomPaperSizeLimitItem::OnGetCount(StatusToken*) { return 1; }

// Both limit items share this code and differ in the two keys they hold. The answer is a pair with
// the width first and the length second, and is empty when the capabilities give no dictionary.
optionhub::ItemAnswer<ZEPExtPaperSize2> CustomPaperSizeLimitItem::OnGetItem(StatusToken*) {
  const platform::Value info = zepPrintCapabilities->customPaperInfo();
  if (!info.isDictionary()) return {};
  return platform::Value(platform::Array{info[widthKey_], info[lengthKey_]});
}

// The limits come from the capabilities and can only be read.
void CustomPaperSizeLimitItem::OnSetItem(const platform::Value&, StatusToken* error) {
  notOffered(error);
}
platform::Value CustomPaperSizeLimitItem::OnEnumItems(StatusToken* error) {
  notOffered(error);
  return {};
}
platform::Value CustomPaperSizeLimitItem::OnEnumItemNames(StatusToken* error) {
  notOffered(error);
  return {};
}
platform::Value CustomPaperSizeLimitItem::OnGetDefault(StatusToken* error) {
  notOffered(error);
  return {};
}
