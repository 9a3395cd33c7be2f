// PNG files through Poppler's image writer, which the layer links anyway.
#include "platform/graphics/bitmap_png.h"

#include <poppler/cpp/poppler-image.h>

namespace platform {

// Copies the bitmap pixel by pixel into a Poppler image of the same size and row order, then has
// Poppler encode it; an empty bitmap, a failed allocation and a failed save each come back as a
// failure.
Status writePng(const Bitmap& bitmap, const std::filesystem::path& path) {
  if (bitmap.empty()) {
    return Status::failure("an empty bitmap makes no PNG");
  }
  // Poppler's ARGB32 is BGRA in memory, in rows of exactly 4 × width bytes.
  poppler::image image(bitmap.width(), bitmap.height(), poppler::image::format_argb32);
  if (!image.is_valid()) {
    return Status::failure("no memory for the PNG's pixels");
  }
  char* data = image.data();
  for (int y = 0; y < bitmap.height(); ++y) {
    const auto row = bitmap.pixels().row(y);
    auto* out = reinterpret_cast<std::uint8_t*>(data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_row());
    for (int x = 0; x < bitmap.width(); ++x, out += 4) {
      // A pixel takes one byte in Gray8 and four in RGBX8, so x = 5 starts at byte 5 or at byte
      // 20.
      const std::size_t at = static_cast<std::size_t>(x) * (bitmap.format() == PixelFormat::Gray8 ? 1 : 4);
      const std::uint8_t red = row[at];
      const std::uint8_t green = bitmap.format() == PixelFormat::Gray8 ? red : row[at + 1];
      const std::uint8_t blue = bitmap.format() == PixelFormat::Gray8 ? red : row[at + 2];
      out[0] = blue;
      out[1] = green;
      out[2] = red;
      // The source's fourth byte is not copied; 255 makes every pixel opaque.
      out[3] = 255;
    }
  }
  if (!image.save(path.string(), "png")) {
    return Status::failure(path.string() + ": the PNG cannot be written");
  }
  return Status::success();
}

}  // namespace platform
