// Per-printer and per-user settings.
//
// Settings are kept per model (the preference key is the model name) and,
// inside that, per printer: {model name: {setting: value}} or {model name:
// {printer specifier: {setting: value}}}, where a specifier is a device URI, a
// printer URI, a queue name or a version string. A few older settings sit
// directly under "<model name> <setting>".
//
// Two domains matter:
//  - QKPrinterUtility, for any user on this host: Printercore's own XML
//    property-list file "<application ID>.plist" in the shared state folder
//    of "/Library/Caches/Kelvo/QKPrinter". Every user and process of the
//    suite shares it: the folder is setgid and owned by the suite's group,
//    the file 0664, never world-writable. Each change is a read-modify-write
//    under a lock file, and the new file replaces the old one atomically, so
//    two writers never lose each other's keys and a reader never sees half a
//    file. A file that cannot be parsed is set aside (and reported) and the
//    store starts empty.
//  - kVQPrinterUtilityUserAppID, the current user on any host: the platform's
//    preference store (platform/core/preferences.h).
//
// Conventions: keys and application IDs are strings; an empty one counts as
// missing. A null platform::Value as the value of a setter removes the key.
// Copy functions return a null Value when nothing is stored. Setters return 0
// or a negative status (status.h); a setter never answers 0 without having
// stored the value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/preferences.h"
#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"

// The shared domain (any user, current host).
inline constexpr std::string_view kQKPrinterUtilityAppID = "QKPrinterUtility";
// The per-user utility domain (current user, any host).
inline constexpr std::string_view kVQPrinterUtilityUserAppID = "org.kelvo.VQPrinterUtility";
// The original folder of the shared domain's own files.
inline constexpr std::string_view kQKSharedSettingsFolder = "/Library/Caches/Kelvo/QKPrinter";

// ---------------------------------------------------------------------------
// Preference layer. Any user + current host is Printercore's own file; every
// other combination is the platform's preference store.

// 0; -16000 for a missing key or application ID; -16001 for an application
// ID that cannot name a file; -16005 when the own file cannot be written
// (also when an emptied file cannot be removed); -16016 when the platform's
// store cannot be written.
int QKPreferencesSetValue(std::string_view key, const platform::Value& value,
                          std::string_view appID, platform::PreferenceUser user,
                          platform::PreferenceHost host);
platform::Value QKPreferencesCopyValue(std::string_view key, std::string_view appID,
                                       platform::PreferenceUser user,
                                       platform::PreferenceHost host);

// The own file of appID. Removing the last key deletes the file; removing a
// key from a domain without a file writes nothing and answers 0.
int QKPreferencesSetAppValueForAnyUserCurrentHost(std::string_view key,
                                                  const platform::Value& value,
                                                  std::string_view appID);
platform::Value QKPreferencesCopyAppValueForAnyUserCurrentHost(std::string_view key,
                                                               std::string_view appID);

// The path of appID's own file; none when appID cannot name a file.
std::optional<std::string> QKPreferencesCreateAppFilePath(std::string_view appID);

// ---------------------------------------------------------------------------
// Generic settings. Setters: -16000 for model ID 0 or a missing specifier or
// key, -16008 for an unknown model, else the store's code. Emptied
// dictionaries are removed, so removing a printer's last setting removes the
// printer's entry.

int QKUtilsSetSettingsObjectWithPrinterSpecifier(std::int16_t modelID, std::string_view specifier,
                                                 std::string_view key, const platform::Value& value,
                                                 std::string_view appID,
                                                 platform::PreferenceUser user,
                                                 platform::PreferenceHost host);
int QKUtilsSetSettingsObject(std::int16_t modelID, std::string_view key,
                             const platform::Value& value, std::string_view appID,
                             platform::PreferenceUser user, platform::PreferenceHost host);
platform::Value QKUtilsCopySettingsObjectWithPrinterSpecifier(
    std::int16_t modelID, std::string_view specifier, std::string_view key, std::string_view appID,
    platform::PreferenceUser user, platform::PreferenceHost host);
platform::Value QKUtilsCopySettingsObject(std::int16_t modelID, std::string_view key,
                                          std::string_view appID, platform::PreferenceUser user,
                                          platform::PreferenceHost host);

// The same in the shared domain.
int QKUtilsSetAppSettingsObject(std::int16_t modelID, std::string_view key,
                                const platform::Value& value);
platform::Value QKUtilsCopyAppSettingsObject(std::int16_t modelID, std::string_view key);
int QKUtilsSetAppSettingsObjectWithPrinterSpecifier(std::int16_t modelID,
                                                    std::string_view specifier,
                                                    std::string_view key,
                                                    const platform::Value& value);
platform::Value QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(std::int16_t modelID,
                                                                 std::string_view specifier,
                                                                 std::string_view key);
int QKUtilsRemoveAppSettingsObjectWithPrinterSpecifier(std::int16_t modelID,
                                                       std::string_view specifier,
                                                       std::string_view key);
// The older direct setting "<model name> <key>" of the shared domain.
platform::Value QKUtilsCopyQKPrinterUtilityAppSettings(std::int16_t modelID, std::string_view key);
// The "Utility" string of "SIAInfo" when it is a non-empty string.
std::optional<std::string> QKUtilsCopyQKPrinterUtilityAppVersion();

// ---------------------------------------------------------------------------
// Current-user utility settings (kVQPrinterUtilityUserAppID). A missing
// specifier (null pointer, empty string, no address data) selects the
// per-model level. Setters answer as the generic ones; copies answer true and
// the value, or false.

int VQUtilsSetUtilityCurrentUserSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                      std::string_view key,
                                                      const platform::Value& value);
bool VQUtilsCopyUtilityCurrentUserSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                        std::string_view key,
                                                        platform::Value* value);
// The specifier is the address's printer URI; missing address data, or data
// without a printer URI, selects the per-model level.
int VQUtilsSetUtilityCurrentUserSettingsWithPrinterAddress(
    std::int16_t modelID, std::optional<std::span<const std::uint8_t>> addressData,
    std::string_view key, const platform::Value& value);
bool VQUtilsCopyUtilityCurrentUserSettingsWithPrinterAddress(
    std::int16_t modelID, std::optional<std::span<const std::uint8_t>> addressData,
    std::string_view key, platform::Value* value);
int VQUtilsSetUtilityCurrentUserSettingsWithPrinterQueue(std::int16_t modelID, const char* queue,
                                                         std::string_view key,
                                                         const platform::Value& value);
bool VQUtilsCopyUtilityCurrentUserSettingsWithPrinterQueue(std::int16_t modelID, const char* queue,
                                                           std::string_view key,
                                                           platform::Value* value);
int VQUtilsSetUtilityCurrentUserSettingsWithVersion(std::int16_t modelID, const char* version,
                                                    std::string_view key,
                                                    const platform::Value& value);
bool VQUtilsCopyUtilityCurrentUserSettingsWithVersion(std::int16_t modelID, const char* version,
                                                      std::string_view key, platform::Value* value);

// ---------------------------------------------------------------------------
// Typed settings of the shared domain. Numbers are stored as 64-bit integers;
// getters answer true only for a stored number.

// Per model: "EMGMode", "LLMode", "CARTSel", "PSDtct".
int QKUtilsStoreEmergencyModeSettings(std::int16_t modelID, std::int64_t value);
bool QKUtilsGetEmergencyModeSettings(std::int16_t modelID, std::int64_t* value);
int QKUtilsStoreLongLifeModeSettings(std::int16_t modelID, std::int64_t value);
bool QKUtilsGetLongLifeModeSettings(std::int16_t modelID, std::int64_t* value);
int QKUtilsStoreCartridgeSelectSettings(std::int16_t modelID, std::int64_t value);
bool QKUtilsGetCartridgeSelectSettings(std::int16_t modelID, std::int64_t* value);
int QKUtilsStorePSDetectionSettings(std::int16_t modelID, std::int64_t value);
bool QKUtilsGetPSDetectionSettings(std::int16_t modelID, std::int64_t* value);

// Per printer, by device URI. Store: -16000 for a missing URI, -17000 for a
// URI that is not UTF-8 text.
int Store(std::int16_t modelID, const char* deviceURI, std::int64_t value);
bool Get(std::int16_t modelID, const char* deviceURI, std::int64_t* value);
int VQUtilsStorePaperLevelSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                std::int64_t value);
bool VQUtilsGetPaperLevelSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                               std::int64_t* value);
int VQUtilsStoreMediaDetectionSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                    std::int64_t value);
bool VQUtilsGetMediaDetectionSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                   std::int64_t* value);
int VQUtilsStorePEdgeDetectionSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                    std::int64_t value);
bool VQUtilsGetPEdgeDetectionSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                   std::int64_t* value);
int VQUtilsStoreConnectionTypeDependenciesWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                        std::int64_t value);
bool VQUtilsGetConnectionTypeDependenciesWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                       std::int64_t* value);
int VQUtilsStoreEmergencyModeSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                   std::int64_t value);
bool VQUtilsGetEmergencyModeSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                  std::int64_t* value);
int VQUtilsStoreLongLifeModeSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                  std::int64_t value);
bool VQUtilsGetLongLifeModeSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                 std::int64_t* value);
int VQUtilsStoreCartridgeSelectSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                     std::int64_t value);
bool VQUtilsGetCartridgeSelectSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                    std::int64_t* value);
int VQUtilsStoreForcePWDetectionSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                      std::int64_t value);
bool VQUtilsGetForcePWDetectionSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                     std::int64_t* value);
int VQUtilsStoreForcePMDetectionSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                      std::int64_t value);
bool VQUtilsGetForcePMDetectionSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                     std::int64_t* value);

// "Silent Settings" {"Mode", "StartTime", "EndTime"} and "PaperAllocation"
// {"Size", "Media"} of a printer. Copies: none unless a dictionary is stored.
// Set silent settings: -16000 without URI or dictionary; set paper
// allocation: -16000 without URI (no dictionary removes it).
std::optional<platform::Dictionary> VQUtilsCopySilentSettingsWithDeviceURI(std::int16_t modelID,
                                                                           const char* deviceURI);
int VQUtilsSetSilentSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                          const platform::Dictionary* settings);
std::optional<platform::Dictionary> VQUtilsCopyPaperAllocationSettingsWithDeviceURI(
    std::int16_t modelID, const char* deviceURI);
int VQUtilsSetPaperAllocationSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                   const platform::Dictionary* settings);

// Settings a queue's PPD carries: a keyword beginning "KLVQUTILPaperAllocation"
// gives {"Size", "Media"} from KLVQUTILSIZE and KLVQUTILMEDIA; one beginning
// "KLVQUTILSilent" gives {"Mode", "StartTime", "EndTime"} from
// KLVQUTILSilentMode, ...StartTime and ...EndTime. None for other keywords,
// and when the first attribute (size or mode) is absent.
std::optional<platform::Dictionary> VQUtilsCopySettingsWithPPD(ppd_file_t* ppd,
                                                               const char* keyword);

// Whether the printer's connection type matters: only models 253 and 303,
// unless their older "PmSettings" string has '0' as its fourth character.
bool QKUtilsGetConnectionTypeDependencies(std::int16_t modelID);

// ---------------------------------------------------------------------------
// The last status bytes read from a printer: {"LPSByte": bytes, "LPSMDDT":
// UTC "yyyyMMddHHmmss"} under "LPSInfo", filed under the address's printer URI,
// or its serial number when the URI is a "usb://" one (any case).

// 0; -17000 for missing bytes, no address or an address without the needed value.
int QKUtilsStoreStatusByte(std::int16_t modelID, std::span<const std::uint8_t> addressData,
                           std::span<const std::uint8_t> bytes);
// True and copies of the bytes (and date, when asked) when bytes are stored.
bool QKUtilsCopyStatusByte(std::int16_t modelID, std::span<const std::uint8_t> addressData,
                           std::vector<std::uint8_t>* bytes, std::string* date);
int QKUtilsDeleteStatusByte(std::int16_t modelID, std::span<const std::uint8_t> addressData);

// ---------------------------------------------------------------------------
// Device information ("CDRInfo", "HRInfo", "PDRInfo", folder type 21) and
// colour information ("QKLUCID", folder type 16): one shared property list per
// device, "<name>.plist". A name must be one plain file name (no "/", no "..",
// no control characters): others give -16001 and are never used as a path.

int QKUtilsStoreCDRSupportInfo(std::string_view name, std::int32_t value);
int QKUtilsStoreHRInfo(std::string_view name, std::int32_t value);
int QKUtilsStorePDRInfo(std::string_view name, std::int32_t value);  // -16000 for a missing name
// 0 and the value; -16012 when the file cannot be read, -16013 when the value
// is missing or not a number. QKUtilsGetPDRInfo: -16000 and -1 without a name.
int QKUtilsGetCDRSupportInfo(std::string_view name, std::int32_t* value);
int QKUtilsGetHRInfo(std::string_view name, std::int32_t* value);
int QKUtilsGetPDRInfo(std::string_view name, std::int32_t* value);
std::optional<platform::Dictionary> QKUtilsCreateDeviceInfoPlist(std::string_view name);
std::optional<std::string> QKUtilsCreateDeviceInfoPlistPath(std::string_view name);

int QKUtilsStoreLastColorIndex(std::string_view name, std::int32_t value);
// -1 when absent.
std::int32_t QKUtilsGetLastColorIndex(std::string_view name);
std::optional<platform::Dictionary> QKUtilsCreateColorInfoPlist(std::string_view name);
std::optional<std::string> QKUtilsCreateColorInfoPlistPath(std::string_view name);
