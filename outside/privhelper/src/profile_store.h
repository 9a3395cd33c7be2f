// Where the helper puts a media update's ICC profiles: one folder directly
// below the installed profile folder, named after the queue's model and a
// number, each profile a file directly in it, written as root, readable by
// all, atomically, never through a link. A file the helper did not write is
// never replaced: each folder lists the names the helper wrote in a hidden
// file of its own. What the helper keeps in all its folders is bounded.
#pragma once

#include <cstdint>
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

// Whether a name may stand as one file or folder name of ours: UTF-8, not
// empty, without "/" or a control character (C0, DEL, C1: a line end in a
// name would also break the list of written names), not "." or "..", not
// hidden, at most 255 bytes.
bool isPlainName(const std::string& name);

// The start of a queue's profile folder name: its make-and-model with the
// first "Kelvo " removed and every blank replaced by "_" (the framework
// names the folder so and appends the folder number).
std::string profileFolderPrefix(std::string makeAndModel);

// Whether a folder name is the prefix followed by a folder number (decimal
// digits without a leading zero).
bool isProfileFolderName(const std::string& name, const std::string& prefix);

struct ProfileStore {
  // The installed ICC profile folder.
  std::filesystem::path iccFolder;
  // The most the helper keeps in all its profile folders together; a file
  // counts at least one block (kSmallestFileCharge), so that empty files
  // are bounded too.
  std::uintmax_t maxStoredBytes = 256u << 20;
};

inline constexpr std::uintmax_t kSmallestFileCharge = 4096;

// Writes the profiles of a queue whose folder names start with prefix.
// customDir must be such a folder directly below the ICC folder (made when
// missing), and each profile's path a plain name directly in it; a file
// there that the helper did not write is not replaced, and the helper's
// files after the write stay within the bound. False, with nothing
// written, when any of that is refused; false when a write fails.
bool writeProfiles(const ProfileStore& store, const std::string& folderPrefix,
                   const std::string& customDir, const std::vector<Profile>& profiles);

}  // namespace privhelper
