// Named images and TIFF images (libtiff).
#include <tiffio.h>

#include <array>
#include <string_view>

#include "platform/ui/image.h"

namespace platform::ui {

namespace {

// The named images the suite uses, with their sizes.
struct NamedImage {
  std::string_view name;
  Size size;
};
constexpr std::array<NamedImage, 4> kNamedImages{{
    {"NSImageNameRefreshFreestandingTemplate", {10, 12}},
    {"NSImageNameStopProgressFreestandingTemplate", {10, 10}},
    {"NSImageNameRefreshTemplate", {10, 12}},
    {"NSImageNameStopProgressTemplate", {10, 10}},
}};

// libtiff reports errors through handlers that print; the suite reads a
// missing or damaged image as none, silently.
void quietHandler(const char*, const char*, va_list) {}

}  // namespace

std::shared_ptr<Image> Image::named(std::string_view name) {
  for (const auto& known : kNamedImages) {
    if (known.name == name) {
      auto image = std::make_shared<Image>();
      image->name_ = std::string(name);
      image->size_ = known.size;
      image->template_ = true;
      return image;
    }
  }
  return nullptr;
}

std::shared_ptr<Image> Image::fromTIFFFile(const std::filesystem::path& path) {
  TIFFSetErrorHandler(quietHandler);
  TIFFSetWarningHandler(quietHandler);
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  // Images of the dialog are icons; anything huge is not one of ours.
  constexpr uint64_t kMaxPixels = 4096ull * 4096ull;
  std::shared_ptr<Image> image;
  if (width > 0 && height > 0 && static_cast<uint64_t>(width) * height <= kMaxPixels) {
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    if (TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
      image = std::make_shared<Image>();
      image->name_ = path.stem().string();
      image->size_ = Size{static_cast<double>(width), static_cast<double>(height)};
      image->pixels_ = std::move(raster);
    }
  }
  TIFFClose(tiff);
  return image;
}

std::shared_ptr<Image> Image::fromBundle(const platform::Bundle& bundle, std::string_view name,
                                         std::string_view type) {
  const auto path = bundle.resourcePath(name, type);
  return path ? fromTIFFFile(*path) : nullptr;
}

}  // namespace platform::ui
