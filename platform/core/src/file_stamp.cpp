/*
 * Reads a path's device, inode, size and modification time through stat; failure gives a
 * default-constructed stamp.
 */
#include "platform/core/file_stamp.h"

#include <sys/stat.h>

namespace platform {

FileStamp fileStampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

}  // namespace platform
