// Byte buffers of the I/O library: the locked base TZEPIOBuffer, the ring
// buffer that the write buffer's send thread drains, and a plain buffer.
#pragma once

#include <printerio/TZEPIOBase.h>
#include <printerio/ZEPIOStatus.h>

#include <cstdint>
#include <memory>
#include <mutex>

namespace printerio {

class TZEPIOBuffer : public TZEPIOBase {
 public:
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

  virtual ZEPIOStatus Initialize(std::int64_t size) = 0;
  // length: bytes offered in, bytes taken out. 1 when not all were taken.
  virtual ZEPIOStatus PutData(const std::uint8_t* data, std::uint64_t* length) = 0;
  // All or nothing: 1 (and length 0) when the bytes do not all fit.
  virtual ZEPIOStatus PutAllData(const std::uint8_t* data, std::uint64_t* length) = 0;
  // length: capacity in, bytes delivered out.
  virtual ZEPIOStatus GetData(std::uint8_t* data, std::uint64_t* length) = 0;
  virtual std::uint64_t GetDataSize() = 0;
  virtual std::uint64_t GetFreeSize() = 0;
  virtual void ClearBuffer() = 0;

 protected:
  TZEPIOBuffer() = default;
  ~TZEPIOBuffer() override = default;

 private:
  std::mutex mutex_;
};

// A ring of bytes; positions wrap to the start of the storage. Not locked
// itself: its owner guards it.
class TZEPIORingBuffer : public TZEPIOBuffer {
 public:
  TZEPIORingBuffer() = default;

  // -50 for a negative size, -1 when storage exists, -108 when it cannot be had.
  ZEPIOStatus Initialize(std::int64_t size) override;
  ZEPIOStatus PutData(const std::uint8_t* data, std::uint64_t* length) override;
  ZEPIOStatus PutAllData(const std::uint8_t* data, std::uint64_t* length) override;
  ZEPIOStatus GetData(std::uint8_t* data, std::uint64_t* length) override;
  std::uint64_t GetDataSize() override { return held_; }
  std::uint64_t GetFreeSize() override { return capacity_ - held_; }
  void ClearBuffer() override;

  std::uint64_t WritePosition() const { return writePosition_; }
  std::uint64_t ReadPosition() const { return readPosition_; }

 protected:
  ~TZEPIORingBuffer() override = default;

 private:
  std::unique_ptr<std::uint8_t[]> storage_;
  std::uint64_t writePosition_ = 0;
  std::uint64_t readPosition_ = 0;
  std::uint64_t capacity_ = 0;
  std::uint64_t held_ = 0;
};

// Bytes appended from the start; reading copies without removing.
class TZEPIOSimpleBuffer : public TZEPIOBuffer {
 public:
  TZEPIOSimpleBuffer() = default;

  ZEPIOStatus Initialize(std::int64_t size) override;
  ZEPIOStatus PutData(const std::uint8_t* data, std::uint64_t* length) override;
  ZEPIOStatus PutAllData(const std::uint8_t* data, std::uint64_t* length) override;
  ZEPIOStatus GetData(std::uint8_t* data, std::uint64_t* length) override;
  std::uint64_t GetDataSize() override { return held_; }
  std::uint64_t GetFreeSize() override { return capacity_ - held_; }
  void ClearBuffer() override { held_ = 0; }

 protected:
  ~TZEPIOSimpleBuffer() override = default;

 private:
  std::unique_ptr<std::uint8_t[]> storage_;
  std::uint64_t capacity_ = 0;
  std::uint64_t held_ = 0;
};

}  // namespace printerio
