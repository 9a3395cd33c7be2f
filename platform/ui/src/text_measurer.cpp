// The fixed text measurer and font sizes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "platform/ui/text_measurer.h"

namespace platform::ui {

namespace {

// Decodes one code point at text[i], advancing i; an unreadable byte is one
// character of its own (U+FFFD).
char32_t decodeOne(std::string_view text, std::size_t& i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  int length = 0;
  char32_t c = 0;
  if (byte < 0x80) {
    ++i;
    return byte;
  }
  if ((byte & 0xE0) == 0xC0) {
    length = 2;
    c = byte & 0x1F;
  } else if ((byte & 0xF0) == 0xE0) {
    length = 3;
    c = byte & 0x0F;
  } else if ((byte & 0xF8) == 0xF0) {
    length = 4;
    c = byte & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (next & 0x3F);
  }
  i += length;
  return c;
}

bool isWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool takesNoWidth(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) ||
         (c >= 0x0591 && c <= 0x05BD) || (c >= 0x0610 && c <= 0x061A) ||
         (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
         (c >= 0x06DF && c <= 0x06E4) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
         (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F) || c == 0x3099 || c == 0x309A ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool isLineBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028; }

struct Glyph {
  std::size_t begin;  // byte offsets in the text
  std::size_t end;
  char32_t c;
  double width;  // in points
};

}  // namespace

double Font::systemFontSizeForControlSize(ControlSize controlSize) {
  switch (controlSize) {
    case ControlSize::Small:
      return 11;
    case ControlSize::Mini:
      return 9;
    case ControlSize::Regular:
      break;
  }
  return 13;
}

// The sizes measure found, by text, font and width. Bounded: a window's
// texts are a few hundred at most; past the bound all answers are dropped
// and measuring starts afresh.
struct TextMeasurer::Measured {
  struct Key {
    std::string text;
    Font font;
    double maxWidth;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      std::size_t seed = std::hash<std::string>{}(key.text);
      const auto mix = [&seed](std::size_t value) {
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
      };
      mix(std::hash<double>{}(key.font.size));
      mix(std::hash<bool>{}(key.font.bold));
      mix(std::hash<std::string>{}(key.font.family));
      mix(std::hash<double>{}(key.maxWidth));
      return seed;
    }
  };
  static constexpr std::size_t kMostKept = 1024;
  // A measurer may serve more than one thread (the application's is shared).
  std::mutex mutex;
  std::unordered_map<Key, Size, KeyHash> sizes;
};

TextMeasurer::TextMeasurer() : measured_(std::make_unique<Measured>()) {}

TextMeasurer::~TextMeasurer() = default;

Size TextMeasurer::measure(std::string_view text, const Font& font, double maxWidth) const {
  Measured::Key key{std::string(text), font, maxWidth};
  {
    const std::lock_guard lock(measured_->mutex);
    if (const auto found = measured_->sizes.find(key); found != measured_->sizes.end())
      return found->second;
  }
  const auto all = lines(text, font, maxWidth);
  double widest = 0;
  for (const auto& line : all) widest = std::max(widest, lineWidth(line, font));
  const Size size{widest, lineHeight(font) * static_cast<double>(all.size())};
  const std::lock_guard lock(measured_->mutex);
  if (measured_->sizes.size() >= Measured::kMostKept) measured_->sizes.clear();
  measured_->sizes.emplace(std::move(key), size);
  return size;
}

double FixedTextMeasurer::emWidth(char32_t c) {
  if (takesNoWidth(c) || isLineBreak(c)) return 0;
  return isWide(c) ? 1.0 : 0.5;
}

double FixedTextMeasurer::lineWidth(std::string_view line, const Font& font) const {
  double ems = 0;
  for (std::size_t i = 0; i < line.size();) ems += emWidth(decodeOne(line, i));
  return ems * font.size;
}

double FixedTextMeasurer::lineHeight(const Font& font) const {
  return std::ceil(1.25 * font.size);
}

std::vector<std::string> FixedTextMeasurer::lines(std::string_view text, const Font& font,
                                                  double maxWidth) const {
  std::vector<std::string> result;
  std::vector<Glyph> line;  // the glyphs of the line being filled
  // Emits glyphs [0, count) as a line, dropping trailing spaces (they hang
  // past the edge and take no room).
  auto emit = [&](std::size_t count) {
    std::size_t end = count;
    while (end > 0 && line[end - 1].c == ' ') --end;
    std::string out;
    for (std::size_t k = 0; k < end; ++k)
      out.append(text.substr(line[k].begin, line[k].end - line[k].begin));
    result.push_back(std::move(out));
    line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(count));
    while (!line.empty() && line.front().c == ' ') line.erase(line.begin());
  };
  // The width of the first count glyphs, trailing spaces left out.
  auto widthOf = [&](std::size_t count) {
    while (count > 0 && line[count - 1].c == ' ') --count;
    double w = 0;
    for (std::size_t k = 0; k < count; ++k) w += line[k].width;
    return w;
  };
  // The break position of the line: after the last space or hyphen, or
  // around a wide character, that leaves a non-empty line within count
  // glyphs; 0 when there is none.
  auto breakPosition = [&](std::size_t count) -> std::size_t {
    for (std::size_t k = count; k > 0; --k) {
      const char32_t before = line[k - 1].c;
      const char32_t after = k < line.size() ? line[k].c : 0;
      if (before == ' ' || before == '-' || isWide(before) || (after != 0 && isWide(after)))
        return k;
    }
    return 0;
  };

  for (std::size_t i = 0; i < text.size();) {
    const std::size_t begin = i;
    const char32_t c = decodeOne(text, i);
    if (isLineBreak(c)) {
      emit(line.size());
      if (c == '\r' && i < text.size() && text[i] == '\n') ++i;  // "\r\n" is one break
      continue;
    }
    line.push_back(Glyph{begin, i, c, emWidth(c) * font.size});
    while (maxWidth > 0 && line.size() > 1 && widthOf(line.size()) > maxWidth) {
      std::size_t at = breakPosition(line.size() - 1);
      if (at == 0) at = line.size() - 1;  // a word longer than the line
      emit(at);
    }
  }
  emit(line.size());
  return result;
}

}  // namespace platform::ui
