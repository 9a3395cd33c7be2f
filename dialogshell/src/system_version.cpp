// System version tests, by the platform's (emulated) version or by the
// version a PPD records.
#include "dialogshell/shell_helpers.h"
#include "printercore/utils.h"

namespace {

// Compared with 10.<minor>, patch level skipped: -1 older, 0 equal, 1 newer, 5 unknown.
int compareWith(int minor) { return ZEPUtilsCompareVersionWithGestaltVersion(10, minor, -1); }
bool equalOrNewer(int result) { return result == 0 || result == 1; }

}  // namespace

bool RunningOn106OrLater() { return equalOrNewer(compareWith(6)); }
bool RunningOn107OrLater() { return equalOrNewer(compareWith(7)); }
bool RunningOn107() { return compareWith(7) == 0; }
bool RunningOn109OrLater() { return equalOrNewer(compareWith(9)); }
bool RunningOn109() { return compareWith(9) == 0; }
bool RunningOn1010OrLater() { return equalOrNewer(compareWith(10)); }
bool RunningOn1012OrLater() { return equalOrNewer(compareWith(12)); }
bool RunningOn1015OrLater() { return equalOrNewer(compareWith(15)); }

bool RunningOn109OrLaterWithPPD(ppd_file_t* ppd) {
  return equalOrNewer(ZEPUtilsCompareVersionWithPPD(10, 9, -1, ppd));
}
