// Pictures made smaller for the screen by area averaging: each new pixel is
// the average of the pixels it covers, weighted by how much of each, so a
// line thinner than a pixel after the scaling stays as a lighter line. (A
// picture drawn smaller without filtering shows one pixel of every few, and
// a 2 pt frame drawn at a fifth vanishes where no sampled pixel meets it.)
#pragma once

#include "platform/core/pixel_buffer.h"

namespace platform {

// The pixels averaged down to width × height, each byte of a pixel (every
// channel of a 1- or 4-byte format) on its own. Sizes larger than the
// source's along an axis keep that axis's pixels. Throws
// std::invalid_argument for a size below one pixel.
PixelBuffer shrunkByAreaAveraging(const PixelBuffer& source, int width, int height);

}  // namespace platform
