// The older interface's media, special-ink and colour items.
#include "v1/items/media_colour_items.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::kRetNotAvailable;
using optionhub::kRetNotSupported;
using optionhub::listHolds;
using optionhub::listSize;
using optionhub::StatusToken;
using printmodel::Number;

namespace {

// One key serves the ticket, the PPD lookups and the conversion tables, so its spelling has to
// agree in all the places that use it.
constexpr std::string_view kMediaSense = "KLVQMediaSense";
constexpr std::string_view kClearCoat = "KLVQClearCoatArea";
constexpr std::string_view kIntent = "KLVQIntent2";
constexpr std::string_view kGamma = "KLVQGamma2";
constexpr std::string_view kGrayConvert = "KLVQRGB2GrayConvert";
constexpr std::int64_t kClearCoatNotChosen = 3;  // ticket area 3 (item 2)

}  // namespace

// --- item 4 -------------------------------------------------------------------------

std::int64_t Item_MEDIATYPE::OnGetSize(StatusToken*) { return 4; }
// Counts the same capability list that the enumeration and the names are built from.
std::int64_t Item_MEDIATYPE::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(
      listSize(zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey)));
}
// Answers from the settings object and not from the ticket, since OnSetItem changes the media type
// there. Without settings the answer is empty and no status is set.
ItemAnswer Item_MEDIATYPE::OnGetItem(StatusToken*) {
  if (settings() == nullptr) return {};
  return toItem(kMediaTypeKey, settings()->mediaType());
}
// The value is converted to its ticket form first, because the capability list holds ticket
// values. The list is checked before the settings, so an unavailable type is reported even when
// there are no settings to change.
void Item_MEDIATYPE::OnSetItem(const platform::Value& value, StatusToken* error) {
  const Number t = toTicket(kMediaTypeKey, value);
  if (!listHolds(zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey), t.intValue())) {
    return fail(error, kRetNotAvailable);
  }
  // Nothing to change is not an error. Setting the type that is already current ends here, which
  // spares a cascade over unchanged settings.
  if (settings() == nullptr || settings()->mediaType().isNull() ||
      settings()->mediaType().intValue() == t.intValue()) {
    return;
  }
  // The new type has to be in the settings before the cascade, which works on them. Passing true
  // makes the change ID 0, and the custom mode is synchronised just when the cascade succeeded.
  settings()->setMediaType(t);
  if (runCascade(3, true)) syncCustomMode();
}
platform::Value Item_MEDIATYPE::OnEnumItems(StatusToken*) {
  return listToItem(kMediaTypeKey, zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey));
}
platform::Value Item_MEDIATYPE::OnEnumItemNames(StatusToken*) {
  return optionhub::nameList(zepPrintCapabilities->capabilityValueNamesForKey(kMediaTypeKey));
}
// The capability default is converted as a command value under row 4, whereas the list goes
// through the key conversion. The two conversions are not interchangeable.
platform::Value Item_MEDIATYPE::OnGetDefault(StatusToken*) {
  return commandToItem(4, zepPrintCapabilities->capabilityDefValueForKey(kMediaTypeKey));
}

// --- item 40 ------------------------------------------------------------------------

std::int64_t Item_USEPRINTERMEDIATYPE::OnGetSize(StatusToken*) { return 4; }
// The count mirrors OnEnumItems: two values (0 and 1) for media type 0, one value (0) for another
// type, none while the type is unknown.
std::int64_t Item_USEPRINTERMEDIATYPE::OnGetCount(StatusToken*) {
  if (settings() == nullptr || settings()->mediaType().isNull()) return 0;
  return is(settings()->mediaType(), 0) ? 2 : 1;
}
// For a media type other than 0 the answer is 0 whatever the ticket holds, so a 1 left there from
// an earlier media type does not show.
ItemAnswer Item_USEPRINTERMEDIATYPE::OnGetItem(StatusToken*) {
  if (settings() == nullptr || settings()->mediaType().isNull()) return {};
  if (!is(settings()->mediaType(), 0)) return Number(0);
  return toItem(kMediaSense, ticketValue(kMediaSense));
}
// Switching off is accepted for a known media type, switching on just for type 0. With media type
// 5, value 0 is written and value 1 gives kRetBadParameter. An unknown media type ends the call
// without a status.
void Item_USEPRINTERMEDIATYPE::OnSetItem(const platform::Value& value, StatusToken* error) {
  if (settings() == nullptr || settings()->mediaType().isNull()) return;
  const std::int64_t v = value.intValue();
  const bool accepted = v == 0 || (v == 1 && is(settings()->mediaType(), 0));
  if (!accepted) return fail(error, kRetBadParameter);
  ddiIOTicket->writeVQPrintSettings(toTicket(kMediaSense, value), kMediaSense);
}
platform::Value Item_USEPRINTERMEDIATYPE::OnEnumItems(StatusToken*) {
  if (settings() == nullptr || settings()->mediaType().isNull()) return {};
  if (is(settings()->mediaType(), 0)) {
    return optionhub::numberList(std::vector<std::int64_t>{0, 1});
  }
  return optionhub::numberList(std::vector<std::int64_t>{0});
}
platform::Value Item_USEPRINTERMEDIATYPE::OnEnumItemNames(StatusToken* error) {
  return notSupported(error);
}
// The PPD default counts just for media type 0. Other types answer 0, in line with OnGetItem.
platform::Value Item_USEPRINTERMEDIATYPE::OnGetDefault(StatusToken*) {
  if (settings() == nullptr || settings()->mediaType().isNull()) return {};
  if (!is(settings()->mediaType(), 0)) return Number(0);
  return toItem(kMediaSense, zepPrintCapabilities->defValueForKey(kMediaSense));
}

// --- item 103 -----------------------------------------------------------------------

std::int64_t Item_CLEARCOATING::OnGetSize(StatusToken*) { return 4; }
// Area 3 is left out of the count because it cannot be chosen: a list of 1, 2 and 3 counts as 2.
std::int64_t Item_CLEARCOATING::OnGetCount(StatusToken*) {
  const auto list = zepPrintCapabilities->capabilityValuesForKey(kClearCoat);
  std::int64_t n = 0;
  if (list) {
    for (const auto& area : *list) n += !is(area, kClearCoatNotChosen);
  }
  return n;
}
// Area 3 can be read although it cannot be set, and it answers as item 2. A missing area or one
// outside 1 to 3 gives no answer.
ItemAnswer Item_CLEARCOATING::OnGetItem(StatusToken*) {
  const Number area = ticketValue(kClearCoat);
  if (!is(area, 1) && !is(area, 2) && !is(area, 3)) return {};
  return toItem(kClearCoat, area);
}
// The refusals come in a fixed order: area 3 first, even if the list holds it, then a missing list
// as kRetBadParameter, then an area outside the list as kRetNotAvailable. An area equal to the
// current one is no error and changes nothing.
void Item_CLEARCOATING::OnSetItem(const platform::Value& value, StatusToken* error) {
  const Number t = toTicket(kClearCoat, value);
  if (is(t, kClearCoatNotChosen)) return fail(error, kRetNotAvailable);
  const auto list = zepPrintCapabilities->capabilityValuesForKey(kClearCoat);
  if (!list) return fail(error, kRetBadParameter);
  if (!listHolds(list, t.intValue())) return fail(error, kRetNotAvailable);
  if (settings() == nullptr || settings()->clearCoatArea().isNull() ||
      is(settings()->clearCoatArea(), t.intValue())) {
    return;
  }
  // The clear-ink mode must change together with the area, and its value depends on the length of
  // the list. With the list {1}, area 1 gives ink mode 0. With {1, 2, 3}, item 1 converts to area
  // 2 and both the area and the ink mode become 2.
  if (list->size() == 1) {
    if (is(t, 1)) {
      settings()->setClearCoatArea(Number(1));
      settings()->setClearInkMode(Number(0));
    }
  } else if (is(t, 1) || is(t, 2)) {
    settings()->setClearCoatArea(t);
    settings()->setClearInkMode(t);
  }
  if (runCascade(5)) syncCustomMode();
}
platform::Value Item_CLEARCOATING::OnEnumItems(StatusToken*) {
  const auto list = zepPrintCapabilities->capabilityValuesForKey(kClearCoat);
  if (!list) return {};
  std::vector<std::int64_t> values;
  for (const auto& area : *list) {
    // The filter works on the converted value: item 2 is ticket area 3, the same area that
    // OnGetCount leaves out. Both have to skip it so that count and list agree.
    const std::int64_t item = toItem(kClearCoat, area).intValue();
    if (item != 2) values.push_back(item);
  }
  return optionhub::numberList(values);
}
platform::Value Item_CLEARCOATING::OnEnumItemNames(StatusToken* error) {
  return notSupported(error);
}
// The default is converted as it stands, without the filter for area 3 that the list has.
platform::Value Item_CLEARCOATING::OnGetDefault(StatusToken*) {
  return toItem(kClearCoat, zepPrintCapabilities->defValueForKey(kClearCoat));
}

// --- items 30 and 68 ----------------------------------------------------------------

Number IntentItem::adjustMode() const {
  // Takes the PPD's default and not the ticket's current value, so the mapping of intents does not
  // shift when a job setting changes.
  return zepPrintCapabilities->defValueForKey("KLVQColorAdjustMode");
}
// The shared way from intent to item value for get, default and list. A missing intent or adjust
// mode gives null here, so itemOfIntent receives two real numbers.
Number IntentItem::mapped(const Number& intent) const {
  const Number a = adjustMode();
  if (intent.isNull() || a.isNull()) return {};
  return itemOfIntent(intent.intValue(), a.intValue());
}
// Keeps the order of the PPD choices. The result can be shorter than the choice list, because an
// intent without an item value is dropped.
std::vector<std::int64_t> IntentItem::mappedChoices() const {
  std::vector<std::int64_t> values;
  const auto choices = zepPrintCapabilities->defValuesForKey(kIntent);
  if (!choices) return values;
  for (const auto& choice : *choices) {
    const Number item = mapped(choice);
    if (!item.isNull()) values.push_back(item.intValue());
  }
  return values;
}

// Item 1 stands for intent 0 when the adjust mode is 0 and for intent 1 otherwise. The other one
// of the two has no mapping: with mode 0, intent 0 gives 1 and intent 1 gives nothing. Note that
// intent 3 becomes item 5 here but item 4 in the colour mode.
Number Item_COLORMATCHING::itemOfIntent(std::int64_t intent, std::int64_t a) const {
  if (intent == (a != 0 ? 1 : 0)) return Number(1);
  switch (intent) {
    case 2:
      return Number(2);
    case 4:
      return Number(4);
    case 3:
      return Number(5);
    default:
      return {};
  }
}
std::int64_t Item_COLORMATCHING::OnGetSize(StatusToken*) { return 4; }
// The extra one is for item value 3, the choice left to the application, which has no intent in
// the PPD and which the enumeration appends.
std::int64_t Item_COLORMATCHING::OnGetCount(StatusToken*) {
  const auto choices = zepPrintCapabilities->defValuesForKey(kIntent);
  return choices ? static_cast<std::int64_t>(choices->size()) + 1 : 0;
}
ItemAnswer Item_COLORMATCHING::OnGetItem(StatusToken*) { return mapped(ticketValue(kIntent)); }
// The inverse of itemOfIntent, so the two must be changed together. Value 1 needs the adjust mode
// to pick its intent; without that mode the call ends and writes nothing. Value 3 is accepted but
// leaves the ticket as it is.
void Item_COLORMATCHING::OnSetItem(const platform::Value& value, StatusToken* error) {
  const Number a = adjustMode();
  if (a.isNull()) return;
  Number intent;
  switch (value.intValue()) {
    case 1:
      intent = Number(a.intValue() != 0 ? 1 : 0);
      break;
    case 2:
      intent = Number(2);
      break;
    case 4:
      intent = Number(4);
      break;
    case 5:
      intent = Number(3);
      break;
    case 3:
      return;  // chosen by the application: nothing to write
    default:
      return fail(error, kRetBadParameter);
  }
  ddiIOTicket->writeVQPrintSettings(intent, kIntent);
}
// Value 3 goes at the end, so the list is not sorted. With a nonzero adjust mode and the choices
// 1, 2 and 3, the result is 1, 2, 5, 3.
platform::Value Item_COLORMATCHING::OnEnumItems(StatusToken*) {
  if (!zepPrintCapabilities->defValuesForKey(kIntent)) return {};
  std::vector<std::int64_t> values = mappedChoices();
  values.push_back(3);
  return optionhub::numberList(values);
}
platform::Value Item_COLORMATCHING::OnEnumItemNames(StatusToken* error) {
  // The names are blank placeholders, one per counted value, so the length follows OnGetCount and
  // not the mapped list.
  const std::int64_t count = OnGetCount(error);
  if (count == 0) return {};
  return platform::Value(platform::Array(static_cast<std::size_t>(count), Number(std::string())));
}
platform::Value Item_COLORMATCHING::OnGetDefault(StatusToken*) {
  return mapped(zepPrintCapabilities->defValueForKey(kIntent));
}

// Same rule for item 1 as in the colour matching, but its own numbers after that: intent 4 is item
// 3, intent 3 is item 4, and intent 5 has an item value here.
Number Item_COLORMODE::itemOfIntent(std::int64_t intent, std::int64_t a) const {
  if (intent == (a != 0 ? 1 : 0)) return Number(1);
  switch (intent) {
    case 2:
      return Number(2);
    case 4:
      return Number(3);
    case 3:
      return Number(4);
    case 5:
      return Number(5);
    default:
      return {};
  }
}
std::int64_t Item_COLORMODE::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_COLORMODE::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(listSize(zepPrintCapabilities->defValuesForKey(kIntent)));
}
ItemAnswer Item_COLORMODE::OnGetItem(StatusToken*) { return mapped(ticketValue(kIntent)); }
// The inverse of itemOfIntent, followed by a check against the PPD choices: value 3 becomes intent
// 4 and is written if the PPD lists 4, else it gives kRetNotAvailable. A missing adjust mode is
// reported here, while the colour matching ends silently.
void Item_COLORMODE::OnSetItem(const platform::Value& value, StatusToken* error) {
  const Number a = adjustMode();
  if (a.isNull()) return fail(error, kRetBadParameter);
  std::int64_t intent = 0;
  switch (value.intValue()) {
    case 1:
      intent = a.intValue() != 0 ? 1 : 0;
      break;
    case 2:
      intent = 2;
      break;
    case 3:
      intent = 4;
      break;
    case 4:
      intent = 3;
      break;
    case 5:
      intent = 5;
      break;
    default:
      return fail(error, kRetBadParameter);
  }
  const auto choices = zepPrintCapabilities->defValuesForKey(kIntent);
  if (!choices) return;
  if (!listHolds(choices, intent)) return fail(error, kRetNotAvailable);
  ddiIOTicket->writeVQPrintSettings(Number(intent), kIntent);
}
platform::Value Item_COLORMODE::OnEnumItems(StatusToken*) {
  return optionhub::numberList(mappedChoices());
}
platform::Value Item_COLORMODE::OnEnumItemNames(StatusToken*) {
  return optionhub::nameList(zepPrintCapabilities->defValueNamesForKey(kIntent));
}
platform::Value Item_COLORMODE::OnGetDefault(StatusToken*) {
  return mapped(zepPrintCapabilities->defValueForKey(kIntent));
}

// --- item 31 ------------------------------------------------------------------------

std::int64_t Item_GAMMATABLE::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_GAMMATABLE::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(listSize(zepPrintCapabilities->defValuesForKey(kGamma)));
}
ItemAnswer Item_GAMMATABLE::OnGetItem(StatusToken*) { return toItem(kGamma, ticketValue(kGamma)); }
// A PPD without gamma choices is a bad parameter, and a value outside the choices is not
// available. The check uses the converted value, since the choices are in ticket form. The ticket
// is written directly, with no cascade.
void Item_GAMMATABLE::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto choices = zepPrintCapabilities->defValuesForKey(kGamma);
  if (!choices) return fail(error, kRetBadParameter);
  const Number t = toTicket(kGamma, value);
  if (!listHolds(choices, t.intValue())) return fail(error, kRetNotAvailable);
  ddiIOTicket->writeVQPrintSettings(t, kGamma);
}
platform::Value Item_GAMMATABLE::OnEnumItems(StatusToken*) {
  return listToItem(kGamma, zepPrintCapabilities->defValuesForKey(kGamma));
}
platform::Value Item_GAMMATABLE::OnEnumItemNames(StatusToken* error) { return notSupported(error); }
platform::Value Item_GAMMATABLE::OnGetDefault(StatusToken*) {
  return toItem(kGamma, zepPrintCapabilities->defValueForKey(kGamma));
}

// --- black adjustment ---------------------------------------------------------------

void BlackAdjustmentItem::checkMedia(StatusToken* error) const {
  // Compares the current media type with the list for black adjustment and reports through the
  // status alone, so callers go on to their answer. A missing list sets no restriction, while an
  // empty list permits no media.
  if (settings() == nullptr || settings()->mediaType().isNull()) {
    return fail(error, kRetBadParameter);
  }
  const auto media = zepPrintCapabilities->mediaTypesAvailableForBlackAdjustment();
  if (!media) return;
  if (media->empty()) return fail(error, kRetNotAvailable);
  bool found = false;
  for (const auto& entry : *media) {
    // Entry 30 is a marker and not a media type to match. It reports kRetNotSupported and leaves
    // found as it is, even if the current type is 30.
    if (is(entry, 30)) {
      fail(error, kRetNotSupported);
    } else if (entry.intValue() == settings()->mediaType().intValue()) {
      found = true;
    }
  }
  if (!found) fail(error, kRetNotAvailable);
}

// The size is answered even when the media check has reported a status, and the other reading
// operations of the black-adjustment items that call checkMedia do the same.
std::int64_t Item_DIRECTGRAYSCALE::OnGetSize(StatusToken* error) {
  checkMedia(error);
  return 4;
}
std::int64_t Item_DIRECTGRAYSCALE::OnGetCount(StatusToken* error) {
  checkMedia(error);
  return 2;
}
// The ticket value is passed on without conversion, so a value other than 0 or 1 is answered as
// nothing.
ItemAnswer Item_DIRECTGRAYSCALE::OnGetItem(StatusToken* error) {
  checkMedia(error);
  const Number value = ticketValue(kGrayConvert);
  if (is(value, 0) || is(value, 1)) return value;
  return {};
}
// The media status is held in a local token so that it neither stops the write nor mixes with the
// value check. A bad value reports its own status and writes nothing; a good value is written, and
// the media status is handed over last.
void Item_DIRECTGRAYSCALE::OnSetItem(const platform::Value& value, StatusToken* error) {
  StatusToken check;
  checkMedia(&check);
  const std::int64_t v = value.intValue();
  if (v != 0 && v != 1) return fail(error, kRetNotAvailable);
  ddiIOTicket->writeVQPrintSettings(Number(v), kGrayConvert);
  if (check && error != nullptr) *error = check;
}
platform::Value Item_DIRECTGRAYSCALE::OnEnumItems(StatusToken* error) {
  checkMedia(error);
  return optionhub::numberList(std::vector<std::int64_t>{0, 1});
}
platform::Value Item_DIRECTGRAYSCALE::OnEnumItemNames(StatusToken* error) {
  return notSupported(error);
}
platform::Value Item_DIRECTGRAYSCALE::OnGetDefault(StatusToken* error) {
  checkMedia(error);
  const Number value = zepPrintCapabilities->defValueForKey(kGrayConvert);
  if (is(value, 0) || is(value, 1)) return value;
  return {};
}

std::int64_t GrayBalanceItem::OnGetSize(StatusToken* error) {
  checkMedia(error);
  return 4;
}
std::int64_t GrayBalanceItem::OnGetCount(StatusToken* error) {
  checkMedia(error);
  return 1;
}
// The five gray balances share this code and differ just in the key, limit and adjustment given to
// the constructor.
ItemAnswer GrayBalanceItem::OnGetItem(StatusToken* error) {
  checkMedia(error);
  return toItem(key_, ticketValue(key_));
}
// The range is checked on the item value, before conversion, with both ends included: at limit 50,
// the values -50 and 50 pass and 51 gives kRetNotAvailable. As in item 69, a media status does not
// prevent the write.
void GrayBalanceItem::OnSetItem(const platform::Value& value, StatusToken* error) {
  StatusToken check;
  checkMedia(&check);
  const std::int64_t v = value.intValue();
  if (v < -limit_ || v > limit_) return fail(error, kRetNotAvailable);
  ddiIOTicket->writeVQPrintSettings(toTicket(key_, value), key_);
  // The adjustment follows the balance just written: 0 for cyan, magenta and yellow, 16 for the
  // two axes. The item set last therefore decides which of the two the ticket holds.
  ddiIOTicket->writeVQPrintSettings(Number(adjustment_), "kKLVQMonochromeAdjustment");
  if (check && error != nullptr) *error = check;
}
platform::Value GrayBalanceItem::OnEnumItems(StatusToken* error) { return notSupported(error); }
platform::Value GrayBalanceItem::OnEnumItemNames(StatusToken* error) { return notSupported(error); }
// The neutral 0 is fixed here and not read from the PPD. It lies inside the range at both limits,
// 50 and 100.
platform::Value GrayBalanceItem::OnGetDefault(StatusToken* error) {
  checkMedia(error);
  return Number(0);
}
