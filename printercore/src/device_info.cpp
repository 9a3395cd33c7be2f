// Device information and colour information: one small shared property list
// per device, named by the caller's device name, in the state folders of
// folder types 21 and 16.
#include <sys/stat.h>

#include "platform/core/preferences.h"
#include "printercore/folder.h"
#include "printercore/settings.h"
#include "printercore/status.h"
#include "settings_store.h"

namespace {

using platform::Dictionary;
using platform::Value;

// Keeps a few numbers per device in property lists, one file per device name in each of two
// folders. The store functions go through storeNumber, which updates one key in the file, and the
// get functions through getNumber, which reads the whole list with readInfo and picks one key.
// infoFilePath makes the path for both directions, so that a stored value is found again under the
// same name. No state is held in memory between calls.
constexpr std::size_t kMaxFileNameBytes = 255;

// folder/<name>.plist; none for a name that is not one plain file name.
std::optional<std::string> infoFilePath(int folderType, std::string_view name) {
  // The limit covers the whole file name with its 6 characters of ".plist", which leaves 249 bytes
  // for the device name.
  std::string fileName(name);
  fileName += ".plist";
  if (!printercore::isSafePathComponent(name) || fileName.size() > kMaxFileNameBytes)
    return std::nullopt;
  const auto folder = QKUtilsCreateFolderPathWithFolderType(folderType);
  if (!folder) return std::nullopt;
  return *folder + "/" + fileName;
}

// The empty name is tested first to give it an error of its own; a name that infoFilePath refuses
// and a folder that cannot be had both give kVQErrNoFileURL.
int storeNumber(int folderType, std::string_view name, std::string_view key, std::int32_t value) {
  if (name.empty()) return kVQErrMissingArgument;
  const auto path = infoFilePath(folderType, name);
  if (!path) return kVQErrNoFileURL;
  const platform::Status stored = platform::Preferences::updateFile(
      *path, printercore::sharedFileOptions(false), [&](Dictionary& info) {
        // Sets one key in the list it is given, so the three device values can share a file
        // without replacing each other.
        info.set(std::string(key), Value(value));
        return true;
      });
  return stored ? kPCNoErr : kVQErrNotWritten;
}

// None stands for a refused name, an absent file and an unreadable one alike; getNumber reports
// each of them as kVQErrItemMissing.
std::optional<Dictionary> readInfo(int folderType, std::string_view name) {
  const auto path = infoFilePath(folderType, name);
  if (!path) return std::nullopt;
  struct stat info {};
  if (::stat(path->c_str(), &info) != 0) return std::nullopt;
  auto contents = platform::Preferences::readFile(*path);
  if (!contents) return std::nullopt;
  return std::move(contents).value();
}

// The output is written only on success. A list without a number under the key gives
// kVQErrValueMissing, so callers can tell it from a list that could not be read.
int getNumber(int folderType, std::string_view name, std::string_view key, std::int32_t* value) {
  if (value == nullptr) return kVQErrMissingArgument;
  const auto info = readInfo(folderType, name);
  if (!info) return kVQErrItemMissing;
  const Value& stored = info->get(key);
  if (!stored.isNumber()) return kVQErrValueMissing;
  *value = stored.int32Value();
  return kPCNoErr;
}

}  // namespace

int QKUtilsStoreCDRSupportInfo(std::string_view name, std::int32_t value) {
  return storeNumber(kQKFolderTypeDeviceInfo, name, "CDRInfo", value);
}
int QKUtilsStoreHRInfo(std::string_view name, std::int32_t value) {
  return storeNumber(kQKFolderTypeDeviceInfo, name, "HRInfo", value);
}
int QKUtilsStorePDRInfo(std::string_view name, std::int32_t value) {
  return storeNumber(kQKFolderTypeDeviceInfo, name, "PDRInfo", value);
}

int QKUtilsGetCDRSupportInfo(std::string_view name, std::int32_t* value) {
  return getNumber(kQKFolderTypeDeviceInfo, name, "CDRInfo", value);
}
int QKUtilsGetHRInfo(std::string_view name, std::int32_t* value) {
  return getNumber(kQKFolderTypeDeviceInfo, name, "HRInfo", value);
}
int QKUtilsGetPDRInfo(std::string_view name, std::int32_t* value) {
  // Only the empty name sets the output to -1; after other failures it keeps what the caller had
  // in it.
  if (name.empty()) {
    if (value != nullptr) *value = -1;
    return kVQErrMissingArgument;
  }
  return getNumber(kQKFolderTypeDeviceInfo, name, "PDRInfo", value);
}

std::optional<Dictionary> QKUtilsCreateDeviceInfoPlist(std::string_view name) {
  return readInfo(kQKFolderTypeDeviceInfo, name);
}
std::optional<std::string> QKUtilsCreateDeviceInfoPlistPath(std::string_view name) {
  return infoFilePath(kQKFolderTypeDeviceInfo, name);
}

int QKUtilsStoreLastColorIndex(std::string_view name, std::int32_t value) {
  return storeNumber(kQKFolderTypeColorInfo, name, "QKLUCID", value);
}
// Folds each failure into -1, so a stored -1 looks the same as no stored index.
std::int32_t QKUtilsGetLastColorIndex(std::string_view name) {
  std::int32_t value = -1;
  return getNumber(kQKFolderTypeColorInfo, name, "QKLUCID", &value) == kPCNoErr ? value : -1;
}
std::optional<Dictionary> QKUtilsCreateColorInfoPlist(std::string_view name) {
  return readInfo(kQKFolderTypeColorInfo, name);
}
std::optional<std::string> QKUtilsCreateColorInfoPlistPath(std::string_view name) {
  return infoFilePath(kQKFolderTypeColorInfo, name);
}
