// The utility's sheet nibs, registered as builders in the nib registry
// under the application's bundle identifier:
//
//   "GuidanceSheet"      a sheet window with the printer image view, the
//                        message and informative fields and four buttons
//                        (OK, Cancel, extra, second extra; the second extra
//                        button starts hidden), owned by a
//                        GuidanceSheetController;
//   "NotificationSheet"  a sheet window with the printer image view, the
//                        message field and one button whose action is
//                        cancelJob:, owned by a NotificationSheetController.
//
// The printer image is the main bundle's image "Printer" (none when the
// bundle lacks it: the image view stays empty).
#pragma once

#include <suite/vendor.h>

namespace caretaker {

inline constexpr const char kSheetNibTable[] = SUITE_VENDOR_PREFIX ".VQPrinterUtility";
inline constexpr const char kGuidanceSheetNibName[] = "GuidanceSheet";
inline constexpr const char kNotificationSheetNibName[] = "NotificationSheet";

// Registers both builders; once per process, later calls do nothing.
void registerSheetNibs();

}  // namespace caretaker
