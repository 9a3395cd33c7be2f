// The fluorescent spot colour panel's nib: one row per colour (check box,
// picture, value label, hex label), the colours top down in table order,
// then the select-all and deselect-all buttons.
#include "dialogpane/fluorescence_spot.h"
#include "label.h"
#include "nibs.h"

namespace dialogpane::nibs {

using namespace platform::ui;

// Fills the outlets of a FluorescenceSpot owner with a freshly made view, and returns false
// without making anything when the owner is another type. The panel's colour table drives the
// loop, so the view's height, the outlet names and the index into the colour outlets all follow
// that table.
bool buildFluorescenceSpot(Nib& nib, Object* owner) {
  auto* panel = dynamic_cast<FluorescenceSpot*>(owner);
  if (panel == nullptr) return false;
  FluorescenceSpot::Outlets& o = panel->outlets();
  // Clears the outlets first, so that no pointer from an earlier build survives.
  o = FluorescenceSpot::Outlets{};
  constexpr double kRow = 24;
  constexpr double kButtons = 40;
  const double height = kButtons + kRow * FluorescenceSpot::kColours.size() + 8;
  auto view = nib.make<View>("FluorescenceSpotView", makeRect(0, 0, 420, height));
  nib.keepTopLevel(view);
  o.FluorescenceSpotView = view.get();
  for (std::size_t i = 0; i < FluorescenceSpot::kColours.size(); ++i) {
    const std::string name = std::string("fS") + FluorescenceSpot::kColours[i].hex;
    // Row i's bottom edge. With three colours the height is 120 and the rows stand at 88, 64 and
    // 40; the last is always at kButtons, 4 points above the buttons' top edge at 36.
    const double y = height - 8 - kRow * static_cast<double>(i + 1);
    FluorescenceSpot::ColourOutlets& c = o.colours[i];
    auto box = nib.make<Button>(name + "Checkbox", makeRect(20, y, 22, 18));
    box->setButtonType(ButtonType::Switch);
    view->addSubview(box);
    c.checkbox = box.get();
    auto icon = nib.make<ImageView>(name + "Icon", makeRect(48, y, 18, 18));
    view->addSubview(icon);
    c.icon = icon.get();
    c.valueLabel =
        addLabel(nib, *view, name + "ValueLabel", makeRect(74, y, 200, 17), TextAlignment::Left);
    c.hexLabel =
        addLabel(nib, *view, name + "HexLabel", makeRect(280, y, 100, 17), TextAlignment::Left);
  }
  auto button = [&](const std::string& outlet, double x) {
    auto b = nib.make<Button>(outlet, makeRect(x, 8, 150, 28));
    view->addSubview(b);
    return b.get();
  };
  o.fSSelectAllButton = button("fSSelectAllButton", 60);
  o.fSDeselectAllButton = button("fSDeselectAllButton", 220);
  return true;
}

}  // namespace dialogpane::nibs
