// ColorOptionPDE2: the earlier, simpler colour panel. The same colour
// settings as ColorOptionBPDE2 without steppers, sample choice, colour
// pattern or tone picker, with two previews side by side (the picture as it
// is and adjusted). The panel factory never creates it; it takes no part in
// printing and observes no print-dialog notifications.
#pragma once

#include "dialogpane/color_option_pde.h"

struct ColorOptionLegacyOutlets {
  platform::ui::View* colorOptionView = nullptr;
  ColorPopupRow colorMode;
  ZEPTextField2* colorBalanceTitle = nullptr;
  // Cyan, magenta, yellow, black, monochrome tone, intensity, contrast (no
  // brightness slider, no steppers).
  std::array<ColorSliderRow, kColorRowCount> rows;
  ColorPopupRow brightness;
  ZEPPreview2* preview = nullptr;
  ZEPTextField2* previewTitle = nullptr;
  ZEPPreview2* orgview = nullptr;
  ZEPTextField2* orgviewTitle = nullptr;
  ColorSliderRow& row(ColorRow r) { return rows[static_cast<std::size_t>(r)]; }
  const ColorSliderRow& row(ColorRow r) const { return rows[static_cast<std::size_t>(r)]; }
};

class ColorOptionPDE2 : public dialogpane::PanelSkeleton {
 public:
  static constexpr dialogpane::PanelConstants kConstants{"ColorOptionPDE2", "ColorOptionKind", 2,
                                                         ""};

  std::vector<std::string> supportedPPDOptionKeys() override;
  platform::Dictionary summaryInfo() override;
  bool restoreValuesAndReturnError() override;
  // It takes no part in printing.
  bool shouldPrint() override { return true; }
  // YES when the model's help comes with the driver; otherwise the warning
  // that it must be installed, and NO.
  bool shouldShowHelp() override;
  void updateUI() override;
  std::string nibName() const override;

  void requestNewSlider(ColorRow row, Object* sender);
  void requestNewColorMode(Object* sender);
  void requestNewBrightness(Object* sender);

  ColorOptionLegacyOutlets& outlets() { return o_; }
  const ColorOptionLegacyOutlets& outlets() const { return o_; }
  // The five pictures: the picture as it is, photo, graphics, natural, none.
  const std::vector<std::shared_ptr<platform::ui::Image>>& pictures() const { return pictures_; }
  // Replaces the catalogue's warning that the help must be installed.
  void setHelpMissingWarning(std::function<void()> warning) {
    helpMissingWarning_ = std::move(warning);
  }

 protected:
  platform::ui::View* rootView() const override { return o_.colorOptionView; }
  void initializePanelControls() override;
  void selectUIItems() override;
  void maskUIItems() override;
  bool makeSettingsAndTicket(const dialogpane::PanelArguments& arguments) override;

 private:
  friend class dialogpane::PanelSkeleton;
  ColorOptionPDE2() : PanelSkeleton(kConstants) {
    readsPDEEnableFirst_ = true;
    observesNotifications_ = false;
  }
  bool isGrayMode() const;
  bool byApplication() const;

  std::int64_t colorAdjustMode_ = 0;
  std::int64_t blackAdjustment_ = 10;
  bool isGrayMode_ = false;
  std::vector<std::shared_ptr<platform::ui::Image>> pictures_;
  std::function<void()> helpMissingWarning_;
  ColorOptionLegacyOutlets o_;
};
