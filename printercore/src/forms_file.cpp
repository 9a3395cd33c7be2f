// The forms file of a model and its form-file folder, in the shared state
// folder of "/Library/Caches/Kelvo/QKPrinter/FormFiles".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/file_io.h"
#include "platform/core/paths.h"
#include "platform/core/preferences.h"
#include "printercore/folder.h"
#include "printercore/forms.h"
#include "printercore/model.h"
#include "printercore/status.h"
#include "printercore/utils.h"
#include "settings_store.h"

namespace {

using platform::Dictionary;
using platform::Value;

// Keeps the forms of each printer model in a property list keyed by form file name, next to a
// folder per model for the form files themselves. formsFile turns a model ID into the list's path
// or an error code; the save, delete and debug functions pass that path to update with a small
// change to make, and ZEPUtilCreateFormDictionary reads the list back. deleteFormFile works apart
// from the list, on a folder path the caller supplies, so removing a form's entry and removing its
// file are separate steps.
constexpr std::string_view kFormFilesFolder = "/Library/Caches/Kelvo/QKPrinter/FormFiles";

// The path has a meaning only while status is kPCNoErr; the error returns leave it empty.
struct FormsFile {
  int status = kPCNoErr;
  std::string path;
};

// The forms file of a model ("<model name><suffix>.plist").
FormsFile formsFile(std::int16_t modelID, std::string_view suffix) {
  if (modelID == 0) return {kVQErrMissingArgument, {}};
  const auto modelName = QKUtilsCreateDeviceIDWithModelID(modelID);
  if (!modelName) return {kVQErrUnknownModel, {}};
  // The suffix comes between model name and extension, so "_debug" gives a file beside the real
  // list. The check covers the finished name because the model name becomes part of a path.
  const std::string fileName = *modelName + std::string(suffix) + ".plist";
  if (!printercore::isSafePathComponent(fileName)) return {kVQErrPathNotMade, {}};
  const std::filesystem::path folder = platform::resolvePath(kFormFilesFolder);
  if (folder.empty()) return {kVQErrNoFileURL, {}};
  return {kPCNoErr, (folder / fileName).string()};
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

int update(const std::string& path, const std::function<bool(Dictionary&)>& change) {
  return platform::Preferences::updateFile(path, printercore::sharedFileOptions(false), change)
             ? kPCNoErr
             : kVQErrNotWritten;
}

}  // namespace

// An unknown model, an absent file and an unreadable one all give none, without a reason.
std::optional<Dictionary> ZEPUtilCreateFormDictionary(std::int16_t modelID) {
  const FormsFile file = formsFile(modelID, "");
  if (file.status != kPCNoErr || !exists(file.path)) return std::nullopt;
  auto forms = platform::Preferences::readFile(file.path);
  if (!forms) return std::nullopt;
  return std::move(forms).value();
}

int ZEPUtilSaveFormItem(std::int16_t modelID, std::string_view fileName, const Dictionary* entry) {
  if (fileName.empty() || entry == nullptr) return kVQErrMissingArgument;
  // The same test is applied when the list is written to the PPD, where a name that fails it would
  // be left out; refusing it here tells the caller at once.
  if (!printercore::isPlainFormFileName(fileName)) return kVQErrPathNotUsable;
  const FormsFile file = formsFile(modelID, "");
  if (file.status != kPCNoErr) return file.status;
  return update(file.path, [&](Dictionary& forms) {
    // The entry is copied into the list, so the caller keeps its own dictionary.
    forms.set(std::string(fileName), Value(*entry));
    return true;
  });
}

int ZEPUtilDeleteFormItem(std::int16_t modelID, std::string_view fileName) {
  if (fileName.empty()) return kVQErrMissingArgument;
  const FormsFile file = formsFile(modelID, "");
  if (file.status != kPCNoErr) return file.status;
  // Tested before update, so a deletion for a model that has no forms file ends with an error and
  // does not reach the write.
  if (!exists(file.path)) return kVQErrFileNotReadable;
  return update(file.path, [&](Dictionary& forms) { return forms.erase(fileName); });
}

// Only works out the path; nothing is created and the folder may not exist.
std::optional<std::string> ZEPUtilCreateFormFileFolderPath(std::int16_t modelID) {
  const auto modelName = QKUtilsCreateDeviceIDWithModelID(modelID);
  if (!modelName || !printercore::isSafePathComponent(*modelName)) return std::nullopt;
  const std::filesystem::path folder = platform::resolvePath(kFormFilesFolder);
  if (folder.empty()) return std::nullopt;
  return (folder / *modelName).string();
}

int ZEPUtilCreateFormFileFolder(std::int16_t modelID) {
  if (modelID == 0) return kVQErrMissingArgument;
  // ZEPUtilCreateFormFileFolderPath has a single empty result for its failures, so the unknown
  // model is tested here first to get its own code.
  if (!QKUtilsCreateDeviceIDWithModelID(modelID)) return kVQErrUnknownModel;
  const auto path = ZEPUtilCreateFormFileFolderPath(modelID);
  if (!path) return kVQErrPathNotMade;
  // From "/": every missing level is made, those inside the shared state
  // folder shared (setgid, the suite's group).
  return ZEPUtilsCreateDirectoryIfAbsence("/", path->c_str());
}

int DEBUG_MakePlistWithPPDFormList(const Dictionary* forms, std::int16_t modelID) {
  if (forms == nullptr) return kVQErrMissingArgument;
  const FormsFile file = formsFile(modelID, "_debug");
  if (file.status != kPCNoErr) return file.status;
  return update(file.path, [&](Dictionary& debugCopy) {
    // Adds to what the debug file already holds: entries from earlier calls stay unless a form of
    // the same name replaces them.
    for (const auto& [fileName, form] : *forms) debugCopy.set(fileName, form);
    return true;
  });
}

namespace printercore {

// Accepts 32 hexadecimal digits in either case with hyphens at 8, 13, 18 and 23, which makes 36
// characters in groups of 8-4-4-4-12.
bool isFormFileUUID(std::string_view name) {
  if (name.size() != 36) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

FormFileDeletion deleteFormFile(const std::string& folderPath, std::string_view identifier) {
  // What passes consists of hex digits and hyphens, with no slash or dot, so the name can mean
  // only an entry directly in the folder.
  if (!isFormFileUUID(identifier)) return FormFileDeletion::Refused;
  auto folder = platform::OpenFolder::open(folderPath);
  if (!folder) return FormFileDeletion::NoFolder;
  const std::string name(identifier);
  // The name is resolved against the opened folder, not a path put together again. Flag 0 removes
  // files and not directories.
  if (::unlinkat(folder->fd(), name.c_str(), 0) == 0) return FormFileDeletion::Deleted;
  // errno must be read before any other call can change it. A file that is already gone is
  // reported apart from a real failure.
  return errno == ENOENT ? FormFileDeletion::Missing : FormFileDeletion::Failed;
}

}  // namespace printercore
