// TZEPIORWBase: the common base of the write buffer and the read buffer,
// with the small locked-variable and sleep helpers their threads share.
#pragma once

#include <printerio/TZEPIOBase.h>
#include <printerio/TZEPIOGenericIO.h>
#include <printerio/ZEPIOStatus.h>

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>

namespace printerio {

class TZEPIORWBase : public TZEPIOBase {
 public:
  // mode: 0 direct (no thread), 1 threaded; any other mode is -50.
  virtual ZEPIOStatus Open(std::int16_t mode, TZEPIOGenericIO* transport, std::int16_t modelID,
                           std::int16_t logFlag) = 0;
  virtual ZEPIOStatus Close() = 0;
  virtual ZEPIOStatus GetDataSize(std::uint64_t* size) = 0;
  virtual ZEPIOStatus GetFreeSize(std::uint64_t* size) = 0;
  virtual ZEPIOStatus GetBufferSize(std::uint64_t* size) = 0;
  virtual ZEPIOStatus ClearBuffer() = 0;
  virtual ZEPIOStatus CheckError() = 0;

  static ZEPIOStatus MutexSInt32Set(std::mutex& mutex, std::int32_t& variable, std::int32_t value);
  // Copies the variable into out and, when clear is non-zero, sets it to 0.
  static ZEPIOStatus MutexSInt32Get(std::mutex& mutex, std::int32_t& variable, std::int32_t* out,
                                    std::uint8_t clear);
  // Waits on the condition for at most the given microseconds; 0 returns at once.
  static void ThreadSleep(std::mutex& mutex, std::condition_variable& condition,
                          std::int64_t microseconds);
  static void MicrosecondsToTimespec(std::int64_t microseconds, struct timespec* time);

  // Called on the buffer's thread each time it has recorded an error of the
  // link, so that a caller can wait for that instead of asking CheckError
  // again and again. Set before Open.
  using ErrorHook = std::function<void(ZEPIOStatus)>;
  void SetErrorHook(ErrorHook hook) { errorHook_ = std::move(hook); }

 protected:
  TZEPIORWBase() = default;
  ~TZEPIORWBase() override = default;
  // Stores the thread's error under its mutex, then tells the hook.
  void RecordThreadError(std::mutex& mutex, std::int32_t& variable, ZEPIOStatus status);

 private:
  ErrorHook errorHook_;
};

}  // namespace printerio
