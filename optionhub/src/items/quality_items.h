// Items of print quality, purpose and cartridge: the cartridge (3), the
// print quality as three positions (5) and as five levels (66), the print
// resolution (104), printing after reception (137) and the print purpose
// (138).
#pragma once

#include "items/item_class.h"
#include "shared/shared_items.h"

// Item 3: the cartridge. The PPD's KLVQCartridgeSelect default says whether
// the cartridge can be chosen (-1 or 0: every KLVQCartridge choice) or is
// fixed (any other value: only the PPD's default cartridge).
class Item_QKCARTRIDGE2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

 private:
  enum class Selection { None, Selectable, Fixed };
  Selection selection() const;
};

// Item 5: the print quality as a position 1 to 3 of the three-position
// quality control; the capability model maps each position to a quality
// (30 where the position is not offered).
class Item_PRINTQUALITY2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 66: the print quality as a level 1 to 5 (qualities 0, 5, 10, 15,
// 20); not available on the printer-setting media (200).
class Item_CUSTOMPRINTQUALITY2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 104: the horizontal print resolution for the current settings.
class Item_RESOLUTION2 final : public optionhub::ResolutionItem<ExtDDIItemClass2> {};

// Item 137: print after reception, a check box (KLVQPrintAfterReception 1
// or 2 and KLVQPrintAfterReceptionChkBox 0 or 1 in the job ticket).
class Item_PRINTAFTERRECEPTION final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 138: the print purpose among those the current settings allow;
// written into the job ticket at once, with no cascade.
class Item_PRINTPURPOSE final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};
