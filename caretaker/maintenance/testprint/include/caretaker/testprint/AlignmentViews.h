// The pictures of the head-alignment value sheet as views: one
// AlignmentSampleView per pattern column (the simulated pattern beside or
// above the column's slider, which is its subview) inside one
// AlignmentBoxView (the stylised sheet of paper, the column names and the
// scale numbers). Both draw from the sheet's current context (printer
// information, page, alignment type, cartridge type) and keep no state of
// their own; the sheet moves the sliders, the views only redraw.
//
// Coordinates are the views' own, y up. The patches themselves are the
// lists of alignment_patterns.h.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/slider.h"
#include "platform/ui/text_measurer.h"
#include "platform/ui/view.h"

namespace caretaker::testprint {

class AlignmentFinishingSheetController;

class AlignmentSampleView : public platform::ui::View {
 public:
  using platform::ui::View::View;
  std::string className() const override { return "AlignmentSampleView"; }

  AlignmentFinishingSheetController* zep_sheetController() const { return sheet_; }
  void setZep_sheetController(AlignmentFinishingSheetController* sheet) { sheet_ = sheet; }
  std::size_t zep_sampleIndex() const { return sampleIndex_; }
  void setZep_sampleIndex(std::size_t index) { sampleIndex_ = index; }
  platform::ui::Slider* zep_slider() const { return slider_.get(); }
  void setZep_slider(std::shared_ptr<platform::ui::Slider> slider) { slider_ = std::move(slider); }

  // The column's pattern by its slider type (0, 1, 2); nothing for another
  // type or without a sheet.
  void drawRect(platform::ui::GraphicsContext& context, platform::ui::Rect dirty) override;

 private:
  AlignmentFinishingSheetController* sheet_ = nullptr;  // not owned
  std::size_t sampleIndex_ = 0;
  std::shared_ptr<platform::ui::Slider> slider_;
};

class AlignmentBoxView : public platform::ui::View {
 public:
  explicit AlignmentBoxView(platform::ui::Rect frame = {});
  ~AlignmentBoxView() override;
  std::string className() const override { return "AlignmentBoxView"; }

  AlignmentFinishingSheetController* zep_sheetController() const { return sheet_; }
  void setZep_sheetController(AlignmentFinishingSheetController* sheet) { sheet_ = sheet; }
  std::vector<std::shared_ptr<AlignmentSampleView>>& zep_sliderViewArray() { return samples_; }
  // The texts' font: "LucidaGrande" at 10 points.
  const platform::ui::Font& zep_attribute() const { return font_; }

  // The sheet, then per sample view its scale numbers (when the column
  // asks for them) and its name.
  void drawRect(platform::ui::GraphicsContext& context, platform::ui::Rect dirty) override;
  // Takes every sample view out of the box (also done when the box goes).
  void zepRemoveViews();

 private:
  void zepDrawSampleNameText(platform::ui::GraphicsContext& context, const AlignmentSampleView& sample);
  void zepDrawSampleRowNameText(platform::ui::GraphicsContext& context,
                                const AlignmentSampleView& sample, std::size_t index);
  void zepDrawRowNumberTextWithIndex(platform::ui::GraphicsContext& context,
                                     const AlignmentSampleView& sample, long tick);
  void zepDrawColumnNumberTextWithIndex(platform::ui::GraphicsContext& context,
                                        const AlignmentSampleView& sample, long tick);
  void drawText(platform::ui::GraphicsContext& context, const std::string& text,
                platform::ui::Point origin) const;

  AlignmentFinishingSheetController* sheet_ = nullptr;  // not owned
  std::vector<std::shared_ptr<AlignmentSampleView>> samples_;
  platform::ui::Font font_;
};

}  // namespace caretaker::testprint
