// Keys and fixed values of the command builder's request dictionaries. Each
// constant's text is its own name, as every part of the suite writes it.
#pragma once

// Turns each listed identifier into a string constant spelled the same, so that a request
// dictionary and the code reading it agree on the text. The # operator quotes the argument:
// ZEP_UTILITY_KEY(ZEPUtilityJobID) defines ZEPUtilityJobID as "ZEPUtilityJobID". Renaming a
// constant therefore also changes the key text, and data holding the old spelling no longer
// matches. Being inline, each constant is one object however many sources include the header.
#define ZEP_UTILITY_KEY(name) inline constexpr const char* name = #name

ZEP_UTILITY_KEY(ZEPUtilityJobID);
ZEP_UTILITY_KEY(ZEPUtilityJobServiceType);
ZEP_UTILITY_KEY(ZEPUtilityBidi);
// The job name, user name, computer name and host also feed the print job's start document, where
// the caller must already have made them fit for XML.
ZEP_UTILITY_KEY(ZEPUtilityJobName);
ZEP_UTILITY_KEY(ZEPUtilityUserName);
ZEP_UTILITY_KEY(ZEPUtilityComputerName);
ZEP_UTILITY_KEY(ZEPUtilityJobDescription);
ZEP_UTILITY_KEY(ZEPUtilityHost);
ZEP_UTILITY_KEY(ZEPUtilityMode);
ZEP_UTILITY_KEY(ZEPUtilityMismatchMode);
ZEP_UTILITY_KEY(ZEPUtilityPaperSizeDetection);
ZEP_UTILITY_KEY(ZEPUtilityDateTime);
ZEP_UTILITY_KEY(ZEPUtilityCommandAuto);
ZEP_UTILITY_KEY(ZEPUtilityCommandOff);
ZEP_UTILITY_KEY(ZEPUtilitySetAutoPowerOff);
ZEP_UTILITY_KEY(ZEPUtilitySetAutoPowerOn);
ZEP_UTILITY_KEY(ZEPUtilitySetSilentSetting);
ZEP_UTILITY_KEY(ZEPUtilitySettingTime);
ZEP_UTILITY_KEY(ZEPUtilitySettingOn);
ZEP_UTILITY_KEY(ZEPUtilitySettingOff);
ZEP_UTILITY_KEY(ZEPUtilitySilentStartTime);
ZEP_UTILITY_KEY(ZEPUtilitySilentEndTime);
ZEP_UTILITY_KEY(ZEPUtilitySilentTime);
ZEP_UTILITY_KEY(ZEPUtilityCleaningGroupType);
ZEP_UTILITY_KEY(ZEPUtilityCleaning_All);
ZEP_UTILITY_KEY(ZEPUtilityCleaning_Group1);
ZEP_UTILITY_KEY(ZEPUtilityCleaning_Group2);
ZEP_UTILITY_KEY(ZEPUtilityCleaning_Group3);
ZEP_UTILITY_KEY(ZEPUtilityPaperType);
ZEP_UTILITY_KEY(ZEPUtilityCustomPaperType);
ZEP_UTILITY_KEY(ZEPUtilityFeederType);
ZEP_UTILITY_KEY(ZEPUtilityFeeder_General);
ZEP_UTILITY_KEY(ZEPUtilityAppDataFormat);
ZEP_UTILITY_KEY(ZEPUtilityIccName);
ZEP_UTILITY_KEY(ZEPUtilityHeadAlignmentType);
ZEP_UTILITY_KEY(ZEPUtilityHeadAlignmentPage);
ZEP_UTILITY_KEY(ZEPUtilityResetInkCounterGroupType);
ZEP_UTILITY_KEY(ZEPUtilityResetInkCounter_All);
// Command-table keys of the framed text format.
ZEP_UTILITY_KEY(ZEPUtilityCleaning);
ZEP_UTILITY_KEY(ZEPUtilityDeepCleaning);
ZEP_UTILITY_KEY(ZEPUtilitySystemCleaning);
ZEP_UTILITY_KEY(ZEPUtilityRollerCleaning);
ZEP_UTILITY_KEY(ZEPUtilityPlatenCleaning);
ZEP_UTILITY_KEY(ZEPUtilityNozzleCheck);
// This text begins with the whole of ZEPUtilityHeadAlignment, so keys must be compared in full,
// not by prefix.
ZEP_UTILITY_KEY(ZEPUtilityHeadAlignmentCheck);
ZEP_UTILITY_KEY(ZEPUtilityHeadAlignment);
ZEP_UTILITY_KEY(ZEPUtilityResetInkCounter);
ZEP_UTILITY_KEY(ZEPUtilitySetPaperGap);
ZEP_UTILITY_KEY(ZEPUtilitySetMediaDetection);
ZEP_UTILITY_KEY(ZEPUtilitySetInkDetection);
ZEP_UTILITY_KEY(ZEPUtilitySetDryLevel);
ZEP_UTILITY_KEY(ZEPUtilitySetHeadAlignment);
// Format choice and per-model facts.
ZEP_UTILITY_KEY(ZEPUtilityCommandType);

#undef ZEP_UTILITY_KEY
