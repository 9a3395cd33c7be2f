// Internal helpers of the preference store's file layer.
#pragma once

#include <sys/types.h>

#include <filesystem>

#include "platform/core/file_io.h"
#include "platform/core/result.h"

namespace platform::preferences_detail {

// Creates folder when missing and, when this process owns it, gives it mode
// (never world-writable); a setgid mode also gives it the shared group. The
// folder is returned open (reached without following links inside the state
// folder).
Result<OpenFolder> prepareFolder(const std::filesystem::path& folder, mode_t mode);

}  // namespace platform::preferences_detail
