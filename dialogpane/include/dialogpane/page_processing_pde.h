// PageProcessingPDE: the panel of the roll-paper printers. It chooses the
// roll width (or a custom one), fitting the page to the roll, banner and
// three-sided borderless printing, automatic cutting, the amount of
// extension of a borderless print, centring, leaving out the blank space
// above and below the page and turning the page by 90 degrees. The dialog
// shell shows it instead of the borderless and the duplex/margin panels.
//
// At print time (shouldPrint) it settles the job when it was never shown,
// hands the job to the preview application when the preview box is on, and
// writes the settings the print path and the preview read. Everything not
// named here is the panel skeleton.
#pragma once

#include "dialogpane/panel_skeleton.h"
#include "dialogpane/shared_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/matrix.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/stepper.h"

struct PageProcessingOutlets {
  platform::ui::View* pageProcessingView = nullptr;
  // Staple side and margin (printers without roll output).
  platform::ui::Matrix* stapleSideRadioButton = nullptr;
  ZEPTextField2* stapleSideTitle = nullptr;
  platform::ui::EditedTextField* stapleMarginNumField = nullptr;
  ZEPTextField2* stapleMarginTitle = nullptr;
  platform::ui::Stepper* stapleMarginStepper = nullptr;
  ZEPTextField2* stapleMarginUnit = nullptr;
  // Amount of extension of a borderless print.
  platform::ui::Slider* amountOfExtensionSlider = nullptr;
  ZEPTextField2* amountOfExtensionTitle = nullptr;
  ZEPTextField2* ae_MaxTitle = nullptr;
  ZEPTextField2* ae_MinTitle = nullptr;
  platform::ui::ImageView* ae_MaxIcon = nullptr;
  platform::ui::ImageView* ae_MinIcon = nullptr;
  // The roll controls.
  ZEPTextField2* rollWidthTitle = nullptr;
  platform::ui::PopUpButton* rollWidthPopup = nullptr;
  platform::ui::Button* bannerCheckbox = nullptr;
  ZEPTextField2* rollFitTitle = nullptr;
  platform::ui::PopUpButton* rollFitPopup = nullptr;
  platform::ui::Button* rollFitCheckbox = nullptr;
  platform::ui::Button* printCenteredCheckbox = nullptr;
  platform::ui::Button* noSpacesTopBtmCheckbox = nullptr;
  platform::ui::Button* rotate90DegCheckbox = nullptr;
  ZEPTextField2* automaticCuttingTitle = nullptr;
  platform::ui::PopUpButton* automaticCuttingPopup = nullptr;
  platform::ui::EditedTextField* customRollWidthNumField = nullptr;
  ZEPTextField2* customRollWidthTitle = nullptr;
  platform::ui::Stepper* customRollWidthStepper = nullptr;
  ZEPTextField2* customRollWidthUnit = nullptr;
  platform::ui::Button* threeSidedBorderlessCheckbox = nullptr;
};

// A custom roll width shown in millimetres (metric) or inches, as the
// whole hundredths of a millimetre the settings keep: rounded to the
// nearest, so 610.1 mm is 61010 and a stepper end never lands one below.
std::int64_t customRollWidthInHundredths(double shown, bool metric);

class PageProcessingPDE : public dialogpane::PanelSkeleton,
                          public platform::ui::TextFieldDelegate {
 public:
  static constexpr dialogpane::PanelConstants kConstants{"PageProcessingPDE", "PageProcessing", 89,
                                                         "PDG_PAGE_EFFECT"};

  std::vector<std::string> supportedPPDOptionKeys() override;
  platform::Dictionary summaryInfo() override;
  bool saveValuesAndReturnError() override;
  // Leaving the panel with a staple margin beyond the maximum warns,
  // resets it to 0 and keeps the panel shown.
  bool shouldHide() override;
  bool shouldPrint() override;
  void updateSettingsForNotification() override;

  bool useMetricSystem() const { return useMetricSystem_; }
  bool shouldPrintFinished() const { return shouldPrintFinished_; }

  // --- control actions ---------------------------------------------------------------------
  void requestRollWidthPopup(Object* sender);
  void requestRollFitPopup(Object* sender);
  void requestRollFitCheckBox(Object* sender);
  void requestBannerCheckbox(Object* sender);
  void requestPrintCenteredCheckbox(Object* sender);
  void requestNoSpacesTopBtmCheckbox(Object* sender);
  void requestRotate90DegCheckbox(Object* sender);
  void requestAutomaticCuttingPopup(Object* sender);
  void requestNewcustomRollWidthStepper(Object* sender);
  void requestThreeSidedBorderlessCheckbox(Object* sender);
  void requestNewAmountOfExtension(Object* sender);
  void requestNewStapleSide(Object* sender);
  void requestNewStapleMarginStepper(Object* sender);

  // --- the custom roll width entry's delegate ----------------------------------------------
  void controlTextDidChange(platform::ui::TextField& field) override;
  bool controlTextShouldEndEditing(platform::ui::TextField& field) override;

  PageProcessingOutlets& outlets() { return o_; }
  const PageProcessingOutlets& outlets() const { return o_; }

  // The nib of a capability model's printer (the five layouts).
  static std::string nibNameFor(const ZEPPrintCapabilities2& model);

 protected:
  std::string nibName() const override { return nibNameFor(*printCapabilities_); }
  platform::ui::View* rootView() const override { return o_.pageProcessingView; }
  void initializePanelControls() override;
  void adjustViewDirectionAndPlaceControls() override;
  void selectUIItems() override;
  void maskUIItems() override;

 private:
  friend class dialogpane::PanelSkeleton;
  PageProcessingPDE();

  void initializeAmountOfExtensionSlider();
  void initializePopup(platform::ui::PopUpButton* popup, ZEPTextField2* title, const char* key,
                       const char* action, void (PageProcessingPDE::*handler)(Object*));
  void initializeCheckbox(platform::ui::Button* checkbox, const char* titleKey, const char* action,
                          void (PageProcessingPDE::*handler)(Object*));
  void initializeCustomRollWidthNumField();
  void initializeCustomRollWidthStepper();
  // The "CustomPaperInfo" of the default media supply (null when missing).
  platform::Value customPaperInfo() const;

  bool isPageToPaperScaleToFit() const;
  bool isStapleSideEnabled() const;
  bool isStapleMarginEnabled() const;

  // --- staple side and margin ---------------------------------------------------------
  void initializeStapleControls();
  void selectStapleControls();
  double stapleMarginMaximum() const;
  void showStapleMargin(double margin);
  void stapleMarginTextDidChange(const std::string& text);
  void addStapleSummaryLines(platform::Dictionary& summary, platform::Array& order) const;
  bool isThreeSidedBorderlessEnabled() const;
  // The ticket's four page margins are all 0.
  bool pageMarginsAreZero() const;
  // The paper's width and length (hundredths of a millimetre) the rotate
  // check box is judged by.
  void rotationPaperSize(double* width, double* length) const;
  // -1 to 2 for the ticket's paper (cut sheet first or borderless first).
  std::int32_t marginKindOfPaper(bool cutSheetFirst) const;

  // A two-valued check box: 2/1 into key and 1/0 into checkKey.
  void writeCheckbox(Object* sender, const char* key, const char* checkKey, bool revalidateBanner);
  // After a roll-fit choice: the margin type of a custom size, re-validation.
  void applyRollFit(std::int16_t value);
  // Clamps the stored custom width into the limits and shows it.
  void clampCustomRollWidth();
  void showCustomRollWidth(double hundredths);
  double unitDivisor() const { return useMetricSystem_ ? 100.0 : 2540.0; }
  void storeCustomRollWidth(std::int64_t hundredths);

  // --- print time ----------------------------------------------------------------------
  void settleBeforePrint();

  PageProcessingOutlets o_;
  bool useMetricSystem_ = true;
  bool shouldPrintFinished_ = false;
};
