// Time stamps "yyyyMMddHHmmss" in UTC and local time.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "printercore/utils.h"
#include "time_parts.h"

namespace {

// Guards the clock that wallClock() returns. Both objects are function-local statics, so each is
// built on first use and can be called from another file's static initialiser.
std::mutex& clockMutex() {
  static std::mutex mutex;
  return mutex;
}

printercore::WallClock& wallClock() {
  static printercore::WallClock clock;
  return clock;
}

// Copies the clock under the lock and calls the copy after the lock is released, so a clock that
// itself calls setWallClock() cannot deadlock on this non-recursive mutex.
std::time_t currentTime() {
  printercore::WallClock clock;
  {
    std::lock_guard lock(clockMutex());
    clock = wallClock();
  }
  return clock ? clock() : std::time(nullptr);
}

constexpr std::size_t kStampSize = 15;  // 14 digits and the terminator

bool now(bool local, std::tm* parts) {
  const std::time_t seconds = currentTime();
  // std::time reports failure as -1. A replaced clock can return -1 too, which makes the stamps
  // and the date and time readers fail.
  if (seconds == static_cast<std::time_t>(-1)) return false;
  return (local ? ::localtime_r(&seconds, parts) : ::gmtime_r(&seconds, parts)) != nullptr;
}

// *result is null after every failure past the first check. On success the caller owns the stamp
// and must release it with free(), since it comes from malloc.
void makeStamp(bool local, char** result) {
  if (result == nullptr) return;
  *result = nullptr;
  std::tm parts{};
  if (!now(local, &parts)) return;
  char* stamp = static_cast<char*>(std::malloc(kStampSize));
  if (stamp == nullptr) return;
  const int written =
      std::snprintf(stamp, kStampSize, "%4d%02d%02d%02d%02d%02d", parts.tm_year + 1900,
                    parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  // snprintf returns the length it needed: 14 for year 2024, but 15 for year 10000, where the text
  // in the buffer is cut short.
  if (written != static_cast<int>(kStampSize) - 1) {  // a year beyond 9999
    std::free(stamp);
    return;
  }
  *result = stamp;
}

}  // namespace

namespace printercore {

WallClock setWallClock(WallClock clock) {
  std::lock_guard lock(clockMutex());
  WallClock previous = std::move(wallClock());
  wallClock() = std::move(clock);
  return previous;
}

bool currentUTCDate(int* year, int* month, int* day) {
  std::tm parts{};
  if (year == nullptr || month == nullptr || day == nullptr || !now(false, &parts)) return false;
  *year = parts.tm_year + 1900;
  *month = parts.tm_mon + 1;
  *day = parts.tm_mday;
  return true;
}

bool currentUTCTime(int* hour, int* minute, int* second) {
  std::tm parts{};
  if (hour == nullptr || minute == nullptr || second == nullptr || !now(false, &parts))
    return false;
  *hour = parts.tm_hour;
  *minute = parts.tm_min;
  *second = parts.tm_sec;
  return true;
}

}  // namespace printercore

extern "C" {
void QKUtilsCreateCurrentDateTimeString(char** result) { makeStamp(false, result); }
void QKUtilsCreateLocalCurrentDateTimeString(char** result) { makeStamp(true, result); }
}
