// Item 4: the media type.
#include "items/built_items.h"
#include "items/print_option_keys.h"

using optionhub::StatusToken;
using printmodel::Number;

// Reads, lists and changes the medium of the print settings, translating between ticket numbers
// and item values through ddiIOTicket. The capability list under kMediaTypeKey feeds the count,
// the list of values and the check of a set. A set stores the medium first, since the cascade
// works on the changed settings, and writes the custom print mode last.
std::int64_t Item_MEDIATYPE2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_MEDIATYPE2::OnGetCount(StatusToken*) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(optionhub2::kMediaTypeKey);
  return allowed ? static_cast<std::int64_t>(allowed->size()) : 0;
}

optionhub::ItemAnswer<ZEPExtPaperSize2> Item_MEDIATYPE2::OnGetItem(StatusToken*) {
  if (settings() == nullptr || settings()->mediaType().isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(optionhub2::kMediaTypeKey, settings()->mediaType());
}

void Item_MEDIATYPE2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(optionhub2::kMediaTypeKey);
  const auto wanted = static_cast<std::uint32_t>(
      ddiIOTicket->tblConvertDDIToTicket(optionhub2::kMediaTypeKey, value).intValue());
  // Only a value of the allowed list that differs from the current medium
  // changes anything; the current medium again succeeds with no cascade.
  bool found = false;
  bool change = false;
  if (allowed && settings() != nullptr) {
    const Number& current = settings()->mediaType();
    for (const auto& entry : *allowed) {
      // Both sides are compared as 32-bit unsigned numbers, the form in which the medium is stored
      // below.
      if (static_cast<std::uint32_t>(entry.intValue()) != wanted) continue;
      if (!current.isNull() && static_cast<std::uint32_t>(current.intValue()) != wanted) {
        change = true;
        break;
      }
      found = true;
    }
  }
  if (!change) {
    // Reached when the value is not listed, and also without a capability list or without
    // settings, because the loop is then skipped.
    if (!found) *error = optionhub::token(optionhub::kRetNotAvailable);
    return;
  }
  settings()->setMediaType(Number(wanted));
  // Without a change-setting type no cascade runs; a cascade that answers
  // NO ends the set as it stands.
  if (!optionhub2::runCascade(*zepPrintCapabilities, 3, 0)) return;
  optionhub2::writeCustomPrintMode(*zepPrintCapabilities, *ddiIOTicket);
}

platform::Value Item_MEDIATYPE2::OnEnumItems(StatusToken*) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(optionhub2::kMediaTypeKey);
  platform::Array values;
  if (allowed) {
    for (const auto& entry : *allowed) {
      values.push_back(ddiIOTicket->tblConvertTicketToDDI(optionhub2::kMediaTypeKey, entry));
    }
  }
  // A missing list and an empty one both give an empty value, not an empty array.
  if (values.empty()) return {};
  return platform::Value(std::move(values));
}

platform::Value Item_MEDIATYPE2::OnEnumItemNames(StatusToken*) {
  const auto names = zepPrintCapabilities->capabilityValueNamesForKey(optionhub2::kMediaTypeKey);
  if (!names) return {};
  platform::Array list;
  for (const auto& name : *names) list.emplace_back(name);
  return platform::Value(std::move(list));
}

platform::Value Item_MEDIATYPE2::OnGetDefault(StatusToken*) {
  const Number value = zepPrintCapabilities->defValueForKey(optionhub2::kMediaTypeKey);
  if (value.isNull()) return {};
  // The default is converted by item number, while the current medium and the list are converted
  // by key.
  return ddiIOTicket->tblConvertComToDDI(optionhub::kItemMediaType, value);
}
