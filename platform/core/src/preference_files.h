// Internal helpers of the preference store's file layer.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>

#include "platform/core/file_io.h"
#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform::preferences_detail {

// Creates folder when missing and, when this process owns it, gives it mode
// (never world-writable); a setgid mode also gives it the shared group. The
// folder is returned open (reached without following links inside the state
// folder).
Result<OpenFolder> prepareFolder(const std::filesystem::path& folder, mode_t mode);

// Preferences::readFile without a copy: the parsed contents, shared with the
// cache of parsed files while the file stays as it was.
Result<std::shared_ptr<const Dictionary>> readParsedFile(const std::filesystem::path& file);

}  // namespace platform::preferences_detail
