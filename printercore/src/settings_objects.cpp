// Generic per-model and per-printer settings, and the current user's utility
// settings.
//
// A per-printer setting is a change two levels down ({model name: {printer:
// {key: value}}}); the whole change happens inside one locked
// read-modify-write of the domain, so two processes that set settings of
// different printers of one model keep both.
#include "printercore/model.h"
#include "printercore/settings.h"
#include "printercore/status.h"
#include "settings_store.h"

namespace {

using platform::Dictionary;
using platform::PreferenceHost;
using platform::PreferenceUser;
using platform::Value;

// The domain of the AppSettings functions below. Their setters and getters must use the same pair,
// or one would not see what the other stored.
constexpr PreferenceUser kSharedUser = PreferenceUser::Any;
constexpr PreferenceHost kSharedHost = PreferenceHost::Current;

// Applies change to the dictionary at key (made when missing or of another
// type) and puts it back, or removes it when it is left empty.
bool changeNested(Dictionary& outer, std::string_view key,
                  const std::function<bool(Dictionary&)>& change) {
  // Starts empty, so a missing entry and one that is not a dictionary are treated alike; the
  // latter is replaced if the change succeeds.
  Dictionary inner;
  if (const Value* current = outer.find(key); current != nullptr && current->isDictionary()) {
    // Works on a copy, so outer is untouched until change has agreed.
    inner = *current->asDictionary();
  }
  // A refusal travels up unchanged through each nesting level, and no level writes anything back.
  if (!change(inner)) return false;
  // Keeps empty shells out of the domain: removing a printer's last key removes the printer, and
  // if the model is then empty, the enclosing call removes the model too.
  if (inner.empty()) {
    outer.erase(key);
  } else {
    outer.set(std::string(key), Value(std::move(inner)));
  }
  return true;
}

// Without a specifier the setting goes to the model level, with one to the printer level. An empty
// specifier is an error, not a request for the model level. A null value removes the key.
int setSetting(std::int16_t modelID, std::optional<std::string_view> specifier,
               std::string_view key, const Value& value, std::string_view appID,
               PreferenceUser user, PreferenceHost host) {
  if (modelID == 0 || key.empty() || appID.empty() || (specifier && specifier->empty())) {
    return kVQErrMissingArgument;
  }
  // Resolved before the domain is opened, so an unknown model never causes a write. The name, not
  // the ID, is the key in the stored data.
  const auto modelName = QKUtilsCreateDeviceIDWithModelID(modelID);
  if (!modelName) return kVQErrUnknownModel;
  // For model "A", specifier "P" and key "K", the callbacks lead through domain["A"] and ["P"] to
  // the entry "K", then put the changed dictionaries back from the inside out.
  return printercore::updateSettingsDomain(appID, user, host, [&](Dictionary& domain) {
    return changeNested(domain, *modelName, [&](Dictionary& model) {
      // Model settings lie beside the printer dictionaries in the same dictionary, so a key that
      // equals a specifier refers to the same entry.
      if (!specifier) return printercore::setOrRemove(model, key, value);
      return changeNested(model, *specifier, [&](Dictionary& printer) {
        return printercore::setOrRemove(printer, key, value);
      });
    });
  });
}

// Mirrors setSetting's path through the levels, but errors and missing settings come back alike as
// a null value.
Value copySetting(std::int16_t modelID, std::optional<std::string_view> specifier,
                  std::string_view key, std::string_view appID, PreferenceUser user,
                  PreferenceHost host) {
  if (modelID == 0 || key.empty() || (specifier && specifier->empty())) return {};
  const auto modelName = QKUtilsCreateDeviceIDWithModelID(modelID);
  if (!modelName) return {};
  // The whole model dictionary is fetched as one value, because the preference layer looks up
  // top-level keys only.
  const Value model = printercore::copySettingsValue(*modelName, appID, user, host);
  if (!specifier) return model[key];
  return model[*specifier][key];
}

// Turns a null or empty C string into no specifier, which selects the model level; passed on as an
// empty specifier, it would be refused by setSetting. The view borrows the caller's text.
std::optional<std::string_view> specifierOf(const char* text) {
  if (text == nullptr || text[0] == '\0') return std::nullopt;
  return std::string_view(text);
}

// The per-user domain: a given specifier selects the printer level.
int setUserSetting(std::int16_t modelID, std::optional<std::string_view> specifier,
                   std::string_view key, const Value& value) {
  // Uses another application ID and user than the shared settings, so the two groups of functions
  // do not see each other's values.
  return setSetting(modelID, specifier, key, value, kVQPrinterUtilityUserAppID,
                    PreferenceUser::Current, PreferenceHost::Any);
}

bool copyUserSetting(std::int16_t modelID, std::optional<std::string_view> specifier,
                     std::string_view key, Value* value) {
  if (value == nullptr) return false;
  Value found = copySetting(modelID, specifier, key, kVQPrinterUtilityUserAppID,
                            PreferenceUser::Current, PreferenceHost::Any);
  // The caller's value is overwritten only when something was found, so a default placed there
  // beforehand survives a false result.
  if (found.isNull()) return false;
  *value = std::move(found);
  return true;
}

// The printer URI of address data as the specifier. A missing address, or
// one without a printer URI, has no specifier and so selects the model level.
std::optional<std::string> addressSpecifier(
    std::optional<std::span<const std::uint8_t>> addressData) {
  if (!addressData || addressData->empty()) return std::nullopt;
  auto uri = QKUtilsCreatePrinterURI(*addressData);
  // An empty URI is dropped here because setSetting treats an empty specifier as a missing
  // argument.
  if (!uri || uri->empty()) return std::nullopt;
  return uri;
}

}  // namespace

int QKUtilsSetSettingsObjectWithPrinterSpecifier(std::int16_t modelID, std::string_view specifier,
                                                 std::string_view key, const Value& value,
                                                 std::string_view appID, PreferenceUser user,
                                                 PreferenceHost host) {
  // An empty specifier is refused at once, unlike in the current-user functions, where it selects
  // the model level.
  if (specifier.empty()) return kVQErrMissingArgument;
  return setSetting(modelID, specifier, key, value, appID, user, host);
}

int QKUtilsSetSettingsObject(std::int16_t modelID, std::string_view key, const Value& value,
                             std::string_view appID, PreferenceUser user, PreferenceHost host) {
  return setSetting(modelID, std::nullopt, key, value, appID, user, host);
}

Value QKUtilsCopySettingsObjectWithPrinterSpecifier(std::int16_t modelID,
                                                    std::string_view specifier,
                                                    std::string_view key, std::string_view appID,
                                                    PreferenceUser user, PreferenceHost host) {
  if (specifier.empty()) return {};
  return copySetting(modelID, specifier, key, appID, user, host);
}

Value QKUtilsCopySettingsObject(std::int16_t modelID, std::string_view key, std::string_view appID,
                                PreferenceUser user, PreferenceHost host) {
  return copySetting(modelID, std::nullopt, key, appID, user, host);
}

// Fixes the shared utility domain for a model-level setting; the three functions that follow serve
// the same domain.
int QKUtilsSetAppSettingsObject(std::int16_t modelID, std::string_view key, const Value& value) {
  return setSetting(modelID, std::nullopt, key, value, kQKPrinterUtilityAppID, kSharedUser,
                    kSharedHost);
}

Value QKUtilsCopyAppSettingsObject(std::int16_t modelID, std::string_view key) {
  return copySetting(modelID, std::nullopt, key, kQKPrinterUtilityAppID, kSharedUser, kSharedHost);
}

int QKUtilsSetAppSettingsObjectWithPrinterSpecifier(std::int16_t modelID,
                                                    std::string_view specifier,
                                                    std::string_view key, const Value& value) {
  return QKUtilsSetSettingsObjectWithPrinterSpecifier(
      modelID, specifier, key, value, kQKPrinterUtilityAppID, kSharedUser, kSharedHost);
}

Value QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(std::int16_t modelID,
                                                       std::string_view specifier,
                                                       std::string_view key) {
  return QKUtilsCopySettingsObjectWithPrinterSpecifier(
      modelID, specifier, key, kQKPrinterUtilityAppID, kSharedUser, kSharedHost);
}

// Removal is a set with a null value, so the printer and model dictionaries are also dropped when
// they become empty.
int QKUtilsRemoveAppSettingsObjectWithPrinterSpecifier(std::int16_t modelID,
                                                       std::string_view specifier,
                                                       std::string_view key) {
  return QKUtilsSetAppSettingsObjectWithPrinterSpecifier(modelID, specifier, key, Value());
}

// Reads a flat top-level entry, not the nested dictionaries: model "A1" and key "K" make the entry
// "A1 K". Values stored by QKUtilsSetAppSettingsObject lie elsewhere and are not found here.
Value QKUtilsCopyQKPrinterUtilityAppSettings(std::int16_t modelID, std::string_view key) {
  const auto modelName = QKUtilsCreateDeviceIDWithModelID(modelID);
  if (!modelName || key.empty()) return {};
  std::string directKey = *modelName;
  directKey += ' ';
  directKey += key;
  return printercore::copySettingsValue(directKey, kQKPrinterUtilityAppID, kSharedUser,
                                        kSharedHost);
}

// The version lies in the "Utility" entry of "SIAInfo". A missing, empty or non-string entry gives
// no value, so a returned version is never empty.
std::optional<std::string> QKUtilsCopyQKPrinterUtilityAppVersion() {
  const Value info =
      printercore::copySettingsValue("SIAInfo", kQKPrinterUtilityAppID, kSharedUser, kSharedHost);
  const std::string* version = info["Utility"].asString();
  if (version == nullptr || version->empty()) return std::nullopt;
  return *version;
}

// --- current-user utility settings ------------------------------------------

int VQUtilsSetUtilityCurrentUserSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                      std::string_view key, const Value& value) {
  // A null or empty URI stores the setting for the whole model instead of failing.
  return setUserSetting(modelID, specifierOf(deviceURI), key, value);
}

// False covers bad arguments, an unknown model and a missing setting. There is no fallback from
// the printer level to the model level.
bool VQUtilsCopyUtilityCurrentUserSettingsWithDeviceURI(std::int16_t modelID, const char* deviceURI,
                                                        std::string_view key, Value* value) {
  return copyUserSetting(modelID, specifierOf(deviceURI), key, value);
}

// The printer URI inside the address becomes the specifier, so this reaches the same entry as the
// device URI variant called with the same URI text.
int VQUtilsSetUtilityCurrentUserSettingsWithPrinterAddress(
    std::int16_t modelID, std::optional<std::span<const std::uint8_t>> addressData,
    std::string_view key, const Value& value) {
  // The temporary string made by addressSpecifier lives until the whole call ends, so the view
  // that setUserSetting receives stays valid.
  return setUserSetting(modelID, addressSpecifier(addressData), key, value);
}

bool VQUtilsCopyUtilityCurrentUserSettingsWithPrinterAddress(
    std::int16_t modelID, std::optional<std::span<const std::uint8_t>> addressData,
    std::string_view key, Value* value) {
  return copyUserSetting(modelID, addressSpecifier(addressData), key, value);
}

// The queue name takes the place of the URI as specifier. A setting stored under a queue is not
// found through the device URI unless both texts are equal.
int VQUtilsSetUtilityCurrentUserSettingsWithPrinterQueue(std::int16_t modelID, const char* queue,
                                                         std::string_view key, const Value& value) {
  return setUserSetting(modelID, specifierOf(queue), key, value);
}

bool VQUtilsCopyUtilityCurrentUserSettingsWithPrinterQueue(std::int16_t modelID, const char* queue,
                                                           std::string_view key, Value* value) {
  return copyUserSetting(modelID, specifierOf(queue), key, value);
}

// The version text serves as the specifier, on the same level as URIs and queue names; null or
// empty selects the model level.
int VQUtilsSetUtilityCurrentUserSettingsWithVersion(std::int16_t modelID, const char* version,
                                                    std::string_view key, const Value& value) {
  return setUserSetting(modelID, specifierOf(version), key, value);
}

// Pass the same version text that was used for setting; the match is made on the text as given.
bool VQUtilsCopyUtilityCurrentUserSettingsWithVersion(std::int16_t modelID, const char* version,
                                                      std::string_view key, Value* value) {
  return copyUserSetting(modelID, specifierOf(version), key, value);
}
