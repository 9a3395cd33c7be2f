// An 8-bit-per-sample bitmap as a decoded image gives it, and the walk over
// its pixels that the recolouring passes share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace colourcurves {

struct Bitmap {
  int width = 0;
  int height = 0;
  // Row length in bytes, padding included (at least width * bytesPerPixel).
  std::size_t bytesPerRow = 0;
  int bitsPerPixel = 24;
  // The pixel starts with its alpha byte; the colour bytes follow it.
  bool alphaFirst = false;
  std::vector<std::uint8_t> bytes;

  int bytesPerPixel() const { return bitsPerPixel / 8; }
};

// Calls f(r, g, b) with references to the three colour bytes of every
// visible pixel. Each row is walked over its width in whole pixels; row
// padding is never touched (a walk over the whole buffer in pixel steps
// would recolour the padding, shift every later row's colours when the row
// length is not a multiple of the pixel size, and read past the buffer).
template <class F>
void forEachPixel(Bitmap& bitmap, F&& f) {
  const int bpp = bitmap.bytesPerPixel();
  const std::size_t start = bitmap.alphaFirst ? 1 : 0;
  if (bpp < static_cast<int>(start) + 3 || bitmap.width <= 0 || bitmap.height <= 0) return;
  const std::size_t rowBytes =
      static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bpp);
  if (rowBytes > bitmap.bytesPerRow) return;
  for (int row = 0; row < bitmap.height; ++row) {
    const std::size_t rowStart = static_cast<std::size_t>(row) * bitmap.bytesPerRow;
    if (rowStart + rowBytes > bitmap.bytes.size()) return;
    std::uint8_t* p = bitmap.bytes.data() + rowStart + start;
    for (int n = 0; n < bitmap.width; ++n, p += bpp) f(p[0], p[1], p[2]);
  }
}

}  // namespace colourcurves
