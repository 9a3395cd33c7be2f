// A draw list's image from a platform pixel buffer: renders and proof
// images keep their pixels in platform::PixelBuffer, while DrawImage takes
// an RGBA bitmap, so drawing one copies the pixels into that form (RGBX and
// grey become opaque RGBA).
//
// (DrawImage is to hold a PixelBuffer itself, without this copy.)
#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/pixel_buffer.h"
#include "platform/ui/drawing.h"

namespace platform::ui {

inline std::shared_ptr<const RGBABitmap> rgbaBitmapOf(const platform::PixelBuffer& pixels) {
  auto bitmap = std::make_shared<RGBABitmap>();
  bitmap->width = pixels.width();
  bitmap->height = pixels.height();
  const auto in = pixels.bytes();
  const std::size_t count =
      static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height());
  bitmap->bytes.resize(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* out = bitmap->bytes.data() + 4 * i;
    switch (pixels.format()) {
      case PixelFormat::Gray8:
        out[0] = out[1] = out[2] = in[i];
        out[3] = 255;
        break;
      case PixelFormat::RGBX8:
        out[0] = in[4 * i];
        out[1] = in[4 * i + 1];
        out[2] = in[4 * i + 2];
        out[3] = 255;
        break;
      case PixelFormat::RGBA8:
        for (std::size_t c = 0; c < 4; ++c) out[c] = in[4 * i + c];
        break;
    }
  }
  return bitmap;
}

// The whole of pixels drawn into destination.
inline DrawImage drawImageOf(const platform::PixelBuffer& pixels, Rect destination) {
  DrawImage image;
  image.bitmap = rgbaBitmapOf(pixels);
  image.source = makeRect(0, 0, pixels.width(), pixels.height());
  image.destination = destination;
  return image;
}

}  // namespace platform::ui
