// Running a read function code on an item and delivering its answer into
// the caller's value area, as the main dispatch and the collective requests
// of the device-mode interface both do (codes 0, 1, 2, 4, 6, 7, 9 and 10).
//
// A token the item sets stays. No answer and no token gives "not
// supported". What each code delivers:
//   0, 1  the number as a signed 32-bit value;
//   2     a number (a 64-bit double for item 105), a list (one signed 32-bit
//         value per element), a file URL for item 84's path (item 45's
//         string is "not supported", other strings write nothing), a custom
//         paper into a QDMCUSTOMPAPERINFO; any other kind "bad parameter";
//   4     one value per element; items 118 and 136 give pairs;
//   6     the default as a signed 32-bit value;
//   7, 9, 10  the names as text slots, a new string array, UTF-16 slots.
#pragma once

#include <cstdint>
#include <memory>

#include "item_constants.h"
#include "optionhub/QKDeviceMode.h"
#include "platform/core/value.h"
#include "status_token.h"
#include "value_delivery.h"

namespace optionhub {

// Keeps the custom paper a get of item 119 delivered: the record's strings
// point into it, so it must outlive the call. The engine holds it until the
// next get or set of item 119.
template <class Paper>
struct DeliveredPaper {
  std::shared_ptr<const Paper> paper;
};

// Fills the caller's record from the custom paper and keeps the paper.
template <class Paper>
void deliverCustomPaper(void* pItem, std::shared_ptr<const Paper> paper,
                        DeliveredPaper<Paper>& kept) {
  kept.paper = std::move(paper);
  auto* record = static_cast<QDMCUSTOMPAPERINFO*>(pItem);
  const auto& id = kept.paper->customPaperID();
  const auto& name = kept.paper->customDispName();
  record->paperID = id ? id->c_str() : nullptr;
  record->displayName = name ? name->c_str() : nullptr;
  record->width = static_cast<std::uint32_t>(kept.paper->customWidth().intValue());
  record->height = static_cast<std::uint32_t>(kept.paper->customHeight().intValue());
}

// Code 2's delivery of a value answer.
inline StatusToken deliverValue(void* pItem, std::int64_t itemID, const platform::Value& value) {
  if (value.isNumber() || value.isBool()) {
    if (itemID == kItemMagnifyingPower) {
      storeDouble(pItem, value.doubleValue());
    } else {
      storeInt32(pItem, value.intValue());
    }
    return std::nullopt;
  }
  if (value.isArray()) return storeNumberList(pItem, value);
  if (value.isString()) {
    if (itemID == kItemICCProfilePath) return storeFileURL(pItem, *value.asString());
    if (itemID == kItemICCProfileName) return token(kRetNotSupported);
    return std::nullopt;  // any other item's string writes nothing
  }
  return token(kRetBadParameter);
}

// Codes 7, 9 and 10's delivery of the names.
inline StatusToken deliverNames(void* pItem, std::uint32_t funcID, const platform::Value& names) {
  auto list = namesOf(names);
  if (!list) return token(kRetBadParameter);
  switch (funcID) {
    case QDM_FUNC_ENUMITEMNAMES:
      return storeNamesAsText(pItem, *list);
    case QDM_FUNC_ENUMITEMNAMESARRAY:
      storeNamesAsArray(pItem, std::move(*list));
      return std::nullopt;
    default:
      return storeNamesAsUTF16(pItem, *list);
  }
}

// Runs a read code on the item and delivers the answer; answers the status
// token (none for success). Codes other than 0, 1, 2, 4, 6, 7, 9 and 10 are
// "not supported".
template <class Item>
StatusToken runItemRead(Item& item, std::uint32_t funcID, std::int64_t itemID, void* pItem,
                        DeliveredPaper<typename Item::PaperType>& keptPaper) {
  StatusToken status;
  switch (funcID) {
    case QDM_FUNC_GETSIZE:
    case QDM_FUNC_GETCOUNT: {
      const std::int64_t n =
          funcID == QDM_FUNC_GETSIZE ? item.OnGetSize(&status) : item.OnGetCount(&status);
      if (!status) storeInt32(pItem, n);
      return status;
    }
    case QDM_FUNC_GETITEM: {
      if (itemID == kItemCustomPaperSize) keptPaper.paper.reset();
      auto answer = item.OnGetItem(&status);
      if (status) return status;
      if (const auto* value = std::get_if<platform::Value>(&answer)) {
        if (value->isNull()) return token(kRetNotSupported);
        return deliverValue(pItem, itemID, *value);
      }
      using PaperPtr = std::shared_ptr<const typename Item::PaperType>;
      if (const auto* paper = std::get_if<PaperPtr>(&answer); paper != nullptr && *paper) {
        deliverCustomPaper(pItem, *paper, keptPaper);
        return std::nullopt;
      }
      return token(kRetNotSupported);
    }
    case QDM_FUNC_ENUMITEMS: {
      const platform::Value values = item.OnEnumItems(&status);
      if (status) return status;
      if (values.isNull()) return token(kRetNotSupported);
      if (itemID == kItemMediaMarginType || itemID == kItemPaperSourceType) {
        return storeNumberPairs(pItem, values);
      }
      return storeNumberList(pItem, values);
    }
    case QDM_FUNC_GETDEFAULT: {
      const platform::Value value = item.OnGetDefault(&status);
      if (status) return status;
      if (value.isNull()) return token(kRetNotSupported);
      if (!value.isNumber() && !value.isBool()) return token(kRetBadParameter);
      storeInt32(pItem, value.intValue());
      return std::nullopt;
    }
    case QDM_FUNC_ENUMITEMNAMES:
    case QDM_FUNC_ENUMITEMNAMESARRAY:
    case QDM_FUNC_ENUMITEMNAMESUNICODE: {
      const platform::Value names = item.OnEnumItemNames(&status);
      if (status) return status;
      if (names.isNull()) return token(kRetNotSupported);
      return deliverNames(pItem, funcID, names);
    }
    default:
      return token(kRetNotSupported);
  }
}

// Whether a function code reads or writes the caller's value area (the
// codes whose pItem must not be null).
inline bool codeUsesValueArea(std::uint32_t funcID) {
  return funcID <= QDM_FUNC_ENUMITEMNAMESUNICODE && funcID != 5 && funcID != 8;
}

}  // namespace optionhub
