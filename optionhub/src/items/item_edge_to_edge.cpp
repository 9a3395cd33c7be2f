// Item 21: the margin type (borderless printing on or off).
#include "items/built_items.h"

using optionhub::StatusToken;
using printmodel::Number;

namespace {
// Maps the borderless choice to the margin type in the settings, with the PPD's allowed list
// deciding what may be chosen. A set does more than store the value: it may change the media
// supply, then runs the cascade over the dependent settings and last writes the custom print mode
// to the ticket.
constexpr const char* kMarginTypeKey = "KLVQMarginType";
constexpr std::int64_t kItemEdgeToEdge = 21;

// A missing list counts as not holding borderless, so callers need no null check of their own.
bool holdsBorderless(const printmodel::NumberList& allowed) {
  if (!allowed) return false;
  for (const auto& entry : *allowed) {
    if (entry.intValue() == optionhub::kMarginTypeBorderless) return true;
  }
  return false;
}
}  // namespace

std::int64_t Item_EDGETOEDGE2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_EDGETOEDGE2::OnGetCount(StatusToken*) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kMarginTypeKey);
  if (!allowed || allowed->empty()) return 0;
  // Two choices when borderless is allowed, otherwise bordered printing alone.
  return holdsBorderless(allowed) ? 2 : 1;
}

optionhub::ItemAnswer<ZEPExtPaperSize2> Item_EDGETOEDGE2::OnGetItem(StatusToken*) {
  if (settings() == nullptr || settings()->marginType().isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kMarginTypeKey, settings()->marginType());
}

void Item_EDGETOEDGE2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kMarginTypeKey);
  // The allowed list holds ticket values, so the item value is converted before the comparison.
  const Number wanted = ddiIOTicket->tblConvertDDIToTicket(kMarginTypeKey, value);
  bool isAllowed = false;
  if (allowed) {
    for (const auto& entry : *allowed)
      isAllowed = isAllowed || entry.intValue() == wanted.intValue();
  }
  // A missing list leaves isAllowed false, so it is refused in the same way as a value outside the
  // list. Nothing has been changed at this point.
  if (!isAllowed || settings() == nullptr) {
    *error = optionhub::token(optionhub::kRetNotAvailable);
    return;
  }
  // The margin type has to be stored before the cascade, which works on the current settings.
  settings()->setMarginType(Number(static_cast<std::int16_t>(wanted.intValue())));
  // Borderless roll output takes the roll: a cut-sheet supply goes back to
  // the printer's default supply first.
  if (zepPrintCapabilities->isOutputTypeRollSupported() &&
      zepPrintCapabilities->isCurrentMediaSupplyCutPaperSupported() &&
      wanted.intValue() == optionhub::kMarginTypeBorderless) {
    settings()->setMediaSupply(zepPrintCapabilities->defValueForKey("KLVQMediaSupply"));
  }
  // Runs after both the margin type and the supply are in place, so that the dependent settings
  // are worked out from the final pair.
  if (!optionhub2::runCascade(*zepPrintCapabilities, 5, 1)) {
    *error = optionhub::token(optionhub::kRetNotAvailable);
    return;
  }
  // Reached only when the cascade succeeds, so the ticket is not given a print mode for a refused
  // combination.
  optionhub2::writeCustomPrintMode(*zepPrintCapabilities, *ddiIOTicket);
}

platform::Value Item_EDGETOEDGE2::OnEnumItems(StatusToken*) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kMarginTypeKey);
  if (!allowed) return {};
  // Off is listed first whenever there is a list, and 1 is added only if borderless is allowed.
  platform::Array values{platform::Value(0)};
  if (holdsBorderless(allowed)) values.emplace_back(1);
  return platform::Value(std::move(values));
}

platform::Value Item_EDGETOEDGE2::OnEnumItemNames(StatusToken* error) {
  notOffered(error);
  return {};
}

platform::Value Item_EDGETOEDGE2::OnGetDefault(StatusToken*) {
  const Number value = zepPrintCapabilities->capabilityDefValueForKey(kMarginTypeKey);
  if (value.isNull()) return {};
  // The default is a capability value, so it is converted by item number and not by the key that
  // OnGetItem uses for ticket values.
  return ddiIOTicket->tblConvertComToDDI(kItemEdgeToEdge, value);
}
