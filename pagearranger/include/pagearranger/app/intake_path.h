// Which job paths the free layout application takes. The layout document
// deletes each job's file once read, so only a file handed over for this
// user is taken: the path in standard form (".", ".." and symbolic links
// resolved) must lie inside this user's temporary folder, the hand-over
// folder (userTemporaryDir(), $TMPDIR/kelvo-<uid>; the shared tempDir()
// that holds it is not enough) and name a regular file this user owns.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/core/result.h"

namespace pagearranger {

// The canonical path of an accepted job file, or a failure saying why the
// path is refused (a path outside the folder, in a sibling folder whose
// name merely begins with the folder's, leaving it through "..", a link
// pointing out, a folder, another user's file, a missing file, an empty or
// relative path).
platform::Result<std::filesystem::path> acceptedJobPath(std::string_view path);

}  // namespace pagearranger
