// File, string, time-stamp and system-version helpers.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"

// ---------------------------------------------------------------------------
// Property-list files.

// The property list in a file (two attempts, 1 ms apart); none when it cannot
// be read or parsed.
std::optional<platform::Value> QKUtilsCreatePlistWithURL(const std::filesystem::path& file);
// Writes plist as an XML property list, atomically (a temporary file in the
// same folder, then rename; never through a symbolic link): 0; -16000 for a
// missing argument, -16001 for an unusable path, -16005 when not written.
int QKUtilsCreatePlistFile(const platform::Value* plist, std::optional<std::string_view> path);
// The resource (name with its extension) of the bundle with that identifier,
// read as a property list; none when the bundle or resource is missing.
std::optional<platform::Value> QKUtilsCreatePlistFromFileInResourceDirectory(
    std::string_view bundleIdentifier, std::string_view resourceName);
// The resources folder of the bundle with that identifier; none when the
// bundle is not found.
std::optional<std::string> QKUtilsGetResourceDirectoryPathWithIdentifier(
    std::string_view bundleIdentifier);

// ---------------------------------------------------------------------------
// Folders and files.

extern "C" {

// Creates every missing folder of relativePath below basePath ("/" when
// null): 0; -16011 for a missing relative path or an unusable component
// ("..", control characters), -16009 when the base folder is missing, -16005
// when a folder cannot be created. New folders are 0755, or, inside the
// suite's shared state folder, 2775 with the suite's shared group. Existing
// folders are left as they are.
int ZEPUtilsCreateDirectoryIfAbsence(const char* basePath, const char* relativePath);
int QKUtilsCreateDirectoryIfAbsence(const char* basePath, const char* relativePath);

// Adds the mode's permission bits to the item's: 0; -16000 missing path,
// -16011 unusable path, -16012 nothing at the path (or the change failed).
// Permissions are never reduced.
int ZEPUtilsChangePermission(const char* path, std::uint16_t mode, bool directory);
int QKUtilsChangePermission(const char* path, std::uint16_t mode, bool directory);

// True when a file or folder exists at path (flag is ignored).
bool ZEPUtilsDoesPathExist(const char* path, bool flag);
bool VQUtilsDoesPathExist(const char* path, bool flag);

// Removes a file (or an empty folder): 0; -16000 missing path, -16012 not removed.
int ZEPUtilDeleteFile2(const char* path);
int ZEPUtilDeleteFile(const char* path);

}  // extern "C"

// ---------------------------------------------------------------------------
// Strings.

// *slot becomes first + second; nothing when an argument is missing.
void QKUtilsCreateCFStringFromCFStrings(std::optional<std::string>* slot,
                                        std::optional<std::string_view> first,
                                        std::optional<std::string_view> second);
// Percent-encodes (UTF-8) every character outside the URL query set and each
// of :/?#[]@!$&'()*+,;= : 0, or -50 for a missing output.
int ZEPUtilsAddingPercentEncoding(std::string_view text, std::string* encoded);
// Decodes percent escapes: 0, or -1 for a malformed escape or a result that is
// not UTF-8 (-50 for a missing output).
int ZEPUtilsRemovingPercentEncoding(std::string_view text, std::string* decoded);
// The main bundle's first preferred localization; without a main bundle the
// user's first preferred language ("en" when none).
std::string ZEPUtilsGetBundleLang();

// ---------------------------------------------------------------------------
// The wall clock behind every time stamp and time of day of Printercore
// (time stamps, the printer clock command, the quiet-mode window, survey
// dates). It is the system clock unless replaced; tests replace it to pin the
// time. Returns the previous clock; an empty function restores the system's.

namespace printercore {
using WallClock = std::function<std::time_t()>;
WallClock setWallClock(WallClock clock);
}  // namespace printercore

// ---------------------------------------------------------------------------
// Time stamps: 14 digits "yyyyMMddHHmmss" in a malloc'ed 15-byte buffer that
// the caller frees; *result is null on failure.

extern "C" {
void QKUtilsCreateCurrentDateTimeString(char** result);       // UTC
void QKUtilsCreateLocalCurrentDateTimeString(char** result);  // the system time zone

// ---------------------------------------------------------------------------
// System version (the platform's emulated version, see platform/core/system.h).

int ZEPUtilsGetOSVersion(int* major, int* minor, int* patch);
// 0, or -16017 when the version cannot be read.
int ZEPUtilsGetGestaltVersion(int* major, int* minor, int* patch);
// Compares the running system with major.minor.patch, skipping parts given
// as -1: -1 older, 1 newer, 0 equal, 5 when nothing was compared.
int ZEPUtilsCompareVersionWithGestaltVersion(int major, int minor, int patch);
// The same against the PPD's KLVQOSVer ("10.6.0", "v10.6.0"); 5 when the PPD
// or the attribute is missing or the value does not have three parts.
int ZEPUtilsCompareVersionWithPPD(int major, int minor, int patch, ppd_file_t* ppd);

// ---------------------------------------------------------------------------
// Buffers of the command-table library: a zeroed 20166-byte item array and a
// zeroed 216-byte paper record. 0, or -1 (nothing kept) when either fails.
inline constexpr std::size_t kZEPComComItemBufferSize = 20166;
inline constexpr std::size_t kZEPComComPaperBufferSize = 216;
int ZEPUtilsComComMemalloc(void** items, void** paperSize);
int ZEPUtilsComComMemfree(void* items, void* paperSize);
}  // extern "C"
