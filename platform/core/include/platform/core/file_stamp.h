// What tells one state of a file from another, for caches of parsed files: a
// file replaced or rewritten has another device and inode, size or
// modification time.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedSeconds = 0;
  long modifiedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path (following a symbolic link); a stamp that
// does not exist when there is none.
FileStamp fileStampOf(const std::string& path);

}  // namespace platform
