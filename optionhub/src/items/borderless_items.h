// Items of borderless printing and margins: the margin type (21,
// built_items.h), the image cut off at the paper edges (22), the margins
// guaranteed on the paper (23), the media that allow borderless printing
// (24), the amount of extension (28), the enlargement factor (105), the
// margin type of every allowed medium (118) and the cancelling of the
// safety paper margin (126).
#pragma once

#include "items/item_class.h"
#include "shared/device_table.h"
#include "shared/shared_items.h"

// The model table of item 118: the models whose media margin types follow a
// rule of their own (command-table printers only).
class OptionhubDeviceInfo2 {
 public:
  static printmodel::Number exceptionalTypeWithModelID(const printmodel::Number& modelID,
                                                       const optionhub::QDMDeviceTbl& table) {
    return optionhub::exceptionalTypeWithModelID(modelID, table);
  }
  // The 20 rows of the exception table.
  static const optionhub::QDMDeviceTbl& marginTypeExceptions();
};

// Items 22 and 23 answer only while printing borderless.
class BorderlessRecordItem : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;

 protected:
  // The settings' margin type is 1; "not supported" when it is set to
  // another one, NO without a status when it is unset.
  bool borderless(optionhub::StatusToken* error) const;
};

// Item 22: how far the borderless image reaches past each paper edge (four
// numbers in hundredths of a millimetre).
class Item_EDGETOEDGE_CUTOFF_BORDER2 final : public BorderlessRecordItem {
 public:
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
};

// Item 23: the margins the printer guarantees for the paper (left, top,
// printable width, printable length), asked under margin type 257.
class Item_EDGETOEDGE_GUARANTEED_ON_PAPER2 final : public BorderlessRecordItem {
 public:
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
};

// Item 24: the media with which borderless printing is allowed.
class Item_EDGETOEDGE_AVAILABLE_MEDIATYPE2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 28: the amount of extension, one of the PPD's KLVQAmountOfExtension
// choices, kept in the job ticket. The count is 4 whatever the PPD offers,
// so the enumeration delivers at most the first four choices.
class Item_EDGETOEDGE_EDGEOVERPRINT2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 105: the borderless enlargement factor.
class Item_MAGNIFYINGPOWER2 final : public optionhub::MagnifyingPowerItem<ExtDDIItemClass2> {};

// Item 118: every allowed medium with its margin type, as pairs. On the
// media database the database tells the margin type; on command tables the
// model's row of the exception table does (0 without a row).
class Item_MEDIA_MARGINTYPE2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;

  // The margin type the exception type gives the medium's 16-bit ID (a
  // missing medium counts as -1); 0 for a missing type.
  static printmodel::Number marginTypeWithMedia(const ZEPPrintCapabilities_ddi2& capabilities,
                                                const printmodel::Number& media,
                                                const printmodel::Number& modelType);
};

// Item 126: the safety paper margin cancelled (1) or not (0); a set writes
// the check box and the regulation (2 cancelled, 1 not) into the settings
// and the job ticket.
class Item_CANCELSAFETYPAPERMARGIN final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
};
