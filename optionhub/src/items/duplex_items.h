// Items of duplex printing and binding: duplex on or off (41), the duplex
// unit (42), the print area of duplex printing (43), the binding side (44)
// and the binding margin (62).
#pragma once

#include <functional>

#include "items/item_class.h"
#include "shared/shared_items.h"

// Item 41: automatic duplex printing, 0 off or 1 on (driver duplex value 0
// or 2 with its check box). With the printing system's duplex (UI type 1)
// the get follows the system's duplex mode.
class Item_DUPLEX2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 42: the duplex unit, always there.
class Item_DUPLEXUNIT2 final : public optionhub::DuplexUnitItem<ExtDDIItemClass2> {};

// Item 43: the print area of duplex printing.
class Item_DUPLEXUNIT_MARGINTYPE2 final : public optionhub::DuplexPrintAreaItem<ExtDDIItemClass2> {
};

// What binding needs of the settings: margin type, duplex value and supply.
// Binding is not available on the disc tray (supply 26), nor, for the side,
// while printing borderless without duplex, and, for the margin, while
// printing borderless at all.
class BindingItem : public OfferedOnlyItem2 {
 protected:
  enum class Binding { Unknown, NotAvailable, Available };
  Binding bindingSide() const;
  Binding bindingMargin() const;
  // The count: 0 while something is unset, 0 with "not available" while
  // binding is not available, else what count answers.
  static std::int64_t countWhen(Binding binding, optionhub::StatusToken* error,
                                const std::function<std::int64_t()>& count);
};

// Item 44: the binding side 0 to 3 (ticket KLVQStapleSide 1 to 4).
class Item_BINDDIRECT2 final : public BindingItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 62: the binding margin, 0 to 3000 in the unit of KLVQStapleMargin.
class Item_BINDINGMARGIN2 final : public BindingItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};
