// The container folder of a queue and the media data files in it: their
// names and paths, saving them, extracting the MDX data of the PPD into
// them, and the file lists handed to the accessors.
#include "container_files.h"

#include <sys/stat.h>

#include <system_error>

#include "accessors/capacities.h"
#include "platform/core/paths.h"
#include "platform/printing/printers.h"
#include "printercore/model.h"
#include "printercore/ppdx.h"
#include "printercore/resource_paths.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "servicekit/mediaupdate/media_update_keys.h"
#include "ppd_line_rules.h"

namespace servicekit {

namespace fs = std::filesystem;

namespace container {

namespace {

constexpr const char* kContainerBase = "~/Library/Caches/Kelvo/QKPrinter";
constexpr mode_t kContainerMode = 0700;
constexpr mode_t kFileMode = 0600;

// Uses lstat because stat would describe the link's target. A path that cannot be examined, such
// as a missing one, counts as no link.
bool isLink(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

std::optional<std::string> folderPath(std::string_view queue) {
  // The queue name becomes a folder name in the path, so it is checked before any path is built
  // from it.
  if (!platform::isValidPrinterID(queue)) return std::nullopt;
  const fs::path base = platform::resolvePath(kContainerBase);
  if (base.empty()) return std::nullopt;
  // The closing slash is part of the contract: the MDX and MDN path methods append the file name
  // directly, and open() relies on it when it strips the last component.
  return (base / std::string(queue)).string() + "/";
}

std::optional<platform::OpenFolder> open(const std::string& folder, bool create) {
  // The trailing slash leaves an empty last component, and parent_path drops just that: "/a/q/"
  // becomes "/a/q". A folder passed without the slash would lose its real last name and become
  // "/a".
  const fs::path path = fs::path(folder).lexically_normal().parent_path();
  const fs::path top = platform::userStateDir();
  // Comes before the creation step, so a path outside the user's state folder is refused without
  // any folder being made.
  if (!platform::isWithinFolder(path, top)) return std::nullopt;
  if (create && !platform::createDirectories(path, kContainerMode)) return std::nullopt;
  // No folder from the user's state folder down may be a link.
  fs::path reached = fs::absolute(top).lexically_normal();
  // Each component is tested by itself, since lstat on the full path would reveal a link only in
  // the last one and silently follow those before it.
  for (const fs::path& part : fs::absolute(path).lexically_normal().lexically_relative(reached)) {
    if (part.empty() || part == ".") continue;
    reached /= part;
    if (isLink(reached)) return std::nullopt;
  }
  auto opened = platform::OpenFolder::open(path);
  if (!opened) return std::nullopt;
  // The folder opened is the one checked, not one swapped in meanwhile.
  struct stat held {}, named {};
  // Device and inode together identify a folder, so the pair from the open descriptor must equal
  // the pair now found under the path. As lstat does not follow a link, a link put in the folder's
  // place fails the directory test.
  if (::fstat(opened->fd(), &held) != 0 || ::lstat(path.c_str(), &named) != 0 ||
      !S_ISDIR(named.st_mode) || held.st_dev != named.st_dev || held.st_ino != named.st_ino)
    return std::nullopt;
  return std::move(*opened);
}

bool holdsFile(const std::string& folder, std::string_view name) {
  std::error_code error;
  // symlink_status does not follow links, so a link to a regular file answers false. The error
  // argument makes a missing file a plain false and not an exception.
  return fs::is_regular_file(fs::symlink_status(fs::path(folder) / std::string(name), error));
}

// Writes data atomically as name in the queue's container folder.
bool save(const std::string& folder, const std::string& name, const platform::Data& data) {
  // Creation is requested here, so the first file saved for a queue also makes its folder.
  auto opened = open(folder, true);
  if (!opened) return false;
  return static_cast<bool>(platform::writeFileAtomicallyAt(*opened, name, data, kFileMode));
}

}  // namespace container

namespace {

constexpr const char* kMediaPrefix = "custom-media-type-kelvo-";

bool existsInDefaultFolder(const std::optional<std::string>& folder, const std::string& name) {
  std::error_code error;
  // Unlike holdsFile this follows links, so a link to a regular file in the resource folder counts
  // as existing.
  return folder && fs::is_regular_file(fs::path(*folder) / name, error);
}

std::optional<std::string> saveName(std::optional<std::string_view> tolmID, const char* extension) {
  const auto shortID = ZEPMediaUpdateManager::mediaTOLMShortIDWithTOLMID(tolmID);
  // The short ID names the media's files: one that could leave the
  // container folder gives the media no files at all.
  if (!shortID || !rules::isSafeShortID(*shortID)) return std::nullopt;
  // For the ID "custom-media-type-kelvo-ab12" and the extension "mdx" the name is "ab12.mdx",
  // provided the short ID passes the check above.
  return *shortID + "." + extension;
}

// The result is a view of the text inside the entry, so it must be used before the entry is
// changed or erased. An entry without a string ID gives none, which the naming methods pass on as
// "no name".
std::optional<std::string_view> tolmIDOf(const platform::Value& entry) {
  const platform::Value& tolm = entry[kMediaUpdateTOLMID];
  if (!tolm.isString()) return std::nullopt;
  return *tolm.asString();
}

}  // namespace

// ---------------------------------------------------------------------------
// Names and paths.

std::string ZEPMediaUpdateManager::popHeaderSaveName() { return "PopHeader.pop"; }

std::optional<std::string> ZEPMediaUpdateManager::temporaryPPDSaveNameWithQueName(Key queName) {
  if (!queName) return std::nullopt;
  return std::string(*queName) + ".ppd";
}

std::optional<std::string> ZEPMediaUpdateManager::mediaTOLMShortIDWithTOLMID(Key tolmID) {
  if (!tolmID) return std::nullopt;
  // The prefix may stand anywhere in the ID, and the text after its first occurrence is the short
  // ID; an ID that ends with the prefix gives an empty string. No safety check is made here, so
  // code that builds a file name must call isSafeShortID itself.
  const std::size_t at = tolmID->find(kMediaPrefix);
  if (at == std::string_view::npos) return std::nullopt;
  return std::string(tolmID->substr(at + std::string_view(kMediaPrefix).size()));
}

std::optional<std::string> ZEPMediaUpdateManager::mdxSaveNameWithTOLMID(Key tolmID) {
  return saveName(tolmID, "mdx");
}

std::optional<std::string> ZEPMediaUpdateManager::mdnSaveNameWithTOLMID(Key tolmID) {
  return saveName(tolmID, "mdn");
}

std::optional<std::string> ZEPMediaUpdateManager::temporaryContainerPath() const {
  const auto queue = zep_queName();
  if (!queue) return std::nullopt;
  return container::folderPath(*queue);
}

namespace {
std::optional<std::string> resolvedIn(const std::optional<std::string>& folder,
                                      const std::optional<std::string>& name) {
  if (!folder || !name) return std::nullopt;
  std::error_code error;
  // weakly_canonical resolves the part of the path that exists and keeps the rest, so the path is
  // available before the file has been saved.
  const fs::path resolved = fs::weakly_canonical(fs::path(*folder) / *name, error);
  if (error) return std::nullopt;
  return resolved.string();
}
}  // namespace

std::optional<std::string> ZEPMediaUpdateManager::popHeaderSavePath() const {
  return resolvedIn(temporaryContainerPath(), popHeaderSaveName());
}

std::optional<std::string> ZEPMediaUpdateManager::temporaryPPDSavePath() const {
  return resolvedIn(temporaryContainerPath(), temporaryPPDSaveNameWithQueName(zep_queName()));
}

std::optional<std::string> ZEPMediaUpdateManager::zepMDXSavePathWithTOLMID(Key tolmID) const {
  const auto folder = temporaryContainerPath();
  const auto name = mdxSaveNameWithTOLMID(tolmID);
  if (!folder || !name) return std::nullopt;
  return *folder + *name;
}

std::optional<std::string> ZEPMediaUpdateManager::zepMDNSavePathWithTOLMID(Key tolmID) const {
  const auto folder = temporaryContainerPath();
  const auto name = mdnSaveNameWithTOLMID(tolmID);
  if (!folder || !name) return std::nullopt;
  return *folder + *name;
}

std::optional<std::string> ZEPMediaUpdateManager::defaultMediaResourcePath() const {
  const auto model = QKUtilsCreateDeviceIDWithModelID(zep_modelID());
  if (!model) return std::nullopt;
  auto folder = VQUtilsCreateNameTblPath(*model, std::nullopt);
  if (!folder) return std::nullopt;
  // Gives this folder the same closing slash as the container path.
  if (folder->empty() || folder->back() != '/') *folder += '/';
  return folder;
}

bool ZEPMediaUpdateManager::createIntermediatesDirectoryWithDirectoryPath(Key path) {
  if (!path || path->empty()) return false;
  return static_cast<bool>(platform::createDirectories(std::string(*path)));
}

// ---------------------------------------------------------------------------
// Files.

bool ZEPMediaUpdateManager::savePopHeader(const platform::Data* data) const {
  const auto folder = temporaryContainerPath();
  // Missing data is refused before save is reached, so a failed download does not create the
  // folder or replace a header saved earlier.
  if (data == nullptr || !folder) return false;
  return container::save(*folder, popHeaderSaveName(), *data);
}

bool ZEPMediaUpdateManager::saveWithMDX(const platform::Data* data, Key tolmID) const {
  const auto folder = temporaryContainerPath();
  const auto name = mdxSaveNameWithTOLMID(tolmID);
  if (data == nullptr || !folder || !name) return false;
  return container::save(*folder, *name, *data);
}

bool ZEPMediaUpdateManager::saveWithMDN(const platform::Data* data, Key tolmID) const {
  const auto folder = temporaryContainerPath();
  const auto name = mdnSaveNameWithTOLMID(tolmID);
  if (data == nullptr || !folder || !name) return false;
  return container::save(*folder, *name, *data);
}

bool ZEPMediaUpdateManager::saveBase64MDXFiles() const {
  platform::ppd::File ppd = openQueuePPD();
  if (!ppd) return false;
  auto header = makers_.headerForPPD(ppd.get());
  if (!header) return false;
  // One element more than the capacity, because the entries start at index 1 and ids[0] carries
  // their count.
  std::vector<accessors::ListName> names(accessors::kTOLMListCapacity + 1);
  std::vector<std::int16_t> ids(accessors::kTOLMListCapacity + 1, 0);
  if (header->GetTOLMIDList(names.data(), ids.data()) != 0) return false;
  const int count = std::min<int>(ids[0], static_cast<int>(accessors::kTOLMListCapacity));
  bool saved = true;
  for (int i = 1; i <= count; ++i) {
    // Forces a terminator, since the name is read as a C string below and might fill its whole
    // array.
    names[i][accessors::kListNameSize - 1] = '\0';
    std::optional<platform::Data> data;
    // The order matters: data is tested before it is dereferenced. A failure is only remembered,
    // so the remaining media are still extracted and false can mean that some files were written.
    // A list with no media answers true.
    if (ZEPUtilsCreateXMLDataFromPPD(ppd.get(), true, &data, kPPDXMediaBaseName, names[i]) != 0 ||
        !data || !saveWithMDX(&*data, names[i]))
      saved = false;
  }
  return saved;
}

void ZEPMediaUpdateManager::removeOldContainerFiles() const {
  const auto folder = temporaryContainerPath();
  // Opened without creating, so a queue that has no container folder yet is left alone, and a
  // folder reached through a link is refused before anything is deleted.
  if (!folder || !container::open(*folder, false)) return;
  std::error_code error;
  std::vector<fs::path> doomed;
  // Paths are collected first and removed afterwards, because the standard leaves open how a
  // directory iterator sees entries deleted while it runs.
  for (fs::recursive_directory_iterator it(*folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string extension = it->path().extension().string();
    // The queue's temporary ".ppd" file does not match and stays in the folder. The comparison is
    // case-sensitive.
    if (extension == ".pop" || extension == ".mdn" || extension == ".mdx")
      doomed.push_back(it->path());
  }
  for (const fs::path& path : doomed) fs::remove(path, error);
}

void ZEPMediaUpdateManager::removeRIPMediaInfoWithMediaArray(platform::Array* mediaArray) const {
  if (mediaArray == nullptr) return;
  const auto folder = temporaryContainerPath();
  const auto defaultFolder = defaultMediaResourcePath();
  // Runs from the back so that erasing does not shift entries still to be visited: with three
  // entries the order is 2, 1, 0, and erasing 1 moves only the one already checked. The test
  // before the decrement ends the loop at 0 without wrapping the unsigned index.
  for (std::size_t i = mediaArray->size(); i-- > 0;) {
    const auto name = mdxSaveNameWithTOLMID(tolmIDOf((*mediaArray)[i]));
    // Either folder is enough to keep the media. An entry that yields no file name, through a
    // missing ID or an unsafe short ID, is erased as well.
    const bool hasData = name && ((folder && container::holdsFile(*folder, *name)) ||
                                  existsInDefaultFolder(defaultFolder, *name));
    if (!hasData) mediaArray->erase(mediaArray->begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::optional<PathCollection> ZEPMediaUpdateManager::pathCollectionArrayWithMediaArray(
    const platform::Array* mediaArray, Key fileExtension) const {
  if (mediaArray == nullptr || mediaArray->empty() || !fileExtension) return std::nullopt;
  const auto folder = temporaryContainerPath();
  const auto defaultFolder = defaultMediaResourcePath();
  // Both folders must be known, even when every file would come from the container.
  if (!folder || !defaultFolder) return std::nullopt;
  // A collection is a folder followed by file names in it. The header's name is entered without
  // checking that the file exists.
  PathCollection inContainer{*folder, popHeaderSaveName()};
  PathCollection inDefault{*defaultFolder};
  for (const platform::Value& entry : *mediaArray) {
    const auto shortID = mediaTOLMShortIDWithTOLMID(tolmIDOf(entry));
    if (!shortID || !rules::isSafeShortID(*shortID)) continue;
    const std::string name = *shortID + "." + std::string(*fileExtension);
    // The container copy takes precedence over one in the default folder, and a media found in
    // neither is left out without failing the call.
    if (container::holdsFile(*folder, name))
      inContainer.push_back(name);
    else if (existsInDefaultFolder(defaultFolder, name))
      inDefault.push_back(name);
  }
  // A size of 1 means only the folder itself, which is then not appended. With a1.mdx in the
  // container and b2.mdx in the default folder, the result is container folder, PopHeader.pop,
  // a1.mdx, default folder, b2.mdx.
  if (inDefault.size() > 1) inContainer.insert(inContainer.end(), inDefault.begin(), inDefault.end());
  return inContainer;
}

}  // namespace servicekit
