// ColorOptionBPDE2: the colour panel. Colour mode (KLVQIntent2), cyan,
// magenta, yellow and black balance, intensity, contrast, brightness (a
// KLVQGamma2 popup, or a KLVQBrightness slider with the newer brightness
// processing), the monochrome tone (one slider, or a type popup with the
// two-axis tone picker), and the sample picture of the colour-adjustment
// preview. Every change goes into the job at once through the panel's
// colour ticket writer.
//
// The panel follows the skeleton with its own construction (colour settings
// view and ticket writer over read-only category-A ones), its own updateUI
// (the preview's picture and the monochrome rows), restore and shouldPrint.
// Its eleven layouts are one nib builder over data; a layout without some
// row leaves that row's outlets empty and every step skips them.
//
// Files: color_option_lifecycle.cpp (construction, layout choice, keys,
// restore, print, summary), color_option_controls.cpp (set-up, selection,
// enabling, actions, typed values, the tone axes), color_option_preview.cpp
// (sample pictures, preview values, icons, layout direction).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "dialogpane/monochrome_panel.h"
#include "dialogpane/panel_skeleton.h"
#include "dialogpane/sample_preview.h"
#include "dialogpane/shared_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/stepper.h"

// One slider row: slider, number field, stepper, title, end labels and icons.
struct ColorSliderRow {
  platform::ui::View* subView = nullptr;
  platform::ui::Slider* slider = nullptr;
  ZEPTextField2* title = nullptr;
  platform::ui::EditedTextField* numField = nullptr;
  platform::ui::ImageView* icon1 = nullptr;
  platform::ui::ImageView* icon2 = nullptr;
  ZEPTextField2* subTitle1 = nullptr;
  ZEPTextField2* subTitle2 = nullptr;
  platform::ui::Stepper* stepper = nullptr;
};

struct ColorPopupRow {
  platform::ui::View* subView = nullptr;
  platform::ui::PopUpButton* popup = nullptr;
  ZEPTextField2* title = nullptr;
};

// The slider rows, in the panel's order.
enum class ColorRow : std::size_t {
  Cyan,
  Magenta,
  Yellow,
  Black,
  MonochromeTone,
  Intensity,
  Contrast,
  Brightness2
};
inline constexpr std::size_t kColorRowCount = 8;

struct ColorOptionOutlets {
  platform::ui::View* colorOptionView = nullptr;
  ColorPopupRow colorMode;
  std::array<ColorSliderRow, kColorRowCount> rows;
  ColorPopupRow brightness;
  ColorPopupRow previewSample;
  ColorPopupRow monochromeType;
  platform::ui::ImageView* previewLine = nullptr;
  ZEPPreview2* preview = nullptr;
  platform::ui::Button* colorPatternCheckbox = nullptr;
  platform::ui::View* monochromeSubView = nullptr;
  ZEPMonochromePanel2* monochromePanel = nullptr;
  platform::ui::EditedTextField* monochromeNumFieldX = nullptr;
  platform::ui::EditedTextField* monochromeNumFieldY = nullptr;
  ZEPTextField2* monochromeNumFieldXTitle = nullptr;
  ZEPTextField2* monochromeNumFieldYTitle = nullptr;
  platform::ui::Stepper* monochromeToneXAxisStepper = nullptr;
  platform::ui::Stepper* monochromeToneYAxisStepper = nullptr;
  ColorSliderRow& row(ColorRow r) { return rows[static_cast<std::size_t>(r)]; }
  const ColorSliderRow& row(ColorRow r) const { return rows[static_cast<std::size_t>(r)]; }
};

// What chooses the layout.
struct ColorLayoutFacts {
  std::int64_t colorAdjustMode = 0;
  std::int64_t blackAdjustment = 10;
  std::int64_t monochromeAdjustment = 0;
  std::size_t intentChoices = 0;
  std::size_t sampleChoices = 0;
  bool newBrightness = false;
};
// The layout's nib name for the facts ("ColorOptionB0" ... "ColorOptionB5").
std::string colorOptionNibName(const ColorLayoutFacts& facts);

class ColorOptionBPDE2 : public dialogpane::PanelSkeleton,
                         public platform::ui::TextFieldDelegate {
 public:
  static constexpr dialogpane::PanelConstants kConstants{"ColorOptionBPDE2", "ColorOptionKind", 2,
                                                         "PDG_COLOR_OP"};

  std::vector<std::string> supportedPPDOptionKeys() override;
  platform::Dictionary summaryInfo() override;
  bool restoreValuesAndReturnError() override;
  bool shouldPrint() override;

  // Refreshes the grey and media flags, the controls, the sample picture
  // and the monochrome rows, and the picker's enabling.
  void updateUI() override;

  bool isGrayMode() const;
  bool isCurMediaBlackAdjustment() const;
  bool isColorModePopupHidden() const;
  bool isFluorescentSpotEffective() const;
  bool isDarkMode() const;
  std::int64_t colorAdjustMode() const { return colorAdjustMode_; }
  std::int64_t blackAdjustment() const { return blackAdjustment_; }
  std::int64_t monochromeAdjustment() const { return monochromeAdjustment_; }
  bool isMonochromePanelEnabled() const { return isMonochromePanelEnabled_; }
  std::int64_t xAxisLocalIntValue() const { return XAxisLocalIntValue_; }
  std::int64_t yAxisLocalIntValue() const { return YAxisLocalIntValue_; }
  std::string nibName() const override;

  // Control actions.
  void requestNewColorMode(Object* sender);
  void requestNewSlider(ColorRow row, Object* sender);
  void requestNewBrightness(Object* sender);
  void requestNewSampleType(Object* sender);
  void requestNewColorPattern(Object* sender);
  void requestNewStepper(Object* sender);
  void requestNewMonochromeType(Object* sender);
  void requestMonochromePanel(Object* sender);

  // The number fields' editing.
  void controlTextDidChange(platform::ui::TextField& field) override;
  bool controlTextShouldEndEditing(platform::ui::TextField& field) override;

  ColorOptionOutlets& outlets() { return o_; }
  const ColorOptionOutlets& outlets() const { return o_; }
  // The sample pictures (five entries each; entry 2 an empty placeholder).
  const std::vector<std::shared_ptr<platform::ui::Image>>& colorImages() const { return clImages_; }
  const std::vector<std::shared_ptr<platform::ui::Image>>& grayImages() const { return bwImages_; }

 protected:
  platform::ui::View* rootView() const override { return o_.colorOptionView; }
  void initializePanelControls() override;
  void adjustViewDirectionAndPlaceControls() override;
  void selectUIItems() override;
  void maskUIItems() override;
  bool makeSettingsAndTicket(const dialogpane::PanelArguments& arguments) override;

 private:
  friend class dialogpane::PanelSkeleton;
  ColorOptionBPDE2() : PanelSkeleton(kConstants) { readsPDEEnableFirst_ = true; }

  void initializeAttributes();
  void initializePopup(ColorPopupRow& row, const std::string& key, const std::string& action,
                       void (ColorOptionBPDE2::*handler)(Object*));
  void initializeSliderRow(ColorRow row);
  void initializeMonochromePanel();
  void initializePreview();
  void initializeColorIcon();
  void setIcons(ColorRow row, bool swapped);
  void selectMonochromeAxes();
  void setPreviewValues();
  void updateSampleAndMonochromeRows();
  void axisChanged(bool xAxis, std::int16_t typeBefore);
  void setXYMonochromeAxisForUserSettings();
  // A value of an action: stops when equal to the stored one or refused.
  bool writeColorSetting(const platform::Value& value, const std::string& key);
  void setPickerPoint(std::int64_t x, std::int64_t y, bool mirrored);
  bool pickerMirrored() const;

  std::int64_t colorAdjustMode_ = 0;
  std::int64_t blackAdjustment_ = 10;
  std::int64_t monochromeAdjustment_ = 0;
  bool isGrayMode_ = false;
  bool isCurMediaBlackAdjustment_ = false;
  bool isMonochromePanelEnabled_ = false;
  std::int64_t XAxisLocalIntValue_ = 0;
  std::int64_t YAxisLocalIntValue_ = 0;
  std::vector<std::shared_ptr<platform::ui::Image>> clImages_;
  std::vector<std::shared_ptr<platform::ui::Image>> bwImages_;
  ColorOptionOutlets o_;
};
