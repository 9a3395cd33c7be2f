// What every item of the device-mode interface shares: the seven operations
// with the base class's answers, and the three references the engine hands
// an item before each operation (the capability model, the job ticket and,
// for the custom paper size, the caller's custom paper).
//
// An item keeps no other state. It reports a failure only through its
// status slot (or by raising RaisedStatusToken); the engine ignores any
// result once a token is set. With the base answers an item reports size 0
// and count 0 with no status, and gives nothing to get, enumerate, names
// and default (the engine answers "not supported"); a set does nothing.
//
// The classes are templates over the capability model, the job ticket and
// the custom paper, so that both device-mode libraries share them with their
// own classes of each.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "platform/core/value.h"
#include "status_token.h"

namespace optionhub {

// What OnGetItem: answers: nothing, a value (a number, a list of numbers, a
// string) or a custom paper.
template <class Paper>
using ItemAnswer = std::variant<std::monostate, platform::Value, std::shared_ptr<const Paper>>;

template <class Capabilities, class Ticket, class Paper>
class ItemBase {
 public:
  using PaperType = Paper;

  virtual ~ItemBase() = default;

  // Size in bytes of one value, and how many values the item lists.
  virtual std::int64_t OnGetSize(StatusToken* /*error*/) { return 0; }
  virtual std::int64_t OnGetCount(StatusToken* /*error*/) { return 0; }
  // The current value; nothing by default.
  virtual ItemAnswer<Paper> OnGetItem(StatusToken* /*error*/) { return {}; }
  // Takes a new value (a number); does nothing by default.
  virtual void OnSetItem(const platform::Value& /*value*/, StatusToken* /*error*/) {}
  // The allowed values (a list of numbers, or for two items a list of two
  // lists), their display names in the same order, and the default.
  virtual platform::Value OnEnumItems(StatusToken* /*error*/) { return {}; }
  virtual platform::Value OnEnumItemNames(StatusToken* /*error*/) { return {}; }
  virtual platform::Value OnGetDefault(StatusToken* /*error*/) { return {}; }

  void setPrintCapabilities(std::shared_ptr<Capabilities> capabilities) {
    zepPrintCapabilities = std::move(capabilities);
  }
  void setDDIIOTicket(std::shared_ptr<Ticket> ticket) { ddiIOTicket = std::move(ticket); }
  void setUserDefPaperInfo(std::shared_ptr<Paper> paper) { userDefPaperInfo = std::move(paper); }

 protected:
  std::shared_ptr<Capabilities> zepPrintCapabilities;
  std::shared_ptr<Ticket> ddiIOTicket;
  std::shared_ptr<Paper> userDefPaperInfo;
};

}  // namespace optionhub
