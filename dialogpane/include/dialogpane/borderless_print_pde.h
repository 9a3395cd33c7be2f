// BorderlessPrintPDE2: how far a borderless print is enlarged beyond the
// paper edges (the PPD option KLVQAmountOfExtension), one slider between a
// "Min" and a "Max" end. The slider is usable only while the job is
// borderless (KLVQMarginType 1), which the skeleton's margin-type sync
// derives from the chosen paper. Everything else is the panel skeleton.
#pragma once

#include "dialogpane/panel_skeleton.h"
#include "dialogpane/shared_controls.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

struct BorderlessPrintOutlets {
  platform::ui::View* borderlessPrintView = nullptr;
  platform::ui::Slider* amountOfExtensionSlider = nullptr;
  ZEPTextField2* amountOfExtensionTitle = nullptr;
  ZEPTextField2* ae_MaxTitle = nullptr;
  ZEPTextField2* ae_MinTitle = nullptr;
  platform::ui::ImageView* ae_MaxIcon = nullptr;
  platform::ui::ImageView* ae_MinIcon = nullptr;
};

class BorderlessPrintPDE2 : public dialogpane::PanelSkeleton {
 public:
  static constexpr dialogpane::PanelConstants kConstants{
      "BorderlessPrintPDE2", "BorderlessPrintKind", 4, "PDG_BORDERLESS"};

  std::vector<std::string> supportedPPDOptionKeys() override { return {"KLVQAmountOfExtension"}; }
  platform::Dictionary summaryInfo() override;

  void requestNewAmountOfExtension(Object* sender);

  BorderlessPrintOutlets& outlets() { return o_; }
  const BorderlessPrintOutlets& outlets() const { return o_; }

 protected:
  std::string nibName() const override { return "BorderlessPrint"; }
  platform::ui::View* rootView() const override { return o_.borderlessPrintView; }
  void initializePanelControls() override { initializeAmountOfExtensionSlider(); }
  void adjustViewDirectionAndPlaceControls() override;
  void selectUIItems() override;
  void maskUIItems() override;

 private:
  friend class dialogpane::PanelSkeleton;
  BorderlessPrintPDE2() : PanelSkeleton(kConstants) {}
  void initializeAmountOfExtensionSlider();
  // Puts the "Min"/"Max" picture into a view (a missing one leaves it empty).
  void setEndIcon(platform::ui::ImageView* view, const char* name) const;

  BorderlessPrintOutlets o_;
};
