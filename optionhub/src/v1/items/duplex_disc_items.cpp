// The older interface's duplex, binding, disc and postcard items.
#include "v1/items/duplex_disc_items.h"

#include <array>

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

constexpr std::string_view kDuplex = "KLVQDuplexPrinting";
constexpr std::string_view kCheckBox = "KLVQAutoDuplexCheckBox";
constexpr std::string_view kStapleSide = "KLVQStapleSide";
constexpr std::string_view kStapleMargin = "KLVQStapleMargin";
// The media supply from which both the binding side and the binding margin are refused.
constexpr std::int64_t kSupplyWithoutBinding = 26;

}  // namespace

// --- item 41 ------------------------------------------------------------------------

std::int64_t Item_DUPLEX::OnGetSize(StatusToken*) { return 4; }
// An absent or empty list counts 0, a list with duplex on counts 2 (off and on), and another list
// counts 1, in step with the single value OnEnumItems gives.
std::int64_t Item_DUPLEX::OnGetCount(StatusToken*) {
  const auto list = zepPrintCapabilities->capabilityValuesForKey(kDuplex);
  if (listSize(list) == 0) return 0;
  return listHolds(list, kDuplexOn) ? 2 : 1;
}
ItemAnswer Item_DUPLEX::OnGetItem(StatusToken*) {
  if (settings() == nullptr) return {};
  // With UI type 1 the state comes from the system duplex value, where 1 means off: 1 answers 0,
  // while 2 and 3 answer 1. Other UI types answer from the check box.
  if (is(zepPrintCapabilities->pdeDuplexPrintingUIType(), 1)) {
    if (settings()->sysDuplex().isNull()) return {};
    return Number(is(settings()->sysDuplex(), 1) ? 0 : 1);
  }
  return toItem(kCheckBox, settings()->autoDupPrintChkBox());
}
// Item value 1 stands for kDuplexOn with the check box at 1, and 0 for both at 0. Other values are
// refused before anything changes.
void Item_DUPLEX::OnSetItem(const platform::Value& value, StatusToken* error) {
  std::int64_t duplex = 0, checkBox = 0;
  if (value.intValue() == 1) {
    duplex = kDuplexOn;
    checkBox = 1;
  } else if (value.intValue() != 0) {
    return fail(error, kRetNotAvailable);
  }
  // The model must offer the duplex value, so a printer without duplex still accepts 0 if its list
  // holds it but refuses 1.
  if (!listHolds(zepPrintCapabilities->capabilityValuesForKey(kDuplex), duplex) ||
      settings() == nullptr) {
    return fail(error, kRetNotAvailable);
  }
  // The two fields are set as a pair; OnGetItem reads the check box, so changing the duplex value
  // alone would leave its answer behind.
  settings()->setDuplexPrinting(Number(duplex));
  settings()->setAutoDupPrintChkBox(Number(checkBox));
}
platform::Value Item_DUPLEX::OnEnumItems(StatusToken*) {
  const auto list = zepPrintCapabilities->capabilityValuesForKey(kDuplex);
  if (!list) return {};
  if (listHolds(list, kDuplexOn)) return optionhub::numberList(std::vector<std::int64_t>{0, 1});
  // Without duplex on there is one choice, the present check box state, or 0 when that is unknown.
  const Number checkBox =
      settings() != nullptr ? toItem(kCheckBox, settings()->autoDupPrintChkBox()) : Number();
  return optionhub::numberList(
      std::vector<std::int64_t>{checkBox.isNull() ? 0 : checkBox.intValue()});
}
platform::Value Item_DUPLEX::OnEnumItemNames(StatusToken* error) { return notSupported(error); }
platform::Value Item_DUPLEX::OnGetDefault(StatusToken*) {
  // Translates the model's default into item values: 0 stays 0 and kDuplexOn becomes 1. Another
  // default, or none, gives an empty answer.
  const Number def = zepPrintCapabilities->defValueForKey(kDuplex);
  if (is(def, 0)) return Number(0);
  if (is(def, kDuplexOn)) return Number(1);
  return {};
}

// --- item 44 ------------------------------------------------------------------------

Binding Item_BINDDIRECT::binding() const {
  const ZEPPrintSettings_ddi* s = settings();
  // The null test on the settings comes first because the others read through the pointer. One
  // missing value is enough for Unknown.
  if (s == nullptr || s->marginType().isNull() || s->duplexPrinting().isNull() ||
      s->mediaSupply().isNull()) {
    return Binding::Unknown;
  }
  // Margin type 1 rules binding out only while duplex is off: margin 1 with duplex 0 is
  // NotAvailable, margin 1 with kDuplexOn is Available. Supply 26 rules it out whatever the other
  // two are.
  const bool notAvailable = (is(s->marginType(), 1) && is(s->duplexPrinting(), 0)) ||
                            is(s->mediaSupply(), kSupplyWithoutBinding);
  return notAvailable ? Binding::NotAvailable : Binding::Available;
}
std::int64_t Item_BINDDIRECT::OnGetSize(StatusToken* error) {
  const Binding b = binding();
  if (b == Binding::Unknown) return 0;
  // The error is set but the size is still given, so a caller can get 4 together with "not
  // available".
  if (b == Binding::NotAvailable) fail(error, kRetNotAvailable);
  return 4;
}
std::int64_t Item_BINDDIRECT::OnGetCount(StatusToken* error) {
  const Binding b = binding();
  if (b == Binding::Unknown) return 0;
  if (b == Binding::NotAvailable) {
    fail(error, kRetNotAvailable);
    // Unlike the size, the count drops to 0 along with the error.
    return 0;
  }
  return static_cast<std::int64_t>(listSize(zepPrintCapabilities->defValuesForKey(kStapleSide)));
}
ItemAnswer Item_BINDDIRECT::OnGetItem(StatusToken* error) {
  const Binding b = binding();
  if (b == Binding::Unknown) return {};
  // The stored side is still answered beside the error. It comes from the ticket, not from the
  // settings that decide availability.
  if (b == Binding::NotAvailable) fail(error, kRetNotAvailable);
  return toItem(kStapleSide, ticketValue(kStapleSide));
}
void Item_BINDDIRECT::OnSetItem(const platform::Value& value, StatusToken* error) {
  const Binding b = binding();
  // With the state unknown nothing is written, in contrast to the case below.
  if (b == Binding::Unknown) return fail(error, kRetBadParameter);
  // The side is written even when binding is not available now.
  if (b == Binding::NotAvailable) fail(error, kRetNotAvailable);
  ddiIOTicket->writeVQPrintSettings(toTicket(kStapleSide, value), kStapleSide);
}
platform::Value Item_BINDDIRECT::OnEnumItems(StatusToken* error) {
  const Binding b = binding();
  if (b == Binding::Unknown) return {};
  // The sides are listed even when binding is not available now; only an unknown state leaves the
  // answer empty.
  if (b == Binding::NotAvailable) fail(error, kRetNotAvailable);
  return listToItem(kStapleSide, zepPrintCapabilities->defValuesForKey(kStapleSide));
}
platform::Value Item_BINDDIRECT::OnEnumItemNames(StatusToken* error) { return notSupported(error); }
platform::Value Item_BINDDIRECT::OnGetDefault(StatusToken* error) {
  const Binding b = binding();
  if (b == Binding::Unknown) return {};
  if (b == Binding::NotAvailable) {
    fail(error, kRetNotAvailable);
    // No default is given while binding is not available, although OnGetItem still answers the
    // current side.
    return {};
  }
  return toItem(kStapleSide, zepPrintCapabilities->defValueForKey(kStapleSide));
}

// --- item 62 ------------------------------------------------------------------------

bool Item_BINDINGMARGIN::available(StatusToken* error) const {
  // Margin type 1 is enough to refuse here, whatever the duplex setting, which is stricter than
  // the binding side. Without settings the margin counts as available, so OnSetItem makes its own
  // check for missing values first.
  const ZEPPrintSettings_ddi* s = settings();
  if (s != nullptr && (is(s->marginType(), 1) || is(s->mediaSupply(), kSupplyWithoutBinding))) {
    fail(error, kRetNotAvailable);
    return false;
  }
  return true;
}
std::int64_t Item_BINDINGMARGIN::OnGetSize(StatusToken* error) {
  // Called only for the error it sets; the size is 4 either way.
  available(error);
  return 4;
}
std::int64_t Item_BINDINGMARGIN::OnGetCount(StatusToken* error) { return available(error) ? 1 : 0; }
ItemAnswer Item_BINDINGMARGIN::OnGetItem(StatusToken* error) {
  available(error);
  return toItem(kStapleMargin, ticketValue(kStapleMargin));
}
void Item_BINDINGMARGIN::OnSetItem(const platform::Value& value, StatusToken* error) {
  // Missing settings are reported as a bad parameter before availability is asked, because
  // available() would let absent settings pass.
  if (settings() == nullptr || settings()->marginType().isNull() ||
      settings()->mediaSupply().isNull()) {
    return fail(error, kRetBadParameter);
  }
  if (!available(error)) return;
  const std::int64_t v = value.intValue();
  // Both ends are allowed: 0 and 3000 are written, -1 and 3001 are refused and leave the ticket
  // unchanged.
  if (v < 0 || v > 3000) return fail(error, kRetBadParameter);
  ddiIOTicket->writeVQPrintSettings(toTicket(kStapleMargin, value), kStapleMargin);
}
platform::Value Item_BINDINGMARGIN::OnGetDefault(StatusToken* error) {
  // The default of 0 is answered even when the error says the margin is not available.
  available(error);
  return Number(0);
}

// --- item 34 ------------------------------------------------------------------------

std::int64_t Item_CDRPRINT_AVAILABLE_MEDIATYPE::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_CDRPRINT_AVAILABLE_MEDIATYPE::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(
      listSize(zepPrintCapabilities->mediaTypesAvailableForCDRPrint()));
}
platform::Value Item_CDRPRINT_AVAILABLE_MEDIATYPE::OnEnumItems(StatusToken* error) {
  const platform::Value values =
      listToItem(kMediaTypeKey, zepPrintCapabilities->mediaTypesAvailableForCDRPrint());
  // A null result from listToItem, as for a model without a disc media list, becomes an empty
  // array with kRetOK in the error.
  if (!values.isNull()) return values;
  fail(error, kRetOK);
  return platform::Value(platform::Array{});
}
platform::Value Item_CDRPRINT_AVAILABLE_MEDIATYPE::OnEnumItemNames(StatusToken* error) {
  const auto disc = zepPrintCapabilities->mediaTypesAvailableForCDRPrint();
  const auto choices = zepPrintCapabilities->defValuesForKey(kMediaTypeKey);
  const auto names = zepPrintCapabilities->defValueNamesForKey(kMediaTypeKey);
  platform::Array found;
  if (choices && names) {
    // Choices and names belong together by position, so the index found in one is used in the
    // other. The second bound keeps a shorter name list from being read past its end.
    for (std::size_t i = 0; i < choices->size() && i < names->size(); ++i) {
      if (listHolds(disc, (*choices)[i].intValue())) found.emplace_back((*names)[i]);
    }
  }
  if (found.empty()) fail(error, kRetOK);
  return platform::Value(std::move(found));
}

// --- item 48 ------------------------------------------------------------------------

ItemAnswer Item_CDRPRINT_TRAYSIZEINFO::OnGetItem(StatusToken*) {
  // Tried from the front, so the order decides which size wins when several are offered.
  static constexpr std::array<std::int64_t, 13> kTraySizes = {53, 63, 64, 74, 75, 76, 81,
                                                              83, 86, 87, 91, 92, 98};
  const auto tray = zepPrintCapabilities->discTrayInfo();
  const auto sizes = zepPrintCapabilities->defValuesForKey("PageSize");
  // Two tray values are read below, so a shorter list gives no answer.
  if (!tray || tray->size() < 2 || !sizes) return {};
  for (std::int64_t size : kTraySizes) {
    if (!listHolds(sizes, size)) continue;
    // Five numbers, which at 4 bytes each make the 20 that OnGetSize reports. If the PPD offers 63
    // and 86, the answer starts with 63, followed by the two tray values and two zeros.
    return optionhub::numberList(
        std::vector<std::int64_t>{size, (*tray)[0].intValue(), (*tray)[1].intValue(), 0, 0});
  }
  return {};
}

// --- items 91 and 92 ----------------------------------------------------------------

std::int64_t PostcardMediaItem::OnGetCount(StatusToken* error) {
  const auto side = sideMedia();
  const auto media = zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey);
  if (!side || !media) {
    fail(error, kRetBadParameter);
    return 0;
  }
  std::int64_t n = 0;
  // Each medium of the side that the printer also offers adds 1. No match gives 0 without an
  // error, while a missing list is a bad parameter.
  for (const auto& m : *side) n += listHolds(media, m.intValue());
  return n;
}
platform::Value PostcardMediaItem::OnEnumItems(StatusToken* error) {
  const auto side = sideMedia();
  const auto media = zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey);
  platform::Array found;
  if (!side || !media) {
    fail(error, kRetBadParameter);
  } else {
    // The result keeps the order of the side's list, not that of the printer's media list.
    for (const auto& m : *side) {
      if (listHolds(media, m.intValue())) found.push_back(m);
    }
    if (found.empty()) fail(error, kRetOK);
  }
  return platform::Value(std::move(found));
}
platform::Value PostcardMediaItem::OnEnumItemNames(StatusToken* error) {
  const auto side = sideMedia();
  const auto media = zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey);
  const auto names = zepPrintCapabilities->capabilityValueNamesForKey(kMediaTypeKey);
  platform::Array found;
  if (!side || !media || !names) {
    fail(error, kRetBadParameter);
  } else {
    for (const auto& m : *side) {
      for (std::size_t i = 0; i < media->size(); ++i) {
        // The position in the media list leads to the name. The search ends at the first match, so
        // a medium listed twice is named once, and one beyond the end of the names is left out.
        if (!is((*media)[i], m.intValue())) continue;
        if (i < names->size()) found.emplace_back((*names)[i]);
        break;
      }
    }
    if (found.empty()) fail(error, kRetOK);
  }
  return platform::Value(std::move(found));
}
platform::Value PostcardMediaItem::OnGetDefault(StatusToken* error) {
  const Number def = sideDefault();
  if (def.isNull()) {
    fail(error, kRetBadParameter);
    return {};
  }
  // From here on the default is answered in any case; the error only tells that the media list is
  // missing or does not hold it.
  const auto media = zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey);
  if (!media) {
    fail(error, kRetBadParameter);
  } else if (!listHolds(media, def.intValue())) {
    fail(error, kRetOK);
  }
  return def;
}
