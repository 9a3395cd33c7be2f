// kelvo-pdf's PNG files (png_output.h).
#include "png_output.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kelvopdf {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

platform::Status writeFastPng(const platform::Bitmap& bitmap, const std::filesystem::path& path) {
  if (bitmap.empty()) return platform::Status::failure("an empty bitmap makes no PNG");
  const bool grey = bitmap.format() == platform::PixelFormat::Gray8;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (file == nullptr) return platform::Status::failure(path.string() + ": cannot be written");

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return platform::Status::failure("no memory for the PNG writer");
  }
  // libpng reports its errors by longjmp; nothing with a destructor is
  // made between here and the end.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(bitmap.width()) * (grey ? 1 : 3));
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return platform::Status::failure(path.string() + ": the PNG cannot be written");
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width()),
               static_cast<png_uint_32>(bitmap.height()), 8,
               grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  for (int y = 0; y < bitmap.height(); ++y) {
    const auto pixels = bitmap.pixels().row(y);
    if (grey) {
      png_write_row(png, pixels.data());
      continue;
    }
    // RGBX to RGB: the fourth byte is not used.
    for (int x = 0; x < bitmap.width(); ++x) {
      row[static_cast<std::size_t>(x) * 3] = pixels[static_cast<std::size_t>(x) * 4];
      row[static_cast<std::size_t>(x) * 3 + 1] = pixels[static_cast<std::size_t>(x) * 4 + 1];
      row[static_cast<std::size_t>(x) * 3 + 2] = pixels[static_cast<std::size_t>(x) * 4 + 2];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0 || std::ferror(file.get()) != 0)
    return platform::Status::failure(path.string() + ": the PNG cannot be written");
  return platform::Status::success();
}

}  // namespace kelvopdf
