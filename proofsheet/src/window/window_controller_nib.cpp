// The preview window's views as the nib "Preview" makes them. The side
// column's frames here are only a start: changeLayoutConstraints places
// the column against the page scroll view.
#include "ZEPPVDocument.h"
#include "platform/ui/nib.h"
#include "proofsheet/window/window_controller.h"

namespace proofsheet {

namespace ui = platform::ui;

namespace {

// Builds the preview window's views in code, wires the controls to their controller and hands that
// controller back. Views are made through the nib under outlet names, first the scroll view with
// its base view, then the side column and the zoom box. The controller comes after them, because
// wiring needs it as the target and its fields need the finished views. The window's content view
// takes the scroll view and the column, while the zoom box stays apart in its own item view.
constexpr double kWindowHeight = 700;
constexpr double kColumnX = 720;
constexpr double kColumnWidth = 160;

// Turns a distance from the window's top into a frame whose y counts up from the bottom. For top
// 20 and height 17, y is 700 - 20 - 17 = 663.
ui::Rect columnRow(double top, double height) {
  return ui::Rect{{kColumnX, kWindowHeight - top - height}, {kColumnWidth, height}};
}

std::shared_ptr<ui::TextField> caption(ui::Nib& nib, std::string outlet, ui::Rect frame) {
  auto label = nib.make<ui::TextField>(std::move(outlet), frame);
  label->setEditable(false);
  label->setBezeled(false);
  return label;
}

std::shared_ptr<ui::Button> checkBox(ui::Nib& nib, std::string outlet, ui::Rect frame) {
  auto box = nib.make<ui::Button>(std::move(outlet), frame);
  box->setButtonType(ui::ButtonType::Switch);
  return box;
}

// The control is given the target's bare address, and the action is a selector-like name ending in
// a colon. The string must match an action the controller answers to, since the compiler cannot
// check it.
void wire(ui::Control& control, ZEPPVWindowController& target, std::string action) {
  control.setTarget(&target);
  control.setAction(std::move(action));
}

}  // namespace

std::shared_ptr<ZEPPVWindowController> buildPreviewWindow(ui::Nib& nib, std::shared_ptr<ui::Window> window,
                                                          ZEPPVDocument& document) {
  window->setResizable(true);
  // The width is 720 - 20 = 700, which leaves a gap of 20 before the column.
  auto scrollView = nib.make<ZEPCOMScrollView>("scrollView", ui::Rect{{0, 0}, {kColumnX - 20, kWindowHeight + 2}});
  scrollView->setHasVerticalScroller(true);
  scrollView->setHasHorizontalScroller(true);
  auto baseView = nib.make<ZEPPVBaseView>("baseView");
  scrollView->setDocumentView(baseView);

  auto rollCaption = caption(nib, "rollPaperWidthToPreview", columnRow(20, 17));
  auto rollPopUp = nib.make<ui::PopUpButton>("_rollPaperPopUpButton", columnRow(40, 26));
  auto rotateCaption = caption(nib, "layoutSelected", columnRow(74, 17));
  auto rotatePopUp = nib.make<ui::PopUpButton>("rotatePopUp", columnRow(94, 26));
  auto centering = checkBox(nib, "centerPrintButton", columnRow(140, 18));
  auto noBlank = checkBox(nib, "noTBSpaceButton", columnRow(164, 18));
  auto spotColour = checkBox(nib, "spotColorAreaButton", columnRow(188, 18));
  auto softProof = checkBox(nib, "softProof", columnRow(212, 18));
  auto profileName = caption(nib, "profileName", columnRow(236, 17));
  // The ICC caption and pop-up take the same rows as the spot colour and soft proof boxes (188 and
  // 212), so the two pairs must not be shown together. Both ICC views therefore start hidden.
  auto iccCaption = caption(nib, "iccProfileField_", columnRow(188, 17));
  auto iccPopUp = nib.make<ui::PopUpButton>("iccProfilePopUp_", columnRow(213, 26));
  auto print = nib.make<ui::Button>("_runPrintButton", columnRow(270, 32));
  iccCaption->setHidden(true);
  iccPopUp->setHidden(true);

  // The zoom box the toolbar shows.
  auto zoomItemView = nib.make<ui::View>("zoomItemView", ui::Rect{{0, 0}, {90, 26}});
  // The zoom box fills its item view exactly, so a change to one size needs the same change to the
  // other.
  auto zoomBox = nib.make<ZEPPVNumberComboBox>("zoomComboBox", ui::Rect{{0, 0}, {90, 26}});
  zoomItemView->addSubview(zoomBox);

  // The controller, made after the views so that it wakes after them.
  auto controller = nib.make<ZEPPVWindowController>("windowController", window);
  wire(*centering, *controller, "centeringCheck:");
  wire(*noBlank, *controller, "noTBSpaceCheck:");
  wire(*spotColour, *controller, "spotColorAreaDisplay:");
  wire(*softProof, *controller, "softProof:");
  wire(*print, *controller, "runPrint:");
  wire(*rollPopUp, *controller, "rollPaperPopUpButton:");
  wire(*rotatePopUp, *controller, "rotatePopUp:");
  wire(*iccPopUp, *controller, "selectIccProfilePopUp:");
  wire(*zoomBox, *controller, "showZoom:");

  ui::View* content = window->contentView();
  content->addSubview(scrollView);
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           rollCaption, rollPopUp, rotateCaption, rotatePopUp, centering, noBlank, spotColour, softProof,
           profileName, iccCaption, iccPopUp, print})
    content->addSubview(view);

  // The controller gets the document's address, so the document has to outlive its use there. Most
  // views below are likewise passed as bare pointers.
  controller->document = &document;
  controller->scrollView = scrollView.get();
  controller->baseView = baseView.get();
  // Read after setHasVerticalScroller(true) above, which asks the scroll view to have this
  // scroller.
  controller->verticalScroll_ = scrollView->verticalScroller();
  controller->zoomComboBox = zoomBox.get();
  // Passed as the shared pointer itself, unlike its neighbours: this view is not added to the
  // window's content here.
  controller->zoomItemView = zoomItemView;
  controller->rollPaperWidthToPreview = rollCaption.get();
  controller->_rollPaperPopUpButton = rollPopUp.get();
  // The field names differ from the local ones: layoutSelected is the caption above the rotate
  // pop-up, as rollPaperWidthToPreview is the one above the roll pop-up.
  controller->layoutSelected = rotateCaption.get();
  controller->rotatePopUpButton = rotatePopUp.get();
  controller->centerPrintButton = centering.get();
  controller->noTBSpaceButton = noBlank.get();
  controller->spotColorAreaButton = spotColour.get();
  controller->softProofButton = softProof.get();
  controller->profileName = profileName.get();
  controller->iccProfileField_ = iccCaption.get();
  controller->iccProfilePopUp_ = iccPopUp.get();
  controller->_runPrintButton = print.get();
  return controller;
}

}  // namespace proofsheet
