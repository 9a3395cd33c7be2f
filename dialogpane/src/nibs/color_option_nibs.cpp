// The colour panel's eleven layouts as one builder over data: which rows a
// layout holds. Rows stack top down (38 points a slider row: the slider's
// two end labels below it, then the slider's 28; 26 a popup row); the
// sample preview, the pattern check box and the sample popup sit at the
// bottom.
#include <map>

#include "dialogpane/color_option_legacy_pde.h"
#include "dialogpane/color_option_pde.h"
#include "label.h"
#include "nibs.h"

namespace dialogpane::nibs {

namespace {

using namespace platform::ui;

// One layout as a set of flags. The table in layouts() fills them by position, so a flag that is
// added or moved here needs the same change in each table row. buildColorOption reads the flags
// twice, first to work out the panel's height and then to add the rows.
struct ColorLayout {
  bool colorMode;
  bool black;           // the black balance row (colour-adjust mode 0)
  bool contrast;        // contrast instead
  bool monochromeTone;  // the single tone slider
  bool intensity;
  bool brightnessPopup;
  // Besides adding its row, this flag selects the preview's class in ColorBuilder::preview.
  bool brightnessSlider;
  // Costs the height of a popup row as well as that of the picker itself.
  bool picker;  // monochrome type popup and two-axis picker
  bool sample;  // the sample type popup
};

// std::less<> lets find() take a string_view without building a string. Each row of the table sets
// exactly one of black and contrast, and exactly one of the brightness popup and the brightness
// slider.
const std::map<std::string, ColorLayout, std::less<>>& layouts() {
  //                                 mode   black  contr  tone   inten  bpop   bslid  picker sample
  static const std::map<std::string, ColorLayout, std::less<>> table = {
      {"ColorOptionB0", {true, true, false, true, true, true, false, false, true}},
      {"ColorOptionB0_2", {false, true, false, true, true, true, false, false, true}},
      {"ColorOptionB2", {true, false, true, false, true, true, false, false, true}},
      {"ColorOptionB2_2", {false, false, true, false, true, true, false, false, true}},
      {"ColorOptionB2_3", {false, false, true, false, true, true, false, false, false}},
      {"ColorOptionB5", {true, false, true, false, false, false, true, true, true}},
      {"ColorOptionB", {true, false, true, true, true, true, false, false, true}},
      {"ColorOptionB_2", {false, false, true, true, true, true, false, false, true}},
      {"ColorOptionB_2_2", {false, false, true, true, true, true, false, false, false}},
      {"ColorOptionB4", {true, false, true, false, true, true, false, true, true}},
      {"ColorOptionB4_2", {false, false, true, false, true, true, false, true, true}},
  };
  return table;
}

constexpr double kColorPanelWidth = 520;
// The end labels' strip at the bottom of a slider row, under the slider.
constexpr double kEndLabels = 10;
constexpr double kSliderRow = 28 + kEndLabels;
constexpr double kPopupRow = 26;
constexpr double kPicker = 110;
constexpr double kBottom = 120;  // preview, pattern box, sample popup

// Builds the panel from the top down. top_ is the lower edge of the last row added, and subView
// moves it, so the order of the row calls is the order on screen. The bottom controls use fixed
// positions in the root instead and leave top_ alone. The outlets receive raw pointers and keep no
// view alive.
class ColorBuilder {
 public:
  ColorBuilder(Nib& nib, double height) : nib_(nib), top_(height) {
    root_ = nib.make<View>("colorOptionView", makeRect(0, 0, kColorPanelWidth, height));
    nib.keepTopLevel(root_);
  }
  View* root() const { return root_.get(); }

  // y grows upwards here and a frame starts at its lower edge, so the height is taken off before
  // the view is placed. In a root 340 high the first slider row starts at 340 - 38 = 302.
  View* subView(const std::string& outlet, double height) {
    top_ -= height;
    auto view = nib_.make<View>(outlet, makeRect(0, top_, kColorPanelWidth, height));
    root_->addSubview(view);
    return view.get();
  }
  void popupRow(const std::string& name, ColorPopupRow& row) {
    row.subView = subView(name + "SubView", kPopupRow);
    row.title =
        addLabel(nib_, *row.subView, name + "Title", makeRect(0, 4, 150, 17), TextAlignment::Right);
    auto popup = nib_.make<PopUpButton>(name + "Popup", makeRect(152, 0, 220, 26));
    row.subView->addSubview(popup);
    row.popup = popup.get();
  }
  // Without a stepper, row.stepper is not written and keeps what the builder's reset of the
  // outlets gave it.
  void sliderRow(const std::string& name, ColorSliderRow& row, bool stepper = true) {
    row.subView = subView(name + "SubView", kSliderRow);
    View& v = *row.subView;
    const double y = kEndLabels;  // the controls stand above the end labels
    row.title =
        addLabel(nib_, v, name + "Title", makeRect(0, y + 6, 150, 17), TextAlignment::Right);
    row.icon1 = add<ImageView>(v, name + "Icon1", makeRect(152, y + 6, 16, 16));
    auto* slider = add<Slider>(v, name + "Slider", makeRect(170, y + 2, 200, 25));
    // The slider is centred on zero, with 50 steps of one unit to either side.
    slider->sliderCell().setMinValue(-50);
    slider->sliderCell().setMaxValue(50);
    row.slider = slider;
    row.icon2 = add<ImageView>(v, name + "Icon2", makeRect(372, y + 6, 16, 16));
    row.numField = add<EditedTextField>(v, name + "NumField", makeRect(392, y + 4, 40, 22));
    // 27 high: it reaches up to the row's top.
    if (stepper) row.stepper = add<Stepper>(v, name + "Stepper", makeRect(434, y + 1, 15, 27));
    // The end labels in the 10-point font of the quality slider's ends: a
    // line of it fits their 14 points.
    row.subTitle1 =
        addLabel(nib_, v, name + "SubTitle1", makeRect(152, 0, 80, 14), TextAlignment::Left);
    row.subTitle2 =
        addLabel(nib_, v, name + "SubTitle2", makeRect(300, 0, 80, 14), TextAlignment::Right);
    row.subTitle1->setFont(Font::systemFont(10));
    row.subTitle2->setFont(Font::systemFont(10));
  }
  void picker(ColorOptionOutlets& o_) {
    o_.monochromeSubView = subView("monochromeSubView", kPicker);
    View& v = *o_.monochromeSubView;
    // 200 by 100 points matches the columns and rows that createGradientImageRep fills, so the
    // wheel is drawn at one picture pixel to a point. The 5 points below and above it make up the
    // row's 110.
    auto panel = nib_.make<ZEPMonochromePanel2>("monochromePanel", makeRect(152, 5, 200, 100));
    v.addSubview(panel);
    o_.monochromePanel = panel.get();
    o_.monochromeNumFieldXTitle = addLabel(nib_, v, "monochromeNumFieldXTitle",
                                           makeRect(360, 70, 40, 17), TextAlignment::Right);
    o_.monochromeNumFieldX =
        add<EditedTextField>(v, "monochromeNumFieldX", makeRect(402, 68, 44, 22));
    o_.monochromeToneXAxisStepper =
        add<Stepper>(v, "monochromeToneXAxisStepper", makeRect(448, 66, 15, 27));
    o_.monochromeNumFieldYTitle = addLabel(nib_, v, "monochromeNumFieldYTitle",
                                           makeRect(360, 30, 40, 17), TextAlignment::Right);
    o_.monochromeNumFieldY =
        add<EditedTextField>(v, "monochromeNumFieldY", makeRect(402, 28, 44, 22));
    o_.monochromeToneYAxisStepper =
        add<Stepper>(v, "monochromeToneYAxisStepper", makeRect(448, 26, 15, 27));
  }
  void bottom(ColorOptionOutlets& o_, bool sample) {
    // Surrounds the preview, which is 120 by 100 at (10, 10), with a margin of 2 points on each
    // side.
    auto line = nib_.make<ImageView>("previewLine", makeRect(8, 8, 124, 104));
    root_->addSubview(line);
    o_.previewLine = line.get();
    auto box = nib_.make<Button>("colorPatternCheckbox", makeRect(150, 60, 250, 18));
    box->setButtonType(ButtonType::Switch);
    root_->addSubview(box);
    o_.colorPatternCheckbox = box.get();
    // For a layout without samples the previewSample outlets stay as the reset left them.
    if (sample) {
      o_.previewSample.title = addLabel(nib_, *root_, "previewSampleTitle",
                                        makeRect(150, 34, 150, 17), TextAlignment::Left);
      auto popup = nib_.make<PopUpButton>("previewSamplePopup", makeRect(150, 8, 220, 26));
      root_->addSubview(popup);
      o_.previewSample.popup = popup.get();
    }
  }
  // The preview's class follows the printer's processing model.
  void preview(ColorOptionOutlets& o_, bool newBrightness) {
    // Held by the base type, so that both classes share the code that adds the view and sets the
    // outlet.
    std::shared_ptr<ZEPPreview2> view;
    if (newBrightness)
      view = nib_.make<ZEPPreviewType12>("preview", makeRect(10, 10, 120, 100));
    else
      view = nib_.make<ZEPPreviewType02>("preview", makeRect(10, 10, 120, 100));
    root_->addSubview(view);
    o_.preview = view.get();
  }

 private:
  template <class T>
  T* add(View& parent, const std::string& outlet, Rect frame) {
    auto view = nib_.make<T>(outlet, frame);
    parent.addSubview(view);
    return view.get();
  }

  Nib& nib_;
  std::shared_ptr<View> root_;
  double top_;
};

}  // namespace

// Lists the names that buildColorOption accepts, in the map's sorted order. It is taken from the
// table, so a new layout shows up here by itself.
const std::vector<std::string>& colorOptionVariants() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& [name, layout] : layouts()) all.push_back(name);
    return all;
  }();
  return names;
}

// Returns false for an owner of another class or an unknown name, and does so before the outlets
// are touched. Otherwise it sizes the root from the layout's flags and then adds the rows from top
// to bottom.
bool buildColorOption(std::string_view name, Nib& nib, Object* owner) {
  auto* panel = dynamic_cast<ColorOptionBPDE2*>(owner);
  auto found = layouts().find(name);
  if (panel == nullptr || found == layouts().end()) return false;
  const ColorLayout& l = found->second;
  ColorOptionOutlets& o = panel->outlets();
  // Clears pointers left from an earlier build, so that a row this layout lacks does not keep its
  // old controls.
  o = ColorOptionOutlets{};
  // Each flag counts as 0 or 1, and the 3 stands for cyan, magenta and yellow. This sum and the
  // popup count have to agree with the row calls below, or the rows run into the bottom controls
  // or leave a gap.
  const int sliders =
      3 + l.black + l.contrast + l.monochromeTone + l.intensity + l.brightnessSlider;
  const int popups = l.colorMode + l.brightnessPopup + l.picker;
  // ColorOptionB2_3 has five slider rows and one popup row: 5 * 38 + 26 + 120 + 8 = 344. The root
  // is made 340 high, the rows take 216 and 124 remain, 4 more than the bottom part needs.
  const double height =
      sliders * kSliderRow + popups * kPopupRow + (l.picker ? kPicker : 0) + kBottom + 8;
  ColorBuilder b(nib, height - 4);
  o.colorOptionView = b.root();
  if (l.colorMode) b.popupRow("colorMode", o.colorMode);
  b.sliderRow("cyan", o.row(ColorRow::Cyan));
  b.sliderRow("magenta", o.row(ColorRow::Magenta));
  b.sliderRow("yellow", o.row(ColorRow::Yellow));
  if (l.black) b.sliderRow("black", o.row(ColorRow::Black));
  // The type popup is added first so that it stands directly above the picker it belongs to.
  if (l.picker) {
    b.popupRow("monochromeType", o.monochromeType);
    b.picker(o);
  }
  if (l.monochromeTone) b.sliderRow("monochromeTone", o.row(ColorRow::MonochromeTone));
  if (l.intensity) b.sliderRow("intensity", o.row(ColorRow::Intensity));
  if (l.contrast) b.sliderRow("contrast", o.row(ColorRow::Contrast));
  if (l.brightnessPopup) b.popupRow("brightness", o.brightness);
  // The one slider row here that is built without a stepper.
  if (l.brightnessSlider) b.sliderRow("brightness2", o.row(ColorRow::Brightness2), false);
  b.preview(o, l.brightnessSlider);
  b.bottom(o, l.sample);
  return true;
}

// The older colour panel's four layouts: the rows they hold, and two
// previews side by side at the bottom.
const std::vector<std::string>& colorOptionLegacyVariants() {
  static const std::vector<std::string> names = {"ColorOption", "ColorOptionA", "ColorOptionA2",
                                                 "ColorOptionA3"};
  return names;
}

bool buildColorOptionLegacy(std::string_view name, Nib& nib, Object* owner) {
  auto* panel = dynamic_cast<ColorOptionPDE2*>(owner);
  if (panel == nullptr) return false;
  // The three flags tell the four layouts apart. A name that is not in the list is not refused: it
  // gets the same rows as ColorOptionA2, with the colour mode and without the tone slider.
  const bool modeZero = name == "ColorOption";
  const bool tone = modeZero || name == "ColorOptionA";
  const bool colorMode = name != "ColorOptionA3";
  ColorOptionLegacyOutlets& o = panel->outlets();
  o = ColorOptionLegacyOutlets{};
  const int sliders =
      3 + 1 + tone + (modeZero ? 0 : 1);  // C, M, Y, intensity, tone, black or contrast
  const double height = sliders * kSliderRow + (colorMode + 1) * kPopupRow + kBottom + 8;
  ColorBuilder b(nib, height - 4);
  o.colorOptionView = b.root();
  if (colorMode) b.popupRow("colorMode", o.colorMode);
  o.colorBalanceTitle = addLabel(nib, *b.root(), "colorBalanceTitle",
                                 makeRect(0, height - 4, 150, 17), TextAlignment::Left);
  b.sliderRow("cyan", o.row(ColorRow::Cyan), false);
  b.sliderRow("magenta", o.row(ColorRow::Magenta), false);
  b.sliderRow("yellow", o.row(ColorRow::Yellow), false);
  // Black and contrast exclude each other: ColorOption has the black row, the other layouts have
  // the contrast row further down.
  if (modeZero) b.sliderRow("black", o.row(ColorRow::Black), false);
  if (tone) b.sliderRow("monochromeTone", o.row(ColorRow::MonochromeTone), false);
  b.sliderRow("intensity", o.row(ColorRow::Intensity), false);
  if (!modeZero) b.sliderRow("contrast", o.row(ColorRow::Contrast), false);
  b.popupRow("brightness", o.brightness);
  // Both previews are of the same class and size. Each title is as wide as its preview and
  // centred, and ends at y = 19, just under the preview's lower edge at 20.
  auto preview = [&](const std::string& outlet, double x) {
    auto view = nib.make<ZEPPreviewType02>(outlet, makeRect(x, 20, 120, 100));
    b.root()->addSubview(view);
    return view.get();
  };
  o.orgview = preview("orgview", 20);
  o.orgviewTitle =
      addLabel(nib, *b.root(), "orgviewTitle", makeRect(20, 2, 120, 17), TextAlignment::Center);
  o.preview = preview("preview", 200);
  o.previewTitle =
      addLabel(nib, *b.root(), "previewTitle", makeRect(200, 2, 120, 17), TextAlignment::Center);
  return true;
}

}  // namespace dialogpane::nibs
