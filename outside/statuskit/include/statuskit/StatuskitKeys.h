// Keys of the dictionaries Statuskit answers: error information, inks, waste
// inks, media, battery and page information. The status library reads the same keys.
#pragma once

namespace statuskit {

inline constexpr const char* kStatuskitErrorInfoEventCode = "StatuskitErrorInfoEventCode";
inline constexpr const char* kStatuskitErrorInfoState = "StatuskitErrorInfoState";
inline constexpr const char* kStatuskitErrorInfoMessage = "StatuskitErrorInfoMessage";
inline constexpr const char* kStatuskitErrorInfoStdReasons = "StatuskitErrorInfoStdReasons";
inline constexpr const char* kStatuskitErrorInfoReasons = "StatuskitErrorInfoReasons";
// The queue setup tool reads the reasons under this name.
inline constexpr const char* kZEPStatusErrorInfoReasons = "ZEPStatusErrorInfoReasons";

inline constexpr const char* kStatuskitInkInfoColor = "StatuskitInkInfoColor";
inline constexpr const char* kStatuskitInkInfoLevel = "StatuskitInkInfoLevel";
inline constexpr const char* kStatuskitInkInfoIcon = "StatuskitInkInfoIcon";
inline constexpr const char* kStatuskitInkInfoMessage = "StatuskitInkInfoMessage";
inline constexpr const char* kStatuskitInkInfoRGB = "StatuskitInkInfoRGB";
inline constexpr const char* kStatuskitInkInfoModel = "StatuskitInkInfoModel";
inline constexpr const char* kStatuskitInkInfoLowerThreshold = "StatuskitInkInfoLowerThreshold";

inline constexpr const char* kStatuskitWasteInkInfoLevel = "StatuskitWasteInkInfoLevel";
inline constexpr const char* kStatuskitWasteInkInfoIcon = "StatuskitWasteInkInfoIcon";
inline constexpr const char* kStatuskitWasteInkInfoMessage = "StatuskitWasteInkInfoMessage";
inline constexpr const char* kStatuskitWasteInkInfoRGB = "StatuskitWasteInkInfoRGB";
inline constexpr const char* kStatuskitWasteInkInfoModel = "StatuskitWasteInkInfoModel";

inline constexpr const char* kStatuskitMediaInfoPhysicalInputbin =
    "StatuskitMediaInfoPhysicalInputbin";
inline constexpr const char* kStatuskitMediaInfoCurrentCustomPapertype =
    "StatuskitMediaInfoCurrentCustomPapertype";
inline constexpr const char* kStatuskitMediaInfoCurrentpapertype =
    "StatuskitMediaInfoCurrentpapertype";
inline constexpr const char* kStatuskitMediaInfoCurrentpapersize =
    "StatuskitMediaInfoCurrentpapersize";
inline constexpr const char* kStatuskitMediaInfoDetection = "StatuskitMediaInfoDetection";
inline constexpr const char* kStatuskitMediaInfoLingerLength = "StatuskitMediaInfoLingerLength";
inline constexpr const char* kStatuskitMediaInfoCurrentPapersizeWidth =
    "StatuskitMediaInfoCurrentPapersizeWidth";
// The queue setup tool's name for "this feeder is an optional unit": the
// number 1 for an option bin, else 0 (the tool tests for the number).
inline constexpr const char* kZEPStatusMediaInfoIsOptionBin = "ZEPStatusMediaInfoIsOptionBin";

// A battery-powered printer's battery: its state as the printer words it
// ("charging", "low", "ac" ...) and its charge in percent.
inline constexpr const char* kStatuskitBatteryInfoState = "StatuskitBatteryInfoState";
inline constexpr const char* kStatuskitBatteryInfoLevel = "StatuskitBatteryInfoLevel";

inline constexpr const char* kStatuskitPageInfoCurrent = "StatuskitPageInfoCurrent";
inline constexpr const char* kStatuskitPageInfoCompleted = "StatuskitPageInfoCompleted";

}  // namespace statuskit
