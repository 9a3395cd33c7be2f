// DuplexMarginPDE2: automatic two-sided printing and the staple margin.
// The duplex part (check box and print area) exists only on printers with
// automatic duplex printing; without it that part is hidden and the view is
// shortened by its height. The staple side and the staple margin, typed in
// whole millimetres (0 to 30) or tenths of an inch (0.0 to 1.2) after the
// user's locale, are shown on every printer with stapling.
//
// The panel comes in two forms: with the printer's own duplex option
// (KLVQDuplexPrinting in the PPD, nib "DuplexMargin") the check box
// switches duplex printing; with the print system's duplex control (nib
// "DuplexMargin2") the system's duplex mode decides which staple sides can
// be chosen, and the summary leaves the duplex lines to the system.
//
// The inch stepper counts tenths of an inch (0 to 12), the widget model's
// steppers holding whole numbers; the stored margin is in inches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialogpane/panel_skeleton.h"
#include "dialogpane/shared_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/matrix.h"
#include "platform/ui/stepper.h"

struct DuplexMarginOutlets {
  platform::ui::View* duplexMarginView = nullptr;
  platform::ui::View* duplexSubView = nullptr;
  platform::ui::Button* duplexCheckbox = nullptr;
  platform::ui::Matrix* printAreaRadioButton = nullptr;
  ZEPTextField2* printAreaTitle = nullptr;
  platform::ui::Matrix* stapleSideRadioButton = nullptr;
  ZEPTextField2* stapleSideTitle = nullptr;
  platform::ui::EditedTextField* stapleMarginNumField = nullptr;
  ZEPTextField2* stapleMarginTitle = nullptr;
  platform::ui::Stepper* stapleMarginStepper = nullptr;
  ZEPTextField2* stapleMarginUnit = nullptr;
};

class DuplexMarginPDE2 : public dialogpane::PanelSkeleton,
                         public platform::ui::TextFieldDelegate {
 public:
  // The title number is chosen per printer (panelName).
  static constexpr dialogpane::PanelConstants kConstants{"DuplexMarginPDE2", "DuplexMarginKind", 7,
                                                         "PDG_DUP_MAR"};
  // The staple margin's largest value in each unit.
  static constexpr double kMaxMillimetres = 30.0;
  static constexpr double kMaxInches = 1.2;

  std::vector<std::string> supportedPPDOptionKeys() override;
  std::optional<std::string> panelName() override;
  bool shouldHide() override;
  platform::Dictionary summaryInfo() override;

  bool useMetricSystem() const { return useMetricSystem_; }
  bool isAutoDuplexSupported() const { return isAutoDuplexSupported_; }
  bool isAutoDuplexEnabled() const;
  bool isPrintAreaEnabled() const;
  bool isStapleSideEnabled() const;
  bool isStapleMarginEnabled() const;

  void requestNewDuplex(Object* sender);
  void requestNewPrintArea(Object* sender);
  void requestNewStapleSide(Object* sender);
  void requestNewStapleMarginStepper(Object* sender);
  void controlTextDidChange(platform::ui::TextField& field) override;
  bool controlTextShouldEndEditing(platform::ui::TextField& field) override;

  DuplexMarginOutlets& outlets() { return o_; }
  const DuplexMarginOutlets& outlets() const { return o_; }

 protected:
  std::string nibName() const override;
  platform::ui::View* rootView() const override { return o_.duplexMarginView; }
  bool makeSettingsAndTicket(const dialogpane::PanelArguments& arguments) override;
  void initializePanelControls() override;
  void adjustViewDirectionAndPlaceControls() override;
  void didInitializeControls() override { adjustViewSizeAndPlaceControls(); }
  void selectUIItems() override;
  void maskUIItems() override;

 private:
  friend class dialogpane::PanelSkeleton;
  DuplexMarginPDE2() : PanelSkeleton(kConstants) {}
  void initializeAttributes();
  void initializeDuplexCheckbox();
  void initializePrintAreaRadioButton();
  void initializeStapleSideRadioButton();
  void initializeStapleMarginNumField();
  void initializeStapleMarginStepper();
  void adjustViewSizeAndPlaceControls();
  bool usesSystemDuplexControl() const;
  double maxMargin() const { return useMetricSystem_ ? kMaxMillimetres : kMaxInches; }
  // The margin into the field (in the field's format), the stepper and the store.
  void showMargin(double margin);
  void setStepperMargin(double margin);
  double stepperMargin() const;
  void storeMargin(double margin);
  // Writes a matrix's chosen value under key, unless it is the stored one.
  void writeMatrixChoice(Object* sender, const char* key);

  bool useMetricSystem_ = false;
  bool isAutoDuplexSupported_ = false;
  DuplexMarginOutlets o_;
};

// The staple margin as its field shows it: whole millimetres, or inches
// with one decimal.
std::string formatStapleMargin(double margin, bool metric);
