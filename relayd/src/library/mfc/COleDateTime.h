// COleDateTime: a date-time value in the system time zone.
#pragma once

#include <ctime>

namespace relayd {

class COleDateTime {
 public:
  // 30 December 1899, 00:00, in the system time zone.
  COleDateTime();
  static COleDateTime GetCurrentTime();

  int GetYear() const { return fields_.tm_year + 1900; }
  int GetMonth() const { return fields_.tm_mon + 1; }
  int GetDay() const { return fields_.tm_mday; }
  int GetHour() const { return fields_.tm_hour; }
  int GetMinute() const { return fields_.tm_min; }
  int GetSecond() const { return fields_.tm_sec; }

 private:
  std::tm fields_{};
};

}  // namespace relayd
