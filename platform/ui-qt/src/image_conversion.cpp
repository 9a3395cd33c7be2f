#include "image_conversion.h"

namespace platform::uiqt {

QImage qtImage(const ui::Image& image) {
  const int width = static_cast<int>(image.size().width);
  const int height = static_cast<int>(image.size().height);
  const auto& pixels = image.pixels();
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height)
    return {};
  QImage converted(width, height, QImage::Format_RGBA8888);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<uchar*>(converted.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      line[4 * x + 0] = static_cast<uchar>(p & 0xFF);
      line[4 * x + 1] = static_cast<uchar>((p >> 8) & 0xFF);
      line[4 * x + 2] = static_cast<uchar>((p >> 16) & 0xFF);
      line[4 * x + 3] = static_cast<uchar>((p >> 24) & 0xFF);
    }
  }
  return converted;
}

}  // namespace platform::uiqt
