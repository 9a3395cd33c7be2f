// The clear coat panel's nib "ClearPrint". The root view is flipped (y grows
// downwards), so the area row and the picture stay at the top when the panel
// shortens the view from 280 to 180 points for areas other than 3:
//
//   area label and pop-up                               (top row)
//   picture | form list label, table view, delete button
//   custom-mode radios (two rows)
//   apply mode and inversion, or the new form's name    (custom mode 1 / 2)
//   texture, pattern type, pattern inversion and size   (custom mode 1)
#include "clear_coat/clear_print_pde.h"
#include "label.h"
#include "nibs.h"

namespace dialogpane::nibs {

using namespace platform::ui;

namespace {

constexpr double kClearPrintWidth = 500;

// The root view, laid out top down.
class ClearPrintView : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

std::shared_ptr<Matrix> radioMatrix(Nib& nib, const std::string& outlet, Rect frame, int rows,
                                    int columns) {
  auto matrix = nib.make<Matrix>(outlet, frame, rows, columns);
  matrix->setRadioMode(true);
  return matrix;
}

}  // namespace

bool buildClearPrint(Nib& nib, Object* owner) {
  auto* panel = dynamic_cast<ClearPrintPDE2*>(owner);
  if (panel == nullptr) return false;
  ClearPrintOutlets& o = panel->outlets();
  o = ClearPrintOutlets{};
  auto view = nib.make<ClearPrintView>(
      "clearPrintView", makeRect(0, 0, kClearPrintWidth, ClearPrintPDE2::kCustomAreaHeight));
  nib.keepTopLevel(view);
  o.clearPrintView = view.get();
  auto add = [&view](auto control) {
    view->addSubview(control);
    return control.get();
  };
  auto label = [&](const std::string& outlet, Rect frame, TextAlignment alignment) {
    return addLabel(nib, *view, outlet, frame, alignment);
  };
  auto popup = [&](const std::string& outlet, Rect frame) {
    return add(nib.make<PopUpButton>(outlet, frame));
  };
  auto checkbox = [&](const std::string& outlet, Rect frame) {
    auto box = nib.make<Button>(outlet, frame);
    box->setButtonType(ButtonType::Switch);
    return add(box);
  };

  o.ryouikiTitle = label("ryouikiTitle", makeRect(10, 12, 150, 17), TextAlignment::Left);
  o.clearCoatAreaPopup = popup("clearCoatAreaPopup", makeRect(166, 8, 220, 26));
  o.imageView = add(nib.make<ImageView>("imageView", makeRect(10, 44, 180, 120)));

  o.formTitle = label("formTitle", makeRect(200, 44, 290, 17), TextAlignment::Left);
  auto formView = nib.make<View>("formView", makeRect(200, 64, 290, 96));
  o.formView = add(formView);
  o.formTableView = ClearPrintPDE2::addFormTable(nib, *formView);
  o.formDeleteButton = add(nib.make<Button>("formDeleteButton", makeRect(390, 164, 100, 24)));
  o.userRadiobutton = add(radioMatrix(nib, "userRadiobutton", makeRect(10, 168, 180, 40), 2, 1));

  // Custom mode 1: how the form is applied.
  o.applyCompTitle = label("applyCompTitle", makeRect(10, 216, 110, 17), TextAlignment::Right);
  o.applyCompPopup = popup("applyCompPopup", makeRect(126, 212, 120, 26));
  o.applyCompReverseTitle =
      label("applyCompReverseTitle", makeRect(250, 216, 90, 17), TextAlignment::Right);
  o.applyCompReverseRadio =
      add(radioMatrix(nib, "applyCompReverseRadio", makeRect(346, 214, 144, 20), 1, 2));
  // Custom mode 2: the new form's name, where the apply row is.
  o.formNameTitle = label("formNameTitle", makeRect(10, 216, 110, 17), TextAlignment::Right);
  o.formNameField = add(nib.make<EditedTextField>("formNameField", makeRect(126, 214, 364, 22)));

  o.textureCheckbox = checkbox("textureCheckbox", makeRect(10, 250, 80, 18));
  o.patternTitle = label("patternTitle", makeRect(92, 250, 70, 17), TextAlignment::Right);
  o.patternPopup = popup("patternPopup", makeRect(166, 246, 90, 26));
  o.patternReverseCheckbox = checkbox("patternReverseCheckbox", makeRect(262, 250, 80, 18));
  o.sizeTitle = label("sizeTitle", makeRect(344, 250, 40, 17), TextAlignment::Right);
  o.sizePopup = popup("sizePopup", makeRect(390, 246, 100, 26));
  return true;
}

}  // namespace dialogpane::nibs
