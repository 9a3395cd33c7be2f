/*
 * Wraps a PixelBuffer that may hold only RGBX8 or Gray8 pixels, a rule both constructors enforce
 * by throwing, and reads single pixels as RGB whatever the format.
 */
#include "platform/graphics/bitmap.h"

#include <stdexcept>

namespace platform {

namespace {

PixelFormat bitmapFormat(PixelFormat format) {
  if (format != PixelFormat::RGBX8 && format != PixelFormat::Gray8) {
    throw std::invalid_argument("a bitmap holds RGBX8 or Gray8 pixels");
  }
  return format;
}

}  // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format, std::uint8_t fill)
    : pixels_(width, height, bitmapFormat(format), fill) {}

Bitmap::Bitmap(PixelBuffer pixels) : pixels_(std::move(pixels)) {
  bitmapFormat(pixels_.format());
}

std::array<std::uint8_t, 3> Bitmap::rgbAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) {
    throw std::out_of_range("pixel outside the bitmap");
  }
  // Here y counts from the opposite end to the stored rows: in a bitmap 10 high, y = 0 reads row 9
  // and y = 9 reads row 0.
  const auto row = pixels_.row(height() - 1 - y);
  if (format() == PixelFormat::Gray8) {
    const std::uint8_t grey = row[static_cast<std::size_t>(x)];
    return {grey, grey, grey};
  }
  const std::size_t at = static_cast<std::size_t>(x) * 4;
  return {row[at], row[at + 1], row[at + 2]};
}

}  // namespace platform
