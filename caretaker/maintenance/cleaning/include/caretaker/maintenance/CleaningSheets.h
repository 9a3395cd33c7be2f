// The five guidance sheets that open the Cleaning panel's functions. Three
// let the user choose the ink groups of the print head to clean (a check
// box per group on the opening sheet, a radio column, or a check box column)
// and report the choice under "CleaningGroup" when they end; two show a
// picture with instructions before a platen or sheet cleaning and report
// nothing.
//
//   auto sheet = std::make_shared<CleaningRadioTypeSheetController>(
//       "ZEPUtilityCleaning", layout, printer, texts);
//   sheet->setZep_mainWindow(window);
//   sheet->okButtonSetDefault();          // loads and lays the sheet out
//   sheet->setEndGuidance(view, [](GuidanceSheetController& s, platform::Dictionary* context) {
//     // context: {"CleaningGroup": "ZEPUtilityCleaning_Group2"} or none
//   });
//   sheet->showGuidance();
//
// The controls are built when the sheet's window is first asked for; the
// texts come from the panel's localisation for the sheet's function key,
// the groups and defaults from the printer information.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "platform/ui/box.h"

namespace caretaker {

// The ink group keys and the context key the sheets report under.
inline constexpr const char* kCleaningGroupKey = "CleaningGroup";
inline constexpr const char* kCleaningGroupAll = "ZEPUtilityCleaning_All";
inline constexpr const char* kCleaningGroup1 = "ZEPUtilityCleaning_Group1";
inline constexpr const char* kCleaningGroup2 = "ZEPUtilityCleaning_Group2";
inline constexpr const char* kCleaningGroup3 = "ZEPUtilityCleaning_Group3";
inline constexpr const char* kCleaningGroup1_2 = "ZEPUtilityCleaning_Group1_2";
inline constexpr const char* kCleaningGroup1_3 = "ZEPUtilityCleaning_Group1_3";
inline constexpr const char* kCleaningGroup2_3 = "ZEPUtilityCleaning_Group2_3";

// What the five sheets share: the three information objects and the
// common texts of a function key.
class CleaningSheetBase : public GuidanceSheetController {
 public:
  const std::shared_ptr<VQUtilityCleaningInformation>& zep_cleaningInformation() const {
    return cleaningInformation_;
  }
  const std::shared_ptr<VQPrinterInformation>& zep_printerInformation() const {
    return printerInformation_;
  }
  const std::shared_ptr<VQUtilityLocalizeCleaning>& zep_localizeCleaning() const {
    return localizeCleaning_;
  }

 protected:
  CleaningSheetBase(bool hidePrinterImage, std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
                    std::shared_ptr<VQPrinterInformation> printerInfo,
                    std::shared_ptr<VQUtilityLocalizeCleaning> localize);
  // Message, informative text and button titles of the function; the button
  // row and the message area laid out; the extra button shown or hidden.
  void zepPrepareCommonUI(std::string_view function, bool showExtraButton);
  // Element 1 of the function's explanations: the bottom text.
  Text bottomText(std::string_view function) const;
  // The title of a group's control: the group title alone for all groups,
  // "title   text" for groups 1 to 3, nothing for other keys.
  Text groupControlTitle(std::string_view function, std::string_view group) const;
  // The group keys of the function in display order (strings only).
  std::vector<std::string> groupKeys(std::string_view function) const;
  // A wrapping label of width, added to the sheet; none without a text.
  std::shared_ptr<platform::ui::TextField> addWrappingText(const Text& text, double width);
  // Ends the sheet with the group in the guide info, or with no context.
  void endWithGroup(platform::ui::Window* mainWindow, long code, platform::Dictionary* context,
                    const Text& group);

 private:
  std::shared_ptr<VQUtilityCleaningInformation> cleaningInformation_;
  std::shared_ptr<VQPrinterInformation> printerInformation_;
  std::shared_ptr<VQUtilityLocalizeCleaning> localizeCleaning_;
};

// Cleaning functions without a sheet type: a check box for all groups and,
// in a group box, one for each of groups 1 and 2.
class CleaningOpeningSheetController : public CleaningSheetBase {
 public:
  CleaningOpeningSheetController(std::string function,
                                 std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
                                 std::shared_ptr<VQPrinterInformation> printerInfo,
                                 std::shared_ptr<VQUtilityLocalizeCleaning> localize,
                                 bool iconImageHide);
  std::string className() const override { return "CleaningOpeningSheetController"; }

  const std::string& zep_function() const { return function_; }
  platform::ui::Button* zep_buttonGroupAll() const { return groupAll_.get(); }
  platform::ui::Button* zep_buttonGroup1() const { return group1_.get(); }
  platform::ui::Button* zep_buttonGroup2() const { return group2_.get(); }
  platform::ui::Box* groupBox() const { return groupBox_.get(); }
  platform::ui::TextField* bottomTextField() const { return bottomField_.get(); }

  void awakeFromNib() override;
  void zepGroupAllButtonDidClicked(platform::ui::Object* sender = nullptr);
  void zepGroup1ButtonDidClicked(platform::ui::Object* sender = nullptr);
  void zepGroup2ButtonDidClicked(platform::ui::Object* sender = nullptr);
  void zepUpdateUI();
  // The group the check boxes choose; none when no box is on.
  Text chosenGroup() const;
  void didEndGuide(platform::ui::Window* mainWindow, long code,
                   platform::Dictionary* context) override;

 private:
  std::shared_ptr<platform::ui::Button> zepCheckBoxButtonWithInkGroup(std::string_view group);

  std::string function_;
  std::shared_ptr<platform::ui::Button> groupAll_, group1_, group2_;
  std::shared_ptr<platform::ui::Box> groupBox_;
  std::shared_ptr<platform::ui::TextField> bottomField_;
};

// Sheet type "Radio": a column of radio buttons, one per group; for the
// system cleaning it may also show the printer's ink-detection setting.
class CleaningRadioTypeSheetController : public CleaningSheetBase {
 public:
  static constexpr const char* kMatrixKey = "zep_groupRadio";

  CleaningRadioTypeSheetController(std::string function,
                                   std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
                                   std::shared_ptr<VQPrinterInformation> printerInfo,
                                   std::shared_ptr<VQUtilityLocalizeCleaning> localize);
  // inkAvailable: 1 the printer's ink detection is enabled, 0 disabled, -1
  // unknown; the sheet shows that line.
  CleaningRadioTypeSheetController(std::string function,
                                   std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
                                   std::shared_ptr<VQPrinterInformation> printerInfo,
                                   std::shared_ptr<VQUtilityLocalizeCleaning> localize,
                                   std::int64_t inkAvailable);
  std::string className() const override { return "CleaningRadioTypeSheetController"; }

  const std::string& zep_function() const { return function_; }
  platform::ui::Matrix* zep_groupRadio() const { return groupRadio_.get(); }
  std::int64_t zep_remainInkAvailable() const { return remainInkAvailable_; }
  bool zep_interLockingRemainInk() const { return interLockingRemainInk_; }
  platform::ui::TextField* captionField() const { return caption_.get(); }
  platform::ui::TextField* remainingInkLabel() const { return inkLabel_.get(); }
  platform::ui::TextField* remainingInkValue() const { return inkValue_.get(); }
  platform::ui::TextField* bottomTextField() const { return bottomField_.get(); }

  void awakeFromNib() override;
  void didEndGuide(platform::ui::Window* mainWindow, long code,
                   platform::Dictionary* context) override;

 private:
  std::shared_ptr<platform::ui::Matrix> zepInkGroupMatrixWithPrinterInformation();
  void zepPrepareSystemCleaningUI();
  void zepPrepareSystemCleaningUIInterlockingRemainingInk();
  // The caption "text:" of the function, sized to fit and added.
  std::shared_ptr<platform::ui::TextField> addCaption();
  // The bottom text (when the model has one) and the OK row below `upper`.
  void placeBottomTextAndOK(platform::ui::View* upper, platform::ui::View* leading);

  std::string function_;
  std::shared_ptr<platform::ui::Matrix> groupRadio_;
  std::int64_t remainInkAvailable_ = -1;
  bool interLockingRemainInk_ = false;
  std::shared_ptr<platform::ui::TextField> caption_, inkLabel_, inkValue_, bottomField_;
};

// Sheet type "CheckBox": a column of check boxes, one per group; the
// checked combination is reported.
class CleaningCheckTypeSheetController : public CleaningSheetBase {
 public:
  CleaningCheckTypeSheetController(std::string function,
                                   std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
                                   std::shared_ptr<VQPrinterInformation> printerInfo,
                                   std::shared_ptr<VQUtilityLocalizeCleaning> localize);
  std::string className() const override { return "CleaningCheckTypeSheetController"; }

  const std::string& zep_function() const { return function_; }
  const std::vector<std::shared_ptr<platform::ui::Button>>& zep_inkGroupArray() const {
    return inkGroups_;
  }
  platform::ui::TextField* captionField() const { return caption_.get(); }
  platform::ui::TextField* bottomTextField() const { return bottomField_.get(); }

  void awakeFromNib() override;
  void updateUI(platform::ui::Object* sender = nullptr);
  // The combination the checked boxes name; none when none is checked.
  Text chosenGroup() const;
  void didEndGuide(platform::ui::Window* mainWindow, long code,
                   platform::Dictionary* context) override;

 private:
  std::string function_;
  std::vector<std::shared_ptr<platform::ui::Button>> inkGroups_;
  std::shared_ptr<platform::ui::TextField> caption_, bottomField_;
};

// The platen and sheet cleaning sheets: the function's picture with its
// instructions beside it.
class CleaningPictureSheetController : public CleaningSheetBase {
 public:
  void awakeFromNib() override;
  platform::ui::ImageView* pictureView() const { return picture_.get(); }
  platform::ui::TextField* instructionField() const { return instructions_.get(); }
  // The instructions' width beside an image of that frame.
  double zepProcessTextWidthWithImageRect(platform::ui::Rect imageRect);
  // Only the return code counts: the owner gets no context.
  void didEndGuide(platform::ui::Window* mainWindow, long code,
                   platform::Dictionary* context) override;

 protected:
  CleaningPictureSheetController(std::string function,
                                 std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
                                 std::shared_ptr<VQPrinterInformation> printerInfo,
                                 std::shared_ptr<VQUtilityLocalizeCleaning> localize);
  virtual Text pictureName() const = 0;

 private:
  std::string function_;
  std::shared_ptr<platform::ui::ImageView> picture_;
  std::shared_ptr<platform::ui::TextField> instructions_;
};

class PlatenOpeningSheetController : public CleaningPictureSheetController {
 public:
  PlatenOpeningSheetController(std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
                               std::shared_ptr<VQPrinterInformation> printerInfo,
                               std::shared_ptr<VQUtilityLocalizeCleaning> localize);
  std::string className() const override { return "PlatenOpeningSheetController"; }

 protected:
  Text pictureName() const override;
};

class SheetCleaningSheetController : public CleaningPictureSheetController {
 public:
  SheetCleaningSheetController(std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
                               std::shared_ptr<VQPrinterInformation> printerInfo,
                               std::shared_ptr<VQUtilityLocalizeCleaning> localize);
  std::string className() const override { return "SheetCleaningSheetController"; }

 protected:
  Text pictureName() const override;
};

}  // namespace caretaker
