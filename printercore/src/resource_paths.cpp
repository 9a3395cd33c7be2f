// Paths of the per-model database and ICC profile bundles.
#include "printercore/resource_paths.h"

#include "printercore/folder.h"
#include "printercore/model.h"
#include "text.h"

namespace {

// A group ID above its offset is a model ID with the offset added: database group 10123 means
// model 123, and profile group 20123 also means model 123.
constexpr std::int16_t kDBGroupOffset = 10000;
constexpr std::int16_t kProfileGroupOffset = 20000;

// folder + "/" + bundle, with every space and hyphen dropped from the bundle
// part. (The original dropped them from the whole path; its folders had
// none, while this system's install folder may.)
std::string bundlePath(int folderType, std::string_view bundle) {
  std::string path = QKUtilsCreateFolderPathWithFolderType(folderType).value_or(std::string());
  path += '/';
  for (const char c : bundle) {
    // Slashes are kept, so the bundle may span several components: "ZEPA-1 B.db/Contents" becomes
    // "ZEPA1B.db/Contents".
    if (c != ' ' && c != '-') path += c;
  }
  return path;
}

std::string bareFolder(int folderType) {
  return QKUtilsCreateFolderPathWithFolderType(folderType).value_or(std::string());
}

// A model name or version that becomes one path component.
bool usableComponent(std::string_view text) {
  // Stricter than the component check alone, which accepts "A..B"; here two dots in a row are
  // refused anywhere in the text.
  return printercore::isSafePathComponent(text) && text.find("..") == std::string_view::npos;
}

// An ID without a name and a name that cannot be a path component look the same to the callers: no
// value.
std::optional<std::string> modelNameOf(std::int16_t modelID) {
  auto name = QKUtilsCreateDeviceIDWithModelID(modelID);
  if (name && !usableComponent(*name)) return std::nullopt;
  return name;
}

}  // namespace

// The version adds a folder level and drops the "ZEP" prefix. Model "A-1" with version "2.0" gives
// "2.0/A1.db/Contents/Resources"; without a version it gives "ZEPA1.db/Contents/Resources".
std::optional<std::string> VQUtilsCreateNameTblPath(std::string_view modelName,
                                                    std::optional<std::string_view> version) {
  if (!usableComponent(modelName)) return std::nullopt;
  if (version) {
    if (!usableComponent(*version)) return std::nullopt;
    return bundlePath(kQKFolderTypeDatabase, std::string(*version) + "/" + std::string(modelName) +
                                                 ".db/Contents/Resources");
  }
  return bundlePath(kQKFolderTypeDatabase,
                    "ZEP" + std::string(modelName) + ".db/Contents/Resources");
}

std::optional<std::string> VQUtilsCreateDBGroupTblPathWithDeviceID(std::string_view modelName) {
  if (!usableComponent(modelName)) return std::nullopt;
  return bundlePath(kQKFolderTypeDatabase,
                    "ZEP" + std::string(modelName) + ".dbgrp/Contents/Resources");
}

// Names the bundle itself, while the variant by profile group ID goes on to its
// Contents/Resources.
std::optional<std::string> VQUtilsCreateICCProfilePathWithDeviceID(std::string_view modelName) {
  if (!usableComponent(modelName)) return std::nullopt;
  return bundlePath(kQKFolderTypeICCProfiles, std::string(modelName) + ".kelvoicc");
}

extern "C" {

// The returned copy belongs to the caller. An unknown model gives null, not the bare folder that
// the two functions below fall back to.
char* VQUtilsCreateDBGroupTblPathWithModelID(std::int16_t modelID) {
  const auto name = modelNameOf(modelID);
  if (!name) return nullptr;
  const auto path = VQUtilsCreateDBGroupTblPathWithDeviceID(*name);
  return path ? printercore::mallocCopy(*path) : nullptr;
}

char* VQUtilsCreateNameTblPathWithDBGroupID(std::int16_t dbGroupID) {
  // The comparison is strict, so 10000 itself is looked up unchanged. The subtraction is done in
  // int and yields 1 to 22767, which fits the narrower type again.
  const std::int16_t modelID = dbGroupID > kDBGroupOffset
                                   ? static_cast<std::int16_t>(dbGroupID - kDBGroupOffset)
                                   : dbGroupID;
  const auto name = modelNameOf(modelID);
  // Without a usable name the caller gets the database folder itself, so a result that is not null
  // does not prove that the model was found.
  if (!name) return printercore::mallocCopy(bareFolder(kQKFolderTypeDatabase));
  return printercore::mallocCopy(
      bundlePath(kQKFolderTypeDatabase, "ZEP" + *name + ".unifdb/Contents/Resources"));
}

char* VQUtilsCreateICCProfilePathWithProfileGroupID(std::int16_t profileGroupID) {
  // Remembered before the offset is removed, because it also picks the bundle name below: 20123
  // leads to the "_unif" bundle of model 123, and 123 to its plain bundle.
  const bool unified = profileGroupID > kProfileGroupOffset;
  const std::int16_t modelID =
      unified ? static_cast<std::int16_t>(profileGroupID - kProfileGroupOffset) : profileGroupID;
  const auto name = modelNameOf(modelID);
  if (!name) return printercore::mallocCopy(bareFolder(kQKFolderTypeICCProfiles));
  return printercore::mallocCopy(bundlePath(
      kQKFolderTypeICCProfiles,
      *name + (unified ? "_unif.kelvoicc/Contents/Resources" : ".kelvoicc/Contents/Resources")));
}

}  // extern "C"
