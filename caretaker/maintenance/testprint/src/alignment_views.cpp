// The head-alignment value sheet's pictures as views (see AlignmentViews.h).
#include "caretaker/testprint/AlignmentViews.h"

#include <cmath>

#include "caretaker/testprint/AlignmentFinishingSheetController.h"
#include "caretaker/testprint/HeadAlignmentFormatter.h"
#include "caretaker/testprint/alignment_patterns.h"
#include "platform/ui/application.h"
#include "platform/ui/graphics_context.h"

namespace caretaker::testprint {

namespace ui = platform::ui;

namespace {

// Paints the alignment samples and the box around them from the sheet's current printer
// information. Each sample view combines its slider's geometry with the settings for its column
// and fills the resulting patches; the box view paints the frame, then places names and tick
// numbers around the sample frames. Both look up the column afresh on each draw through the sample
// index, which must therefore match the sheet's column list.
constexpr double kBoxFontSize = 10;
constexpr ui::RGBAColour kTextColour{0, 0, 0, 1};

// What a column's pattern and numbers depend on, read from the sheet's
// printer information for the column name.
struct ColumnContext {
  VQPrinterInformation* info = nullptr;
  std::int64_t page = 0;
  std::optional<std::string> column, kind, cartridge;
};

// Returns nothing when the sheet, its printer information or the column is absent, so callers may
// use info without a null check. The pointer is borrowed, not owned.
std::optional<ColumnContext> columnContext(const AlignmentFinishingSheetController* sheet,
                                           std::size_t index) {
  if (sheet == nullptr || sheet->zep_printerInformation() == nullptr) return std::nullopt;
  if (index >= sheet->columns().size()) return std::nullopt;
  return ColumnContext{sheet->zep_printerInformation(), sheet->zep_page(), sheet->columns()[index],
                       sheet->zep_alignmentType(), sheet->zep_cartridgeType()};
}

}  // namespace

// ---- Sample view.

void AlignmentSampleView::drawRect(ui::GraphicsContext& context, ui::Rect /*dirty*/) {
  const auto c = columnContext(sheet_, sampleIndex_);
  if (!c || slider_ == nullptr) return;
  VQPrinterInformation& info = *c->info;
  ColumnPattern pattern;
  pattern.bounds = bounds();
  pattern.ticks = slider_->numberOfTickMarks();
  pattern.knobThickness = slider_->knobThickness();
  pattern.sliderFrameWidth = slider_->frame().width();
  // The patterns choose their shifts by this minimum plus the tick, while the printed numbers
  // start from the slider's minValue; the two must agree for a number to describe its pattern.
  pattern.minimum = info.headAlignmentSheetSettingMin(c->page, c->column, c->kind, c->cartridge);
  pattern.heightMagnification =
      info.headAlignmentSheetHeightMagnification(c->page, c->column, c->kind, c->cartridge);
  pattern.centreLines =
      info.headAlignmentSheetRectCenterLine(c->page, c->column, c->kind, c->cartridge);
  pattern.alphaPattern =
      info.headAlignmentSheetAlphaPattern(c->page, c->column, c->kind, c->cartridge);
  // A column without a colour setting is drawn in opaque black.
  if (const auto colour = info.headAlignmentSheetColor(c->page, c->column, c->kind, c->cartridge))
    pattern.colour = ui::RGBAColour{colour->red, colour->green, colour->blue, colour->alpha};
  else
    pattern.colour = ui::RGBAColour{0, 0, 0, 1};
  const std::int32_t type =
      info.headAlignmentSheetSliderType(c->page, c->column, c->kind, c->cartridge);
  for (const ui::FillRect& patch : alignmentSamplePatches(type, pattern)) context.fillRect(patch);
}

// ---- Box view.

AlignmentBoxView::AlignmentBoxView(ui::Rect frame)
    : View(frame), font_(ui::Font::named("LucidaGrande", kBoxFontSize)) {}

AlignmentBoxView::~AlignmentBoxView() { zepRemoveViews(); }

// Detaches the samples but leaves them in samples_; the destructor calls this too, so a second
// call must stay harmless.
void AlignmentBoxView::zepRemoveViews() {
  for (const auto& sample : samples_)
    if (sample != nullptr) sample->removeFromSuperview();
}

void AlignmentBoxView::drawText(ui::GraphicsContext& context, const std::string& text,
                                ui::Point origin) const {
  // The point is the text's lower left corner; the measurer gives no
  // descent: a fifth of the line height stands for it.
  const ui::Size size = ui::Application::shared().textMeasurer().measure(text, font_, 0);
  context.drawText(ui::DrawText{text, ui::Point{origin.x, origin.y + size.height / 5}, font_,
                                kTextColour});
}

void AlignmentBoxView::drawRect(ui::GraphicsContext& context, ui::Rect /*dirty*/) {
  for (const ui::FillRect& patch : alignmentBoxPatches(bounds())) context.fillRect(patch);
  // Text is placed by the samples' frames without conversion, so those frames must be in this
  // view's coordinates. A sample lacking a slider or column context is skipped, and the rest still
  // draw.
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const AlignmentSampleView* sample = samples_[i].get();
    if (sample == nullptr || sample->zep_slider() == nullptr) continue;
    const auto c = columnContext(sheet_, sample->zep_sampleIndex());
    if (!c) continue;
    const std::int32_t type =
        c->info->headAlignmentSheetSliderType(c->page, c->column, c->kind, c->cartridge);
    const long ticks = sample->zep_slider()->numberOfTickMarks();
    // A column of one tick has no spacing to place numbers by: its name only.
    if (ticks >= 2 &&
        c->info->headAlignmentSheetNeedScaleCharacter(c->page, c->column, c->kind, c->cartridge)) {
      for (long j = 0; j < ticks; ++j) {
        if (type == 0)
          zepDrawRowNumberTextWithIndex(context, *sample, j);
        else if (type == 1 || type == 2)
          zepDrawColumnNumberTextWithIndex(context, *sample, j);
      }
    }
    // Type 0 takes its name from the slider cell; other types, even unknown ones, show the column
    // name beside the sample.
    if (type == 0)
      zepDrawSampleNameText(context, *sample);
    else
      zepDrawSampleRowNameText(context, *sample, i);
  }
}

void AlignmentBoxView::zepDrawSampleNameText(ui::GraphicsContext& context,
                                             const AlignmentSampleView& sample) {
  // The represented object can hold other kinds of value; without a string no name is drawn.
  const platform::Value& name = sample.zep_slider()->cell().representedObject();
  if (!name.isString()) return;
  const ui::Rect f = sample.frame();
  drawText(context, *name.asString(), ui::Point{f.minX(), f.maxY()});
}

void AlignmentBoxView::zepDrawSampleRowNameText(ui::GraphicsContext& context,
                                                const AlignmentSampleView& sample,
                                                std::size_t /*index*/) {
  // The sample's own column: with hidden columns the shown views' order
  // skips entries of the page's list.
  const auto c = columnContext(sheet_, sample.zep_sampleIndex());
  if (!c || !c->column) return;
  const ui::Rect f = sample.frame();
  drawText(context, *c->column, ui::Point{f.minX() - 32.4, f.maxY() - 8});
}

namespace {
// Tick 0 stands for the slider's minimum and each tick adds one: with a minimum of -5, tick 7
// reads as 2. Any fraction is cut toward zero.
std::string tickValueText(const ui::Slider& slider, long tick) {
  return signedValueText(
      static_cast<std::int64_t>(std::trunc(slider.sliderCell().minValue() + static_cast<double>(tick))));
}
}  // namespace

void AlignmentBoxView::zepDrawRowNumberTextWithIndex(ui::GraphicsContext& context,
                                                     const AlignmentSampleView& sample, long tick) {
  const ui::Slider& slider = *sample.zep_slider();
  const std::string text = tickValueText(slider, tick);
  const ui::Size size = ui::Application::shared().textMeasurer().measure(text, font_, 0);
  const ui::Rect f = sample.frame();
  const double n = static_cast<double>(slider.numberOfTickMarks());
  const double k = slider.knobThickness();
  // Same spacing as in verticalSliderPatches, so change both together; the caller's check for two
  // ticks keeps the divisor above zero. Height 110, knob 10 and 11 ticks give h 5, so tick 3 is
  // centred 35 from minY, and text 12 high starts at 29. Subtracting the text width makes the
  // numbers end 5 units before the sample.
  const double h = (f.height() - k) / (2 * n - 2);
  drawText(context, text,
           ui::Point{f.minX() - size.width - 5,
                     f.minY() + k / 2 + 2 * h * static_cast<double>(tick) - size.height / 2});
}

void AlignmentBoxView::zepDrawColumnNumberTextWithIndex(ui::GraphicsContext& context,
                                                        const AlignmentSampleView& sample,
                                                        long tick) {
  const ui::Slider& slider = *sample.zep_slider();
  const ui::Rect f = sample.frame();
  const double n = static_cast<double>(slider.numberOfTickMarks());
  // The step matches verticalLinePatches, with its 9 unit inset on both sides: width 218 and 11
  // ticks give 20, so the number for tick 3 starts at minX + 56, 13 before its middle line at 69.
  // Bars of type 1 use half the knob as inset, so their step equals this one only when that rounds
  // to 9.
  drawText(context, tickValueText(slider, tick),
           ui::Point{f.minX() - 4 + static_cast<double>(tick) * (f.width() - 18) / (n - 1),
                     f.maxY() + 3});
}

}  // namespace caretaker::testprint
