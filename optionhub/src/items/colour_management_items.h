// Items of colour management and image correction: colour matching (30),
// gamma (31), the ICC profile's name, type and path (45, 46, 84), the
// correction mode (47), the image-correction switches (6, 7, 8, 25, 26, 36),
// the loyal-customer print mode (96), the application filter ID (125), and
// item 9, which offers nothing. None of them changes the settings object.
#pragma once

#include "items/item_class.h"
#include "shared/shared_items.h"

// Items 6 and 7 (auto tone control and its parameter) and 8 (photo
// optimizer): the job ticket's value, read only.
class Item_AUTOTONECONTROL2 final : public optionhub::TicketValueItem<ExtDDIItemClass2> {
 public:
  Item_AUTOTONECONTROL2() : TicketValueItem("KLVQPZAutoToneControl", 2) {}
};
class Item_AUTOTONECONTROLPARAM2 final : public optionhub::TicketValueItem<ExtDDIItemClass2> {
 public:
  Item_AUTOTONECONTROLPARAM2() : TicketValueItem("KLVQPZAutoToneControl", 2) {}
};
class Item_PHOTOOPTIMIZER2 final : public optionhub::TicketValueItem<ExtDDIItemClass2> {
 public:
  Item_PHOTOOPTIMIZER2() : TicketValueItem("KLVQPZPhotoOptimizer2", 2) {}
};

// Item 9: offers no operation at all.
class Item_ILLUSTRETCH2 final : public OfferedOnlyItem2 {};

// Item 25: 3D printing; item 26: vivid; item 36: noise reduction.
class Item_3D2 final : public optionhub::ThreeDItem<ExtDDIItemClass2> {};
class Item_VIVID2 final : public optionhub::VividItem<ExtDDIItemClass2> {};
class Item_NOISEREDUCTION2 final : public optionhub::NoiseReductionItem<ExtDDIItemClass2> {};

// Items 45, 46 and 84: the ICC profile.
class Item_ICCPROFILENAME2 final : public optionhub::ICCProfileNameItem<ExtDDIItemClass2> {};
class Item_ICCPROFILETYPE2 final : public optionhub::ICCProfileTypeItem<ExtDDIItemClass2> {};
class Item_ICCPROFILEPATH2 final : public optionhub::ICCProfilePathItem<ExtDDIItemClass2> {};

// Item 96: the loyal-customer print mode.
class Item_LCPM2 final : public optionhub::LoyalCustomerItem<ExtDDIItemClass2> {};

// Item 30: colour matching 1 to 5 over KLVQIntent2 (the same key as the
// colour mode, another mapping). Value 3 is always offered and changes
// nothing.
class Item_COLORMATCHING2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 31: gamma, one of the PPD's KLVQGamma2 choices.
class Item_GAMMATABLE2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 47: the correction mode, fixed at 0; a set is accepted and changes
// nothing.
class Item_CORRECTIONMODE2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 125: the application filter ID for the current settings.
class Item_FILTERID final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
};
