// The items the first pieces of this library were built around: the
// interface version (1), the media type (4), borderless printing's margin
// type (21) and the custom paper size with its limits (119 to 121). Each
// offers the operations named in its file; every other operation reports
// "not supported". The other items are in the headers of their option
// groups (items/*_items.h).
#pragma once

#include "items/item_class.h"
#include "items/item_steps.h"

// Item 1: the interface's version, 0x10008 (1 in the high 16 bits, 8 in the
// low 16 bits), on every printer.
class Item_VERSION2 final : public ExtDDIItemClass2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  optionhub::ItemAnswer<ZEPExtPaperSize2> OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 4: the media type (32-bit media IDs) among those the current
// settings allow, set through the capability cascade.
class Item_MEDIATYPE2 final : public ExtDDIItemClass2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  optionhub::ItemAnswer<ZEPExtPaperSize2> OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 21: the margin type, 0 bordered or 1 borderless; the engine follows a
// change with the page format.
class Item_EDGETOEDGE2 final : public ExtDDIItemClass2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  optionhub::ItemAnswer<ZEPExtPaperSize2> OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 119: the page format's custom paper (QDMCUSTOMPAPERINFO); a set
// makes a custom paper with the printer's guaranteed margins.
class Item_CUSTOMPAPERSIZE2 final : public ExtDDIItemClass2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  optionhub::ItemAnswer<ZEPExtPaperSize2> OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Items 120 and 121: the smallest and largest custom size, [width, length]
// in hundredths of a millimetre; get only.
class CustomPaperSizeLimitItem : public ExtDDIItemClass2 {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  optionhub::ItemAnswer<ZEPExtPaperSize2> OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;

 protected:
  CustomPaperSizeLimitItem(const char* widthKey, const char* lengthKey)
      : widthKey_(widthKey), lengthKey_(lengthKey) {}

 private:
  const char* widthKey_;
  const char* lengthKey_;
};
class Item_CUSTOMPAPERSIZE_MIN2 final : public CustomPaperSizeLimitItem {
 public:
  Item_CUSTOMPAPERSIZE_MIN2() : CustomPaperSizeLimitItem("MinCustomWidth", "MinCustomLength") {}
};
class Item_CUSTOMPAPERSIZE_MAX2 final : public CustomPaperSizeLimitItem {
 public:
  Item_CUSTOMPAPERSIZE_MAX2() : CustomPaperSizeLimitItem("MaxCustomWidth", "MaxCustomLength") {}
};
