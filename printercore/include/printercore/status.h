// Status codes of Printercore's exported functions. 0 is success; failures
// are negative and grouped by family.
#pragma once

#include <cstdint>

// Generic.
inline constexpr int kPCNoErr = 0;
inline constexpr int kPCErrGeneric = -1;     // not found, not converted
inline constexpr int kPCErrBadParam = -50;   // bad argument, kind, type or option

// Paper and roll look-ups.
inline constexpr int kQKPaperErrParam = -29000;     // a required pointer is missing
inline constexpr int kQKPaperErrNotFound = -29001;  // nothing matches

// Settings, files and folders.
inline constexpr int kVQErrMissingArgument = -16000;  // also: not the driver's own PPD
inline constexpr int kVQErrNoFileURL = -16001;
inline constexpr int kVQErrNotWritten = -16005;
inline constexpr int kVQErrBaseFolderMissing = -16009;
inline constexpr int kVQErrPathNotUsable = -16011;
inline constexpr int kVQErrItemMissing = -16012;  // or not removed
inline constexpr int kVQErrOSVersionUnreadable = -16017;
inline constexpr int kVQErrMediaIDOutOfRange = -16018;
inline constexpr int kVQErrUnknownProfileType = -16019;

// A named data block of a PPD file is missing or not a property list.
inline constexpr int kVQErrNamedBlock = -9623;
