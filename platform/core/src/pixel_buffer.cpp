/*
 * Holds pixels as one block of bytes, rows packed one after another, behind a shared pointer.
 * Reading hands out views of the shared block, while the mutable accessors first copy it if
 * another owner exists. Both constructors pass their sides through checkedSize, which throws for
 * sizes out of range.
 */
#include "platform/core/pixel_buffer.h"

#include <stdexcept>
#include <string>

namespace platform {
namespace {

std::size_t checkedSize(int width, int height, PixelFormat format) {
  // Negative sides must be refused before the casts below, which would turn them into huge
  // unsigned values.
  if (width < 0 || height < 0 || width > PixelBuffer::kMaxSide || height > PixelBuffer::kMaxSide) {
    throw std::invalid_argument("pixel buffer side out of range: " + std::to_string(width) + " × " +
                                std::to_string(height));
  }
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                           static_cast<std::size_t>(bytesPerPixel(format));
  if (size > PixelBuffer::kMaxBytes) {
    throw std::invalid_argument("pixel buffer too large: " + std::to_string(size) + " bytes");
  }
  return size;
}

}  // namespace

PixelBuffer::PixelBuffer(int width, int height, PixelFormat format, std::uint8_t fill)
    : width_(width),
      height_(height),
      format_(format),
      bytes_(std::make_shared<std::vector<std::uint8_t>>(checkedSize(width, height, format), fill)) {}

PixelBuffer::PixelBuffer(int width, int height, PixelFormat format, std::vector<std::uint8_t> bytes)
    : width_(width), height_(height), format_(format) {
  // Bad sides throw inside checkedSize before the lengths are compared.
  if (bytes.size() != checkedSize(width, height, format)) {
    throw std::invalid_argument("pixel buffer of " + std::to_string(width) + " × " + std::to_string(height) +
                                " given " + std::to_string(bytes.size()) + " bytes");
  }
  bytes_ = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
}

std::span<const std::uint8_t> PixelBuffer::bytes() const {
  if (!bytes_) return {};
  return {bytes_->data(), bytes_->size()};
}

std::span<const std::uint8_t> PixelBuffer::row(int y) const {
  if (y < 0 || y >= height_) throw std::out_of_range("pixel row " + std::to_string(y) + " outside the buffer");
  // With 40 bytes to a row, row 2 covers bytes 80 to 119.
  return bytes().subspan(static_cast<std::size_t>(y) * rowBytes(), rowBytes());
}

std::span<std::uint8_t> PixelBuffer::mutableBytes() {
  if (!bytes_) return {};
  // After this copy, spans obtained earlier still refer to the old block, so take a new one after
  // each mutable access.
  if (bytes_.use_count() > 1) bytes_ = std::make_shared<std::vector<std::uint8_t>>(*bytes_);
  return {bytes_->data(), bytes_->size()};
}

std::span<std::uint8_t> PixelBuffer::mutableRow(int y) {
  if (y < 0 || y >= height_) throw std::out_of_range("pixel row " + std::to_string(y) + " outside the buffer");
  return mutableBytes().subspan(static_cast<std::size_t>(y) * rowBytes(), rowBytes());
}

}  // namespace platform
