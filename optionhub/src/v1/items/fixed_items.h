// The older interface's items that answer a constant, one ticket key or
// one answer of the capability model: most are the shared item classes
// (shared/shared_items.h) under this library's names; the version, the
// correction mode, the pattern print and the custom-size limits are its
// own.
#pragma once

#include "shared/shared_items.h"
#include "v1/items/item_class.h"

// Item 1: the interface version 65543 (0x10007).
class Item_VERSION final : public optionhub::ConstantItem<ExtDDIItemClass, 65543> {};

// Built over the same ticket key as Item_AUTOTONECONTROLPARAM below, so a change of key has to be
// made in both classes.
class Item_AUTOTONECONTROL final : public optionhub::TicketValueItem<ExtDDIItemClass> {
 public:
  Item_AUTOTONECONTROL() : TicketValueItem("KLVQPZAutoToneControl", 2) {}
};
// A separate type with the same constructor arguments as Item_AUTOTONECONTROL, which keeps the two
// items apart although they share one ticket value.
class Item_AUTOTONECONTROLPARAM final : public optionhub::TicketValueItem<ExtDDIItemClass> {
 public:
  Item_AUTOTONECONTROLPARAM() : TicketValueItem("KLVQPZAutoToneControl", 2) {}
};
class Item_PHOTOOPTIMIZER final : public optionhub::TicketValueItem<ExtDDIItemClass> {
 public:
  // The ticket key ends in 2 while the class name does not; the key string is what ties the item
  // to the ticket.
  Item_PHOTOOPTIMIZER() : TicketValueItem("KLVQPZPhotoOptimizer2", 2) {}
};
// Item 9: every operation "not supported".
class Item_ILLUSTRETCH final : public OfferedOnlyItem {};
// This class and its neighbours with empty bodies add nothing of their own: the template argument
// puts the shared behaviour on top of this library's item base. A change to what they answer
// belongs in the shared template and reaches its other users too.
class Item_3D final : public optionhub::ThreeDItem<ExtDDIItemClass> {};
class Item_VIVID final : public optionhub::VividItem<ExtDDIItemClass> {};
class Item_MANUFACTURER final : public optionhub::ManufacturerItem<ExtDDIItemClass> {};
class Item_NOISEREDUCTION final : public optionhub::NoiseReductionItem<ExtDDIItemClass> {};
class Item_ICCPROFILENAME final : public optionhub::ICCProfileNameItem<ExtDDIItemClass> {};
class Item_ICCPROFILETYPE final : public optionhub::ICCProfileTypeItem<ExtDDIItemClass> {};
class Item_ICCPROFILEPATH final : public optionhub::ICCProfilePathItem<ExtDDIItemClass> {};
class Item_INTENSITY final : public optionhub::SliderItem<ExtDDIItemClass> {
 public:
  // The key is named for density, although the item is called intensity.
  Item_INTENSITY() : SliderItem("KLVQDensity") {}
};
class Item_CONTRAST final : public optionhub::SliderItem<ExtDDIItemClass> {
 public:
  Item_CONTRAST() : SliderItem("KLVQContrast") {}
};
// The answer is a template argument, so it is fixed at compile time and depends on neither ticket
// nor printer.
class Item_PRINTER_BD final : public optionhub::ConstantItem<ExtDDIItemClass, 16> {};
class Item_MODE_BD final : public optionhub::ConstantItem<ExtDDIItemClass, 16> {};
class Item_LCPM final : public optionhub::LoyalCustomerItem<ExtDDIItemClass> {};
class Item_RESOLUTION final : public optionhub::ResolutionItem<ExtDDIItemClass> {};
class Item_MAC_MODELID final : public optionhub::ModelIDItem<ExtDDIItemClass> {};
class Item_MAC_BACKGROUNDPRINT final : public optionhub::ConstantItem<ExtDDIItemClass, 1> {};
class Item_CDRPRINTER final : public optionhub::ConstantItem<ExtDDIItemClass, 1> {};
class Item_CDRPRINT_GUIDEMESSAGE final : public optionhub::DiscGuideMessageItem<ExtDDIItemClass> {};
class Item_CALPATTERNPRINT_VER final : public optionhub::CalibrationIDItem<ExtDDIItemClass> {};
class Item_MAGNIFYINGPOWER final : public optionhub::MagnifyingPowerItem<ExtDDIItemClass> {};
class Item_DUPLEXUNIT final : public optionhub::DuplexUnitItem<ExtDDIItemClass> {};
class Item_DUPLEXUNIT_MARGINTYPE final : public optionhub::DuplexPrintAreaItem<ExtDDIItemClass> {};

// Item 47: the correction mode, fixed at 0 (three values without names).
class Item_CORRECTIONMODE final : public OfferedOnlyItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken*) override { return 4; }
  // Must stay equal to the lengths of the lists from OnEnumItems and OnEnumItemNames, which hold
  // three entries each.
  std::int64_t OnGetCount(optionhub::StatusToken*) override { return 3; }
  ItemAnswer OnGetItem(optionhub::StatusToken*) override { return platform::Value(0); }
  // A new value is accepted without an error and dropped, so OnGetItem goes on answering 0.
  void OnSetItem(const platform::Value&, optionhub::StatusToken*) override {}
  platform::Value OnEnumItems(optionhub::StatusToken*) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken*) override;
  platform::Value OnGetDefault(optionhub::StatusToken*) override { return platform::Value(0); }
};

// Item 90: printing the calibration pattern, 0 or 1 under KLVQChartPrintMode.
class Item_CALPATTERNPRINT final : public OfferedOnlyItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken*) override { return 4; }
  // Matches the two values, 0 and 1, that OnEnumItems lists and OnSetItem accepts.
  std::int64_t OnGetCount(optionhub::StatusToken*) override { return 2; }
  ItemAnswer OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  // There is no override for the names, so asking for them gets the base class's answer.
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  // A constant that does not look at the ticket, so it is given even when OnGetItem has no answer.
  platform::Value OnGetDefault(optionhub::StatusToken*) override { return platform::Value(0); }
};

// Items 120 and 121: the smallest and the largest custom paper, the pair
// (width, length) of the model's custom paper information.
class CustomPaperLimitItem : public OfferedOnlyItem {
 public:
  // Two numbers of 4 bytes, the width and the length.
  std::int64_t OnGetSize(optionhub::StatusToken*) override { return 8; }
  // The pair counts as one value.
  std::int64_t OnGetCount(optionhub::StatusToken*) override { return 1; }
  ItemAnswer OnGetItem(optionhub::StatusToken* error) override;

 protected:
  // Protected, so that only subclasses choose the keys. The pointers are stored without copying
  // the text, so the strings must outlive the item, as string literals do.
  CustomPaperLimitItem(const char* widthKey, const char* lengthKey)
      : widthKey_(widthKey), lengthKey_(lengthKey) {}

 private:
  const char* widthKey_;
  const char* lengthKey_;
};
class Item_CUSTOMPAPERSIZE_MIN final : public CustomPaperLimitItem {
 public:
  // The keys must be spelt as in the model's custom paper dictionary; a key not found there leaves
  // OnGetItem without an answer.
  Item_CUSTOMPAPERSIZE_MIN() : CustomPaperLimitItem("MinCustomWidth", "MinCustomLength") {}
};
class Item_CUSTOMPAPERSIZE_MAX final : public CustomPaperLimitItem {
 public:
  // Differs from the smallest size only in its keys; the lookup is the base class's.
  Item_CUSTOMPAPERSIZE_MAX() : CustomPaperLimitItem("MaxCustomWidth", "MaxCustomLength") {}
};
