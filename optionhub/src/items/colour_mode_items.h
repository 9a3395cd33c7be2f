// Items of colour mode, grey scale and halftone: the halftone (29), grey
// scale (54), the colour mode (68) and direct grey-scale conversion (69).
#pragma once

#include "items/item_class.h"

// Item 29: the halftone, 2 or 3 (dither patterns 2560 and 2595). Models
// below 386 and model 422 choose among the allowed patterns; every other
// model has the capability default alone.
class Item_HALFTONE2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

 private:
  bool isListMode() const;
};

// Item 54: grey scale. With fewer than three KLVQGrayScale choices in the
// PPD it is a check box (0 colour, 1 grey); with three or more a list of the
// available colour modes.
class Item_GRAYSCALE2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

 private:
  bool isCheckBoxMode() const;
};

// Item 68: the colour mode, kept in the job ticket as the colour-matching
// intent KLVQIntent2 by the mapping the PPD's KLVQColorAdjustMode default
// chooses. On roll printers not available in grey (1 or 3) or on the
// printer-setting media.
class Item_COLORMODE2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

 private:
  bool available() const;
};

// Item 69: direct grey-scale conversion (KLVQRGB2GrayConvert 0 or 1), for
// media that allow black adjustment.
class Item_DIRECTGRAYSCALE2 final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};
