// Images: named system images (template images by name), images read from
// TIFF files (a bundle's resources, through libtiff) and image views.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/bundle.h"
#include "platform/ui/control.h"

namespace platform::ui {

class Image {
 public:
  // A named image of the platform ("NSImageNameRefreshFreestandingTemplate",
  // ...): known names answer a template image, others null.
  static std::shared_ptr<Image> named(std::string_view name);
  // The TIFF file at path; null when it cannot be read.
  static std::shared_ptr<Image> fromTIFFFile(const std::filesystem::path& path);
  // The resource name.type of bundle (a TIFF); null when missing or unreadable.
  static std::shared_ptr<Image> fromBundle(const platform::Bundle& bundle, std::string_view name,
                                           std::string_view type);

  // An image of width x height RGBA pixels (packed as the TIFF reader packs
  // them: red in the low byte, alpha in the high byte), rows top first; null
  // when the sizes do not match.
  static std::shared_ptr<Image> fromPixels(int width, int height,
                                           std::vector<std::uint32_t> pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
      return nullptr;
    auto image = std::make_shared<Image>();
    image->size_ = Size{static_cast<double>(width), static_cast<double>(height)};
    image->pixels_ = std::move(pixels);
    return image;
  }

  const std::string& name() const { return name_; }
  Size size() const { return size_; }
  bool isTemplate() const { return template_; }
  // RGBA pixels, rows top first (empty for named images).
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

 private:
  std::string name_;
  Size size_;
  bool template_ = false;
  std::vector<std::uint32_t> pixels_;
};

class ImageView : public Control {
 public:
  explicit ImageView(Rect frame = {}) : Control(frame) {}
  std::string className() const override { return "ImageView"; }
  const std::shared_ptr<Image>& image() const { return cell().image(); }
  void setImage(std::shared_ptr<Image> image) {
    cell().setImage(std::move(image));
    ViewObserver::notify(*this, "image");
  }
};

}  // namespace platform::ui
