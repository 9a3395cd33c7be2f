// ZEPFLPreference: the layout document's preferences window (nib
// "ZEPFLPreference"): length unit, grid interval, divisions and colour,
// whether object frames are printed and their line style, the interval the
// automatic arrangement keeps between pages and its order.
//
// The window only shows and takes values. The controls' actions
// ("selectUnitMode:", "selectGridColor:", "clickDoPrint:",
// "selectObjectFrame:", "selectOrder:") go to the owner given when the
// window is made (the layout document), and the value fields announce
// their changes with "FL_Changed_Control" (tags 10000/10001 grid interval,
// 20000/20001 divisions, 30000/30001 arrangement interval); the owner then
// reads the values back through the getters, which check the fields' text
// first.
//
// Value ranges (minimum, maximum, step):
//   grid interval         10 to 200 mm step 0.1, 0.39 to 7.87 in step 0.01
//   grid divisions        1 to 10 step 1
//   arrangement interval  0 to 100 mm step 0.1, 0 to 3.94 in step 0.01
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pagearranger/layout/ZEPFLGridManager.h"
#include "pagearranger/layout/ZEPFLLayoutData.h"
#include "pagearranger/preferences/ZEPFLMultiUnitTextField.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/matrix.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/window_controller.h"

namespace pagearranger {

class ZEPFLPreference : public platform::ui::WindowController {
 public:
  static constexpr const char* kNibName = "ZEPFLPreference";
  // The window's controls' tags.
  static constexpr long kGridLineTag = 10000;
  static constexpr long kGridCountTag = 20000;
  static constexpr long kAutoLayoutIntervalsTag = 30000;
  // Their steppers' tags: the field's + 1.
  static constexpr long kStepperTagOffset = 1;

  // Loads the window (nib "ZEPFLPreference" of the main nib table) and
  // shows the defaults: grid interval 50 mm, 4 divisions, colour 1, frames
  // printed in style 0, order 0, arrangement interval 0 mm. owner, when a
  // responder, receives the controls' actions.
  ZEPFLPreference(platform::ui::Object* owner, ZEPFLGridManager* gridManager,
                  ZEPFLLayoutData* layoutData, std::int32_t unitMode);
  ~ZEPFLPreference() override;
  std::string className() const override { return "ZEPFLPreference"; }

  // Shows the document's current values, centres the window and brings it
  // to the front as key window.
  void openWindow(ZEPFLGridManager& gridManager, ZEPFLLayoutData& layoutData,
                  std::int32_t unitMode, bool frameVisible, std::int64_t frameType);
  // The length fields take the unit of the selected radio cell; the range
  // texts follow it (with "," in a decimal-comma locale).
  void changeTextFieldUnitMode();
  // Frames printed or not: the frame style's label and pop-up follow.
  void setEnable(bool enable);

  // The values shown.
  void setUnitMode(std::int32_t unitMode);
  void setGridLine(float points);
  void setGridCount(std::int64_t count);
  void setGridColor(std::int32_t index);
  void setDoPrintState(bool print);
  void setObjectFrame(std::int64_t index);
  void setAutoLayoutInterval(float points);
  void setOrder(std::int64_t index);

  // The values, read live from the controls (the fields checked first).
  std::int32_t unitMode() const;
  float gridLine() const;
  std::int64_t gridCount() const;
  std::int32_t gridColor() const;
  long doPrint() const;
  std::int64_t frameTypes() const;
  float autoLayoutIntervals() const;
  std::int64_t order() const;

  // A 110 x 11 point image filled with the grid colour of the index, and a
  // 110 x 16 point sample of the frame style of the index (a line of width
  // 2 across the middle).
  static std::shared_ptr<platform::ui::Image> gridColorImage(std::int32_t index);
  static std::shared_ptr<platform::ui::Image> frameTypeImage(std::int64_t index);
  // The frame style's dashes (on, off); empty for a solid line.
  static std::vector<double> frameTypeDash(std::int64_t index);

  // Outlets (the nib's).
  // The window, shared with a renderer that shows it on the screen.
  std::shared_ptr<platform::ui::Window> sharedWindow_;
  platform::ui::TextField* unitLabel_ = nullptr;
  platform::ui::Matrix* unitMatrix_ = nullptr;
  platform::ui::TextField* gridLineLabel_ = nullptr;
  ZEPFLMultiUnitTextField* gridLineText_ = nullptr;
  platform::ui::TextField* gridLineRange_ = nullptr;
  platform::ui::TextField* gridCountLabel_ = nullptr;
  ZEPFLMultiUnitTextField* gridCountText_ = nullptr;
  platform::ui::TextField* gridCountRange_ = nullptr;
  platform::ui::TextField* gridColorLabel_ = nullptr;
  platform::ui::PopUpButton* gridColorPopup_ = nullptr;
  platform::ui::TextField* objectFrameLabel_ = nullptr;
  platform::ui::Button* doPrint_ = nullptr;
  platform::ui::TextField* objectFrameKindLabel_ = nullptr;
  platform::ui::PopUpButton* objectFrameTypePopup_ = nullptr;
  platform::ui::TextField* autoLayoutIntervalsLabel_ = nullptr;
  ZEPFLMultiUnitTextField* autoLayoutIntervalsText_ = nullptr;
  platform::ui::TextField* autoLayoutIntervalsRange_ = nullptr;
  platform::ui::TextField* orderLabel_ = nullptr;
  platform::ui::PopUpButton* orderPopup_ = nullptr;

  // Who receives the controls' actions (not owned).
  platform::ui::Responder* actionTarget() const { return actionTarget_; }

 private:
  void localizedConfiguration();
  void initGridColorPopup();
  void initObjectFramePopup();
  void initOrderPopup();
  void initValueRange();

  platform::ui::Responder* actionTarget_ = nullptr;
  std::int32_t unitMode_ = 0;
  float gridLine_ = 0;
  std::int64_t gridCount_ = 0;
  std::int32_t gridColor_ = 0;
  bool frameVisible_ = true;
  std::int64_t frameType_ = 0;
  float autoLayoutIntervals_ = 0;
  std::int64_t order_ = 0;
  ZEPFLLayoutData* layoutData_ = nullptr;    // not owned: the document's
  ZEPFLGridManager* gridManager_ = nullptr;  // not owned: the document's
};

// Registers the nib "ZEPFLPreference" in the table, once.
void registerPreferenceNib(const std::string& table);

}  // namespace pagearranger
