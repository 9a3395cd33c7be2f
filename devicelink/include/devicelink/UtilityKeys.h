// Request function names and keys of the utility control plug-in beyond
// those the command builder's requests share (ZEPUtilityCommandKeys.h).
// Each constant's text is its own name.
#pragma once

#include <commandforge/ZEPUtilityCommandKeys.h>

#define DEVICELINK_KEY(name) inline constexpr const char* name = #name

// Maintenance functions not among the command builder's table keys.
DEVICELINK_KEY(ZEPUtilitySheetCleaning);
DEVICELINK_KEY(ZEPUtilityAgitation);
DEVICELINK_KEY(ZEPUtilityPthPattern);
DEVICELINK_KEY(ZEPUtilityFeedAdjustment);
DEVICELINK_KEY(ZEPUtilityPowerOff);
DEVICELINK_KEY(ZEPUtilityMaintenanceOption);
// Setting functions.
DEVICELINK_KEY(ZEPUtilitySetAutoPowerSettings);
DEVICELINK_KEY(ZEPUtilitySetSilentMode);
DEVICELINK_KEY(ZEPUtilitySetCustomSettings);
DEVICELINK_KEY(ZEPUtilitySetPlainPaperFeeder);
// Custom setting keys.
DEVICELINK_KEY(ZEPUtilitySetAutoPowerOffBattery);
DEVICELINK_KEY(ZEPUtilitySetScanDelayMode);
DEVICELINK_KEY(ZEPUtilitySetPageDelayMode);
DEVICELINK_KEY(ZEPUtilitySetSmearDelayMode);
DEVICELINK_KEY(ZEPUtilitySetEdgeDetection);
DEVICELINK_KEY(ZEPUtilitySetAutoAgitation);
DEVICELINK_KEY(ZEPUtilitySetPaperSizeDetection);
DEVICELINK_KEY(ZEPUtilitySetPreventPaperJam);
DEVICELINK_KEY(ZEPUtilitySetMediaSense);
DEVICELINK_KEY(ZEPUtilitySetPreventDoubleFeed);
// Media-resource functions.
DEVICELINK_KEY(ZEPUtilityUpdatePopHeader);
DEVICELINK_KEY(ZEPUtilityUpdateMDX);
DEVICELINK_KEY(ZEPUtilityUpdateMDN);
DEVICELINK_KEY(ZEPUtilityUpdateICCProfile);
// The plug-in's posting of a completed status read: the printer-state
// reasons (array of strings, as the command filter would set them on the
// queue) that carry the values read.
DEVICELINK_KEY(ZEPUtilityPrinterStateReasons);
// With them, the ink marker names the read set (array of strings, as the
// scheduler keeps the queue's "marker-names"), in ink order.
DEVICELINK_KEY(ZEPUtilityPrinterMarkerNames);

#undef DEVICELINK_KEY
