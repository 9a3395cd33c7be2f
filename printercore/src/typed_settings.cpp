// Typed settings of the shared domain: per-model and per-printer numbers, the
// quiet-mode and paper-allocation dictionaries, the same read from a PPD,
// and the connection-type dependency of two older models.
#include <cstring>

#include "printercore/ppd.h"
#include "printercore/settings.h"
#include "printercore/status.h"
#include "text.h"

namespace {

using platform::Dictionary;
using platform::Value;

// Leaves *value untouched when the stored value is not a number, so a default that the caller put
// there survives.
bool readNumber(const Value& stored, std::int64_t* value) {
  if (value == nullptr || !stored.isNumber()) return false;
  *value = stored.intValue();
  return true;
}

int storeModelNumber(std::int16_t modelID, std::string_view key, std::int64_t value) {
  return QKUtilsSetAppSettingsObject(modelID, key, Value(value));
}

bool getModelNumber(std::int16_t modelID, std::string_view key, std::int64_t* value) {
  return readNumber(QKUtilsCopyAppSettingsObject(modelID, key), value);
}

// A device URI as a specifier: -16000 when missing, -17000 when it is not text.
int checkDeviceURI(const char* deviceURI) {
  // The null test has to come first, because both the first-character test and isUTF8() read the
  // text.
  if (deviceURI == nullptr || deviceURI[0] == '\0') return kVQErrMissingArgument;
  if (!printercore::isUTF8(deviceURI)) return kVQErrBadSpecifier;
  return kPCNoErr;
}

// The URI is checked before the store is called, so a refused URI changes no setting and its own
// error code reaches the caller. Otherwise the result is that of the settings store.
int storePrinterValue(std::int16_t modelID, const char* deviceURI, std::string_view key,
                      const Value& value) {
  if (const int checked = checkDeviceURI(deviceURI); checked != kPCNoErr) return checked;
  return QKUtilsSetAppSettingsObjectWithPrinterSpecifier(modelID, deviceURI, key, value);
}

// A refused URI gives an empty Value without a lookup. The reason is lost here: callers cannot
// tell a bad URI from a setting that was never stored.
Value copyPrinterValue(std::int16_t modelID, const char* deviceURI, std::string_view key) {
  if (checkDeviceURI(deviceURI) != kPCNoErr) return {};
  return QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(modelID, deviceURI, key);
}

// Returns a copy of the dictionary, because the Value that holds it is local and ends with this
// call. A stored value of another type counts as no setting.
std::optional<Dictionary> copyPrinterDictionary(std::int16_t modelID, const char* deviceURI,
                                                std::string_view key) {
  const Value stored = copyPrinterValue(modelID, deviceURI, key);
  if (!stored.isDictionary()) return std::nullopt;
  return *stored.asDictionary();
}

// strncmp stops at the terminator of text, so a text shorter than the prefix compares unequal and
// is not read beyond its end.
bool startsWith(const char* text, std::string_view prefix) {
  return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

}  // namespace

// Defines a store function and its getter from one key, so the two cannot come to use different
// keys. The getter returns false for a missing or non-numeric value.
#define PRINTERCORE_MODEL_NUMBER(Store, Get, key)       \
  int Store(std::int16_t modelID, std::int64_t value) { \
    return storeModelNumber(modelID, key, value);       \
  }                                                     \
  bool Get(std::int16_t modelID, std::int64_t* value) { \
    return getModelNumber(modelID, key, value);         \
  }

// The keys are what is written to the settings, so renaming one leaves saved values behind.
// EMGMode, LLMode and CARTSel serve again for the per-printer functions below; those also pass a
// device URI, while these are kept by model ID alone.
PRINTERCORE_MODEL_NUMBER(QKUtilsStoreEmergencyModeSettings, QKUtilsGetEmergencyModeSettings,
                         "EMGMode")
PRINTERCORE_MODEL_NUMBER(QKUtilsStoreLongLifeModeSettings, QKUtilsGetLongLifeModeSettings, "LLMode")
PRINTERCORE_MODEL_NUMBER(QKUtilsStoreCartridgeSelectSettings, QKUtilsGetCartridgeSelectSettings,
                         "CARTSel")
PRINTERCORE_MODEL_NUMBER(QKUtilsStorePSDetectionSettings, QKUtilsGetPSDetectionSettings, "PSDtct")
#undef PRINTERCORE_MODEL_NUMBER

#define PRINTERCORE_PRINTER_NUMBER(Store, Get, key)                            \
  int Store(std::int16_t modelID, const char* deviceURI, std::int64_t value) { \
    return storePrinterValue(modelID, deviceURI, key, Value(value));           \
  }                                                                            \
  bool Get(std::int16_t modelID, const char* deviceURI, std::int64_t* value) { \
    return readNumber(copyPrinterValue(modelID, deviceURI, key), value);       \
  }

PRINTERCORE_PRINTER_NUMBER(VQUtilsStorePaperLevelSettingsWithDeviceURI,
                           VQUtilsGetPaperLevelSettingsWithDeviceURI, "PaperLevel")
PRINTERCORE_PRINTER_NUMBER(VQUtilsStoreMediaDetectionSettingsWithDeviceURI,
                           VQUtilsGetMediaDetectionSettingsWithDeviceURI, "MediaDetection")
PRINTERCORE_PRINTER_NUMBER(VQUtilsStorePEdgeDetectionSettingsWithDeviceURI,
                           VQUtilsGetPEdgeDetectionSettingsWithDeviceURI, "PEdgeDetection")
PRINTERCORE_PRINTER_NUMBER(VQUtilsStoreConnectionTypeDependenciesWithDeviceURI,
                           VQUtilsGetConnectionTypeDependenciesWithDeviceURI, "CTDependencies")
PRINTERCORE_PRINTER_NUMBER(VQUtilsStoreEmergencyModeSettingsWithDeviceURI,
                           VQUtilsGetEmergencyModeSettingsWithDeviceURI, "EMGMode")
PRINTERCORE_PRINTER_NUMBER(VQUtilsStoreLongLifeModeSettingsWithDeviceURI,
                           VQUtilsGetLongLifeModeSettingsWithDeviceURI, "LLMode")
PRINTERCORE_PRINTER_NUMBER(VQUtilsStoreCartridgeSelectSettingsWithDeviceURI,
                           VQUtilsGetCartridgeSelectSettingsWithDeviceURI, "CARTSel")
PRINTERCORE_PRINTER_NUMBER(VQUtilsStoreForcePWDetectionSettingsWithDeviceURI,
                           VQUtilsGetForcePWDetectionSettingsWithDeviceURI, "ForcePWDetection")
PRINTERCORE_PRINTER_NUMBER(VQUtilsStoreForcePMDetectionSettingsWithDeviceURI,
                           VQUtilsGetForcePMDetectionSettingsWithDeviceURI, "ForcePMDetection")
#undef PRINTERCORE_PRINTER_NUMBER

std::optional<Dictionary> VQUtilsCopySilentSettingsWithDeviceURI(std::int16_t modelID,
                                                                 const char* deviceURI) {
  // The key must stay the same as in the setter below, space included. PaperAllocation is written
  // without one.
  return copyPrinterDictionary(modelID, deviceURI, "Silent Settings");
}

// Null settings are refused here, unlike in VQUtilsSetPaperAllocationSettingsWithDeviceURI, which
// passes an empty Value on to the store.
int VQUtilsSetSilentSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                          const Dictionary* settings) {
  // This test also keeps the dereference below valid. It runs before the URI check, so null
  // settings together with a URI that is not UTF-8 report kVQErrMissingArgument, not
  // kVQErrBadSpecifier.
  if (settings == nullptr) return kVQErrMissingArgument;
  return storePrinterValue(modelID, deviceURI, "Silent Settings", Value(*settings));
}

std::optional<Dictionary> VQUtilsCopyPaperAllocationSettingsWithDeviceURI(std::int16_t modelID,
                                                                          const char* deviceURI) {
  return copyPrinterDictionary(modelID, deviceURI, "PaperAllocation");
}

// Null settings are no error: the store receives an empty Value in place of a dictionary. The URI
// is still checked first.
int VQUtilsSetPaperAllocationSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                   const Dictionary* settings) {
  return storePrinterValue(modelID, deviceURI, "PaperAllocation",
                           settings != nullptr ? Value(*settings) : Value());
}

// Builds the dictionary from separate PPD keywords; the keyword argument merely picks which one.
// Each kind has one required entry, Size or Mode, and without it the result is nullopt. The
// remaining entries are added when the PPD has them, so callers must expect them to be absent.
std::optional<Dictionary> VQUtilsCopySettingsWithPPD(ppd_file_t* ppd, const char* keyword) {
  if (ppd == nullptr || keyword == nullptr) return std::nullopt;
  // Shared by the lookups below. Each use follows a lookup that returned true, so a failed one
  // cannot pass on the number of the lookup before it.
  long number = 0;
  const char* text = nullptr;
  Dictionary settings;
  // A prefix test: "KLVQUTILPaperAllocation" followed by further characters is accepted too.
  if (startsWith(keyword, "KLVQUTILPaperAllocation")) {
    if (!VQUtilsGetLongValueSettingsWithPPD(ppd, "KLVQUTILSIZE", &number)) return std::nullopt;
    settings.set("Size", Value(static_cast<std::int32_t>(number)));
    // A PPD with a size but no medium still gives a dictionary, holding Size alone.
    if (VQUtilsGetLongValueSettingsWithPPD(ppd, "KLVQUTILMEDIA", &number)) {
      settings.set("Media", Value(static_cast<std::int32_t>(number)));
    }
    return settings;
  }
  // Individual keywords such as "KLVQUTILSilentEndTime" match this prefix as well and return the
  // whole dictionary, not one entry.
  if (startsWith(keyword, "KLVQUTILSilent")) {
    if (!VQUtilsGetLongValueSettingsWithPPD(ppd, "KLVQUTILSilentMode", &number))
      return std::nullopt;
    settings.set("Mode", Value(static_cast<std::int32_t>(number)));
    // Start and end are looked up independently, so the dictionary may hold Mode with one time,
    // both or neither.
    if (VQUtilsGetCharPtrValueSettingsWithPPD(ppd, "KLVQUTILSilentStartTime", &text)) {
      settings.set("StartTime", Value(text));
    }
    if (VQUtilsGetCharPtrValueSettingsWithPPD(ppd, "KLVQUTILSilentEndTime", &text)) {
      settings.set("EndTime", Value(text));
    }
    return settings;
  }
  return std::nullopt;
}

// Models other than 253 and 303 return false without a settings lookup. For these two, the fourth
// character of the PmSettings text decides, and the dependency holds unless that character is '0'.
bool QKUtilsGetConnectionTypeDependencies(std::int16_t modelID) {
  if (modelID != 253 && modelID != 303) return false;
  const Value flags = QKUtilsCopyQKPrinterUtilityAppSettings(modelID, "PmSettings");
  const std::string* text = flags.asString();
  // The order matters: the null and length tests protect the access to index 3. With "1110" the
  // result is false; with "1101", with the three characters "111" or with no text at all it is
  // true.
  return text == nullptr || text->size() < 4 || (*text)[3] != '0';
}
