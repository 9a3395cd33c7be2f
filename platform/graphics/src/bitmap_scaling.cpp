/*
 * Shrinks a pixel buffer by area averaging, so that each new pixel is the weighted mean of the old
 * pixels it covers. The weights are worked out once per axis as spans, and the two axes' weights
 * are multiplied together for each old pixel. Sums are kept as floats for a whole row and rounded
 * only when that row is complete.
 */
#include "platform/graphics/bitmap_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

// For each new pixel along an axis, the old pixels it covers and how much
// of each: new pixel n covers old [n × ratio, (n + 1) × ratio).
struct Span {
  // The old pixel that weights[0] belongs to; weights[i] belongs to first + i.
  int first = 0;
  std::vector<float> weights;  // summing to 1
};

std::vector<Span> spansAlong(int oldSize, int newSize) {
  std::vector<Span> spans(static_cast<std::size_t>(newSize));
  const double ratio = static_cast<double>(oldSize) / newSize;
  for (int n = 0; n < newSize; ++n) {
    const double start = n * ratio;
    // Capped so that rounding in the last span cannot reach past the last old pixel.
    const double end = std::min((n + 1) * ratio, static_cast<double>(oldSize));
    Span& span = spans[static_cast<std::size_t>(n)];
    span.first = static_cast<int>(std::floor(start));
    for (int old = span.first; old < end; ++old) {
      // The part of this old pixel inside the span. From 5 pixels to 2 the ratio is 2.5: new pixel
      // 0 takes old 0, 1 and 2 with weights 0.4, 0.4 and 0.2, and new pixel 1 takes old 2, 3 and 4
      // with 0.2, 0.4 and 0.4.
      const double covered = std::min(end, old + 1.0) - std::max(start, static_cast<double>(old));
      span.weights.push_back(static_cast<float>(covered / (end - start)));
    }
  }
  return spans;
}

}  // namespace

PixelBuffer shrunkByAreaAveraging(const PixelBuffer& source, int width, int height) {
  if (width < 1 || height < 1) {
    throw std::invalid_argument("a picture is made at least one pixel a side");
  }
  // Each side is capped on its own, so nothing is enlarged: 100 × 50 asked for as 200 × 20 becomes
  // 100 × 20.
  width = std::min(width, source.width());
  height = std::min(height, source.height());
  const int channels = bytesPerPixel(source.format());
  const std::vector<Span> across = spansAlong(source.width(), width);
  const std::vector<Span> down = spansAlong(source.height(), height);

  PixelBuffer result(width, height, source.format());
  // Each new row: the old rows it covers, each averaged across first.
  std::vector<float> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(channels));
  for (int y = 0; y < height; ++y) {
    std::fill(row.begin(), row.end(), 0.0f);
    const Span& rows = down[static_cast<std::size_t>(y)];
    for (std::size_t r = 0; r < rows.weights.size(); ++r) {
      const auto old = source.row(rows.first + static_cast<int>(r));
      for (int x = 0; x < width; ++x) {
        const Span& columns = across[static_cast<std::size_t>(x)];
        for (std::size_t c = 0; c < columns.weights.size(); ++c) {
          const float weight = rows.weights[r] * columns.weights[c];
          const std::size_t from = (static_cast<std::size_t>(columns.first) + c) * channels;
          const std::size_t to = static_cast<std::size_t>(x) * channels;
          for (int k = 0; k < channels; ++k) row[to + k] += weight * old[from + k];
        }
      }
    }
    const auto out = result.mutableRow(y);
    for (std::size_t i = 0; i < row.size(); ++i) {
      out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(row[i]), 0L, 255L));
    }
  }
  return result;
}

}  // namespace platform
