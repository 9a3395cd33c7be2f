// ColorOptionBPDE2: the sample pictures and the preview's values, the
// monochrome rows, the slider end icons and the layout direction.
#include "dialogpane/color_option_pde.h"
#include "dialogshell/shell_helpers.h"
#include "platform/ui/appearance.h"
#include "platform/ui/application.h"
#include "printmodel/number.h"

namespace {
using namespace platform::ui;
using platform::Value;

// The sample pictures by sample type (entry 0 is also the colour pattern;
// entry 2 is an empty placeholder).
constexpr const char* kColorSamples[5] = {"F_hexagon_chart", "F_standard", nullptr, "F_scenery",
                                          "F_graphics"};
// Runs parallel to the colour list: the same index must name the same scene, since one sample
// index is used for both. Type 3, for example, gives the scenery in either list.
constexpr const char* kGraySamples[5] = {"F_hexagon_chart_bw", "F_standard_bw", nullptr,
                                         "F_scenery_bw", "F_graphics_bw"};

// Names the pictures at the two ends of a slider. A null alternative means the row keeps its first
// icon in that mode. Entries in the table are found by the numeric value of ColorRow, so the table
// and the enum must keep the same order.
struct IconPair {
  const char* icon1;
  const char*
      icon1Alternative;  // colour-adjust mode other than 0; dark appearance for the last two
  const char* icon2;
  const char* icon2Dark;
};
// By ColorRow.
constexpr IconPair kIcons[kColorRowCount] = {
    {"CUI_LC", "CUI_R", "CUI_C", nullptr},
    {"CUI_LM", "CUI_G", "CUI_M", nullptr},
    {"CUI_LY", "CUI_B", "CUI_Y", nullptr},
    {"CUI_LK", nullptr, "CUI_K", nullptr},
    {"CUI_Cold", nullptr, "CUI_Warm", nullptr},
    {"CUI_LIGHT", nullptr, "CUI_DARK", nullptr},
    {"CUI_Ctrst_l", "CUI_Ctrst_l_DMODE", "CUI_Ctrst_h", "CUI_Ctrst_h_DMODE"},
    {"CUI_DARK2", "CUI_DARK2_DMODE", "CUI_BRIGHT", "CUI_BRIGHT_DMODE"},
};

Value zero() { return Value(std::int16_t{0}); }
}  // namespace

bool ColorOptionBPDE2::isDarkMode() const {
  return currentAppearanceName() == kAppearanceNameDarkAqua;
}

// Loads both picture sets and gives the preview its fixed properties. The lists are cleared first,
// so a second call replaces the pictures instead of appending and shifting the indexes.
void ColorOptionBPDE2::initializePreview() {
  if (bundle_ == nullptr || o_.preview == nullptr) return;
  clImages_.clear();
  bwImages_.clear();
  if (o_.previewLine != nullptr)
    if (auto line = bundleImage("line")) o_.previewLine->setImage(line);
  for (std::size_t n = 0; n < 5; ++n) {
    // A null name still pushes a null picture. Leaving it out would move the scenery from index 3
    // to 2 and break the lookup by sample type.
    clImages_.push_back(kColorSamples[n] != nullptr ? bundleImage(kColorSamples[n]) : nullptr);
    bwImages_.push_back(kGraySamples[n] != nullptr ? bundleImage(kGraySamples[n]) : nullptr);
  }
  // Index 1 exists because the loop has just pushed five entries; the stored sample type takes
  // over in updateSampleAndMonochromeRows.
  o_.preview->setImage(clImages_[1]);
  o_.preview->setBlackAdjustment(blackAdjustment_);
  o_.preview->setMonochromeAdjustment(monochromeAdjustment_);
  o_.preview->setImageProcessingType(printCapabilities_->imageProcessingType().intValue());
}

void ColorOptionBPDE2::setIcons(ColorRow which, bool swapped) {
  const std::size_t r = static_cast<std::size_t>(which);
  const IconPair& pair = kIcons[r];
  const bool dark = isDarkMode();
  const bool darkRow = which == ColorRow::Contrast || which == ColorRow::Brightness2;
  const char* first = pair.icon1;
  // Two different conditions share one field. Cyan shows "CUI_LC" in adjust mode 0 and "CUI_R" in
  // mode 1, while black has no alternative and keeps "CUI_LK". Contrast and Brightness2 ignore the
  // adjust mode and follow the dark appearance, at both ends.
  if (darkRow ? dark : (colorAdjustMode_ != 0 && pair.icon1Alternative != nullptr))
    first = pair.icon1Alternative;
  const char* second = darkRow && dark ? pair.icon2Dark : pair.icon2;
  // The swap comes after the choice of names, so a mirrored row still gets the pictures for its
  // mode and appearance.
  if (swapped) std::swap(first, second);
  auto load = [this](ImageView* view, const char* name) {
    // A missing view, name or picture leaves the icon as it was instead of blanking it.
    if (view == nullptr || name == nullptr) return;
    if (auto image = bundleImage(name)) view->setImage(image);
  };
  load(o_.rows[r].icon1, first);
  load(o_.rows[r].icon2, second);
}

void ColorOptionBPDE2::initializeColorIcon() {
  if (bundle_ == nullptr) return;
  for (std::size_t r = 0; r < kColorRowCount; ++r) setIcons(static_cast<ColorRow>(r), false);
}

// Aligns titles, popups, the checkbox and the sliders with the reading direction of the
// application. A direction that is neither left-to-right nor right-to-left changes nothing.
void ColorOptionBPDE2::adjustViewDirectionAndPlaceControls() {
  const LayoutDirection direction = Application::shared().userInterfaceLayoutDirection();
  const bool rtl = direction == LayoutDirection::RightToLeft;
  if (!rtl && direction != LayoutDirection::LeftToRight) return;
  // Titles are aligned toward their controls, so they end up on the right in left-to-right text
  // and on the left in right-to-left text. The sample title below takes the opposite side.
  const TextAlignment titles = rtl ? TextAlignment::Left : TextAlignment::Right;
  for (ZEPTextField2* title : {o_.colorMode.title, o_.brightness.title, o_.monochromeNumFieldXTitle,
                               o_.monochromeNumFieldYTitle, o_.monochromeType.title})
    if (title != nullptr) title->setAlignment(titles);
  for (auto& row : o_.rows)
    if (row.title != nullptr) row.title->setAlignment(titles);
  if (o_.previewSample.title != nullptr)
    o_.previewSample.title->setAlignment(rtl ? TextAlignment::Right : TextAlignment::Left);
  for (PopUpButton* popup :
       {o_.colorMode.popup, o_.brightness.popup, o_.previewSample.popup, o_.monochromeType.popup})
    if (popup != nullptr) popup->cell().setUserInterfaceLayoutDirection(direction);
  if (o_.colorPatternCheckbox != nullptr)
    o_.colorPatternCheckbox->setImagePosition(rtl ? CellImagePosition::ImageRight
                                                  : CellImagePosition::ImageLeft);
  // From 10.9 on the slider cells take the direction themselves. The return matters: going on to
  // the exchange below would turn the captions and icons around as well.
  if (RunningOn109OrLater()) {
    for (auto& row : o_.rows)
      if (row.slider != nullptr) row.slider->cell().setUserInterfaceLayoutDirection(direction);
    return;
  }
  if (!rtl) return;
  // Before 10.9 the sliders are not mirrored: each row's ends trade places.
  for (std::size_t r = 0; r < kColorRowCount; ++r) {
    ColorSliderRow& row = o_.rows[r];
    // The captions are exchanged as they stand, so a second pass without reloading the texts would
    // put them back. The icons do not have this trait, since setIcons starts from the table each
    // time.
    if (row.subTitle1 != nullptr && row.subTitle2 != nullptr) {
      const std::string first = row.subTitle1->stringValue();
      row.subTitle1->setStringValue(row.subTitle2->stringValue());
      row.subTitle2->setStringValue(first);
    }
    if (bundle_ != nullptr) setIcons(static_cast<ColorRow>(r), true);
  }
}

// Hands the effective values to the preview, replacing those that do not apply with a neutral one;
// the settings are not changed. The cached gray and media flags must be up to date before this
// runs.
void ColorOptionBPDE2::setPreviewValues() {
  ZEPPreview2* preview = o_.preview;
  if (preview == nullptr) return;
  const bool A =
      ticket_->colorMatchingMode() == std::optional<std::string>("AP_ApplicationColorMatching");
  const bool G3 = stored("KLVQGrayScale") == 3;
  const bool gray = isGrayMode_;
  const bool media = isCurMediaBlackAdjustment_;
  auto value = [this](const char* key) { return currentSettings_->valueForKey(key); };
  preview->setGrayMode(gray);
  preview->setCurMediaBlackAdjustment(media);
  // Cyan, magenta and yellow count just in plain colour. A stored magenta of 4 is previewed as 4
  // there, and as 0 with application matching, in gray mode or with gray scale 3.
  const bool balances = !A && !gray && !G3;
  preview->setColorBalanceC(balances ? value("KLVQBalanceC") : zero());
  preview->setColorBalanceM(balances ? value("KLVQBalanceM") : zero());
  preview->setColorBalanceY(balances ? value("KLVQBalanceY") : zero());
  // Processing type 2 has a single brightness value, so density and gamma are not passed on in
  // that case; other types use those two instead. Neutral brightness is the printer's default in
  // both branches, not zero.
  if (printmodel::shortValue(printCapabilities_->imageProcessingType()) != 2) {
    preview->setIntensity(A ? zero() : value("KLVQDensity"));
    preview->setBrightness(A ? printCapabilities_->defValueForKey("KLVQGamma2")
                             : value("KLVQGamma2"));
  } else {
    preview->setBrightness2(G3 || A ? printCapabilities_->defValueForKey("KLVQBrightness")
                                    : value("KLVQBrightness"));
  }
  // Contrast and black balance are alternatives chosen by the adjust mode. Gray scale 3
  // neutralizes the contrast, while the black balance looks at gray mode and application matching.
  if (colorAdjustMode_ != 0)
    preview->setContrast(A || G3 ? zero() : value("KLVQContrast"));
  else
    preview->setColorBalanceK(A || gray ? zero() : value("KLVQBalanceK"));
  if (blackAdjustment_ == 1) {
    // A tone needs gray mode, a media type that allows it and no application matching. If one of
    // these fails, zeros are sent so that an earlier tone does not linger in the preview.
    const bool tone = !A && gray && media;
    if (monochromeAdjustment_ != 16) {
      preview->setMonochromeTone(tone ? value("KLVQMonochromeTone") : zero());
    } else {
      preview->setMonochromeToneX(tone ? value("KLVQMonochromeXAxis") : zero());
      preview->setMonochromeToneY(tone ? value("KLVQMonochromeYAxis") : zero());
    }
  }
}

// Chooses the sample picture and shows the rows that fit the mode. It reads the cached gray flag,
// so that has to be refreshed first, and it ends with the redraw, which should follow the other
// preview setters.
void ColorOptionBPDE2::updateSampleAndMonochromeRows() {
  if (o_.preview == nullptr) return;
  const std::int16_t sampleType = stored("KLVQPreviewSampleType");
  const std::int16_t G = stored("KLVQGrayScale");
  // A stored sample type outside the five entries (a job or a preset)
  // keeps the current picture, as the placeholder does.
  const int idx = stored("KLVQColorPatternCheckBox") != 0 ? 0 : sampleType;
  // The pattern checkbox overrides the sample type with entry 0. The sign is tested before the
  // cast because -1 would turn into a huge index; type 7 fails the size test, and both give null.
  // Lists that are still empty give null too.
  auto entry = [idx](const std::vector<std::shared_ptr<Image>>& list) -> std::shared_ptr<Image> {
    return idx >= 0 && static_cast<std::size_t>(idx) < list.size()
               ? list[static_cast<std::size_t>(idx)]
               : nullptr;
  };
  auto showRows = [](std::initializer_list<View*> views, bool shown) {
    for (View* v : views)
      if (v != nullptr) v->setHidden(!shown);
  };
  const std::initializer_list<View*> monochromeRows{o_.monochromeSubView,
                                                    o_.monochromeType.subView};
  const std::initializer_list<View*> cmyRows{o_.row(ColorRow::Cyan).subView,
                                             o_.row(ColorRow::Magenta).subView,
                                             o_.row(ColorRow::Yellow).subView};
  std::shared_ptr<Image> picture;
  if (isGrayMode_) {
    picture = entry(bwImages_);
    // With adjustment 16 the colour rows and the monochrome rows replace each other, so one group
    // is hidden as the other is shown. Other adjustments leave the colour rows untouched here.
    if (monochromeAdjustment_ == 16) {
      showRows(cmyRows, false);
      showRows(monochromeRows, true);
    }
    // Has to follow the block above, as it hides again the monochrome rows that adjustment 16 has
    // just shown when the printer has no black adjustment.
    if (!printCapabilities_->isBlackAdjustmentSupported()) showRows(monochromeRows, false);
  } else {
    picture = entry(clImages_);
    if (monochromeAdjustment_ == 16) {
      showRows(cmyRows, true);
      showRows(monochromeRows, false);
    }
    // These cases are tried in turn. With three gray scale choices and a setting of 0 the colour
    // picture stays, while a setting of 3 switches to the black-and-white picture although gray
    // mode is off.
    const auto grayChoices = printCapabilities_->defValuesForKey("KLVQGrayScale");
    if (grayChoices && grayChoices->size() > 2 && G == 0) {
      showRows(monochromeRows, false);
    } else if (G == 3) {
      picture = entry(bwImages_);
      showRows(monochromeRows, false);
    } else if (printCapabilities_->isfluorescencePanelTypeSupported()) {
      showRows(monochromeRows, false);
    }
  }
  // Null means there is no picture for this index, so the one on display stays. The redraw below
  // still runs, as other preview values may have changed.
  if (picture != nullptr) o_.preview->setImage(picture);
  o_.preview->updateViewIfNeeded();
}
