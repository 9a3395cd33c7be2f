// Driver folders: the 23 fixed folders of the installed driver (by folder
// type) that every path builder of Printercore starts from, and small folder
// objects that pair a folder with a file in it.
//
// The folders are named by the original platform's absolute paths
// ("/Library/Printers/Kelvo/QKPrinter/Resources/Database", ...) and resolved
// through the platform path table (platform/core/paths.h), so installed data comes
// from the install folder and shared state from the state folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The folder types the suite uses (all 0 to 22 are valid).
inline constexpr int kQKFolderTypeDriver = 0;
inline constexpr int kQKFolderTypeDatabase = 13;
inline constexpr int kQKFolderTypeTemplate = 15;
inline constexpr int kQKFolderTypeColorInfo = 16;
inline constexpr int kQKFolderTypeICCProfiles = 17;
inline constexpr int kQKFolderTypeDeviceInfo = 21;
inline constexpr int kQKFolderTypeCount = 23;

struct QKPrinterFolderRecord {
  std::string path;                              // the folder's path
  std::filesystem::path folderURL;               // the folder, absolute
  std::optional<std::filesystem::path> fileURL;  // a file in it, when one was named
};
using QKPrinterFolder = std::unique_ptr<QKPrinterFolderRecord>;

namespace printercore {
// True when name can be one component of a path: not empty, not "." or "..",
// and without "/", NUL or other control characters. Names from PPDs,
// printers and callers pass this before they become part of a path.
bool isSafePathComponent(std::string_view name);
}  // namespace printercore

// Folder objects; null for a folder type outside 0 to 22, a missing or empty
// path, or a file name that is not a safe path component.
QKPrinterFolder QKPrinterFolderCreateWithFolderType(int folderType);
QKPrinterFolder QKPrinterFolderCreateWithPath(std::string_view path);
QKPrinterFolder QKPrinterFolderCreateWithURL(const std::filesystem::path& url);
QKPrinterFolder QKPrinterFolderCreateFileWithFolderType(int folderType, std::string_view fileName);
QKPrinterFolder QKPrinterFolderCreateFileWithPath(std::string_view path, std::string_view fileName);
QKPrinterFolder QKPrinterFolderCreateFileWithURL(const std::filesystem::path& url,
                                                 std::string_view fileName);

const std::string* QKPrinterFolderGetPath(const QKPrinterFolderRecord* folder);
const std::filesystem::path* QKPrinterFolderGetURL(const QKPrinterFolderRecord* folder);
// With a file name: replaces the file URL by the folder path, "/" and the name
// and lends it (null, leaving the file URL as it was, when the name is not a
// safe path component). Without: lends the current file URL (null when none).
const std::filesystem::path* QKPrinterFolderGetFileURL(QKPrinterFolderRecord* folder,
                                                       std::optional<std::string_view> fileName);
void QKPrinterFolderRelease(QKPrinterFolder& folder);

// The resolved folder of a folder type; none outside 0 to 22.
std::optional<std::string> QKUtilsCreateFolderPathWithFolderType(int folderType);
std::optional<std::filesystem::path> QKUtilsCreateFolderURLWithFolderType(int folderType);
// "<model name>.xml" in the template folder (type 15); none for an unknown
// model or a model name that cannot be a file name.
std::optional<std::filesystem::path> QKUtilsCreatePMTemplateURLForExtDDI(std::int16_t modelID);
