// The per-queue container folder, opened without following a link.
// Internal to the media update manager.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/file_io.h"

namespace servicekit::container {

// The container folder of a queue (this system's path, ending in "/"); none
// for a name that is not a valid queue name.
std::optional<std::string> folderPath(std::string_view queue);

// Opens the queue's container folder, creating it (and its parents, mode
// 0700) when asked. Refused when the folder or a folder between it and the
// user's state folder is a symbolic link: the media files are written and
// deleted there, and a link would lead them elsewhere.
std::optional<platform::OpenFolder> open(const std::string& folder, bool create);

// Whether name is a regular file (not a link) in the folder.
bool holdsFile(const std::string& folder, std::string_view name);

}  // namespace servicekit::container
