// Measuring text with the fonts Qt draws with: the model's sizes (fitted
// labels, pop-ups sized to their items) then match what a person sees.
#pragma once

#include "platform/ui/text_measurer.h"

class QFont;

namespace platform::uiqt {

// The size of the model's system font (a regular control's text), in
// pixels; small and mini controls use 11 and 9.
inline constexpr int kSystemFontPixelSize = 13;

// The Qt font of a model font: the application's font family for "system",
// the model's size in logical pixels (one model point is one pixel), bold
// as asked.
QFont qtFont(const ui::Font& font);

class QtTextMeasurer : public ui::TextMeasurer {
 public:
  std::vector<std::string> lines(std::string_view text, const ui::Font& font,
                                 double maxWidth) const override;
  double lineWidth(std::string_view line, const ui::Font& font) const override;
  double lineHeight(const ui::Font& font) const override;
};

}  // namespace platform::uiqt
