/*
 * Fills a broken-down local time with either the fixed default date or the current clock reading.
 */
#include "mfc/COleDateTime.h"

namespace relayd {

COleDateTime::COleDateTime() {
  fields_.tm_year = 1899 - 1900;
  fields_.tm_mon = 11;
  fields_.tm_mday = 30;
}

COleDateTime COleDateTime::GetCurrentTime() {
  COleDateTime value;
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &value.fields_);
  return value;
}

}  // namespace relayd
