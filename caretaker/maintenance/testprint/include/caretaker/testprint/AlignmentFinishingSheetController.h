// AlignmentFinishingSheetController: the value sheet of a manual or
// simple-automatic head alignment. After the printer has printed one page
// of patterns, the sheet shows the page's picture (an AlignmentBoxView with
// one AlignmentSampleView and slider per column) and, per column, a row of
// a label, a value field (AlignmentTextField with a HeadAlignmentFormatter)
// and a stepper. Slider, field and stepper of a column always show the same
// value; OK stays disabled while a field holds text that is not a number.
// On OK the sheet reports, in its context, "page" and per column name its
// value (a hidden column its default); the test-print view sends them.
//
// Geometry, ranges and defaults come from the printer information's
// head-alignment page (page, alignment type, cartridge type); texts from
// the test-print localisation under
// ("ZEPUtilityHeadAlignment", Manual|SimpleAuto, "ZEPUtilitySetHeadAlignment", ...).
// A column label is the "SampleName" text with the column name filled in
// by the shared text filler: the text is never used as a printf format.
//
// Columns are keyed by their index as decimal text ("0", "1", ...), the
// controls' tag. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityInformation.h"
#include "caretaker/VQUtilityLocalize.h"
#include "caretaker/testprint/AlignmentTextField.h"
#include "caretaker/testprint/AlignmentViews.h"
#include "platform/ui/box.h"
#include "platform/ui/slider.h"
#include "platform/ui/stepper.h"
#include "platform/ui/text_field_delegate.h"

namespace caretaker::testprint {

class AlignmentFinishingSheetController : public GuidanceSheetController,
                                          public platform::ui::TextFieldDelegate {
 public:
  AlignmentFinishingSheetController(std::int32_t page, std::shared_ptr<VQUtilityInformation> viewInfo,
                                    std::shared_ptr<VQPrinterInformation> printerInfo,
                                    std::shared_ptr<VQUtilityLocalize> localize, Text alignmentType,
                                    Text cartridgeType);
  ~AlignmentFinishingSheetController() override;
  std::string className() const override { return "AlignmentFinishingSheetController"; }

  // The label of a column: the "SampleName" text with the column name in
  // its object placeholder ("%@"); any other "%" sequence stays as typed.
  static std::string sampleNameText(const std::string& format, const std::string& column);

  // ---- Context (read by the drawing views too).
  VQPrinterInformation* zep_printerInformation() const { return printerInfo_.get(); }
  VQUtilityLocalize* zep_localizeInformation() const { return localize_.get(); }
  const Text& zep_cartridgeType() const { return cartridgeType_; }
  const Text& zep_alignmentType() const { return alignmentType_; }
  std::int64_t zep_page() const { return page_; }
  AlignmentBoxView* zep_boxView() const { return boxView_.get(); }
  // The page's column names (none without a page).
  const std::vector<std::string>& columns() const { return columns_; }

  // ---- The columns' controls, by column index as text.
  template <class T>
  using ByColumn = std::map<std::string, std::shared_ptr<T>, std::less<>>;
  const ByColumn<platform::ui::Slider>& zep_sliderDic() const { return sliders_; }
  const ByColumn<AlignmentTextField>& zep_inputFieldDic() const { return fields_; }
  const ByColumn<platform::ui::Stepper>& zep_stepperDic() const { return steppers_; }
  const std::vector<std::shared_ptr<platform::ui::View>>& zep_stepperViewArray() const {
    return rows_;
  }
  bool zep_isEditingText() const { return isEditingText_; }
  bool zep_isMarkText() const { return isMarkText_; }

  // ---- Building and layout.
  void awakeFromNib() override;
  void zepApplyMessageHorizontalConstraints_PrinterImageIsHide() override;

  // ---- Keeping a column's controls in step.
  void controlTextDidBeginEditing(platform::ui::TextField& field) override;
  void controlTextDidChange(platform::ui::TextField& field) override;
  void controlTextDidEndEditing(platform::ui::TextField& field,
                                const platform::Dictionary& userInfo) override;
  void sliderDidChanged(platform::ui::Object* sender);
  void stepperDidClicked(platform::ui::Object* sender);
  // OK is enabled exactly when no field holds text that is not a number.
  void updateUI();

  // On OK: "page" and every column's value go into the context.
  void didEndGuide(platform::ui::Window* mainWindow, long code,
                   platform::Dictionary* context) override;
  // Takes the box views out of the sheet's content.
  void zepRemoveViews();

 private:
  struct ColumnRange {
    std::int32_t minimum = 0, maximum = 0, value = 0;
  };
  Text sheetText(const char* key) const;
  Text informativeText() const;
  void zepCreateBoxViewAndColumns();
  void zepCreateSliderSampleView(std::size_t index, const std::string& name, ColumnRange range);
  void zepCreateRow(std::size_t index, const std::string& name, ColumnRange range);
  void zepLayoutTexts();
  void zepLayoutBoxAndRows();
  void zepCreateCaptions();
  // The window content's view (the sheet's content view).
  platform::ui::View* content() const { return contentView(); }
  // Shows value in the column's field: "+v" above 0, else "v".
  void showValueInField(const std::string& column, long value);
  // The column key of a control (its tag).
  static std::string columnKey(const platform::ui::View& control);

  std::shared_ptr<VQUtilityInformation> viewInfo_;
  std::shared_ptr<VQPrinterInformation> printerInfo_;
  std::shared_ptr<VQUtilityLocalize> localize_;
  Text alignmentType_, cartridgeType_;
  std::int64_t page_;
  std::vector<std::string> columns_;
  double sheetWidth_ = 0;
  platform::ui::ControlSize controlSize_ = platform::ui::ControlSize::Regular;
  std::shared_ptr<AlignmentBoxView> boxView_;
  std::shared_ptr<platform::ui::Box> separator_;
  std::vector<std::shared_ptr<platform::ui::TextField>> captions_;
  ByColumn<platform::ui::Slider> sliders_;
  ByColumn<AlignmentTextField> fields_;
  ByColumn<platform::ui::Stepper> steppers_;
  std::vector<std::shared_ptr<platform::ui::View>> rows_;
  bool isEditingText_ = false;
  bool isMarkText_ = false;
};

}  // namespace caretaker::testprint
