// The item base class of the older interface and its collective request,
// over its capability model, job ticket and custom paper (the shared
// templates of shared/item_base.h and shared/collective.h).
#pragma once

#include "shared/collective.h"
#include "shared/item_base.h"
#include "shared/item_helpers.h"
#include "v1/model/print_capabilities_ddi.h"
#include "v1/printinfo/ext_paper_size.h"
#include "v1/ticket/io_ticket.h"

class ExtDDIItemClass
    : public optionhub::ItemBase<ZEPPrintCapabilities_ddi, OptionhubCupsIOTicket, ZEPExtPaperSize> {
 protected:
  // The model's settings object, which the items read and change; null
  // without one.
  ZEPPrintSettings_ddi* settings() const {
    return zepPrintCapabilities ? zepPrintCapabilities->printSettings().get() : nullptr;
  }
  // The cascade after a set changed the settings: the change ID is 2 when
  // the model's change-setting type is 1, else 1 (0 for the media-type and
  // cartridge items, which pass mediaOrCartridge).
  bool runCascade(std::uint64_t updatedID, bool mediaOrCartridge = false);
  // After a cascade that succeeded, with custom print mode: the quality
  // slider from the settings' print quality, and print mode 5.
  void syncCustomMode();
  // Ticket reads and conversions under one key.
  printmodel::Number ticketValue(std::string_view key) const {
    return ddiIOTicket->readVQPrintSettingsForKey(key);
  }
  printmodel::Number toItem(std::string_view key, const printmodel::Number& ticketValue) const {
    if (ticketValue.isNull()) return {};
    return ddiIOTicket->tblConvertTicketToDDI(key, ticketValue);
  }
  printmodel::Number toTicket(std::string_view key, const printmodel::Number& itemValue) const {
    return ddiIOTicket->tblConvertDDIToTicket(key, itemValue);
  }
  // Command to item under an item's row.
  printmodel::Number commandToItem(std::int64_t itemID, const printmodel::Number& command) const {
    if (command.isNull()) return {};
    return ddiIOTicket->tblConvertComToDDI(itemID, command);
  }
  // Each value of a list to item under the key; nothing for none or empty.
  platform::Value listToItem(std::string_view key, const printmodel::NumberList& list) const;
};

// The three-position rule of the print quality: with the map (m0, m1, m2;
// 30 marks a position without a quality) and the quality q, the position 1
// to 3 that q falls in, 0 when there is none or q is missing. A map shorter
// than three raises std::out_of_range.
std::int64_t threePositionFor(const printmodel::NumberList& map, const printmodel::Number& quality);

// The declarations of an item class that serves all seven operations.
#define V1_ITEM_OPERATIONS_ALL                                                          \
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;                       \
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;                      \
  ItemAnswer OnGetItem(optionhub::StatusToken* error) override;                         \
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override; \
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;                  \
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;              \
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

// Keys and values several items and the engine use.
inline constexpr std::string_view kMediaTypeKey = "KLVQMediaType";
inline constexpr std::int64_t kDuplexOn = 2;  // KLVQDuplexPrinting: automatic duplex

// Reports "not supported" and answers nothing.
inline platform::Value notSupported(optionhub::StatusToken* error) {
  optionhub::fail(error, optionhub::kRetNotSupported);
  return {};
}

// Whether a number is there and holds the value.
inline bool is(const printmodel::Number& n, std::int64_t v) {
  return !n.isNull() && n.intValue() == v;
}

class ExtDDIStart final : public optionhub::StartRequest<ExtDDIItemClass> {};

// The base of the items that offer only the operations they override.
using OfferedOnlyItem = optionhub::OfferedOnlyItem<ExtDDIItemClass>;
using ItemAnswer = optionhub::ItemAnswer<ZEPExtPaperSize>;
