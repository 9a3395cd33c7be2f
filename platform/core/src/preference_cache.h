// Parsed preference files kept in memory, so that a setting asked for many
// times (a warning's suppression on every print) does not parse its file
// each time. An entry stands only while its file, and the folder that holds
// it, are exactly as they were when it was parsed; the store's own writers
// drop the entry of every file they write.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/value.h"

namespace platform::preferences_detail {

// What one state of a preference file looks like from outside: the file
// (not followed if a link) and its folder, present or not, with everything
// the reader's checks look at (type, links, mode, owner) and the change
// times.
struct FileState;

class ParsedFileCache {
 public:
  // The contents parsed when the file was last in the state it is in now,
  // or null.
  static std::shared_ptr<const Dictionary> find(const std::filesystem::path& file);
  // The state to hand to keep(); taken before the file is read, so that a
  // change during the read makes the entry stale rather than wrong.
  static std::shared_ptr<const FileState> stateOf(const std::filesystem::path& file);
  // Keeps the contents read from the file in state (parsed, or empty for a
  // missing file).
  static std::shared_ptr<const Dictionary> keep(const std::filesystem::path& file,
                                                const std::shared_ptr<const FileState>& state,
                                                Dictionary contents);
  // Drops the file's entry (before and after a write of it).
  static void forget(const std::filesystem::path& file);
};

}  // namespace platform::preferences_detail
