// Pieces of a single item call that both engines share: the caller's
// 32-bit value of a set, the custom paper made from the caller's record of
// item 119, the Mac table's operations, and how a failure raised inside an
// operation becomes the call's status.
#pragma once

#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "item_reads.h"
#include "optionhub/QKDeviceMode.h"
#include "platform/core/text_encoding.h"
#include "status_token.h"

namespace optionhub {

inline std::int32_t readInt32(const void* pItem) {
  std::int32_t value = 0;
  std::memcpy(&value, pItem, sizeof value);
  return value;
}

// A text of the caller's record that can be kept: present and UTF-8.
inline bool isUsableText(const char* text) {
  if (text == nullptr) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  return platform::decodeText(std::span(bytes, std::strlen(text)), platform::TextEncoding::Utf8)
      .ok();
}

// The custom paper of a QDMCUSTOMPAPERINFO record; null for no record or
// one a page format could not be made from (a text missing or not UTF-8, a
// width or height of 0), which is refused whole.
template <class Paper>
std::shared_ptr<Paper> customPaperFromRecord(const void* pItem) {
  if (pItem == nullptr) return nullptr;
  const auto* record = static_cast<const QDMCUSTOMPAPERINFO*>(pItem);
  if (!isUsableText(record->paperID) || !isUsableText(record->displayName) || record->width == 0 ||
      record->height == 0) {
    return nullptr;
  }
  auto paper = std::make_shared<Paper>();
  paper->setCustomPaperID(std::string(record->paperID));
  paper->setCustomDispName(std::string(record->displayName));
  paper->setCustomWidth(platform::Value(record->width));
  paper->setCustomHeight(platform::Value(record->height));
  return paper;
}

// A failure raised inside an operation: its token, unless one was already
// recorded, which stands.
inline void recordRaised(StatusToken& status, const StatusToken& raised) {
  if (!status) status = raised;
}

// One operation of a Mac-table item (no gate, no settings refresh, no
// write-back). A get stores numbers only (a token of the item, or no
// answer, is "not supported"; any other answer stores nothing); an
// enumeration stores unsigned 32-bit values; the other read codes deliver
// as the main table's; unknown codes are "not supported".
template <class Item>
StatusToken runMacItemOperation(Item& item, std::uint32_t funcID, std::uint32_t itemID, void* pItem,
                                DeliveredPaper<typename Item::PaperType>& deliveredPaper) {
  if (codeUsesValueArea(funcID) && pItem == nullptr) return token(kRetBadParameter);
  StatusToken status;
  switch (funcID) {
    case QDM_FUNC_GETITEM: {
      const auto answer = item.OnGetItem(&status);
      const auto* value = std::get_if<platform::Value>(&answer);
      if (status || value == nullptr || value->isNull()) return token(kRetNotSupported);
      if (value->isNumber() || value->isBool()) storeInt32(pItem, value->intValue());
      return std::nullopt;
    }
    case QDM_FUNC_SETITEM:
      item.OnSetItem(platform::Value(readInt32(pItem)), &status);
      return status;
    case QDM_FUNC_ENUMITEMS: {
      const platform::Value values = item.OnEnumItems(&status);
      if (status) return status;
      if (values.isNull()) return token(kRetNotSupported);
      return storeUnsignedList(pItem, values);
    }
    case QDM_FUNC_GETSIZE:
    case QDM_FUNC_GETCOUNT:
    case QDM_FUNC_GETDEFAULT:
    case QDM_FUNC_ENUMITEMNAMES:
    case QDM_FUNC_ENUMITEMNAMESARRAY:
    case QDM_FUNC_ENUMITEMNAMESUNICODE:
      return runItemRead(item, funcID, itemID, pItem, deliveredPaper);
    default:
      return token(kRetNotSupported);
  }
}

// The Mac dispatch of an engine: the item of its Mac table (none: "bad
// parameter"), handed the capability model and the ticket by prepare, then
// the operation; a failure raised inside it becomes the call's status.
template <class Table, class Prepare, class Paper>
std::uint32_t runMacCall(const Table& table, Prepare&& prepare, std::uint32_t funcID,
                         std::uint32_t itemID, void* pItem, DeliveredPaper<Paper>& deliveredPaper) {
  StatusToken status;
  try {
    const auto found = table.find(itemID);
    if (found == table.end() || found->second == nullptr) {
      status = token(kRetBadParameter);
    } else {
      prepare(*found->second);
      status = runMacItemOperation(*found->second, funcID, itemID, pItem, deliveredPaper);
    }
  } catch (const RaisedStatusToken& raised) {
    recordRaised(status, raised.token);
  } catch (const std::exception&) {
    recordRaised(status, token(kRetBadParameter));
  }
  return static_cast<std::uint32_t>(statusOfToken(status));
}

}  // namespace optionhub
