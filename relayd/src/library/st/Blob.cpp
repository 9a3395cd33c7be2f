/*
 * Implements a copy-on-write byte buffer. Handles point to a counted storage block, and changes go
 * through GetWritableData, which first gives the handle a block of its own when the current one is
 * shared or too small. Size and capacity are separate: a caller may write into the reserved room
 * and then publish those bytes with SetSize. Storage::setSize keeps the terminating zeros in step
 * with the size.
 */
#include "st/Blob.h"

#include <algorithm>
#include <cstring>

#include "st/Exception.h"

namespace relayd {

// The bytes are allocated with capacity + 4 so that the two zero bytes after
// the data always fit.
struct STBlob::Storage {
  explicit Storage(std::uint32_t cap)
      : bytes(std::make_unique<std::uint8_t[]>(std::size_t{cap} + 4)), capacity(cap) {}
  std::unique_ptr<std::uint8_t[]> bytes;
  std::uint32_t size = 0;
  std::uint32_t capacity = 0;

  void setSize(std::uint32_t newSize) {
    size = newSize;
    bytes[size] = 0;
    bytes[std::size_t{size} + 1] = 0;
  }
};

STBlob::STBlob() : storage_(SharedEmptyStorage()) {}

STBlob::STBlob(const void* bytes, std::uint32_t length) : STBlob(bytes, length, length) {}

STBlob::STBlob(const void* bytes, std::uint32_t length, std::uint32_t capacity) : STBlob() {
  // Without bytes, a requested capacity still gets reserved in a private block of size 0.
  if (bytes == nullptr || length == 0) {
    if (capacity > 0) GetWritableData(capacity);
    return;
  }
  storage_ = std::make_shared<Storage>(std::max(length, capacity));
  std::memcpy(storage_->bytes.get(), bytes, length);
  storage_->setSize(length);
}

STBlob::STBlob(std::span<const std::uint8_t> bytes) : STBlob() {
  if (bytes.size() > UINT32_MAX) throw STException("Blob larger than 4 GiB");
  *this = STBlob(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

const std::uint8_t* STBlob::GetData() const { return storage_->bytes.get(); }
std::uint32_t STBlob::GetSize() const { return storage_->size; }
std::uint32_t STBlob::GetCapacity() const { return storage_->capacity; }

std::uint8_t* STBlob::GetWritableData(std::uint32_t minimumSize) {
  // The shared empty block counts as shared in any case, since writing to it would change every
  // empty blob.
  const bool shared = storage_.use_count() > 1 || storage_ == SharedEmptyStorage();
  if (shared || storage_->capacity < minimumSize) {
    // Only the first size bytes move to the new block. Bytes written past the size are lost here,
    // and pointers handed out earlier no longer refer to this handle's data.
    auto copy = std::make_shared<Storage>(std::max(storage_->size, minimumSize));
    std::memcpy(copy->bytes.get(), storage_->bytes.get(), storage_->size);
    copy->setSize(storage_->size);
    storage_ = std::move(copy);
  }
  return storage_->bytes.get();
}

void STBlob::SetData(const void* bytes, std::uint32_t length, std::uint32_t position) {
  if (bytes == nullptr && length > 0) throw STException("STBlob::SetData: no bytes (Blob.cpp)");
  // Compared by subtraction, since position + length could wrap: at position 4294967295 a length
  // of 1 exceeds the remaining 0 and throws.
  if (length > UINT32_MAX - position)
    throw STException("STBlob::SetData: size overflow (Blob.cpp)");
  const std::uint32_t end = position + length;
  std::uint8_t* data = GetWritableData(end);
  // Writing past the end zeroes the gap, which may hold leftovers from before a shrink. With size
  // 2, position 5 and length 3, bytes 2 to 4 are cleared and the size becomes 8.
  if (position > storage_->size) std::memset(data + storage_->size, 0, position - storage_->size);
  if (length > 0) std::memmove(data + position, bytes, length);
  storage_->setSize(end);
}

void STBlob::SetSize(std::uint32_t size) {
  if (size > storage_->capacity)
    throw STException("STBlob::SetSize: size above capacity (Blob.cpp)");
  if (size == storage_->size) return;
  // For an unshared block this returns the same storage, so bytes already written beyond the old
  // size become part of the data.
  GetWritableData(size);
  storage_->setSize(size);
}

std::string STBlob::ToHex() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(std::size_t{GetSize()} * 2);
  for (std::uint8_t byte : Bytes()) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text;
}

const std::shared_ptr<STBlob::Storage>& STBlob::SharedEmptyStorage() {
  // Made once, shared by every empty blob, kept until the process ends.
  static const std::shared_ptr<Storage> empty = std::make_shared<Storage>(0);
  return empty;
}

}  // namespace relayd
