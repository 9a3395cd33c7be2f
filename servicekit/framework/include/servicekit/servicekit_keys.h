// The names and numbers of the maintenance framework's contract with its
// callers: the status notification's keys and status codes, the result codes
// of the media flows, the job types, the action history's keys and the
// command keywords of the requests. Each key's text is its own name.
#pragma once

#include <cstdint>

namespace servicekit {

#define SERVICEKIT_KEY(name) inline constexpr const char* name = #name

// --- status notification ----------------------------------------------------
// userInfo keys of every status notification.
SERVICEKIT_KEY(ZEPUtilityStatusMessage);  // present only for a non-empty text
SERVICEKIT_KEY(ZEPUtilityEventCode);
SERVICEKIT_KEY(ZEPUtilityStatusCode);
SERVICEKIT_KEY(ZEPPMStatusCodeKey);
SERVICEKIT_KEY(ZEPPMStatusCustomInfo);
// Custom info of a media update: the percentage done, a float number.
SERVICEKIT_KEY(ZEPPMStatusCustomInfo_Progress);

// Event codes.
inline constexpr int kEventInformation = 0;
inline constexpr int kEventError = 1;
inline constexpr int kEventReasonsSet = 2;
inline constexpr int kEventReasonsCleared = 3;

// ZEPPMStatusCode: each notification carries exactly one of these. Callers
// test bits: 0x0300 for either waiting bit, 0x1000 for a queue that is gone.
enum ZEPPMStatusCode : std::uint16_t {
  kZEPPMStatusStarted = 0x0001,
  kZEPPMStatusProgress = 0x0002,
  kZEPPMStatusEnded = 0x0004,
  kZEPPMStatusCancelled = 0x0020,
  kZEPPMStatusJobPending = 0x0100,
  kZEPPMStatusJobHeld = 0x0200,
  kZEPPMStatusError = 0x8000,
  kZEPPMStatusQueueGoneBit = 0x1000,
  kZEPPMStatusQueueInvalid = 0x9000,  // error together with the queue-gone bit
};

// Request bits of updatePrinterStatusWithRequests.
enum ZEPStatusRequest : std::int32_t {
  kStatusRequestInkLevels = 0x01,
  kStatusRequestPrinterSettings = 0x02,
  kStatusRequestAlignment = 0x04,
  kStatusRequestBattery = 0x08,
  kStatusRequestWasteInk = 0x10,
  kStatusRequestMediaParameters = 0x20,
};

// Results of a media update (updateMediaResult) and a media correction
// (correctMediaResult).
inline constexpr std::uint32_t kMediaResultDone = 0;
inline constexpr std::uint32_t kMediaResultAuthorizationRefused = 1;
inline constexpr std::uint32_t kMediaResultICCRegistrationFailed = 2;
inline constexpr std::uint32_t kMediaResultPPDEditFailed = 4;  // correction: saving failed
inline constexpr std::uint32_t kMediaResultPPDSaveFailed = 8;  // update only
inline constexpr std::uint32_t kMediaResultMediaInfoFailed = 16;
inline constexpr std::uint32_t kMediaResultMediaNamesFailed = 32;
inline constexpr std::uint32_t kMediaResultProfilesFailed = 64;
inline constexpr std::uint32_t kMediaResultNoMedia = 128;
inline constexpr std::uint32_t kMediaResultAuthorizationCancelled = 256;
inline constexpr std::uint32_t kMediaResultOtherFailure = 0xFFFF;  // also while running

// --- job types ----------------------------------------------------------------
// What the status interpreter gives a request's start message for, and what
// the utility control plug-in runs the same operations as.
enum ZEPJobType : int {
  kJobTypeCleaning = 16,
  kJobTypeTestPrint = 32,
  kJobTypeHeadAlignmentManual = 33,
  kJobTypeHeadAlignment = 34,
  kJobTypeSetting = 48,
  kJobTypeAgitation = 80,
  kJobTypeStatus = 160,
  kJobTypeMediaCheck = 176,
  kJobTypeMediaUpdate = 177,
  kJobTypeMediaCorrection = 179,
};

// --- action history -------------------------------------------------------------
SERVICEKIT_KEY(ZEPPrinterHistoryAction);
SERVICEKIT_KEY(ZEPPrinterHistoryParam);
inline constexpr std::size_t kActionHistoryCapacity = 6;

// --- command keywords (history, command jobs, plug-in jobs) ---------------------
SERVICEKIT_KEY(ZEPUtilityCleaning);
SERVICEKIT_KEY(ZEPUtilityDeepCleaning);
SERVICEKIT_KEY(ZEPUtilitySystemCleaning);
SERVICEKIT_KEY(ZEPUtilityRollerCleaning);
SERVICEKIT_KEY(ZEPUtilityPlatenCleaning);
SERVICEKIT_KEY(ZEPUtilitySheetCleaning);
SERVICEKIT_KEY(ZEPUtilityAgitation);
SERVICEKIT_KEY(ZEPUtilityNozzleCheck);
SERVICEKIT_KEY(ZEPUtilityFeedAdjustment);
SERVICEKIT_KEY(ZEPUtilityHeadAlignment);
SERVICEKIT_KEY(ZEPUtilityHeadAlignmentCheck);
SERVICEKIT_KEY(ZEPUtilityPthPattern);
SERVICEKIT_KEY(ZEPUtilityResetInkCounter);
SERVICEKIT_KEY(ZEPUtilityPowerOff);
SERVICEKIT_KEY(ZEPUtilitySetHeadAlignment);
SERVICEKIT_KEY(ZEPUtilitySetSilentMode);
SERVICEKIT_KEY(ZEPUtilitySetCustomSettings);
SERVICEKIT_KEY(ZEPUtilitySetAutoPowerSettings);
SERVICEKIT_KEY(ZEPUtilitySetPlainPaperFeeder);
SERVICEKIT_KEY(ZEPUtilitySetInkDetection);
SERVICEKIT_KEY(ZEPUtilitySaveAccountID);
SERVICEKIT_KEY(ZEPUtilitySavePPDKeywords);
SERVICEKIT_KEY(ZEPUtilityUpdateSetting);
SERVICEKIT_KEY(ZEPUtilityUpdatePrinterStatus);
SERVICEKIT_KEY(ZEPUtilityUpdateInkLevel);
SERVICEKIT_KEY(ZEPUtilityDeleteFile);
SERVICEKIT_KEY(ZEPUtilityUpdatePPD);
SERVICEKIT_KEY(ZEPUtilityMaintenance);
SERVICEKIT_KEY(ZEPUtilityCheckUpdateMedia);
SERVICEKIT_KEY(ZEPUtilityUpdateMedia);
SERVICEKIT_KEY(ZEPUtilityCorrectMedia);
// The plug-in's media-resource jobs (printerCurrentJob).
SERVICEKIT_KEY(ZEPUtilityUpdatePopHeader);
SERVICEKIT_KEY(ZEPUtilityUpdateMDX);
SERVICEKIT_KEY(ZEPUtilityUpdateMDN);
SERVICEKIT_KEY(ZEPUtilityUpdateICCProfile);

// --- request fields -------------------------------------------------------------
SERVICEKIT_KEY(ZEPUtilityCleaningGroupType);
SERVICEKIT_KEY(ZEPUtilityCleaningCount);
SERVICEKIT_KEY(ZEPUtilityCleaningNumber);
SERVICEKIT_KEY(ZEPUtilityFeederType);
SERVICEKIT_KEY(ZEPUtilityCartridgeType);
SERVICEKIT_KEY(ZEPUtilityPaperType);
SERVICEKIT_KEY(ZEPUtilityCustomPaperType);
SERVICEKIT_KEY(ZEPUtilityHeadAlignmentType);
SERVICEKIT_KEY(ZEPUtilityHeadAlignmentPage);
SERVICEKIT_KEY(ZEPUtilityMaintenanceOption);
SERVICEKIT_KEY(ZEPUtilityResetInkCounterGroupType);
SERVICEKIT_KEY(ZEPUtilitySetSilentSetting);
SERVICEKIT_KEY(ZEPUtilitySilentStartTime);
SERVICEKIT_KEY(ZEPUtilitySilentEndTime);
SERVICEKIT_KEY(ZEPUtilityAccountID);
SERVICEKIT_KEY(ZEPUtilityUserName);
SERVICEKIT_KEY(ZEPUtilityFileUUIDs);
SERVICEKIT_KEY(ZEPUtilityDebugMode);
SERVICEKIT_KEY(ZEPUtilityDebugModeOn);
SERVICEKIT_KEY(ZEPUtilityICCProfileName);
SERVICEKIT_KEY(ZEPUtilityHeadAlignment_Manual);

// --- status values ----------------------------------------------------------------
// maintenanceSettings keys.
SERVICEKIT_KEY(ZEPUtilityAutoPowerOn);
SERVICEKIT_KEY(ZEPUtilityAutoPowerOff);
SERVICEKIT_KEY(ZEPUtilityAutoPowerOffBattery);
SERVICEKIT_KEY(ZEPUtilitySilentMode);
SERVICEKIT_KEY(ZEPUtilityDryLevel);
SERVICEKIT_KEY(ZEPUtilityPlainPaperFeeder);
SERVICEKIT_KEY(ZEPUtilityPaperSizeDetection);
SERVICEKIT_KEY(ZEPUtilityPaperGap);
SERVICEKIT_KEY(ZEPUtilityInkDetection);
SERVICEKIT_KEY(ZEPUtilityAutoAgitation);
SERVICEKIT_KEY(ZEPUtilityPreventPaperJam);
SERVICEKIT_KEY(ZEPUtilityPreventDoubleFeed);
// The plain-paper feeders as the settings views compare them.
SERVICEKIT_KEY(ZEPUtilityFeeder_Bin1);
SERVICEKIT_KEY(ZEPUtilityFeeder_Bin2);
// regiRequest and batteryLevel keys.
SERVICEKIT_KEY(ZEPUtilityRegiRequestSimple);
SERVICEKIT_KEY(ZEPUtilityRegiRequestPTH);
SERVICEKIT_KEY(ZEPPrinterBatteryStatus);
SERVICEKIT_KEY(ZEPPrinterBatteryLevel);

#undef SERVICEKIT_KEY

}  // namespace servicekit
