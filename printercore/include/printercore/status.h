// Status codes of Printercore's exported functions. 0 is success; failures
// are negative and grouped by family.
#pragma once

#include <cstdint>

// Generic.
inline constexpr int kPCNoErr = 0;
inline constexpr int kPCErrGeneric = -1;    // not found, not converted
inline constexpr int kPCErrBadParam = -50;  // bad argument, kind, type or option

// Paper and roll look-ups.
inline constexpr int kQKPaperErrParam = -29000;     // a required pointer is missing
inline constexpr int kQKPaperErrNotFound = -29001;  // nothing matches

// Settings, files and folders.
inline constexpr int kVQErrMissingArgument = -16000;  // also: not the driver's own PPD
inline constexpr int kVQErrNoFileURL = -16001;
inline constexpr int kVQErrFileNotReadable = -16002;  // a forms file to edit is missing
inline constexpr int kVQErrFieldMissing = -16003;     // a form lacks a field, or is not borderless
inline constexpr int kVQErrNotWritten = -16005;
inline constexpr int kVQErrPathNotMade = -16007;
inline constexpr int kVQErrUnknownModel = -16008;  // or no dictionary
inline constexpr int kVQErrBaseFolderMissing = -16009;
inline constexpr int kVQErrPathNotUsable = -16011;
inline constexpr int kVQErrItemMissing = -16012;  // or not removed; also: file not readable
inline constexpr int kVQErrValueMissing = -16013;
inline constexpr int kVQErrEmptyFileNotDeleted = -16014;
inline constexpr int kVQErrNotSynchronized = -16016;
inline constexpr int kVQErrOSVersionUnreadable = -16017;
inline constexpr int kVQErrMediaIDOutOfRange = -16018;
inline constexpr int kVQErrUnknownProfileType = -16019;

// Status bytes and device-URI settings: a missing or unusable specifier.
inline constexpr int kVQErrBadSpecifier = -17000;

// Usage-survey records (positive on purpose: the survey's own codes).
inline constexpr int kVQALMErrBadArgument = 1000;
inline constexpr int kVQALMErrNotSaved = 1001;
inline constexpr int kVQALMErrSaturated = 2000;

// A named data block of a PPD file is missing or not a property list.
inline constexpr int kVQErrNamedBlock = -9623;
