// Status codes of the printing manager's calls (0 is success).
#pragma once

namespace platform {

using PMStatus = int;
inline constexpr PMStatus kPMNoError = 0;
// A bad argument: an invalid key, a value of a kind the call does not take, a
// paper size that is not a finite positive length.
inline constexpr PMStatus kPMInvalidParameter = -50;
// The print settings hold nothing under the key (duplex never set, ...).
inline constexpr PMStatus kPMKeyNotFound = -9589;
// A page format without a paper, or a paper without what was asked of it.
inline constexpr PMStatus kPMInvalidPageFormat = -30876;
// Something the printing system did not do (the scheduler refused a job).
inline constexpr PMStatus kPMGeneralError = -30870;
// A buffer too small for what was asked of it.
inline constexpr PMStatus kPMValueOutOfRange = -30877;
// A session without a current printer.
inline constexpr PMStatus kPMInvalidPrintSession = -30879;
// A printer the scheduler does not know (any more).
inline constexpr PMStatus kPMInvalidPrinter = -30880;

}  // namespace platform
