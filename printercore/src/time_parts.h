// The current date and time in UTC (Gregorian calendar), for the command
// builders and usage-survey records of Printercore (internal).
#pragma once

namespace printercore {

// False when the clock or the calendar cannot be read.
bool currentUTCDate(int* year, int* month, int* day);
bool currentUTCTime(int* hour, int* minute, int* second);

}  // namespace printercore
