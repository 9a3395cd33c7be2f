// The older interface's items of paper size and source, borderless
// printing and its margins, the custom paper and the margin type per media
// (ids 11, 50, 21, 22, 23, 24, 28, 118, 119).
#pragma once

#include "v1/items/item_class.h"

// Page geometry for the printing manager: hundredths of a millimetre to
// points (the product x × 72 as an integer, divided in floating point) and
// points to hundredths (x × 2540 truncated, divided by 72 in integers).
double ToPoint(std::int64_t hundredthsOfMillimetre);
std::int64_t ToMetric(double points);

// Item 11: the paper size (paper-size IDs of the PPD's papers).
class Item_DMPAPERSIZEID final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL
};

// Item 50: the paper source, the capability list of KLVQMediaSupply, with
// 60 for the paper-gap mode of supply 7.
class Item_PAPERSOURCE final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL

 private:
  bool isSupportedPaperGap() const;
};

// Item 21: borderless printing on (1) or off (0).
class Item_EDGETOEDGE final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL
};

// Items 22 and 23: answered only while printing borderless; 16 bytes, one
// value of four numbers.
class BorderlessAreaItem : public OfferedOnlyItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;

 protected:
  // Whether the get may go on: NO without a margin type (no status) or
  // for a margin type other than 1 ("not supported").
  bool borderless(optionhub::StatusToken* error) const;
};
// Item 22: how far the enlarged image reaches beyond the paper.
class Item_EDGETOEDGE_CUTOFF_BORDER final : public BorderlessAreaItem {
 public:
  ItemAnswer OnGetItem(optionhub::StatusToken* error) override;
};
// Item 23: the area printed for sure on the paper (left, top, width,
// length).
class Item_EDGETOEDGE_GUARANTEED_ON_PAPER final : public BorderlessAreaItem {
 public:
  ItemAnswer OnGetItem(optionhub::StatusToken* error) override;
};

// Item 24: the media usable without borders.
class Item_EDGETOEDGE_AVAILABLE_MEDIATYPE final : public OfferedOnlyItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  platform::Value OnEnumItemNames(optionhub::StatusToken* error) override;
  platform::Value OnGetDefault(optionhub::StatusToken* error) override;
};

// Item 28: the amount of extension of borderless printing, among the PPD's
// KLVQAmountOfExtension choices (at most four).
class Item_EDGETOEDGE_EDGEOVERPRINT final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL
};

// Item 118: the margin type of each media, by the model's margin-model type.
class Item_MEDIA_MARGINTYPE final : public OfferedOnlyItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  platform::Value OnEnumItems(optionhub::StatusToken* error) override;
  // The margin-model type of a model; none for a model without one.
  static printmodel::Number marginModelType(const printmodel::Number& modelID);
  // The margin type of a media for a margin-model type (none counts as 0).
  static std::int64_t marginTypeWithMedia(const printmodel::Number& media,
                                          const printmodel::Number& modelType);
};

// Item 119: the custom paper size.
class Item_CUSTOMPAPERSIZE final : public OfferedOnlyItem {
 public:
  std::int64_t OnGetSize(optionhub::StatusToken* error) override;
  std::int64_t OnGetCount(optionhub::StatusToken* error) override;
  ItemAnswer OnGetItem(optionhub::StatusToken* error) override;
  void OnSetItem(const platform::Value& value, optionhub::StatusToken* error) override;
};
