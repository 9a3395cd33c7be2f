// Pixels in memory, shared by whoever shows or processes them: a rendered PDF
// page, a picture in a draw list, an image of the widget model. Rows are
// stored top row first and unpadded (a row is width × bytes-per-pixel long).
//
// Copies share the bytes: a render handed to a draw list is not copied. The
// first write through a copy whose bytes someone else still holds gives that
// copy bytes of its own (copy on write), so a reader never sees pixels
// change under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

enum class PixelFormat {
  RGBA8,  // red, green, blue, alpha; colours not premultiplied
  RGBX8,  // red, green, blue and a fourth byte that is not used
  Gray8,  // one grey byte, 0 black
};

constexpr int bytesPerPixel(PixelFormat format) {
  return format == PixelFormat::Gray8 ? 1 : 4;
}

class PixelBuffer {
 public:
  // The largest side accepted, and the largest number of bytes.
  static constexpr int kMaxSide = 1 << 20;
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 32;

  // An empty buffer: no pixels.
  PixelBuffer() = default;
  // A width × height buffer filled with `fill`. Throws std::invalid_argument
  // for a negative side, a side over kMaxSide or more than kMaxBytes.
  PixelBuffer(int width, int height, PixelFormat format, std::uint8_t fill = 0);
  // Takes the bytes of a width × height image; throws std::invalid_argument
  // when their number is not width × height × bytes per pixel.
  PixelBuffer(int width, int height, PixelFormat format, std::vector<std::uint8_t> bytes);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  std::size_t rowBytes() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(bytesPerPixel(format_));
  }

  std::span<const std::uint8_t> bytes() const;
  std::span<const std::uint8_t> row(int y) const;
  // The bytes to write; gives this buffer its own copy first when they are
  // shared.
  std::span<std::uint8_t> mutableBytes();
  std::span<std::uint8_t> mutableRow(int y);
  // True when another buffer holds the same bytes.
  bool isShared() const { return bytes_ && bytes_.use_count() > 1; }

 private:
  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::RGBA8;
  std::shared_ptr<std::vector<std::uint8_t>> bytes_;
};

}  // namespace platform
