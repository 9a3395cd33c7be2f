// The additional settings panel's two nibs. Both have the output method
// (two rows: print, store on the hard disk), printing after reception, the
// document title and the box number; "AdditionalSettingsA", for printers
// with PIN printing, adds the PIN check box, the secure PIN field and the
// allowed-length label below.
#include "dialogpane/additional_settings_pde.h"
#include "label.h"
#include "nibs.h"

namespace dialogpane::nibs {

using namespace platform::ui;

namespace {
constexpr double kAdditionalSettingsWidth = 460;
constexpr double kPINHeight = 60;
constexpr double kBaseHeight = 200;
}  // namespace

bool buildAdditionalSettings(bool withPIN, Nib& nib, Object* owner) {
  auto* panel = dynamic_cast<AdditionalSettingsPDE*>(owner);
  if (panel == nullptr) return false;
  AdditionalSettingsOutlets& o = panel->outlets();
  o = AdditionalSettingsOutlets{};
  const double pin = withPIN ? kPINHeight : 0;
  const double height = kBaseHeight + pin;
  auto view =
      nib.make<View>("additionalSettingsView", makeRect(0, 0, kAdditionalSettingsWidth, height));
  nib.keepTopLevel(view);
  o.additionalSettingsView = view.get();
  const double top = height - 10;
  o.outputMethodTitle = addLabel(nib, *view, "outputMethodTitle", makeRect(10, top - 20, 150, 17),
                                 TextAlignment::Right);
  auto methods =
      nib.make<Matrix>("outputMethodRadioButton", makeRect(166, top - 46, 280, 44), 2, 1);
  methods->setRadioMode(true);
  view->addSubview(methods);
  o.outputMethodRadioButton = methods.get();
  auto checkbox = [&](const std::string& outlet, double y) {
    auto box = nib.make<Button>(outlet, makeRect(166, y, 280, 18));
    box->setButtonType(ButtonType::Switch);
    view->addSubview(box);
    return box.get();
  };
  o.printAfterReceptionCheckbox = checkbox("printAfterReceptionCheckbox", top - 72);
  o.documentTitle =
      addLabel(nib, *view, "documentTitle", makeRect(10, top - 104, 150, 17), TextAlignment::Right);
  auto title =
      nib.make<EditedTextField>("documentTitleTextField", makeRect(166, top - 106, 280, 22));
  view->addSubview(title);
  o.documentTitleTextField = title.get();
  o.boxNumberTitle = addLabel(nib, *view, "boxNumberTitle", makeRect(10, top - 138, 150, 17),
                              TextAlignment::Right);
  auto box = nib.make<PopUpButton>("boxNumberPopup", makeRect(166, top - 142, 120, 26));
  view->addSubview(box);
  o.boxNumberPopup = box.get();
  if (withPIN) {
    o.pinPrintingCheckbox = checkbox("pinPrintingCheckbox", 66);
    o.pinTitle = addLabel(nib, *view, "pinTitle", makeRect(10, 38, 150, 17), TextAlignment::Right);
    auto field = nib.make<SecureTextField>("pinTextField", makeRect(166, 36, 100, 22));
    view->addSubview(field);
    o.pinTextField = field.get();
    o.pinRange = addLabel(nib, *view, "pinRange", makeRect(272, 38, 170, 17), TextAlignment::Left);
  }
  return true;
}

}  // namespace dialogpane::nibs
