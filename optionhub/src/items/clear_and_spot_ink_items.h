// Items of the special inks: the clear-coat area (103), the fluorescent
// spot-colour switch (139) and the choice of fluorescent spot colours (140).
#pragma once

#include "items/item_class.h"

// Item 103: the clear-coat area, item values 0, 1, 3 for the areas 1, 2, 10
// (area 3, item value 2, is never offered nor accepted).
class Item_CLEARCOATING2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 139: fluorescent spot colours on (1) or off (0), the job ticket's
// KLVQFluorescenceSpotColor choice 2 or 1; visible while printing in colour
// with print purpose 4.
class Item_SPOTCOLORMENU final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 140: the spot colours chosen, an 11-bit mask with one bit per
// spot-colour key of the job ticket (True or False), weight 1 for
// KLVQFluorescentSpotColorFF00FF up to 1024 for KLVQFluorescentSpotColorFFAA00.
class Item_SPOTCOLORITEMS final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

 private:
  bool available() const;
};
