// Items of roll paper and page placement: automatic cutting (128), no
// spaces at top and bottom (129), print centred (130), rotate the page by 90
// degrees (131), fit to the roll width (132), banner printing (133), and the
// roll width as a roll ID (134) and as a width (135). Most of them are
// available only while the current paper source is a roll; otherwise they
// report "not available".
#pragma once

#include "items/item_class.h"

// Item 128: automatic cutting, one of the PPD's KLVQAutomaticCutting choices
// (choice 3 is not valid while printing borderless).
class Item_AUTOMATIC_CUTTING final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
  // The valid choices.
  std::vector<std::int64_t> validatedArray() const;
};

// A check box of page placement: the item value is the box's state (0 or
// 1); the print option behind it has the choices 1 (off) and 2 (on). A set
// writes both job-ticket keys, the option and its check box.
class CheckBoxItem : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

 protected:
  struct Keys {
    const char* option;
    const char* checkBox;
    // What a set reports when the PPD offers no choice.
    std::string_view withoutChoices;
  };
  explicit CheckBoxItem(Keys keys) : keys_(keys) {}
  // Whether the box is available under the current settings.
  virtual bool available() const = 0;
  // Sets the settings object's fields (only banner printing has them).
  virtual void storeInSettings(std::int64_t /*choice*/, std::int64_t /*state*/) {}

 private:
  Keys keys_;
};

// Item 129: no spaces at the top and bottom, on a roll supply.
class Item_NOSPACESTOPBTM final : public CheckBoxItem {
 public:
  Item_NOSPACESTOPBTM();

 private:
  bool available() const override;
};

// Item 130: print centred, while printing with borders.
class Item_PRINTCENTERED final : public CheckBoxItem {
 public:
  Item_PRINTCENTERED();

 private:
  bool available() const override;
};

// Item 131: rotate the page by 90 degrees, when the paper's size is known
// and the page can be turned on the current roll.
class Item_ROTATEPAGE_90DEG final : public CheckBoxItem {
 public:
  Item_ROTATEPAGE_90DEG();
  // The width and length of the settings' paper in hundredths of a
  // millimetre (a custom paper's from the page format); NO when unknown.
  bool paperSize(double* width, double* height) const;

 private:
  bool available() const override;
};

// Item 133: banner printing, on a roll supply while printing with borders.
class Item_BANNERPRINTING final : public CheckBoxItem {
 public:
  Item_BANNERPRINTING();

 private:
  bool available() const override;
  void storeInSettings(std::int64_t choice, std::int64_t state) override;
};

// Item 132: fit to the roll width, one of the PPD's KLVQFitRollPaperWidth
// choices, available on a roll supply unless banner printing is on while
// printing with borders.
class Item_FIT_ROLLPAPERWIDTH final : public OfferedOnlyItem2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
  // The valid choices: 3 never while printing with borders, 2 while
  // printing borderless only on a custom paper size.
  std::vector<std::int64_t> validatedArray() const;

 private:
  bool available() const;
};

// The valid roll IDs of items 134 and 135: the rolls of the current supply,
// while printing borderless only those that allow it.
class RollWidthItem : public OfferedOnlyItem2 {
 public:
  std::vector<std::int64_t> validatedArray() const;
};

// Item 134: the roll width as a roll ID (KLVQRollPaperWidth).
class Item_ROLLPAPERWIDTH final : public RollWidthItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 135: the same rolls as widths in hundredths of a millimetre, from
// the roll table; read only.
class Item_ROLLPAPERWIDTH_SIZE final : public RollWidthItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer2 OnGetItem(optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};
