// A rendered picture: a platform::PixelBuffer in RGBX8 or Gray8, rows top
// row first and unpadded, so it enters a draw list's image without a copy.
// It may carry the ICC profile its pixels are in (the bytes are shared).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/pixel_buffer.h"

namespace platform {

class Bitmap {
 public:
  Bitmap() = default;
  // A width × height bitmap of the format filled with `fill` in every byte
  // (255: white). Throws std::invalid_argument for a format other than
  // RGBX8 and Gray8 or a size PixelBuffer refuses.
  Bitmap(int width, int height, PixelFormat format, std::uint8_t fill = 255);
  // Takes the pixels; throws std::invalid_argument unless RGBX8 or Gray8.
  explicit Bitmap(PixelBuffer pixels);

  int width() const { return pixels_.width(); }
  int height() const { return pixels_.height(); }
  PixelFormat format() const { return pixels_.format(); }
  bool empty() const { return pixels_.empty(); }

  const PixelBuffer& pixels() const { return pixels_; }
  PixelBuffer& mutablePixels() { return pixels_; }

  // The red, green and blue of the pixel at (x, y) counted from the
  // bottom-left corner, y up (a grey pixel answers its grey three times).
  std::array<std::uint8_t, 3> rgbAt(int x, int y) const;

  using ProfileBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
  const ProfileBytes& iccProfile() const { return iccProfile_; }
  void setIccProfile(ProfileBytes bytes) { iccProfile_ = std::move(bytes); }

 private:
  PixelBuffer pixels_;
  ProfileBytes iccProfile_;
};

}  // namespace platform
