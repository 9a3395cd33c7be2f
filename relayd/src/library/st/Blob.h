// STBlob: a byte buffer whose storage is shared between copies and copied on
// the first write through a shared handle.
//
// Two zero bytes always follow the data, so the bytes can be read as
// zero-terminated text. Sizes are 32-bit, as on the wire; every operation
// that would grow a buffer past that range throws STException instead of
// wrapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace relayd {

class STBlob {
 public:
  // The shared empty storage.
  STBlob();
  // A copy of the bytes; no bytes or length 0 give the shared empty storage.
  STBlob(const void* bytes, std::uint32_t length);
  // A copy of the bytes with room for at least capacity bytes.
  STBlob(const void* bytes, std::uint32_t length, std::uint32_t capacity);
  explicit STBlob(std::span<const std::uint8_t> bytes);

  const std::uint8_t* GetData() const;
  std::uint32_t GetSize() const;
  std::uint32_t GetCapacity() const;
  bool IsEmpty() const { return GetSize() == 0; }
  std::span<const std::uint8_t> Bytes() const { return {GetData(), GetSize()}; }

  // Makes the storage this handle's own and at least minimumSize bytes large,
  // then hands out a writable pointer to it. The size does not change.
  std::uint8_t* GetWritableData(std::uint32_t minimumSize);

  // Copies length bytes to position and sets the size to position + length.
  void SetData(const void* bytes, std::uint32_t length, std::uint32_t position);
  // Sets the size; it must not exceed the capacity.
  void SetSize(std::uint32_t size);
  // Appends bytes at the end.
  void Append(const void* bytes, std::uint32_t length) { SetData(bytes, length, GetSize()); }

  // The bytes as upper-case hexadecimal digits, two per byte, no separators.
  std::string ToHex() const;

  // Whether two handles share one storage (for tests of copy-on-write).
  bool SharesStorageWith(const STBlob& other) const { return storage_ == other.storage_; }

 private:
  struct Storage;
  static const std::shared_ptr<Storage>& SharedEmptyStorage();
  std::shared_ptr<Storage> storage_;
};

}  // namespace relayd
