// A queue's PPD, fetched from the scheduler into a local file.
//
// The scheduler serves a queue's PPD as /printers/<queue>.ppd to any client,
// local or remote, so the file is always fetched rather than looked up under
// the scheduler's configuration folder (which a client may not be able to
// read, and which a private test scheduler keeps elsewhere).
#include <cups/cups.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/file_io.h"
#include "platform/core/paths.h"
#include "platform/printing/printers.h"

namespace platform {

namespace {

// The queue name as one path segment of an HTTP resource.
std::string percentEncodeSegment(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// Removes a temporary file unless it was handed over.
struct TempFile {
  std::string path;
  int fd = -1;
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!path.empty()) ::unlink(path.c_str());
  }
};

}  // namespace

Result<std::filesystem::path> copyPrinterPPDPath(std::string_view printerID) {
  using R = Result<std::filesystem::path>;
  if (!isValidPrinterID(printerID)) return R::failure("not a valid printer ID");

  const std::filesystem::path folder = userCacheDir() / "ppd";
  if (Status made = createDirectories(folder, 0700); !made) return R(made);
  const std::filesystem::path target = folder / (std::string(printerID) + ".ppd");
  if (!isWithinFolder(target, folder)) return R::failure("not a valid printer ID");

  TempFile temp;
  temp.path = (folder / ".ppd-XXXXXX").string();
  temp.fd = ::mkstemp(temp.path.data());
  if (temp.fd < 0) {
    temp.path.clear();
    return R::failure("cannot create a file in " + folder.string() + ": " + std::strerror(errno));
  }

  const std::string resource = "/printers/" + percentEncodeSegment(printerID) + ".ppd";
  const http_status_t status = cupsGetFd(CUPS_HTTP_DEFAULT, resource.c_str(), temp.fd);
  if (status != HTTP_STATUS_OK) {
    return R::failure("no PPD for printer \"" + std::string(printerID) + "\" (HTTP status " +
                      std::to_string(static_cast<int>(status)) + ")");
  }
  struct stat info {};
  if (::fstat(temp.fd, &info) != 0 || info.st_size == 0) {
    return R::failure("empty PPD for printer \"" + std::string(printerID) + "\"");
  }
  if (::fchmod(temp.fd, 0600) != 0 || ::fsync(temp.fd) != 0) {
    return R::failure("cannot write " + target.string() + ": " + std::strerror(errno));
  }
  ::close(temp.fd);
  temp.fd = -1;
  if (::rename(temp.path.c_str(), target.c_str()) != 0) {
    return R::failure("cannot write " + target.string() + ": " + std::strerror(errno));
  }
  temp.path.clear();
  return target;
}

}  // namespace platform
