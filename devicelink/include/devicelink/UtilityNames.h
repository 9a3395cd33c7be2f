// The fixed names of the utility control plug-in: job types, command
// formats, bundle identifiers and where the command builder lives.
#pragma once

#include <suite/vendor.h>

namespace devicelink {

// Job types of a printer manager: the plug-in inside the maintenance
// framework, or the print queue's command filter.
inline constexpr const char* kJobTypePrinterController = "PrinterController";
inline constexpr const char* kJobTypeCommandFilter = "CommandFilter";

// Command formats of the command creator.
inline constexpr const char* kCommandTypeQKL = "VQCommandTypeQKL";    // framed text
inline constexpr const char* kCommandTypeTOLM = "VQCommandTypeTOLM";  // XML

// Bundles that carry the control switches (ZEPUtilityControl.plist).
inline constexpr const char* kControlPluginBundleID =
    SUITE_VENDOR_PREFIX ".vq.print.utility.control2";
inline constexpr const char* kCommandFilterBundleID =
    SUITE_VENDOR_PREFIX ".vq.print.utility.orderpress2";
inline constexpr const char* kControlInfoResource = "ZEPUtilityControl";

}  // namespace devicelink
