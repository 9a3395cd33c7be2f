// The values the preferences window offers the layout document: unit mode,
// grid line interval, subdivisions and colour, frame printing and style,
// arrangement order and interval. The window itself comes with the layout
// window; until then the values are plain fields, and opening it does
// nothing.
#pragma once

#include <cstdint>

namespace pagearranger {

class ZEPFLGridManager;
class ZEPFLLayoutData;
class ZEPFLLayoutDocument;

class ZEPFLPreference {
 public:
  ZEPFLPreference(ZEPFLLayoutDocument* owner, ZEPFLGridManager* grid, ZEPFLLayoutData* layout,
                  std::int32_t unitMode)
      : owner_(owner), grid_(grid), layout_(layout), unitMode_(unitMode) {}

  void openWindow(ZEPFLGridManager& /*grid*/, ZEPFLLayoutData& /*layout*/, std::int32_t /*unitMode*/,
                  bool /*frameVisible*/, std::int64_t /*frameType*/) {}
  void changeTextFieldUnitMode() {}
  void setEnable(bool /*enable*/) {}

  // The dialog's values.
  std::int32_t unitMode = 0;
  float gridLine = 0;
  std::int64_t gridCount = 1;
  std::int32_t gridColor = 0;
  long doPrint = 1;
  std::int64_t frameTypes = 0;
  std::int64_t order = 0;
  float autoLayoutIntervals = 0;

 private:
  ZEPFLLayoutDocument* owner_;
  ZEPFLGridManager* grid_;
  ZEPFLLayoutData* layout_;
  std::int32_t unitMode_;
};

}  // namespace pagearranger
