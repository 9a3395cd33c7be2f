// Items 41, 44 and 62: duplex printing and binding.
#include "items/duplex_items.h"
#include "items/item_steps.h"

#include "items/item_steps.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::kRetNotAvailable;
using optionhub::StatusToken;
using printmodel::Number;

namespace {
// Answers duplex requests from the current print settings and keeps the binding side and margin in
// the job ticket under their own keys. Duplex on or off is held in two settings fields that a set
// writes together. The binding methods first ask bindingSide or bindingMargin for a state, so
// their answers follow the margin type, the supply and, for the side, the duplex value currently
// in the settings. Those settings therefore have to be filled in before a binding value can be set
// or read.
constexpr const char* kDuplexKey = "KLVQDuplexPrinting";
constexpr const char* kCheckBoxKey = "KLVQAutoDuplexCheckBox";
constexpr const char* kStapleSideKey = "KLVQStapleSide";
constexpr const char* kStapleMarginKey = "KLVQStapleMargin";
constexpr std::int64_t kAutomaticDuplex = 2;
constexpr std::int64_t kSystemDuplexNone = 1;
constexpr std::int64_t kDiscTraySupply = 26;
constexpr std::int64_t kLargestBindingMargin = 3000;

// A missing UI type counts as the driver's own duplex, so only an explicit 1 makes the get read
// the system's mode.
bool usesSystemDuplex(const ZEPPrintCapabilities_ddi2& capabilities) {
  const Number type = capabilities.pdeDuplexPrintingUIType();
  return !type.isNull() && type.intValue() == 1;
}
}  // namespace

// --- item 41 -------------------------------------------------------------------

std::int64_t Item_DUPLEX2::OnGetSize(StatusToken*) { return 4; }

// The count follows from whether the allowed list holds 2: a list of 0 and 2 gives two choices, a
// list of 0 alone gives one, and an empty list gives none.
std::int64_t Item_DUPLEX2::OnGetCount(StatusToken*) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kDuplexKey);
  if (optionhub::listSize(allowed) == 0) return 0;
  return optionhub::listHolds(allowed, kAutomaticDuplex) ? 2 : 1;
}

ItemAnswer2 Item_DUPLEX2::OnGetItem(StatusToken*) {
  if (settings() == nullptr) return {};
  if (usesSystemDuplex(*zepPrintCapabilities)) {
    // With the system's duplex, 1 means no duplex and any other set value reads as on, so a mode
    // of 2 or 3 both answer 1. An unset mode gives an empty answer rather than off.
    const Number& system = settings()->sysDuplex();
    if (system.isNull()) return {};
    return Number(system.intValue() == kSystemDuplexNone ? 0 : 1);
  }
  const Number& checkBox = settings()->autoDupPrintChkBox();
  if (checkBox.isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kCheckBoxKey, checkBox);
}

// Item value 1 becomes driver value 2 and 0 stays 0, and the driver value must be in the PPD's
// list. Nothing is written until both checks pass.
void Item_DUPLEX2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const std::int64_t v = value.intValue();
  if ((v != 0 && v != 1) || settings() == nullptr) return fail(error, kRetNotAvailable);
  const std::int64_t duplex = v == 1 ? kAutomaticDuplex : 0;
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kDuplexKey);
  if (!optionhub::listHolds(allowed, duplex)) return fail(error, kRetNotAvailable);
  // The two fields describe one choice and have to change together: OnGetItem reads the check box,
  // while bindingSide reads the duplex value.
  settings()->setDuplexPrinting(Number(duplex));
  settings()->setAutoDupPrintChkBox(Number(v));
}

platform::Value Item_DUPLEX2::OnEnumItems(StatusToken*) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kDuplexKey);
  if (!allowed) return {};
  // Both choices are listed only when the driver can do automatic duplex, which matches the count
  // of 2.
  if (optionhub::listHolds(allowed, kAutomaticDuplex)) {
    return optionhub::numberList(std::vector<std::int64_t>{0, 1});
  }
  // Only the current choice (off when unset).
  const Number checkBox = settings() != nullptr ? settings()->autoDupPrintChkBox() : Number();
  const std::int64_t current =
      checkBox.isNull() ? 0 : ddiIOTicket->tblConvertTicketToDDI(kCheckBoxKey, checkBox).intValue();
  return optionhub::numberList(std::vector<std::int64_t>{current});
}

// Translates the driver's default to the item's: 0 stays 0 and 2 becomes 1. Any other default has
// no item value and gives an empty answer.
platform::Value Item_DUPLEX2::OnGetDefault(StatusToken*) {
  const Number value = zepPrintCapabilities->defValueForKey(kDuplexKey);
  if (value.isNull()) return {};
  if (value.intValue() == 0) return Number(0);
  if (value.intValue() == kAutomaticDuplex) return Number(1);
  return {};
}

// --- binding -------------------------------------------------------------------

BindingItem::Binding BindingItem::bindingSide() const {
  // Unknown means a setting the decision rests on is still unset. It is kept apart from
  // NotAvailable because the get, count and enumeration then answer empty or 0 without an error.
  if (settings() == nullptr || settings()->marginType().isNull() ||
      settings()->duplexPrinting().isNull() || settings()->mediaSupply().isNull()) {
    return Binding::Unknown;
  }
  // Borderless rules out a binding side only while duplex is 0. Borderless with duplex 2 still has
  // a side, though bindingMargin refuses a margin in the same state.
  const bool borderlessSimplex =
      settings()->marginType().intValue() == optionhub::kMarginTypeBorderless &&
      settings()->duplexPrinting().intValue() == 0;
  if (borderlessSimplex || settings()->mediaSupply().intValue() == kDiscTraySupply) {
    return Binding::NotAvailable;
  }
  return Binding::Available;
}

// Does not look at the duplex value, so an unset duplex value makes the side Unknown but leaves
// the margin decidable.
BindingItem::Binding BindingItem::bindingMargin() const {
  if (settings() == nullptr || settings()->marginType().isNull() ||
      settings()->mediaSupply().isNull()) {
    return Binding::Unknown;
  }
  if (settings()->marginType().intValue() == optionhub::kMarginTypeBorderless ||
      settings()->mediaSupply().intValue() == kDiscTraySupply) {
    return Binding::NotAvailable;
  }
  return Binding::Available;
}

// The count function runs only in the Available state, and before this method returns, so a
// caller's lambda may capture this.
std::int64_t BindingItem::countWhen(Binding binding, StatusToken* error,
                                    const std::function<std::int64_t()>& count) {
  switch (binding) {
    case Binding::Unknown:
      return 0;
    case Binding::NotAvailable:
      fail(error, kRetNotAvailable);
      return 0;
    case Binding::Available:
      break;
  }
  return count();
}

// --- item 44 -------------------------------------------------------------------

std::int64_t Item_BINDDIRECT2::OnGetSize(StatusToken* error) {
  // The size is 4 in every state; only NotAvailable also sets the error.
  if (bindingSide() == Binding::NotAvailable) fail(error, kRetNotAvailable);
  return 4;
}

std::int64_t Item_BINDDIRECT2::OnGetCount(StatusToken* error) {
  return countWhen(bindingSide(), error, [this] {
    return static_cast<std::int64_t>(
        optionhub::listSize(zepPrintCapabilities->defValuesForKey(kStapleSideKey)));
  });
}

ItemAnswer2 Item_BINDDIRECT2::OnGetItem(StatusToken* error) {
  const Binding binding = bindingSide();
  if (binding == Binding::NotAvailable) fail(error, kRetNotAvailable);
  // Reached with Unknown as well, which returns empty with no error set.
  if (binding != Binding::Available) return {};
  // The ticket stores the side as 1 to 4 and the item answers 0 to 3, so a stored 1 is converted
  // before it is returned.
  const Number side = ddiIOTicket->readVQPrintSettingsForKey(kStapleSideKey);
  if (side.isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kStapleSideKey, side);
}

// Unlike the reads, a set reports Unknown as a bad parameter, since a side cannot be accepted
// before the settings it depends on are known.
void Item_BINDDIRECT2::OnSetItem(const platform::Value& value, StatusToken* error) {
  switch (bindingSide()) {
    case Binding::Unknown:
      return fail(error, kRetBadParameter);
    case Binding::NotAvailable:
      return fail(error, kRetNotAvailable);
    case Binding::Available:
      break;
  }
  // Not checked against the PPD's sides: 0 to 3 become 1 to 4, others 0.
  ddiIOTicket->writeVQPrintSettings(ddiIOTicket->tblConvertDDIToTicket(kStapleSideKey, value),
                                    kStapleSideKey);
}

platform::Value Item_BINDDIRECT2::OnEnumItems(StatusToken* error) {
  const Binding binding = bindingSide();
  if (binding == Binding::NotAvailable) fail(error, kRetNotAvailable);
  if (binding != Binding::Available) return {};
  // The PPD lists its sides as ticket values, so they go through the same key's conversion and
  // match what OnGetItem answers.
  return optionhub::numberList(optionhub2::itemValuesOf(
      *ddiIOTicket, kStapleSideKey, zepPrintCapabilities->defValuesForKey(kStapleSideKey)));
}

platform::Value Item_BINDDIRECT2::OnGetDefault(StatusToken* error) {
  const Binding binding = bindingSide();
  if (binding == Binding::NotAvailable) fail(error, kRetNotAvailable);
  if (binding != Binding::Available) return {};
  const Number side = zepPrintCapabilities->defValueForKey(kStapleSideKey);
  if (side.isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kStapleSideKey, side);
}

// --- item 62 -------------------------------------------------------------------

std::int64_t Item_BINDINGMARGIN2::OnGetSize(StatusToken* error) {
  if (bindingMargin() == Binding::NotAvailable) fail(error, kRetNotAvailable);
  return 4;
}

std::int64_t Item_BINDINGMARGIN2::OnGetCount(StatusToken* error) {
  // The margin is one free number in a range, not a list of choices, so the count is 1 whenever
  // binding is available.
  return countWhen(bindingMargin(), error, [] { return std::int64_t{1}; });
}

ItemAnswer2 Item_BINDINGMARGIN2::OnGetItem(StatusToken* error) {
  const Binding binding = bindingMargin();
  if (binding == Binding::NotAvailable) fail(error, kRetNotAvailable);
  if (binding != Binding::Available) return {};
  // The margin is stored and returned as the same number, with no table conversion as the side
  // needs.
  return ddiIOTicket->readVQPrintSettingsForKey(kStapleMarginKey);
}

void Item_BINDINGMARGIN2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const std::int64_t v = value.intValue();
  // Every refusal here is a bad parameter, including a state in which binding is not available.
  // Both ends of the range are accepted, so 0 and 3000 pass while 3001 is refused.
  if (bindingMargin() != Binding::Available || v < 0 || v > kLargestBindingMargin) {
    return fail(error, kRetBadParameter);
  }
  ddiIOTicket->writeVQPrintSettings(Number(v), kStapleMarginKey);
}

platform::Value Item_BINDINGMARGIN2::OnGetDefault(StatusToken* error) {
  const Binding binding = bindingMargin();
  if (binding == Binding::NotAvailable) fail(error, kRetNotAvailable);
  if (binding != Binding::Available) return {};
  return Number(0);
}
