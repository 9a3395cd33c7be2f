// PaperDetailsPDE: the paper-handling details of a large-format printer,
// one PPD option per control (drying times, head height, paper adsorption,
// unidirectional printing, calibration, clear-coat area, cancel margin
// regulation, roll safety margin, cut speed, automatic cutting). Which
// controls exist depends on the nib chosen for the printer; a control the
// nib lacks stays null and everything done to it is skipped. The pop-ups
// show the PPD's choices as they stand; rows whose option has no default
// (clear-coat area, calibration) are hidden and the view shortened by their
// height. Everything else is the panel skeleton.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogpane/panel_skeleton.h"
#include "dialogpane/shared_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_button.h"

struct PaperDetailsOutlets {
  platform::ui::View* paperDetailsView = nullptr;
  platform::ui::PopUpButton* dryingTimePageButton = nullptr;
  ZEPTextField2* dryingTimePageTitle = nullptr;
  platform::ui::PopUpButton* headHeightButton = nullptr;
  ZEPTextField2* headHeightTitle = nullptr;
  platform::ui::PopUpButton* paperVacuumButton = nullptr;
  ZEPTextField2* paperVacuumTitle = nullptr;
  platform::ui::Button* uniDirPrintCheckbox = nullptr;
  platform::ui::PopUpButton* calibrationSettingButton = nullptr;
  ZEPTextField2* calibrationSettingTitle = nullptr;
  platform::ui::PopUpButton* clearCoatAreaButton = nullptr;
  ZEPTextField2* clearCoatAreaTitle = nullptr;
  platform::ui::Button* cancelMarginRegCheckbox = nullptr;
  platform::ui::PopUpButton* dryingTimeScanButton = nullptr;
  ZEPTextField2* dryingTimeScanTitle = nullptr;
  platform::ui::PopUpButton* rollPaperSafetyMarginButton = nullptr;
  ZEPTextField2* rollPaperSafetyMarginTitle = nullptr;
  platform::ui::PopUpButton* cutSpeedButton = nullptr;
  ZEPTextField2* cutSpeedTitle = nullptr;
  platform::ui::PopUpButton* automaticCuttingPopup = nullptr;
  ZEPTextField2* automaticCuttingTitle = nullptr;
};

// What the nib choice looks at.
struct PaperDetailsNibFacts {
  std::int16_t model = 0;
  bool rollOutput = false;
  bool specialInk = false;
  bool nimbraSeries = false;
  bool customRollWidth = false;
};
// "PaperDetails", "PaperDetailsA", "PaperDetailsA2", "PaperDetailsB1",
// "PaperDetailsB2" or "PaperDetailsC".
std::string paperDetailsNibName(const PaperDetailsNibFacts& facts);

class PaperDetailsPDE : public dialogpane::PanelSkeleton {
 public:
  static constexpr dialogpane::PanelConstants kConstants{"PaperDetailsPDE", "PaperDetailsKind", 88,
                                                         "PDG_PAPER"};
  // The height of one hidden row.
  static constexpr double kRowHeight = 40;

  // One pop-up with its label, option and action.
  struct PopupRow {
    platform::ui::PopUpButton* PaperDetailsOutlets::*button;
    ZEPTextField2* PaperDetailsOutlets::*title;
    const char* key;
    const char* action;
    // Whether the choice is written into the job's ticket at once (the
    // others only go into the store and reach the ticket with it).
    bool writesTicket;
  };
  static const std::vector<PopupRow>& popupRows();

  std::vector<std::string> supportedPPDOptionKeys() override;
  platform::Dictionary summaryInfo() override;

  // The pop-ups' actions (one for all: the row is the sender's).
  void requestPopupChoice(const PopupRow& row, Object* sender);
  void requestNewClearPrint(Object* sender);
  void requestNewUnidirPrint(Object* sender);
  void requestNewCancelMargin(Object* sender);

  PaperDetailsOutlets& outlets() { return o_; }
  const PaperDetailsOutlets& outlets() const { return o_; }

 protected:
  std::string nibName() const override;
  platform::ui::View* rootView() const override { return o_.paperDetailsView; }
  void initializePanelControls() override;
  void adjustViewDirectionAndPlaceControls() override;
  void didInitializeControls() override { adjustViewSizeAndPlaceControls(); }
  void selectUIItems() override;
  void maskUIItems() override;

 private:
  friend class dialogpane::PanelSkeleton;
  PaperDetailsPDE() : PanelSkeleton(kConstants) {}
  void adjustViewSizeAndPlaceControls();
  // A two-state check box: the option (2 on, 1 off) and its twin (1 on, 0 off).
  void writeTwoState(Object* sender, const char* key, const char* twinKey);

  PaperDetailsOutlets o_;
};
