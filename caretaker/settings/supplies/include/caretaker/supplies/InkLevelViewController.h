// InkLevelViewController: the "InkLevel" panel of the utility's main
// window. Newer models (feature level above 20102, the EID layout) show the
// estimated remaining ink of every tank and, where the model lists one, the
// fill of the maintenance (waste-ink) cartridge, and may lead to the ink
// purchase page; older models (the classic layout) show the tanks, an
// explanation and the printer's ink message on request. Where the model can
// switch remaining-ink detection, both show instead of the tanks a note
// that it is off when the printer says its levels cannot be read. Both ask
// the printer for fresh levels each time the panel is shown and open the
// region's about-ink page.
//
// The view creator makes it with the queue's maintenance object in hand.
// Status notifications reach update() on the main thread; only a completed
// status request ("ZEPUtilityUpdatePrinterStatus") refreshes the tanks, a
// cancelled or unfinished one empties them.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/FunctionViewController.h"
#include "caretaker/supplies/InkLevelView.h"
#include "platform/ui/tool_tip_owner.h"

namespace caretaker {
class VQUtilityInkInformation;
class VQUtilityLocalizeInk;
}  // namespace caretaker

namespace caretaker::supplies {

class InkLevelViewController
    : public FunctionViewController<VQUtilityInkInformation, VQUtilityLocalizeInk>,
      public platform::ui::ToolTipOwner {
 public:
  InkLevelViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                         std::shared_ptr<VQPrinterInformation> printerInfo,
                         std::shared_ptr<VQUtilityLocalize> localize,
                         std::shared_ptr<servicekit::Servicekit2> maintenance, View* mainView);

  // ---- Hooks.
  // Fits the window, shows the EID button when the queue can buy ink, and
  // asks for fresh levels.
  void setupView() override;
  void update(const platform::Notification& notification) override;

  // The tank's tool tip (userData: InkLevelView::toolTipUserData).
  std::string stringForToolTip(View& view, long tag, platform::ui::Point point,
                               const platform::Value& userData) override;

  // ---- Button actions.
  // Request 1 (ink levels), or 17 when the model lists a waste ink.
  void updateInkLevel();
  void aboutInkButtonClick() { zepShowInkHelp(); }
  void inkDetailsButtonClick();
  void showEIDSheet();

  // ---- Decisions.
  bool isEIDLayout() const;
  bool zepAboutButtonEnabled() const;
  bool zep_isEIDEnabled() const;
  std::int64_t zep_pdrInformation() const;
  // The PPD's KLVQDEVHRIInfo; 48 when absent.
  std::int64_t zepHRIInformationFromPPD() const;
  // The about-ink anchor of a head-region key / of a decimal HRI text.
  std::optional<std::string> anchorWithHeadRegion(std::string_view key) const;
  std::optional<std::string> zepAnchorWithDecimalHRIString(std::string_view decimal) const;
  // The about-ink page's address; none: nothing opens.
  std::optional<std::string> inkHelpURL() const;
  void zepShowInkHelp();
  void showInkPurchasePage();

  // ---- Conversions of status entries into rows.
  std::vector<InkInformation> inkLevelInformationArray(const platform::Array& levels) const;
  std::vector<InkInformation> wasteInkLevelInformationArray(const platform::Array& levels) const;
  platform::Array debugInkLevels() const;
  platform::Array zepdebugWasteInkLevels() const;

  // The EID sheet's show-once choice of this model and program version.
  bool checkBoxShowOnceValueFromContainer() const;
  void saveShowOnceValueToContainerWithState(long state) const;

  // ---- Fields (owned by the function view; null when the layout has none).
  InkLevelView* zep_inkLevelView() const { return inkLevelView_; }
  InkLevelView* zep_maintenanceView() const { return maintenanceView_; }
  Button* zep_updateButton() const { return updateButton_; }
  Button* zep_aboutInkButton() const { return aboutInkButton_; }
  Button* zep_detailButton() const { return detailButton_; }
  Button* zep_EIDButton() const { return eidButton_; }
  TextField* zep_messageField() const { return messageField_; }
  TextField* zep_inkDetectionField() const { return inkDetectionField_; }
  std::int64_t zep_selectedFunction() const { return selectedFunction_; }

 private:
  std::optional<std::string> text(const std::vector<std::string>& path) const;

  void zepCreateUI();
  void zepCreateButton_EID(const platform::ui::Rect& viewFrame);
  void zepCreateButton_Classic();
  Button* makeButton(const std::string& name, platform::ui::Rect frame);
  void makeUpdateButton(platform::ui::Rect frame);
  void makeAboutButton(platform::ui::Rect frame);
  void arrangeSingleButton(Button* button, const std::optional<std::string>& title);
  void showInkMessageSheet(const std::optional<std::string>& message);
  void endEIDSheet(GuidanceSheetController* sheet, long returnCode);
  void clearTanks();
  // The hidden note that remaining-ink detection is off, at the top of place
  // (its width; a place without height: at its origin).
  TextField* makeInkDetectionNote(const platform::ui::Rect& place);

  InkLevelView* inkLevelView_ = nullptr;
  InkLevelView* maintenanceView_ = nullptr;
  Button* updateButton_ = nullptr;
  Button* aboutInkButton_ = nullptr;
  Button* detailButton_ = nullptr;
  Button* eidButton_ = nullptr;
  TextField* messageField_ = nullptr;
  TextField* inkDetectionField_ = nullptr;
  std::int64_t selectedFunction_ = 0;
};

}  // namespace caretaker::supplies
