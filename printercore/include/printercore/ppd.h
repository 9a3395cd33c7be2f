// PPD access: finding a queue's PPD, telling whether it is the driver's own,
// reading attributes, writing attribute updates back through the scheduler,
// reading named data blocks, value conversions and the change information
// that the capability accessors start from.
//
// PPD handles come from platform/printing/cups_ppd.h (never include <cups/ppd.h>
// directly) and belong to the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"

// ---------------------------------------------------------------------------
// Queues and their PPD.

// The local path of the queue's PPD (fetched from the scheduler); none when
// the printer ID is not a valid queue name, the queue is unknown or has no PPD.
std::optional<std::string> VQUtilsCreatePPDPathWithPrinterID(std::string_view printerID);
// True when the queue's PPD opens and is the driver's own.
bool VQUtilsIsCUPSQueue(std::string_view printerID);

extern "C" {

// A PPD is the driver's own when its PC file name is absent or begins with
// "KLVQ"; also true for a missing PPD.
bool VQUtilsIsCUPSPPD(ppd_file_t* ppd);

// Attribute readers (the first attribute of that keyword). The value is lent
// from the PPD; true when the attribute is present.
bool VQUtilsGetCharPtrValueSettingsWithPPD(ppd_file_t* ppd, const char* keyword,
                                           const char** value);
// Decimal value (atoi) of the attribute; true when present.
bool VQUtilsGetLongValueSettingsWithPPD(ppd_file_t* ppd, const char* keyword, long* value);
// True when the attribute has a value.
bool VQUtilsGetCharValueSettingsWithPPD(ppd_file_t* ppd, const char* keyword);

// ---------------------------------------------------------------------------
// Attribute updates. A filter that runs under the scheduler writes
// "PPD: <keyword>=<value>" lines on standard error; the scheduler reads each
// line as options (the way cupsParseOptions does) and saves them into the
// queue's PPD when the job ends.
//
// A keyword must be 1 to 40 characters of [A-Za-z0-9_-]. A value must not
// hold control characters; one that holds a space, a quotation mark, an
// apostrophe or a backslash (or begins with "{") is written in double quotes
// with backslash escapes, so that a value can never set a second keyword.
// Lines longer than 1023 characters (before the newline) are refused, never
// cut. All of these give kVQErrMissingArgument (-16000) and write nothing.

// Writes "PPD: <keyword>=<value>"; -16000 also for a value of 0.
int VQUtilsStoreLongValueSettingsInPPD(const char* keyword, long value);
// Writes "PPD: <keyword>=<value>" (the value quoted when it needs to be).
int VQUtilsStoreCharValueSettingsInPPD(const char* keyword, const char* value);

}  // extern "C"

namespace printercore {
// The update line (with its newline) that the writers above put on standard
// error, or a failure saying why the keyword or value is refused.
// Values with a quotation mark are refused (the scheduler stores them
// unescaped, which would swallow the rest of the PPD).
platform::Result<std::string> formatPPDUpdateLine(std::string_view keyword, std::string_view value);
// The line "PPD: <keyword>="<value>"" for a value made only of characters
// that need no escape between quotation marks (no space, quotation mark,
// apostrophe, backslash or control character), such as base64 text.
platform::Result<std::string> formatPPDQuotedUpdateLine(std::string_view keyword,
                                                        std::string_view value);
inline constexpr std::size_t kMaxPPDUpdateKeywordLength = 40;
inline constexpr std::size_t kMaxPPDUpdateLineLength = 1023;
}  // namespace printercore

// ---------------------------------------------------------------------------
// Named data blocks: property lists carried in PPD comment lines
//   *%<name> START
//   *%XML: <line of the property list>
//   *%<name> END
// Fills *dictionary and returns 0; -50 for a block name over 512 characters
// or missing arguments, -9623 when the block is missing, unterminated or not
// a property list, the system's error number when the file cannot be opened.
int VQUtilsCopyNamedDictFromPPD(const char* ppdPath, const char* blockName,
                                std::optional<platform::Value>* dictionary);

// ---------------------------------------------------------------------------
// Value conversions between PPD value strings and numbers. True on success,
// false for missing arguments; the PPD argument, where present, must be given
// but is not read.

bool VQUtilsGetVQShortValueWithPPDCharValue(ppd_file_t* ppd, const char* value,
                                            std::int16_t* result);
bool VQUtilsGetVQShortValueWithPPDCFValue(ppd_file_t* ppd, std::optional<std::string_view> value,
                                          std::int16_t* result);
bool VQUtilsGetVQLongValueWithPPDCFValue(std::optional<std::string_view> value,
                                         std::uint32_t* result);
bool VQUtilsGetVQDoubleValueWithPPDCFValue(std::optional<std::string_view> value, double* result);
bool VQUtilsCreatePPDCFValueFromVQShortValue(ppd_file_t* ppd, std::int16_t value,
                                             std::string* result);
bool VQUtilsCreatePPDCFValueFromVQLongValue(std::uint32_t value, std::string* result);
bool VQUtilsCreatePPDCFValueFromVQDoubleValue(double value, std::string* result);
bool VQUtilsCreatePPDResolutionCFValue(std::int16_t x, std::int16_t y, std::string* result);
// Kept for callers of the older interface: converts nothing and answers 0.
int VQUtilsGetPPDCharValueFromVQShortValue(ppd_file_t* ppd, std::int16_t value, char* result);

// ---------------------------------------------------------------------------
// Change information: what the capability accessors start from.

struct tagChangeInfo {
  std::int32_t dbProfileSpec;  // KLVQDBProfileSpec, 0 when absent
  std::int16_t tableID;        // KLVQTableID, else cupsModelNumber; the model ID for foreign PPDs
  char nameTblPath[256];       // KLVQNameTblPath, else the model's name-table bundle
  char convName[16];           // KLVQConvName
  char iccProfilePath[512];    // foreign PPDs only: the model's ICC profile bundle
};

extern "C" {
// From an open PPD of the driver's own: 0; -16000 for missing arguments or a
// PPD that is not the driver's own; -1 when the profile specifier or table ID is
// a number too large for its field.
int VQUtilsReadChangeInfoFromPPDForCUPS(ppd_file_t* ppd, tagChangeInfo* info);
}
// From a queue: 0 or -1; -16000 for missing arguments or no PPD path. A queue
// whose PPD is not the driver's own is read through its make and model and
// the printer module named in its PPD.
int VQUtilsReadChangeInfoFromPPD(std::string_view printerID, tagChangeInfo* info);
