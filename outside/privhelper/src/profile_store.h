// Where the helper puts a media update's ICC profiles: one folder directly
// below the installed profile folder, each profile a file directly in it,
// written as root, readable by all, atomically, never through a link.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace privhelper {

struct Profile {
  std::string name;  // requestICC_info_iccName
  std::string path;  // requestICC_info_iccPATH
  platform::Data data;
};

// The profiles of a save dictionary's "icc" entries that carry data (an
// entry without data was not fetched and is left alone); none when "icc" or
// an entry is not what the client sends (an array of dictionaries of text
// names and paths and data).
std::optional<std::vector<Profile>> profilesOfSaveDictionary(const platform::Dictionary& saved);

// Whether a name may stand as one file or folder name of ours: not empty,
// no "/", not "." or "..", not hidden, at most 255 bytes.
bool isPlainName(const std::string& name);

// Writes the profiles. customDir must be one folder directly below
// iccFolder (made when missing), and each profile's path a file directly in
// it; false when a path is refused or a write fails.
bool writeProfiles(const std::filesystem::path& iccFolder, const std::string& customDir,
                   const std::vector<Profile>& profiles);

}  // namespace privhelper
