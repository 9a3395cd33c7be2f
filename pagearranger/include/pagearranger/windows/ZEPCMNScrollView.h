// The layout window's scroll view (ZEPCMNScrollView) and its rulers
// (ZEPCMNRulerView): the preview's page scroll view and layout rulers
// (pagekit/layout_scroll_view.h) with this application's units.
// A millimetre is 2.8346457 points here, 72 / 25.4 as the layout keeps it
// in single precision; an inch 72. Both step up by 5, 2 and down by 0.5,
// 0.2; millimetres are shown first.
#pragma once

#include <string>

#include "pagekit/layout_scroll_view.h"

namespace pagearranger::windows {

inline constexpr double kPointsPerMillimetre = 2.8346457;
inline constexpr double kPointsPerInch = 72;

class ZEPCMNRulerView : public pagekit::ZEPCOMLayoutRulerView {
 public:
  using ZEPCOMLayoutRulerView::ZEPCOMLayoutRulerView;
  std::string className() const override { return "ZEPCMNRulerView"; }
};

class ZEPCMNScrollView : public pagekit::ZEPCOMScrollView {
 public:
  using ZEPCOMScrollView::ZEPCOMScrollView;
  std::string className() const override { return "ZEPCMNScrollView"; }
  // Rulers of class ZEPCMNRulerView on both sides, shown, without room for
  // markers, in millimetres.
  void awakeFromNib() override;
  // "Ruler_mm" and "Ruler_in" with this application's points per unit;
  // abbreviations the texts of "UNIT_MM" and "UNIT_IN".
  static void registerRulerUnits();
};

}  // namespace pagearranger::windows
