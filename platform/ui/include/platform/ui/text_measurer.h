// Fonts and the measuring of text. All sizes of text-bearing controls come
// from the application's TextMeasurer (Application::textMeasurer), so the
// layout arithmetic of the panels can be asserted exactly in tests and a
// renderer can install a measurer of its real fonts.
//
// FixedTextMeasurer, the default: every character is 0.5 em wide, East
// Asian wide and full-width characters 1.0 em, combining marks and
// directional controls (U+200B-U+200F, U+202A-U+202E, U+2066-U+2069,
// U+FEFF) take no width; a line is ceil(1.25 x size) high (13 pt -> 17,
// 11 pt -> 14, 10 pt -> 13). Lines wrap greedily at spaces, after hyphens
// and before or after a wide character; a word longer than the line breaks
// between characters. "\n", "\r" and U+2028 end a line. Bold and the family
// change nothing. Text that is not valid UTF-8 counts one character per
// byte that cannot be read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/geometry.h"

namespace platform::ui {

enum class ControlSize : int { Regular = 0, Small = 1, Mini = 2 };

struct Font {
  double size = 13;
  bool bold = false;
  std::string family = "system";

  static Font systemFont(double size) { return Font{size, false, "system"}; }
  static Font boldSystemFont(double size) { return Font{size, true, "system"}; }
  // 13, 11 and 9 points for the regular, small and mini control sizes.
  static double systemFontSizeForControlSize(ControlSize controlSize);
  // A font of the family at size (the platform's fontWithName:size:).
  static Font named(std::string family, double size) {
    return Font{size, false, std::move(family)};
  }
  // The same font converted to bold (the font manager's bold trait).
  Font boldened() const { return Font{size, true, family}; }
  bool operator==(const Font&) const = default;
};

class TextMeasurer {
 public:
  TextMeasurer();
  virtual ~TextMeasurer();
  TextMeasurer(const TextMeasurer&) = delete;
  TextMeasurer& operator=(const TextMeasurer&) = delete;
  // The lines the text breaks into at maxWidth (no wrapping when maxWidth is
  // 0 or less); an empty text is one empty line.
  virtual std::vector<std::string> lines(std::string_view text, const Font& font,
                                         double maxWidth) const = 0;
  // The width of one line of text, without wrapping.
  virtual double lineWidth(std::string_view line, const Font& font) const = 0;
  virtual double lineHeight(const Font& font) const = 0;
  // The widest line and the height of all lines. A measurer answers from
  // its arguments alone (lines, lineWidth and lineHeight must), so these
  // answers are kept: a layout asks for the same texts on both axes and on
  // every pass.
  Size measure(std::string_view text, const Font& font, double maxWidth) const;

 private:
  struct Measured;
  std::unique_ptr<Measured> measured_;
};

class FixedTextMeasurer : public TextMeasurer {
 public:
  std::vector<std::string> lines(std::string_view text, const Font& font,
                                 double maxWidth) const override;
  double lineWidth(std::string_view line, const Font& font) const override;
  double lineHeight(const Font& font) const override;

  // The width of one character (a code point) in ems: 0, 0.5 or 1.
  static double emWidth(char32_t c);
};

}  // namespace platform::ui
