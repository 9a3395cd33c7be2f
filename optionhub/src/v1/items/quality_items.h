// The older interface's items of cartridge, print quality, halftone and
// gray scale (ids 3, 5, 66, 29, 54).
#pragma once

#include "v1/items/item_class.h"

// Item 3: the cartridge, fixed (the PPD's KLVQCartridgeSelect default other
// than -1 and 0: only the PPD default) or selectable (-1 or 0: any PPD
// choice of KLVQCartridge).
class Item_QKCARTRIDGE final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL
};

// Item 5: the print quality as one of three positions of the model's
// three-position map (30 marks a position without a quality).
class Item_PRINTQUALITY final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL
  // The current position (1 to 3), 0 when there is none.
  std::int64_t createThreePosiPrintQuality() const;
};

// Item 66: the print qualities themselves (the capability list).
class Item_CUSTOMPRINTQUALITY final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL
};

// Item 29: the halftone, selectable for models below 386 and model 422,
// fixed at the capability default for every other model.
class Item_HALFTONE final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL

 private:
  bool selectable() const;
};

// Item 54: gray scale, a choice only when the capability list holds 1.
class Item_GRAYSCALE final : public ExtDDIItemClass {
 public:
  V1_ITEM_OPERATIONS_ALL
};
