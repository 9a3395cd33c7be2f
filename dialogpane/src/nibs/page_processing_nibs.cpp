// The page processing panel's five layouts. Each holds the controls its
// printers use: the amount-of-extension slider and the roll-fit popup where
// borderless printing exists (a roll-fit check box where it does not), the
// roll controls where there is roll output, and the custom roll width
// entry only in "PageProcessingA2".
#include "dialogpane/page_processing_pde.h"
#include "label.h"
#include "nibs.h"

namespace dialogpane::nibs {

using namespace platform::ui;

namespace {

// Builds any of the panel's layouts from one table of flags. Registration ties each table entry to
// a callback; when that runs, the entry's flags decide the view's height and which controls are
// made. The builder keeps a running distance from the top, so the order of the calls is the order
// of the rows on screen, and each control made is also stored in the panel's outlets.
struct PageProcessingLayout {
  const char* name;
  bool borderless;
  bool roll;
  bool customWidth;
};

// The registered callbacks keep references to these entries, so the table must have static
// storage.
constexpr PageProcessingLayout kLayouts[] = {
    {"PageProcessingA2", true, true, true},   {"PageProcessingA", true, true, false},
    {"PageProcessing", true, false, false},   {"PageProcessingC", false, true, false},
    {"PageProcessingB", false, false, false},
};

constexpr double kRow = 28;

class PageProcessingBuilder {
 public:
  // Makes the top-level view and hands it to the nib. The builder itself keeps only a plain
  // pointer, as its local handle ends with the constructor.
  PageProcessingBuilder(Nib& nib, PageProcessingOutlets& o, double height)
      : nib_(nib), o_(o), height_(height) {
    auto view = nib.make<View>("pageProcessingView", makeRect(0, 0, 460, height));
    nib.keepTopLevel(view);
    o.pageProcessingView = view.get();
    view_ = view.get();
  }
  // The next row's bottom edge, from the top down.
  double nextRow() {
    // Moves down first, then answers: at height 240 the first call gives 212, the next 184. Each
    // call uses up a row, so controls that share a row must share one result.
    y_ += kRow;
    return height_ - y_;
  }
  ZEPTextField2* label(const std::string& outlet, double y) {
    return addLabel(nib_, *view_, outlet, makeRect(0, y + 4, 170, 17), TextAlignment::Right);
  }
  // Takes the row's y from the caller, as label does, so that the two can stand side by side.
  PopUpButton* popup(const std::string& outlet, double y) {
    auto popup = nib_.make<PopUpButton>(outlet, makeRect(176, y, 240, 26));
    view_->addSubview(popup);
    return popup.get();
  }
  // Takes a row of its own, unlike label and popup.
  Button* checkbox(const std::string& outlet) {
    auto box = nib_.make<Button>(outlet, makeRect(176, nextRow(), 260, 18));
    box->setButtonType(ButtonType::Switch);
    view_->addSubview(box);
    return box.get();
  }
  void extensionSlider() {
    // The block is 48 points high: one row plus 20 more. The extra 20 must be added to y_ as well,
    // or a later row would overlap the icons and end titles.
    const double y = nextRow() - 20;
    y_ += 20;
    o_.amountOfExtensionTitle = label("amountOfExtensionTitle", y + 20);
    auto slider = nib_.make<Slider>("amountOfExtensionSlider", makeRect(200, y + 16, 200, 25));
    slider->sliderCell().setMinValue(0);
    slider->sliderCell().setMaxValue(3);
    // Four marks over 0 to 3 restrict the knob to the whole values 0, 1, 2 and 3.
    slider->sliderCell().setNumberOfTickMarks(4);
    slider->sliderCell().setAllowsTickMarkValuesOnly(true);
    view_->addSubview(slider);
    o_.amountOfExtensionSlider = slider.get();
    auto icon = [&](const std::string& outlet, double x) {
      auto image = nib_.make<ImageView>(outlet, makeRect(x, y, 16, 16));
      view_->addSubview(image);
      return image.get();
    };
    o_.ae_MinIcon = icon("ae_MinIcon", 178);
    o_.ae_MaxIcon = icon("ae_MaxIcon", 404);
    o_.ae_MinTitle =
        addLabel(nib_, *view_, "ae_MinTitle", makeRect(200, y - 2, 60, 17), TextAlignment::Left);
    o_.ae_MaxTitle =
        addLabel(nib_, *view_, "ae_MaxTitle", makeRect(340, y - 2, 60, 17), TextAlignment::Right);
  }
  // Staple side (four cells) and staple margin, on printers without roll
  // output.
  void stapleControls() {
    // The matrix spans four rows, and y is the bottom of the fourth. At height 240, nextRow gives
    // 212 and y is 128, so the matrix reaches from 128 to 240 and the title lines up with its top
    // row. Advancing y_ by the other three rows puts the margin entry at 100.
    const double y = nextRow() - 3 * kRow;
    y_ += 3 * kRow;
    o_.stapleSideTitle = label("stapleSideTitle", y + 3 * kRow);
    auto sides = nib_.make<Matrix>("stapleSideRadioButton", makeRect(176, y, 260, 4 * kRow), 4, 1);
    view_->addSubview(sides);
    o_.stapleSideRadioButton = sides.get();
    const NumberEntry margin = numberEntry("stapleMargin", 50);
    o_.stapleMarginTitle = margin.title;
    o_.stapleMarginNumField = margin.field;
    o_.stapleMarginStepper = margin.stepper;
    o_.stapleMarginUnit = margin.unit;
  }
  void customWidthEntry() {
    const NumberEntry width = numberEntry("customRollWidth", 70);
    // Limits of a 100 to 1118 mm roll until the printer's own are known.
    width.stepper->setMinValue(100);
    width.stepper->setMaxValue(1118);
    o_.customRollWidthTitle = width.title;
    o_.customRollWidthNumField = width.field;
    o_.customRollWidthStepper = width.stepper;
    o_.customRollWidthUnit = width.unit;
  }
  // A row of a label, a number field, its stepper and a unit label, with
  // the outlets name + "Title", "NumField", "Stepper" and "Unit".
  struct NumberEntry {
    ZEPTextField2* title;
    EditedTextField* field;
    Stepper* stepper;
    ZEPTextField2* unit;
  };
  NumberEntry numberEntry(const std::string& name, double fieldWidth) {
    const double y = nextRow();
    NumberEntry entry{};
    entry.title = label(name + "Title", y);
    auto field = nib_.make<EditedTextField>(name + "NumField", makeRect(176, y, fieldWidth, 22));
    field->setEditable(true);
    view_->addSubview(field);
    entry.field = field.get();
    // Leaves 2 points after the field. For a width of 70 the field ends at 246, the stepper covers
    // 248 to 267 and the unit starts at 272.
    const double stepperX = 178 + fieldWidth;
    auto stepper = nib_.make<Stepper>(name + "Stepper", makeRect(stepperX, y, 19, 27));
    view_->addSubview(stepper);
    entry.stepper = stepper.get();
    entry.unit = addLabel(nib_, *view_, name + "Unit", makeRect(stepperX + 24, y + 4, 180, 17),
                          TextAlignment::Left);
    return entry;
  }

 private:
  Nib& nib_;
  PageProcessingOutlets& o_;
  View* view_ = nullptr;
  double height_;
  // Distance already used up from the view's top edge; it only grows.
  double y_ = 0;
};

bool buildPageProcessingLayout(const PageProcessingLayout& layout, Nib& nib, Object* owner) {
  auto* panel = dynamic_cast<PageProcessingPDE*>(owner);
  if (panel == nullptr) return false;
  PageProcessingOutlets& o = panel->outlets();
  // Must come before the builder is made, since its constructor already stores the view in these
  // outlets. Controls the layout lacks keep their reset values.
  o = PageProcessingOutlets{};
  // An upper bound on the space the calls below use, not an exact count. "PageProcessingA2" gets
  // 13 rows, 13 * 28 + 16 = 380 points, and uses nine rows and the 48-point slider block, 300 in
  // all. A control added below has to fit this height, or it lands under the view's bottom edge.
  const int rows = 3 + (layout.roll ? 6 : 5) + (layout.customWidth ? 1 : 0) +
                   (layout.borderless ? 2 : 0) + (layout.borderless && layout.roll ? 1 : 0);
  PageProcessingBuilder b(nib, o, rows * kRow + 16);
  if (layout.roll) {
    double y = b.nextRow();
    o.rollWidthTitle = b.label("rollWidthTitle", y);
    o.rollWidthPopup = b.popup("rollWidthPopup", y);
    if (layout.customWidth) b.customWidthEntry();
    // A fresh row is needed here, because y still names the roll width's row and the custom entry
    // may have taken the one after it.
    y = b.nextRow();
    o.automaticCuttingTitle = b.label("automaticCuttingTitle", y);
    o.automaticCuttingPopup = b.popup("automaticCuttingPopup", y);
    if (layout.borderless) {
      y = b.nextRow();
      o.rollFitTitle = b.label("rollFitTitle", y);
      o.rollFitPopup = b.popup("rollFitPopup", y);
    } else {
      o.rollFitCheckbox = b.checkbox("rollFitCheckbox");
    }
    o.bannerCheckbox = b.checkbox("bannerCheckbox");
    o.noSpacesTopBtmCheckbox = b.checkbox("noSpacesTopBtmCheckbox");
    if (layout.borderless)
      o.threeSidedBorderlessCheckbox = b.checkbox("threeSidedBorderlessCheckbox");
  }
  if (!layout.roll) b.stapleControls();
  o.rotate90DegCheckbox = b.checkbox("rotate90DegCheckbox");
  o.printCenteredCheckbox = b.checkbox("printCenteredCheckbox");
  if (layout.borderless) b.extensionSlider();
  return true;
}

}  // namespace

void registerPageProcessingNibs(NibRegistry& registry, const std::string& bundleIdentifier) {
  // Binds by reference to the table's own entries, which lets the callback capture layout by
  // reference and run after this function has returned.
  for (const PageProcessingLayout& layout : kLayouts)
    registry.add(bundleIdentifier, layout.name, [&layout](Nib& nib, Object* owner) {
      return buildPageProcessingLayout(layout, nib, owner);
    });
}

}  // namespace dialogpane::nibs
