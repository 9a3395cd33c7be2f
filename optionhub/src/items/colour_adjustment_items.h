// Items of colour adjustment: density (70), contrast (71) and brightness
// (124) for colour printing, and the balance of monochrome printing as
// cyan, magenta and yellow (72 to 74) or as two axes (122, 123). Each keeps
// its value in one job-ticket key and never touches the settings object.
#pragma once

#include "items/item_class.h"
#include "shared/shared_items.h"

// Items 70, 71 and 124: a slider of -50 to 50, default 0.
class Item_INTENSITY2 final : public optionhub::SliderItem<ExtDDIItemClass2> {
 public:
  Item_INTENSITY2() : SliderItem("KLVQDensity") {}
};
class Item_CONTRAST2 final : public optionhub::SliderItem<ExtDDIItemClass2> {
 public:
  Item_CONTRAST2() : SliderItem("KLVQContrast") {}
};
class Item_BRIGHTNESS final : public optionhub::SliderItem<ExtDDIItemClass2> {
 public:
  Item_BRIGHTNESS() : SliderItem("KLVQBrightness") {}
};

// A balance of monochrome printing: offered for media that allow black
// adjustment; a set also writes kKLVQMonochromeAdjustment, which tells the
// later stages which balance is in force (0 cyan-magenta-yellow, 16 the two
// axes). Setting one axis or colour leaves the others as they are.
class MonochromeBalanceItem : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

 protected:
  struct Balance {
    const char* key;
    std::int64_t limit;  // the values run from -limit to limit
    std::int64_t monochromeAdjustment;
  };
  explicit MonochromeBalanceItem(Balance balance) : balance_(balance) {}

 private:
  Balance balance_;
};

class Item_GRAYBALANCE_CYAN2 final : public MonochromeBalanceItem {
 public:
  Item_GRAYBALANCE_CYAN2() : MonochromeBalanceItem({"KLVQMonochromeC", 50, 0}) {}
};
class Item_GRAYBALANCE_MAGENTA2 final : public MonochromeBalanceItem {
 public:
  Item_GRAYBALANCE_MAGENTA2() : MonochromeBalanceItem({"KLVQMonochromeM", 50, 0}) {}
};
class Item_GRAYBALANCE_YELLOW2 final : public MonochromeBalanceItem {
 public:
  Item_GRAYBALANCE_YELLOW2() : MonochromeBalanceItem({"KLVQMonochromeY", 50, 0}) {}
};
// The x axis runs twice as far as every other slider.
class Item_GRAYBALANCE_X2 final : public MonochromeBalanceItem {
 public:
  Item_GRAYBALANCE_X2() : MonochromeBalanceItem({"KLVQMonochromeXAxis", 100, 16}) {}
};
class Item_GRAYBALANCE_Y2 final : public MonochromeBalanceItem {
 public:
  Item_GRAYBALANCE_Y2() : MonochromeBalanceItem({"KLVQMonochromeYAxis", 50, 16}) {}
};
