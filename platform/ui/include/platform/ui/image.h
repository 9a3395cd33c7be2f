// Images: named system images (template images by name), images read from
// TIFF files (a bundle's resources, through libtiff), images from pixels,
// images drawn by a function each time they are drawn, and image views.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/bundle.h"
#include "platform/core/pixel_buffer.h"
#include "platform/ui/control.h"
#include "platform/ui/graphics_context.h"

namespace platform::ui {

class Image {
 public:
  // A named image: a template image of the platform for its names
  // ("NSImageNameRefreshFreestandingTemplate", ...), else the TIFF resource
  // of that name in the main bundle ("name" or "name.tiff"); null when
  // neither exists.
  static std::shared_ptr<Image> named(std::string_view name);
  // The TIFF file at path; null when it cannot be read. A file read before
  // and not changed since gives the image read then.
  static std::shared_ptr<Image> fromTIFFFile(const std::filesystem::path& path);
  // The resource name.type of bundle (a TIFF); null when missing or unreadable.
  static std::shared_ptr<Image> fromBundle(const platform::Bundle& bundle, std::string_view name,
                                           std::string_view type);
  // An image of the pixels (one pixel a point); null when there are none.
  static std::shared_ptr<Image> fromPixels(platform::PixelBuffer pixels);
  // An image of size whose content `draw` draws, each time the image is
  // drawn, into the context it is drawn into (y up, bounds 0, 0 to size).
  // Null for a size that is not positive and finite, or without a function.
  using DrawingHandler = std::function<void(GraphicsContext&, Rect bounds)>;
  static std::shared_ptr<Image> drawn(Size size, DrawingHandler draw);

  const std::string& name() const { return name_; }
  Size size() const { return size_; }
  bool isTemplate() const { return template_; }
  bool isDrawn() const { return static_cast<bool>(drawingHandler_); }
  // The pixels, RGBA8, rows top first (empty for named and drawn images).
  const platform::PixelBuffer& pixels() const { return pixels_; }

  // Draws the source part of the image (its own coordinates, y up; an empty
  // rectangle: all of it) into destination. Pixels become a DrawImage
  // command; a drawn image's commands are recorded in place, clipped to the
  // destination (operation and fraction apply to pixels only).
  void drawInRect(GraphicsContext& context, Rect destination, Rect source = {},
                  CompositingOperation operation = CompositingOperation::SourceOver,
                  double fraction = 1.0) const;

 private:
  static std::shared_ptr<Image> readTIFFFile(const std::filesystem::path& path);

  std::string name_;
  Size size_;
  bool template_ = false;
  platform::PixelBuffer pixels_;
  DrawingHandler drawingHandler_;
};

class ImageView : public Control {
 public:
  explicit ImageView(Rect frame = {}) : Control(frame) {}
  std::string className() const override { return "ImageView"; }
  const std::shared_ptr<Image>& image() const { return cell().image(); }
  void setImage(std::shared_ptr<Image> image) {
    cell().setImage(std::move(image));
    ViewObserver::notify(*this, Change::Image);
  }
};

}  // namespace platform::ui
