// The duplex and margin panel's two nibs. "DuplexMargin" has the duplex
// part on top (a sub-view with the duplex check box and the two-row print
// area) over the staple part (four staple sides, the margin entry with its
// stepper and unit); "DuplexMargin2", for the print system's duplex
// control, has the staple part only.
#include "dialogpane/duplex_margin_pde.h"
#include "label.h"
#include "nibs.h"

namespace dialogpane::nibs {

using namespace platform::ui;

namespace {

constexpr double kDuplexMarginWidth = 420;
constexpr double kDuplexHeight = 90;
constexpr double kStapleHeight = 150;

std::shared_ptr<Matrix> radioMatrix(Nib& nib, const std::string& outlet, Rect frame, int rows) {
  auto matrix = nib.make<Matrix>(outlet, frame, rows, 1);
  matrix->setRadioMode(true);
  return matrix;
}

void addStaplePart(Nib& nib, View& view, DuplexMarginOutlets& o) {
  o.stapleSideTitle =
      addLabel(nib, view, "stapleSideTitle", makeRect(10, 122, 150, 17), TextAlignment::Right);
  auto sides = radioMatrix(nib, "stapleSideRadioButton", makeRect(166, 48, 240, 92), 4);
  view.addSubview(sides);
  o.stapleSideRadioButton = sides.get();
  o.stapleMarginTitle =
      addLabel(nib, view, "stapleMarginTitle", makeRect(10, 14, 150, 17), TextAlignment::Right);
  auto field = nib.make<EditedTextField>("stapleMarginNumField", makeRect(166, 12, 50, 22));
  view.addSubview(field);
  o.stapleMarginNumField = field.get();
  auto stepper = nib.make<Stepper>("stapleMarginStepper", makeRect(220, 10, 19, 27));
  view.addSubview(stepper);
  o.stapleMarginStepper = stepper.get();
  o.stapleMarginUnit =
      addLabel(nib, view, "stapleMarginUnit", makeRect(244, 14, 60, 17), TextAlignment::Left);
}

}  // namespace

bool buildDuplexMargin(bool withDuplexPart, Nib& nib, Object* owner) {
  auto* panel = dynamic_cast<DuplexMarginPDE2*>(owner);
  if (panel == nullptr) return false;
  DuplexMarginOutlets& o = panel->outlets();
  o = DuplexMarginOutlets{};
  const double height = kStapleHeight + (withDuplexPart ? kDuplexHeight : 0);
  auto view = nib.make<View>("duplexMarginView", makeRect(0, 0, kDuplexMarginWidth, height));
  nib.keepTopLevel(view);
  o.duplexMarginView = view.get();
  if (withDuplexPart) {
    auto part = nib.make<View>("duplexSubView",
                               makeRect(0, kStapleHeight, kDuplexMarginWidth, kDuplexHeight));
    view->addSubview(part);
    o.duplexSubView = part.get();
    auto box = nib.make<Button>("duplexCheckbox", makeRect(20, 62, 380, 18));
    box->setButtonType(ButtonType::Switch);
    part->addSubview(box);
    o.duplexCheckbox = box.get();
    o.printAreaTitle =
        addLabel(nib, *part, "printAreaTitle", makeRect(10, 34, 150, 17), TextAlignment::Right);
    auto area = radioMatrix(nib, "printAreaRadioButton", makeRect(166, 8, 240, 44), 2);
    part->addSubview(area);
    o.printAreaRadioButton = area.get();
  }
  addStaplePart(nib, *view, o);
  return true;
}

}  // namespace dialogpane::nibs
