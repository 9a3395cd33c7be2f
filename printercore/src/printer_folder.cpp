// Driver folders by folder type, and folder objects that pair a folder with
// a file in it.
#include <array>

#include "platform/core/paths.h"
#include "printercore/folder.h"
#include "printercore/model.h"

namespace {

// The original platform's paths; resolved through the platform path table.
constexpr std::array<std::string_view, kQKFolderTypeCount> kFolderTypes = {
    "/Library/Printers/Kelvo/QKPrinter",
    "/Library/Printers/Kelvo/QKPrinter/Plugins",
    "/Library/Printers/Kelvo/QKPrinter/Plugins/QKOutputModule",
    "/Library/Printers/Kelvo/QKPrinter/Plugins/QKCalibrationModule",
    "/Library/Printers/Kelvo/QKPrinter/Frameworks",
    "/Library/Printers/Kelvo/QKPrinter/Resources",
    "/Library/Printers/Kelvo/QKPrinter/Resources/QK Folder",
    "/Library/Printers/Kelvo/QKPrinter/Resources/Icons",
    "/Library/Printers/Kelvo/QKPrinter/Resources/Profiles",
    "/Library/Printers/Kelvo/QKPrinter/Resources/Help",
    "/Library/Printers/Kelvo/QKPrinter/PMs",
    "/Library/Printers/Kelvo/QKPrinter/Cache",
    "/Library/Printers/Kelvo/QKPrinter/PrivateHeaders",
    "/Library/Printers/Kelvo/QKPrinter/Resources/Database",
    "/Library/Printers/Kelvo/QKPrinter/Plugins/QKFireWire",
    "/Library/Preferences/Kelvo/QKPrinter/Template",
    "/Library/Caches/Kelvo/QKPrinter/ColorInfo",
    "/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles",
    "/Library/Printers/Kelvo/QKPrinter/Utilities",
    "/Library/Printers/Kelvo/QKPrinter/Plugins/QKUSB",
    "/Library/Printers/Kelvo/QKPrinter/Plugins/QKNP",
    "/Library/Caches/Kelvo/QKPrinter/DeviceInfo",
    "/Library/Printers/Kelvo/QKPrinter/PDEs",
};

// The path made absolute against the working folder; unchanged when the
// working folder cannot be read.
std::filesystem::path absolutePath(const std::filesystem::path& path) {
  // The overload with an error code is used so that an unreadable working folder is reported here
  // instead of thrown.
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute;
}

// Must be asked before resolvedFolder, which indexes the table without a check of its own.
bool validFolderType(int folderType) { return folderType >= 0 && folderType < kQKFolderTypeCount; }

std::string resolvedFolder(int folderType) {
  return platform::resolvePath(kFolderTypes[static_cast<std::size_t>(folderType)]).string();
}

// All creation functions end here. The file name is optional, but when one is given and refused,
// the whole creation fails rather than returning a folder without its file. An empty path also
// gives null.
QKPrinterFolder makeFolder(std::string path, std::filesystem::path folderURL,
                           std::optional<std::string_view> fileName) {
  if (path.empty()) return nullptr;
  auto folder = std::make_unique<QKPrinterFolderRecord>();
  folder->path = std::move(path);
  folder->folderURL = std::move(folderURL);
  // Called for its effect as well as its result: it stores the file URL in the new record.
  if (fileName && QKPrinterFolderGetFileURL(folder.get(), fileName) == nullptr) return nullptr;
  return folder;
}

QKPrinterFolder fromType(int folderType, std::optional<std::string_view> fileName) {
  if (!validFolderType(folderType)) return nullptr;
  std::string path = resolvedFolder(folderType);
  // The resolved path serves as both the text and the URL; it is not passed through absolutePath,
  // as the other two sources are.
  return makeFolder(path, path, fileName);
}

QKPrinterFolder fromPath(std::string_view path, std::optional<std::string_view> fileName) {
  if (path.empty()) return nullptr;
  // The text keeps the caller's spelling while the URL is made absolute. File URLs are built from
  // the text, so a relative path gives a relative file URL.
  return makeFolder(std::string(path), absolutePath(std::filesystem::path(path)), fileName);
}

QKPrinterFolder fromURL(const std::filesystem::path& url,
                        std::optional<std::string_view> fileName) {
  if (url.empty()) return nullptr;
  std::filesystem::path absolute = absolutePath(url);
  // The text is taken from the absolute path, so text and URL agree here. It must be taken before
  // the path is moved from on the next line.
  std::string path = absolute.string();
  return makeFolder(std::move(path), std::move(absolute), fileName);
}

}  // namespace

namespace printercore {

// Accepts a name that stays one component when joined to a folder: not empty, not "." or "..", and
// without a slash or control characters. Dots elsewhere are allowed, as in "a..b".
bool isSafePathComponent(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // Where char is signed, bytes from 0x80 up are negative and would count as control characters.
    // The cast keeps UTF-8 names valid: 0xC3 compares as 195.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

}  // namespace printercore

QKPrinterFolder QKPrinterFolderCreateWithFolderType(int folderType) {
  return fromType(folderType, std::nullopt);
}
QKPrinterFolder QKPrinterFolderCreateWithPath(std::string_view path) {
  return fromPath(path, std::nullopt);
}
QKPrinterFolder QKPrinterFolderCreateWithURL(const std::filesystem::path& url) {
  return fromURL(url, std::nullopt);
}
QKPrinterFolder QKPrinterFolderCreateFileWithFolderType(int folderType, std::string_view fileName) {
  return fromType(folderType, fileName);
}
QKPrinterFolder QKPrinterFolderCreateFileWithPath(std::string_view path,
                                                  std::string_view fileName) {
  return fromPath(path, fileName);
}
QKPrinterFolder QKPrinterFolderCreateFileWithURL(const std::filesystem::path& url,
                                                 std::string_view fileName) {
  return fromURL(url, fileName);
}

// Borrowed from the record, like the URLs below; null only for a null folder.
const std::string* QKPrinterFolderGetPath(const QKPrinterFolderRecord* folder) {
  return folder != nullptr ? &folder->path : nullptr;
}

const std::filesystem::path* QKPrinterFolderGetURL(const QKPrinterFolderRecord* folder) {
  return folder != nullptr ? &folder->folderURL : nullptr;
}

// Both setter and getter. With a name it replaces the stored file URL and returns it; without one
// it returns what an earlier call stored, or null.
const std::filesystem::path* QKPrinterFolderGetFileURL(QKPrinterFolderRecord* folder,
                                                       std::optional<std::string_view> fileName) {
  if (folder == nullptr) return nullptr;
  if (fileName) {
    // A refused name returns null but leaves an earlier file URL in place.
    if (!printercore::isSafePathComponent(*fileName)) return nullptr;
    folder->fileURL = std::filesystem::path(folder->path + "/" + std::string(*fileName));
  }
  // Points into the record, so a later call with another name changes what an earlier result
  // refers to.
  return folder->fileURL ? &*folder->fileURL : nullptr;
}

// Pointers obtained from the getters end here, and the caller's handle becomes null.
void QKPrinterFolderRelease(QKPrinterFolder& folder) { folder.reset(); }

// An empty resolved path is returned as an empty string, whereas the creation functions turn it
// into null.
std::optional<std::string> QKUtilsCreateFolderPathWithFolderType(int folderType) {
  if (!validFolderType(folderType)) return std::nullopt;
  return resolvedFolder(folderType);
}

// Made absolute here, unlike the URL in a folder object created from the same type.
std::optional<std::filesystem::path> QKUtilsCreateFolderURLWithFolderType(int folderType) {
  if (!validFolderType(folderType)) return std::nullopt;
  return absolutePath(resolvedFolder(folderType));
}

// A model named "X1" gives "X1.xml" in the template folder. Nothing checks that the file exists;
// no value means the model has no name or its name cannot be a file name.
std::optional<std::filesystem::path> QKUtilsCreatePMTemplateURLForExtDDI(std::int16_t modelID) {
  const auto name = QKUtilsCreateDeviceIDWithModelID(modelID);
  if (!name) return std::nullopt;
  const std::string fileName = *name + ".xml";
  // The name is checked with its extension, so what passes is exactly the component appended
  // below.
  if (!printercore::isSafePathComponent(fileName)) return std::nullopt;
  return std::filesystem::path(resolvedFolder(kQKFolderTypeTemplate)) / fileName;
}
