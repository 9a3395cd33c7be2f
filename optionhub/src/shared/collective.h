// The collective function code (11): one read operation run on a list of
// items, each with its own status, as both device-mode libraries run it.
//
// StartRequest is one request of a collective call (the libraries' ExtDDIStart
// classes): it runs its function code on its item with the same delivery as
// a single call. Sets (3), unassigned codes (5, 8) and codes above 10 are
// "not supported". A failure raised inside the operation ends it: one that
// carries a status token gives that token, any other "bad parameter".
//
// runCollective drives the requests over an engine, which provides
//   bool hasMainTable() const;
//   bool isItemSupported(std::uint64_t id);        // the gate
//   std::shared_ptr<Item> mainItem(std::uint64_t id) const;
//   void prepareItem(Item& item);                   // hand it model and ticket
//   void updateZEPPrintSettings();                  // settings from the ticket
//   DeliveredPaper<Paper>& deliveredPaper();
#pragma once

#include <cstdint>
#include <memory>

#include "item_reads.h"
#include "optionhub/QKDeviceMode.h"
#include "status_token.h"

namespace optionhub {

template <class Item>
class StartRequest {
 public:
  void setFuncID(std::uint64_t funcID) { funcID_ = funcID; }
  void setItemID(std::uint64_t itemID) { itemID_ = itemID; }
  void setItemObj(std::shared_ptr<Item> item) { itemObj_ = std::move(item); }
  std::uint64_t funcID() const { return funcID_; }
  std::uint64_t itemID() const { return itemID_; }

  // Runs the request on the pair's value area; answers the status token.
  StatusToken extDDIFuncStart(void* pItem,
                              DeliveredPaper<typename Item::PaperType>& deliveredPaper) {
    if (itemObj_ == nullptr || funcID_ == QDM_FUNC_SETITEM ||
        funcID_ > QDM_FUNC_ENUMITEMNAMESUNICODE) {
      return token(kRetNotSupported);
    }
    try {
      return runItemRead(*itemObj_, static_cast<std::uint32_t>(funcID_),
                         static_cast<std::int64_t>(itemID_), pItem, deliveredPaper);
    } catch (const RaisedStatusToken& raised) {
      return raised.token;
    } catch (...) {
      return token(kRetBadParameter);
    }
  }

 private:
  std::uint64_t funcID_ = 0;
  std::uint64_t itemID_ = 0;
  std::shared_ptr<Item> itemObj_;
};

// Runs a collective call; answers the call's own token (none: success,
// whatever the pairs' statuses). The record and its pairs are checked
// before anything runs: no record, pairs missing while the count says there
// are some, or a pair without a result gives "bad parameter" and nothing is
// run or written.
template <class Request, class Engine>
StatusToken runCollective(Engine& engine, const QDMITEMCOLLECTIVE* record) {
  if (record == nullptr) return token(kRetBadParameter);
  if (record->funcID == QDM_FUNC_SETITEM || !engine.hasMainTable()) return token(kRetNotSupported);
  if (record->count > 0 && record->pairs == nullptr) return token(kRetBadParameter);
  for (std::uint32_t i = 0; i < record->count; ++i) {
    if (record->pairs[i].pResult == nullptr) return token(kRetBadParameter);
  }
  Request request;
  request.setFuncID(record->funcID);
  for (std::uint32_t i = 0; i < record->count; ++i) {
    const QDMITEMPAIR& pair = record->pairs[i];
    // Identifiers are signed in the record; a negative one names no item.
    const auto id = static_cast<std::uint64_t>(static_cast<std::uint32_t>(pair.itemID));
    std::int32_t status = QDM_RET_OK;
    if (pair.itemID < 0 || !engine.isItemSupported(id)) {
      status = QDM_RET_NOTSUPPORTED;
    } else if (auto item = engine.mainItem(id); item == nullptr) {
      status = QDM_RET_BADPARAMETER;
    } else if (codeUsesValueArea(record->funcID) && record->funcID != QDM_FUNC_SETITEM &&
               pair.pItem == nullptr) {
      status = QDM_RET_BADPARAMETER;  // nothing to write into: not run
    } else {
      engine.prepareItem(*item);
      engine.updateZEPPrintSettings();
      request.setItemID(id);
      request.setItemObj(std::move(item));
      status = statusOfToken(request.extDDIFuncStart(pair.pItem, engine.deliveredPaper()));
    }
    *pair.pResult = status;
  }
  return std::nullopt;
}

}  // namespace optionhub
