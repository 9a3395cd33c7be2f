// kelvo-pdf's PNG files: a render written as 8-bit RGB (or grey) through
// libpng at zlib's fastest level with the Sub filter. A page at 300 dpi is
// tens of millions of bytes, and a thorough compression of them costs more
// than drawing the page.
#pragma once

#include <filesystem>

#include "platform/core/result.h"
#include "platform/graphics/bitmap.h"

namespace kelvopdf {

platform::Status writeFastPng(const platform::Bitmap& bitmap, const std::filesystem::path& path);

}  // namespace kelvopdf
