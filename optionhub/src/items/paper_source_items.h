// Items of the paper source and of disc printing: the paper source (50, the
// only one that can be set), the kind of each source (136), the disc
// printer flag (33), the disc media (34), the disc tray record (48), the
// disc guide (86) and the Mac table's list of every PPD source (Mac 5).
#pragma once

#include "items/item_class.h"
#include "shared/shared_items.h"

// Item 50: the paper source among those the current settings offer. Item
// value 60 also stands for supply 7 with paper gap command 1 on printers
// whose PPD offers paper gap 1; the job ticket's KLVQMediaSupplyMenuItem
// gets the chosen source's 1-based place in the offered list.
class Item_PAPERSOURCE2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

  // The offered sources, as the settings hold them.
  printmodel::NumberList getMediaSupplyMenuList() const;
  // Whether the PPD offers paper gap command 1.
  bool isSupportedPaperGap() const;
};

// Item 136: the kind of the current source (2 roll, 1 cut sheet, 0 other),
// and every offered source with its kind as (source, kind) pairs.
class Item_PAPERSOURCETYPE final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
};

// Item 33: the printer prints on discs (always 1 behind its gate).
class Item_CDRPRINTER2 final : public optionhub::ConstantItem<ExtDDIItemClass2, 1> {};

// Item 34: the media allowed for disc printing; their names in PPD order.
class Item_CDRPRINT_AVAILABLE_MEDIATYPE2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
};

// Item 48: the disc tray record, five numbers: the disc's paper-size ID (the
// first of the disc paper sizes the PPD has), the two numbers of the disc
// tray information, 0 and 0.
class Item_CDRPRINT_TRAYSIZEINFO2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
};

// Item 86: 1 when the printer shows a disc-print guide; otherwise every
// operation, size and count included, is "not supported".
class Item_CDRPRINT_GUIDEMESSAGE2 final : public optionhub::DiscGuideMessageItem<ExtDDIItemClass2> {
};

// Mac item 5: every paper source of the PPD, whatever the settings allow.
class Item_MAC_PAPERSOURCELIST final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
};
