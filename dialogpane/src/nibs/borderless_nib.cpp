// The borderless panel's nib: a title, the amount-of-extension slider over
// the printers' integer choices 0 to 3 (the smallest at the "Min" end), and
// a label and a picture at each end.
#include "dialogpane/borderless_print_pde.h"
#include "label.h"
#include "nibs.h"

namespace dialogpane::nibs {

using namespace platform::ui;

bool buildBorderlessPrint(Nib& nib, Object* owner) {
  auto* panel = dynamic_cast<BorderlessPrintPDE2*>(owner);
  if (panel == nullptr) return false;
  BorderlessPrintOutlets& o = panel->outlets();
  o = BorderlessPrintOutlets{};
  auto view = nib.make<View>("borderlessPrintView", makeRect(0, 0, 420, 90));
  nib.keepTopLevel(view);
  o.borderlessPrintView = view.get();
  o.amountOfExtensionTitle = addLabel(nib, *view, "amountOfExtensionTitle",
                                      makeRect(-3, 58, 149, 17), TextAlignment::Right);
  auto slider = nib.make<Slider>("amountOfExtensionSlider", makeRect(172, 52, 200, 25));
  slider->sliderCell().setMinValue(0);
  slider->sliderCell().setMaxValue(3);
  slider->sliderCell().setNumberOfTickMarks(4);
  slider->sliderCell().setAllowsTickMarkValuesOnly(true);
  view->addSubview(slider);
  o.amountOfExtensionSlider = slider.get();
  auto icon = [&](const std::string& outlet, double x) {
    auto image = nib.make<ImageView>(outlet, makeRect(x, 20, 24, 24));
    view->addSubview(image);
    return image.get();
  };
  o.ae_MinIcon = icon("ae_MinIcon", 160);
  o.ae_MaxIcon = icon("ae_MaxIcon", 360);
  o.ae_MinTitle =
      addLabel(nib, *view, "ae_MinTitle", makeRect(150, 2, 60, 17), TextAlignment::Left);
  o.ae_MaxTitle =
      addLabel(nib, *view, "ae_MaxTitle", makeRect(330, 2, 60, 17), TextAlignment::Right);
  return true;
}

}  // namespace dialogpane::nibs
