// Bitmaps as PNG files (for tools and for looking at renders by hand).
#pragma once

#include <filesystem>

#include "platform/core/result.h"
#include "platform/graphics/bitmap.h"

namespace platform {

// Writes the bitmap as an 8-bit PNG (the fourth byte of RGBX is dropped).
Status writePng(const Bitmap& bitmap, const std::filesystem::path& path);

}  // namespace platform
