// The older interface's items of media, special ink and colour: media type
// (4), media sensing (40), clear coating (103), colour matching and colour
// mode (30, 68), gamma (31), direct gray scale (69) and the gray balances
// (72 to 74, 122, 123).
#pragma once

#include <string_view>

#include "v1/items/item_class.h"

// Item 4: the media type among the capability list.
class Item_MEDIATYPE final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL
};

// Item 40: the printer senses the media, only while the media type is 0.
class Item_USEPRINTERMEDIATYPE final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL
};

// Item 103: the clear-coat area (ticket 1, 2, 3 as items 0, 1, 2); area 3
// cannot be chosen here.
class Item_CLEARCOATING final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL
};

// Items 30 and 68: the intent of KLVQIntent2 as colour matching or colour
// mode, each with its mapping of intents to item values.
class IntentItem : public ExtDDIItemClass {
 protected:
  // The item value of an intent under the PPD's colour-adjust default;
  // none for an intent without a mapping.
  virtual printmodel::Number itemOfIntent(std::int64_t intent, std::int64_t adjustMode) const = 0;
  printmodel::Number adjustMode() const;
  printmodel::Number mapped(const printmodel::Number& intent) const;
  // The mapped PPD choices, choices without a mapping skipped.
  std::vector<std::int64_t> mappedChoices() const;
};
class Item_COLORMATCHING final : public IntentItem {
 public:
  V1_ITEM_OPERATIONS_ALL

 private:
  printmodel::Number itemOfIntent(std::int64_t intent, std::int64_t adjustMode) const override;
};
class Item_COLORMODE final : public IntentItem {
 public:
  V1_ITEM_OPERATIONS_ALL

 private:
  printmodel::Number itemOfIntent(std::int64_t intent, std::int64_t adjustMode) const override;
};

// Item 31: the gamma among the PPD's KLVQGamma2 choices.
class Item_GAMMATABLE final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL
};

// The black-adjustment items check the current media first: the status
// the check reports stays, and the operation answers its value all the same.
class BlackAdjustmentItem : public ExtDDIItemClass {
 protected:
  void checkMedia(optionhub::StatusToken* error) const;
};

// Item 69: RGB to gray conversion, 0 or 1 under KLVQRGB2GrayConvert.
class Item_DIRECTGRAYSCALE final : public BlackAdjustmentItem {
 public:
  V1_ITEM_OPERATIONS_ALL
};

// Items 72 to 74, 122 and 123: a gray-balance value in its range, written
// together with the monochrome adjustment it belongs to.
class GrayBalanceItem : public BlackAdjustmentItem {
 public:
  V1_ITEM_OPERATIONS_ALL

 protected:
  GrayBalanceItem(std::string_view key, std::int64_t limit, std::int64_t adjustment)
      : key_(key), limit_(limit), adjustment_(adjustment) {}

 private:
  std::string_view key_;
  std::int64_t limit_;  // values -limit to limit
  std::int64_t adjustment_;
};
class Item_GRAYBALANCE_CYAN final : public GrayBalanceItem {
 public:
  Item_GRAYBALANCE_CYAN() : GrayBalanceItem("KLVQMonochromeC", 50, 0) {}
};
class Item_GRAYBALANCE_MAGENTA final : public GrayBalanceItem {
 public:
  Item_GRAYBALANCE_MAGENTA() : GrayBalanceItem("KLVQMonochromeM", 50, 0) {}
};
class Item_GRAYBALANCE_YELLOW final : public GrayBalanceItem {
 public:
  Item_GRAYBALANCE_YELLOW() : GrayBalanceItem("KLVQMonochromeY", 50, 0) {}
};
class Item_GRAYBALANCE_X final : public GrayBalanceItem {
 public:
  Item_GRAYBALANCE_X() : GrayBalanceItem("KLVQMonochromeXAxis", 100, 16) {}
};
class Item_GRAYBALANCE_Y final : public GrayBalanceItem {
 public:
  Item_GRAYBALANCE_Y() : GrayBalanceItem("KLVQMonochromeYAxis", 50, 16) {}
};
