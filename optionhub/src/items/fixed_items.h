// Fixed, informational and Mac items besides the version (1,
// built_items.h): the manufacturer (35), the bit depths (82, 83), the
// calibration ID and the calibration-pattern print (89, 90), the product
// type (127), and the Mac table's model ID, background printing and the
// print dialog's margin alert (Mac 1 to 4).
#pragma once

#include "items/item_class.h"
#include "shared/shared_items.h"

class Item_MANUFACTURER2 final : public optionhub::ManufacturerItem<ExtDDIItemClass2> {};
class Item_PRINTER_BD2 final : public optionhub::ConstantItem<ExtDDIItemClass2, 16> {};
class Item_MODE_BD2 final : public optionhub::ConstantItem<ExtDDIItemClass2, 16> {};
class Item_CALPATTERNPRINT_VER2 final : public optionhub::CalibrationIDItem<ExtDDIItemClass2> {};
class Item_MAC_MODELID2 final : public optionhub::ModelIDItem<ExtDDIItemClass2> {};
class Item_MAC_BACKGROUNDPRINT2 final : public optionhub::ConstantItem<ExtDDIItemClass2, 1> {};

// Item 90: printing the calibration pattern, 0 or 1 under KLVQChartPrintMode.
class Item_CALPATTERNPRINT2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 127: the product type, the PPD's KLVQProductType default.
class Item_PRODUCTTYPE final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
};

// Mac items 3 and 4: a set of 1 switches the print dialog's margin alert
// off (KLVQDisablePDEMarginAlert 1) or on (0) for this job.
class MarginAlertItem : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;

 protected:
  explicit MarginAlertItem(std::int64_t alertDisabled) : alertDisabled_(alertDisabled) {}

 private:
  std::int64_t alertDisabled_;
};
class Item_MAC_DISABLE_PDEGUIDE final : public MarginAlertItem {
 public:
  Item_MAC_DISABLE_PDEGUIDE() : MarginAlertItem(1) {}
};
class Item_MAC_ENABLE_PDEGUIDE final : public MarginAlertItem {
 public:
  Item_MAC_ENABLE_PDEGUIDE() : MarginAlertItem(0) {}
};
