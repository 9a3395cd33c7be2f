// The ring buffer and the plain buffer.
#include <printerio/TZEPIOBuffer.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace printerio {

namespace {

// Storage for a buffer, or null when the system cannot give it.
std::unique_ptr<std::uint8_t[]> allocateBytes(std::uint64_t size) {
  // size_t can be narrower than 64 bits, where new[] would otherwise be handed a shortened count.
  if (size > SIZE_MAX) return nullptr;
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size == 0 ? 1 : size]);
}

}  // namespace

// Works once per object: a second call gets -1 and leaves the storage and its bytes alone.
ZEPIOStatus TZEPIORingBuffer::Initialize(std::int64_t size) {
  if (size < 0) return kZEPIOParamErr;
  if (storage_) return -1;
  storage_ = allocateBytes(static_cast<std::uint64_t>(size));
  if (!storage_) return kZEPIOMemFullErr;
  capacity_ = static_cast<std::uint64_t>(size);
  ClearBuffer();
  return kZEPIONoErr;
}

// Takes what fits and returns 1 when bytes were left over, so the caller offers the rest again.
// The methods here take no lock; callers on different threads must serialise them.
ZEPIOStatus TZEPIORingBuffer::PutData(const std::uint8_t* data, std::uint64_t* length) {
  if (!storage_) {
    *length = 0;
    return -1;
  }
  if (*length == 0) return kZEPIONoErr;
  const std::uint64_t offered = *length;
  const std::uint64_t count = std::min(offered, capacity_ - held_);
  // A position may stand at the capacity; the next copy starts over at 0.
  if (writePosition_ >= capacity_) writePosition_ = 0;
  // The copy splits where the storage ends. With capacity 10, write position 8 and 5 bytes to
  // store, 2 go to the end and 3 to the front, and the position becomes 3.
  const std::uint64_t first = std::min(count, capacity_ - writePosition_);
  std::memcpy(storage_.get() + writePosition_, data, first);
  std::memcpy(storage_.get(), data + first, count - first);
  writePosition_ = count > first ? count - first : writePosition_ + first;
  held_ += count;
  *length = count;
  return count < offered ? 1 : kZEPIONoErr;
}

// All or nothing, for data that must not be split. Without storage it falls through to PutData for
// its -1.
ZEPIOStatus TZEPIORingBuffer::PutAllData(const std::uint8_t* data, std::uint64_t* length) {
  if (storage_ && *length > capacity_ - held_) {
    *length = 0;
    return 1;
  }
  return PutData(data, length);
}

ZEPIOStatus TZEPIORingBuffer::GetData(std::uint8_t* data, std::uint64_t* length) {
  if (*length == 0) return kZEPIONoErr;
  if (!storage_) {
    *length = 0;
    return kZEPIONoErr;
  }
  const std::uint64_t count = std::min(*length, held_);
  // Equal positions can mean full or empty, so held_ alone decides how much may be read.
  if (readPosition_ >= capacity_) readPosition_ = 0;
  const std::uint64_t first = std::min(count, capacity_ - readPosition_);
  std::memcpy(data, storage_.get() + readPosition_, first);
  std::memcpy(data + first, storage_.get(), count - first);
  readPosition_ = count > first ? count - first : readPosition_ + first;
  held_ -= count;
  *length = count;
  return kZEPIONoErr;
}

void TZEPIORingBuffer::ClearBuffer() {
  held_ = 0;
  writePosition_ = 0;
  readPosition_ = 0;
}

// Unlike the ring, this may be called again: new storage replaces the old and the held bytes are
// dropped.
ZEPIOStatus TZEPIOSimpleBuffer::Initialize(std::int64_t size) {
  if (size < 0) return kZEPIOParamErr;
  storage_ = allocateBytes(static_cast<std::uint64_t>(size));
  if (!storage_) return kZEPIOMemFullErr;
  capacity_ = static_cast<std::uint64_t>(size);
  held_ = 0;
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOSimpleBuffer::PutData(const std::uint8_t* data, std::uint64_t* length) {
  const std::uint64_t offered = *length;
  const std::uint64_t count = std::min(offered, capacity_ - held_);
  if (count) std::memcpy(storage_.get() + held_, data, count);
  held_ += count;
  *length = count;
  return count < offered ? 1 : kZEPIONoErr;
}

ZEPIOStatus TZEPIOSimpleBuffer::PutAllData(const std::uint8_t* data, std::uint64_t* length) {
  if (*length > capacity_ - held_) {
    *length = 0;  // nothing was taken
    return 1;
  }
  return PutData(data, length);
}

// Copies from the start and leaves held_ as it is, so a repeated call returns the same bytes.
ZEPIOStatus TZEPIOSimpleBuffer::GetData(std::uint8_t* data, std::uint64_t* length) {
  const std::uint64_t count = std::min(*length, held_);
  if (count) std::memcpy(data, storage_.get(), count);
  *length = count;
  return kZEPIONoErr;
}

}  // namespace printerio
