// The installed profile list (ZEPPVColorSyncAPI.h).
#include "ZEPPVColorSyncAPI.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/paths.h"
#include "platform/graphics/colour.h"

namespace proofsheet {

namespace fs = std::filesystem;

namespace {

// A path longer than the platform's file-name buffer is skipped, as the
// system's iteration does.
constexpr std::size_t kMaxProfilePathBytes = 1024;

// The extension is compared in lower case, so "Photo.ICC" passes. The cast to unsigned char
// matters: std::tolower is undefined for negative values, which bytes outside ASCII can have in a
// plain char.
bool looksLikeProfile(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".icc" || extension == ".icm";
}

// With a root directory set, the environment is not consulted and only the home folder counts.
// Otherwise the data home comes first, and one that is unset, empty or relative gives way to the
// default below the home folder.
std::vector<fs::path> xdgDataFolders() {
  std::vector<fs::path> folders;
  if (!platform::rootDir().empty()) {
    folders.push_back(platform::homeDir() / ".local/share");
    return folders;
  }
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  folders.push_back(dataHome != nullptr && *dataHome == '/' ? fs::path(dataHome)
                                                            : platform::homeDir() / ".local/share");
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  std::string_view dirs = dataDirs != nullptr && *dataDirs != '\0' ? std::string_view(dataDirs)
                                                                   : "/usr/local/share:/usr/share";
  // Empty and relative parts are dropped: "/a::b:/c" gives "/a" and "/c". The break on the last
  // part is needed because npos + 1 wraps to 0, which would remove nothing and repeat that part
  // forever.
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    if (!dir.empty() && dir.front() == '/') folders.emplace_back(dir);
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return folders;
}

// The profile files below folder, in name order.
std::vector<fs::path> profileFilesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  // Errors are collected here instead of thrown. A folder that does not exist gives an empty list,
  // and a failure to advance ends the walk with the files found so far.
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error) && looksLikeProfile(it->path())) files.push_back(it->path());
  }
  // Directory iteration has no defined order; sorting keeps the list stable between runs.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<fs::path> ZEPPVColorSyncAPI::profileFolders() {
  std::vector<fs::path> folders{
      platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles"),
      platform::resolvePath("/System/Library/ColorSync/Profiles")};
  for (const fs::path& data : xdgDataFolders()) folders.push_back(data / "color/icc");
  return folders;
}

// Gathers every profile that can be opened, folder by folder, then keeps the RGB ones for display
// or output. A file that cannot be read as a profile is skipped without failing the rest, and a
// profile present in two folders is listed twice.
platform::Array ZEPPVColorSyncAPI::arrayOfAllIccProfiles() {
  platform::Array all;
  for (const fs::path& folder : profileFolders()) {
    for (const fs::path& file : profileFilesBelow(folder)) {
      if (file.native().size() > kMaxProfilePathBytes) continue;
      auto profile = platform::ColourProfile::fromFile(file);
      if (!profile.ok()) continue;
      all.emplace_back(platform::Dictionary{{"URL", platform::Value(file.string())},
                                            {"DSC", platform::Value(profile->description())},
                                            {"CLASS", platform::Value(profile->profileClass())},
                                            {"COLORSPACE", platform::Value(profile->colourSpace())}});
    }
  }
  platform::Array kept;
  for (platform::Value& entry : all) {
    const std::string profileClass = entry["CLASS"].stringValue();
    // ICC signatures are four characters padded with spaces, so the blank in "RGB " is part of the
    // value.
    if (entry["COLORSPACE"].stringValue() == "RGB " &&
        (profileClass == "mntr" || profileClass == "prtr"))
      kept.push_back(std::move(entry));
  }
  return kept;
}

}  // namespace proofsheet
