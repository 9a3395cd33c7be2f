// SelectMediaTypeRadioSheetController: the sheet on which the user picks
// the printer input (feeder) to print a nozzle check or a feed adjustment
// on: one radio button per input, titled with the input's name, and beside
// each two small lines, the media type loaded there and its size (sheet
// inputs) or width (roll inputs). On OK it reports the chosen input's
// "INPUTBINID", "MediaID16" and "Err" (each only when the input has it).
//
// Its input is the maintenance object's media parameter list, one
// dictionary per input: "input" {"Message", "INPUTBINID", "INPUTBINTYPE"
// (1 roll, 2 sheet)}, "type" {"Message", "Err", "MediaID16"}, "size"
// {"Message", "Err"}, "wid". Entries of another kind count as absent.
//
// Texts: the TestPrint localisation under (F, "SelectMediaSheet", ...) for
// the sheet's function F ("ZEPUtilityNozzleCheck" or
// "ZEPUtilityFeedAdjustment").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQUtilityLocalize.h"

namespace caretaker::testprint {

class SelectMediaTypeRadioSheetController : public GuidanceSheetController {
 public:
  static constexpr const char* kMatrixKey = "zep_matrix";
  static constexpr const char* kLabelKey = "zep_label";

  // Spelled as the views call it; the printer image is hidden.
  SelectMediaTypeRadioSheetController(std::shared_ptr<VQUtilityLocalize> localize, Text function,
                                      platform::Value mediaInformation);
  std::string className() const override { return "SelectMediaTypeRadioSheetController"; }

  const Text& zep_function() const { return function_; }
  const platform::Value& zep_mediaArray() const { return media_; }
  platform::ui::Matrix* zep_matrix() const { return matrix_.get(); }
  platform::ui::TextField* labelField() const { return label_.get(); }
  // The four small fields of each input, in list order: media type label,
  // its value, the size or width label, its value.
  struct InputFields {
    std::shared_ptr<platform::ui::TextField> typeLabel, typeValue, secondLabel, secondValue;
  };
  const std::vector<InputFields>& inputFields() const { return inputs_; }

  void awakeFromNib() override;
  // On OK the chosen input's dictionary goes into the context.
  void didEndGuide(platform::ui::Window* mainWindow, long code,
                   platform::Dictionary* context) override;

  // The offset of the first input's labels below the matrix's top: the
  // regular minus the small control font size, + 0.5, cut to a whole number.
  static double labelOffset(double regularFontSize, double smallFontSize);

 private:
  Text sheetText(std::initializer_list<const char*> keys) const;
  std::string zepLocalizedUnknownString() const;
  std::shared_ptr<platform::ui::TextField> zepPrepareLabelField();
  std::shared_ptr<platform::ui::Matrix> zepPrepareMediaMatrixWithAlignWidth(
      double* width, platform::ui::View** bottomControl);
  std::shared_ptr<platform::ui::TextField> zepPrepareSmallField(const std::string& text);
  void zepPrepareCommonUI();

  std::shared_ptr<VQUtilityLocalize> localize_;
  Text function_;
  platform::Value media_;
  std::shared_ptr<platform::ui::Matrix> matrix_;
  std::shared_ptr<platform::ui::TextField> label_;
  std::vector<InputFields> inputs_;
};

}  // namespace caretaker::testprint
