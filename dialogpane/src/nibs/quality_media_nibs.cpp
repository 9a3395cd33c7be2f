// The quality/media panel's nine layout variants as nibs.
//
// The classic variants ("QualityMedia", "A", "B", "D") hold every control
// their visual formats name, and their heights are the formats' sums with
// every optional row shown: "QualityMedia" 291 (12 + 17 + 11 + 17 + 11 + 17
// + 19 + 32 + 4 + 17 + 24 + 25 + 1 + 14 + 5 + 38 + 6 + 18 + 3), "A" 308 (a
// paper-feeder row of 17 that the panel takes off for models below 480),
// "B" 308 (the cassette format: 12 + 17 + 11 + 17 + 11 + 17 + 8 + 17 + 4 +
// 32 + 4 + 17 + 24 + 25 + 1 + 14 + 5 + 38 + 6 + 18 + 10) and "D" 280 (the
// printer-information format with the field open: 8 + 17 + 11 + 17 + 11 +
// 17 + 17 + 22 + 2 + 14 + 8 + 14 + 3 + 17 + 2 + 61 + 8 + 20 + 11). The
// panel lays them out with its own formats.
//
// The newer variants ("C", "E", "E2", "E3", "E4") keep constraints of their
// own: their upper rows hang from the top, their lower rows stand on the
// bottom, and the print-quality rows between need 62 points that the panel
// takes away when it hides them (the gap between the print mode and the
// lower rows is then 8 points or more).
#include <functional>
#include <map>

#include "dialogpane/quality_media_pde.h"
#include "nibs.h"
#include "platform/ui/visual_format.h"

namespace dialogpane::nibs {

namespace {

using namespace platform::ui;

constexpr double kWidth = 420;

// Makes the panel's controls for the outlets a variant asks for.
class Builder {
 public:
  Builder(Nib& nib, QualityMediaOutlets& o, double height) : nib_(nib), o_(o) {
    view_ = nib.make<View>("qualityMediaView", makeRect(0, 0, kWidth, height));
    nib.keepTopLevel(view_);
    o.qualityMediaView = view_.get();
  }

  template <class T>
  T* add(const std::string& outlet, Rect frame, T*& field) {
    auto control = nib_.make<T>(outlet, frame);
    field = control.get();
    view_->addSubview(control);
    views_[outlet] = control.get();
    return control.get();
  }
  ZEPTextField2* title(const std::string& outlet, ZEPTextField2*& field, double y) {
    auto* label = add<ZEPTextField2>(outlet, makeRect(-3, y, 149, 17), field);
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setAlignment(TextAlignment::Right);
    return label;
  }
  void popupRow(const std::string& name, PopUpButton*& popup, ZEPTextField2*& label, double y) {
    title(name + "Title", label, y);
    add<PopUpButton>(name + (name == "printMode" ? "PopupButton" : "Popup"), makeRect(148, y - 5, 268, 26),
                     popup);
  }
  Button* checkBox(const std::string& outlet, Button*& field, double y, double h = 18) {
    auto* box = add<Button>(outlet, makeRect(150, y, 252, h), field);
    box->setButtonType(ButtonType::Switch);
    return box;
  }
  void icons(double y) {
    add<ImageView>("mediaUpdateIcon", makeRect(0, y, 16, 16), o_.mediaUpdateIcon)->setHidden(true);
    add<ImageView>("mediaCorrectionIcon", makeRect(0, y - 18, 16, 16), o_.mediaCorrectionIcon)
        ->setHidden(true);
  }
  void detail(double y) {
    auto* slider = add<ZEPSlider2>("printQualitySlider", makeRect(152, y, 217, 25), o_.printQualitySlider);
    // The knob's values are the settings' slider positions 1 to 5, so the
    // value under tick mark i is the position of the quality named at i.
    slider->sliderCell().setMinValue(1);
    slider->sliderCell().setMaxValue(5);
    slider->sliderCell().setNumberOfTickMarks(5);
    slider->sliderCell().setAllowsTickMarkValuesOnly(true);
    title("printQualityTitle", o_.printQualityTitle, y + 4);
    for (auto* end : {title("pq_FastTitle", o_.pq_FastTitle, y - 15),
                      title("pq_FineTitle", o_.pq_FineTitle, y - 15)})
      end->setFont(Font::systemFont(10));
    o_.pq_FastTitle->setFrame(makeRect(122, y - 15, 80, 14));
    o_.pq_FineTitle->setFrame(makeRect(319, y - 15, 80, 14));
  }
  void halftone(double y) {
    // A two-row radio matrix.
    auto matrix = nib_.make<Matrix>("halftoneRadioButton", makeRect(148, y, 248, 38), 2, 1);
    o_.halftoneRadioButton = matrix.get();
    view_->addSubview(matrix);
    views_["halftoneRadioButton"] = matrix.get();
    title("halftoneTitle", o_.halftoneTitle, y + 21);
  }
  void allocation(double y) {
    add<Button>("paperAllocationPushButton", makeRect(145, y, 156, 32), o_.paperAllocationPushButton);
  }
  void cartridge(double y) {
    auto label = nib_.make<TextField>("cartridgeTitle", makeRect(-3, y, 149, 17));
    label->setEditable(false);
    label->setBezeled(false);
    label->setAlignment(TextAlignment::Right);
    o_.cartridgeTitle = label.get();
    view_->addSubview(label);
    add<PopUpButton>("cartridgePopup", makeRect(148, y - 5, 268, 26), o_.cartridgePopup);
  }
  void printerInformation() {
    auto* disclosure = add<Button>("printerInfoDisclosureButton", makeRect(11, 10, 13, 13),
                                   o_.printerInfoDisclosureButton);
    disclosure->setButtonType(ButtonType::PushOnPushOff);
    disclosure->setBezelStyle(BezelStyle::Disclosure);
    title("printerInfoFieldLabel", o_.printerInfoFieldLabel, 8)->setAlignment(TextAlignment::Left);
    add<ProgressIndicator>("printerInfoProgressIndicator", makeRect(382, 8, 16, 16),
                           o_.printerInfoProgressIndicator);
    add<ScrollView>("printerInfoFieldView", makeRect(29, 30, 371, 61), o_.printerInfoFieldView);
    auto text = nib_.make<TextView>("printerInfoField", makeRect(0, 0, 371, 61));
    o_.printerInfoField = text.get();
    o_.printerInfoFieldView->setDocumentView(text);
    add<Button>("printerInfoRefreshButton", makeRect(380, 8, 20, 20), o_.printerInfoRefreshButton)
        ->setImagePosition(CellImagePosition::ImageOnly);
    add<Button>("printerInfoStopProgressButton", makeRect(352, 8, 20, 20),
                o_.printerInfoStopProgressButton)
        ->setImagePosition(CellImagePosition::ImageOnly);
  }
  // A format of the nib's own constraints.
  void constrain(const std::string& format, bool alignTops) {
    ViewsDictionary named;
    for (const auto& [name, view] : views_)
      if (format.find("[" + name + "(") != std::string::npos ||
          format.find("[" + name + "]") != std::string::npos) {
        named[name] = view;
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
      }
    if (auto made = constraintsWithVisualFormat(format, alignTops ? FormatOption::kAlignAllTop : 0,
                                                {}, named, view_.get()))
      view_->addConstraints(*made);
  }

 private:
  Nib& nib_;
  QualityMediaOutlets& o_;
  std::shared_ptr<View> view_;
  std::map<std::string, View*> views_;
};

void classic(Builder& b, QualityMediaOutlets& o, double height, bool feeder, bool cassette) {
  double y = height - 29;
  b.cartridge(y);
  y -= 28;
  b.popupRow("mediaType", o.mediaTypePopup, o.mediaTypeTitle, y);
  b.icons(y);
  y -= 28;
  b.popupRow("mediaSupply", o.mediaSupplyPopup, o.mediaSupplyTitle, y);
  if (feeder) b.title("paperFeederText", o.paperFeederText, y - 17)->setAlignment(TextAlignment::Left);
  if (cassette) b.title("cassetteFeederText", o.cassetteFeederText, y - 25)->setAlignment(TextAlignment::Left);
  y -= 68;
  b.allocation(y);
  y -= 21;
  b.popupRow("printMode", o.printModePopupButton, o.printModeTitle, y);
  b.detail(y - 49);
  b.halftone(y - 107);
  b.checkBox("grayScaleCheckbox", o.grayScaleCheckbox, 3);
}

void printerInformationVariant(Builder& b, QualityMediaOutlets& o, double height) {
  double y = height - 25;
  b.popupRow("mediaType", o.mediaTypePopup, o.mediaTypeTitle, y);
  b.icons(y);
  y -= 28;
  b.popupRow("mediaSupply", o.mediaSupplyPopup, o.mediaSupplyTitle, y);
  y -= 28;
  b.popupRow("printMode", o.printModePopupButton, o.printModeTitle, y);
  b.detail(y - 39);
  b.checkBox("grayScaleCheckbox", o.grayScaleCheckbox, y - 77, 14);
  b.printerInformation();
}

// A newer variant: upper rows (pop-ups), the detail rows, lower rows
// (pop-ups and check boxes).
struct NewerRow {
  std::string name;  // "mediaType", "grayScaleCheckbox", ...
  bool checkBox = false;
};

void newer(Builder& b, QualityMediaOutlets& o, const std::vector<std::string>& upper,
           bool withHalftone, const std::vector<NewerRow>& lower) {
  std::map<std::string, std::pair<PopUpButton**, ZEPTextField2**>> popups{
      {"mediaType", {&o.mediaTypePopup, &o.mediaTypeTitle}},
      {"mediaSupply", {&o.mediaSupplyPopup, &o.mediaSupplyTitle}},
      {"printPurpose", {&o.printPurposePopup, &o.printPurposeTitle}},
      {"outputBin", {&o.outputBinPopup, &o.outputBinTitle}},
      {"printMode", {&o.printModePopupButton, &o.printModeTitle}},
      {"colorMode", {&o.colorModePopup, &o.colorModeTitle}},
      {"renderingIntent", {&o.renderingIntentPopup, &o.renderingIntentTitle}}};
  std::map<std::string, Button**> boxes{{"grayScaleCheckbox", &o.grayScaleCheckbox},
                                        {"printPreviewCheckbox", &o.printPreviewCheckbox},
                                        {"fluorescentSpotCheckbox", &o.fluorescentSpotCheckbox}};
  auto popupName = [](const std::string& row) {
    return row + (row == "printMode" ? "PopupButton" : "Popup");
  };
  for (const auto& row : upper) b.popupRow(row, *popups[row].first, *popups[row].second, 0);
  b.icons(0);
  b.detail(0);
  if (withHalftone) b.halftone(0);
  for (const auto& row : lower) {
    if (row.checkBox) b.checkBox(row.name, *boxes[row.name], 0);
    else b.popupRow(row.name, *popups[row.name].first, *popups[row.name].second, 0);
  }
  // The upper chain hangs from the top; each pop-up stands beside its title.
  std::string chain = "V:|-12-";
  for (std::size_t i = 0; i < upper.size(); ++i)
    chain += (i ? "-11-" : "") + std::string("[") + upper[i] + "Title(==17)]";
  b.constrain(chain, false);
  // The pop-ups are 268 points wide or, when the panel is widened for an
  // item wider than that (QualityMediaPDE2::widenForTheWidestItem), as
  // wide as the panel lets them; the titles stay 149 points. The rows that
  // do not reach the trailing edge keep their widths in a wider panel.
  for (const auto& row : upper)
    b.constrain("H:|-(-3)-[" + row + "Title(==149)]-2-[" + popupName(row) + "(>=268)]-4-|", true);
  // The detail rows hang from the print mode.
  b.constrain("V:[printModeTitle]-17-[printQualitySlider(==22)]-2-[pq_FastTitle(==14)]" +
                  std::string(withHalftone ? "-5-[halftoneRadioButton(==38)]" : ""),
              false);
  b.constrain("H:|-(-3)-[printQualityTitle(==149)]-6-[printQualitySlider(==217)]-(>=51)-|", true);
  b.constrain("H:|-122-[pq_FastTitle(==80)]-117-[pq_FineTitle(==80)]-(>=21)-|", true);
  if (withHalftone)
    b.constrain("H:|-(-3)-[halftoneTitle(==149)]-2-[halftoneRadioButton(==248)]-(>=24)-|", true);
  // The lower chain stands on the bottom and keeps 8 points below the print
  // mode when the detail rows are hidden.
  auto rowView = [](const NewerRow& row) { return row.checkBox ? row.name : row.name + "Title"; };
  std::string lowerChain = "V:[printModeTitle]-(>=8)-";
  for (std::size_t i = 0; i < lower.size(); ++i)
    lowerChain += (i ? "-8-" : "") + std::string("[") + rowView(lower[i]) + "(==" +
                  (lower[i].checkBox ? "18" : "17") + ")]";
  b.constrain(lowerChain + "-12-|", false);
  for (const auto& row : lower) {
    if (row.checkBox) b.constrain("H:|-(150)-[" + row.name + "(==252)]-(>=18)-|", true);
    else b.constrain("H:|-(-3)-[" + row.name + "Title(==149)]-2-[" + popupName(row.name) + "(>=268)]-4-|", true);
  }
}

// The height a newer variant needs with every row shown.
double newerHeight(std::size_t upper, bool withHalftone, const std::vector<NewerRow>& lower) {
  double height = 12 + 17 * static_cast<double>(upper) + 11 * static_cast<double>(upper - 1);
  // The detail rows (17 + 22 + 2 + 14, and 5 + 38 of halftone) and 8 below
  // them, at least the 62 the panel takes away plus 8.
  const double detail = 17 + 22 + 2 + 14 + (withHalftone ? 5 + 38 : 0) + 8;
  height += std::max(detail, 62.0 + 8);
  for (std::size_t i = 0; i < lower.size(); ++i)
    height += (lower[i].checkBox ? 18 : 17) + (i ? 8 : 0);
  return height + 12;
}

struct Variant {
  std::function<double()> height;
  std::function<void(Builder&, QualityMediaOutlets&, double)> build;
};

const std::map<std::string, Variant, std::less<>>& variants() {
  static const std::vector<NewerRow> lowerC{{"colorMode"}, {"grayScaleCheckbox", true}};
  static const std::vector<NewerRow> lowerE{{"colorMode"}, {"renderingIntent"},
                                            {"printPreviewCheckbox", true}};
  static const std::vector<NewerRow> lowerE4{{"colorMode"}, {"renderingIntent"},
                                             {"fluorescentSpotCheckbox", true},
                                             {"printPreviewCheckbox", true}};
  static const std::vector<std::string> upperC{"mediaType", "mediaSupply", "printMode"};
  static const std::vector<std::string> upperE2{"mediaType", "mediaSupply", "printPurpose", "printMode"};
  static const std::vector<std::string> upperE3{"mediaType", "mediaSupply", "printPurpose",
                                                "outputBin", "printMode"};
  auto newerVariant = [](const std::vector<std::string>& upper, bool halftone,
                         const std::vector<NewerRow>& lower) {
    return Variant{[=] { return newerHeight(upper.size(), halftone, lower); },
                   [=](Builder& b, QualityMediaOutlets& o, double) { newer(b, o, upper, halftone, lower); }};
  };
  static const std::map<std::string, Variant, std::less<>> table{
      {"QualityMedia", {[] { return 291.0; },
                        [](Builder& b, QualityMediaOutlets& o, double h) { classic(b, o, h, false, false); }}},
      {"QualityMediaA", {[] { return 308.0; },
                         [](Builder& b, QualityMediaOutlets& o, double h) { classic(b, o, h, true, false); }}},
      {"QualityMediaB", {[] { return 308.0; },
                         [](Builder& b, QualityMediaOutlets& o, double h) { classic(b, o, h, false, true); }}},
      {"QualityMediaD", {[] { return 280.0; },
                         [](Builder& b, QualityMediaOutlets& o, double h) { printerInformationVariant(b, o, h); }}},
      {"QualityMediaC", newerVariant(upperC, true, lowerC)},
      {"QualityMediaE", newerVariant(upperC, false, lowerE)},
      {"QualityMediaE2", newerVariant(upperE2, false, lowerE)},
      {"QualityMediaE3", newerVariant(upperE3, false, lowerE)},
      {"QualityMediaE4", newerVariant(upperE2, false, lowerE4)},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& qualityMediaVariants() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& [name, variant] : variants()) all.push_back(name);
    return all;
  }();
  return names;
}

bool buildQualityMedia(std::string_view name, Nib& nib, Object* owner) {
  auto* panel = dynamic_cast<QualityMediaPDE2*>(owner);
  auto found = variants().find(name);
  if (panel == nullptr || found == variants().end()) return false;
  QualityMediaOutlets& o = panel->outlets();
  o = QualityMediaOutlets{};
  const double height = found->second.height();
  Builder builder(nib, o, height);
  found->second.build(builder, o, height);
  o.qualityMediaView->layoutSubtreeIfNeeded();
  return true;
}

}  // namespace dialogpane::nibs
