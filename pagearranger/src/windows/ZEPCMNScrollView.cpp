// The layout window's scroll view and rulers (ZEPCMNScrollView.h).
#include "pagearranger/windows/ZEPCMNScrollView.h"

#include "pagearranger/windows/window_texts.h"

namespace pagearranger::windows {

using platform::ui::RulerOrientation;

void ZEPCMNScrollView::registerRulerUnits() {
  platform::ui::RulerView::registerUnit(pagekit::kRulerMillimetres, windowText("UNIT_MM"),
                                        kPointsPerMillimetre, {5, 2}, {0.5, 0.2});
  platform::ui::RulerView::registerUnit(pagekit::kRulerInches, windowText("UNIT_IN"),
                                        kPointsPerInch, {5, 2}, {0.5, 0.2});
}

void ZEPCMNScrollView::awakeFromNib() {
  // The preview's set-up first (its rulers and units), then the rulers
  // made again of this application's class over this application's units.
  ZEPCOMScrollView::awakeFromNib();
  registerRulerUnits();
  setRulerViewFactory([](platform::ui::ScrollView&, RulerOrientation orientation) {
    return std::make_shared<ZEPCMNRulerView>(orientation);
  });
  setHasHorizontalRuler(false);
  setHasVerticalRuler(false);
  setHasHorizontalRuler(true);
  setHasVerticalRuler(true);
  for (auto* ruler : {horizontalRulerView(), verticalRulerView()}) {
    ruler->setReservedThicknessForMarkers(0);
    ruler->setMeasurementUnits(pagekit::kRulerMillimetres);
  }
  setRulersVisible(true);
}

}  // namespace pagearranger::windows
