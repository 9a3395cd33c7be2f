// A queue's PPD, fetched from the scheduler into a local file.
//
// libcups fetches it (cupsGetPPD3): over HTTP from the scheduler, which serves
// a queue's PPD to any client, or, when the scheduler is on this machine and
// its stored PPD is readable here, as a link to that file. Either way the
// suite keeps a private copy of its own in the user's cache, so the file it
// hands out does not change under the caller when the queue is modified.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/core/paths.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/local_printers.h"
#include "platform/printing/printer_ppd_copy.h"
#include "platform/printing/printers.h"

namespace platform {

namespace {

// Larger than any PPD the suite's queues carry, data blocks included.
constexpr std::size_t kMaxPPDBytes = 64 * 1024 * 1024;

// The file libcups made (removed when done) and what it holds.
struct FetchedFile {
  char path[1024] = "";
  ~FetchedFile() {
    if (path[0] != '\0') ::unlink(path);
  }
};

// Reads the whole file, following the link libcups may have made.
Result<std::vector<std::uint8_t>> readFetched(const char* path) {
  using R = Result<std::vector<std::uint8_t>>;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return R::failure(std::string("cannot read ") + path + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || bytes.size() + static_cast<std::size_t>(got) > kMaxPPDBytes) {
      ::close(fd);
      return R::failure(std::string("cannot read ") + path +
                        (got < 0 ? std::string(": ") + std::strerror(errno) : ": too large"));
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  ::close(fd);
  return bytes;
}

// Where the private copy of a queue's PPD lives; made when missing.
Result<std::filesystem::path> copyPathFor(std::string_view printerID) {
  using R = Result<std::filesystem::path>;
  if (!isValidPrinterID(printerID)) return R::failure("not a valid printer ID");
  const std::filesystem::path folder = userCacheDir() / "ppd";
  if (Status made = createDirectories(folder, 0700); !made) return R(made);
  const std::filesystem::path target = folder / (std::string(printerID) + ".ppd");
  if (!isWithinFolder(target, folder)) return R::failure("not a valid printer ID");
  return target;
}

enum class FetchOutcome { Written, NotModified };

// Asks the scheduler for the queue's PPD; with *modified non-zero only when it
// changed after that time. A changed (or first) PPD is written to target,
// whose modification time becomes startedAt (when the fetch began), so that
// a later process can ask about its copy as this one would.
Result<FetchOutcome> fetchInto(const std::string& printerID, time_t* modified,
                               const std::filesystem::path& target, time_t startedAt) {
  using R = Result<FetchOutcome>;
  FetchedFile fetched;  // empty: libcups makes a temporary file and names it here
  const http_status_t status =
      ppd::fetchPrinterPPD(printerID.c_str(), modified, fetched.path, sizeof fetched.path);
  if (status == HTTP_STATUS_NOT_MODIFIED) {
    fetched.path[0] = '\0';  // libcups removed what it made
    return FetchOutcome::NotModified;
  }
  if (status != HTTP_STATUS_OK) {
    fetched.path[0] = '\0';
    return R::failure("no PPD for printer \"" + printerID + "\" (HTTP status " +
                      std::to_string(static_cast<int>(status)) + ")");
  }
  auto bytes = readFetched(fetched.path);
  if (!bytes.ok()) return R::failure(bytes.message());
  if (bytes->empty()) return R::failure("empty PPD for printer \"" + printerID + "\"");
  if (Status written = writeFileAtomically(target, *bytes, 0600); !written) return R(written);
  const struct timespec times[2] = {{startedAt, 0}, {startedAt, 0}};
  ::utimensat(AT_FDCWD, target.c_str(), times, 0);  // a copy without it is only fetched again
  return FetchOutcome::Written;
}

// When the fetch of the copy in the cache began (its modification time); 0
// without a copy.
time_t fetchTimeOfCopy(const std::filesystem::path& copy) {
  struct stat info {};
  if (::stat(copy.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return info.st_mtime;
}

}  // namespace

Result<std::filesystem::path> copyPrinterPPDPath(std::string_view printerID) {
  // A process-local printer (a bare PPD the dialog host opened) is its file.
  if (auto local = localPrinterPPDPath(printerID)) return *local;
  auto target = copyPathFor(printerID);
  if (!target.ok()) return target;
  const time_t fetchedAt = fetchTimeOfCopy(*target);
  time_t since = fetchedAt != 0 ? fetchedAt - 1 : 0;
  auto fetched = fetchInto(std::string(printerID), &since, *target, std::time(nullptr));
  if (!fetched.ok()) return Result<std::filesystem::path>(fetched.status());
  return target;
}

Result<PrinterPPDCopy::Copy> PrinterPPDCopy::refresh(std::string_view printerID) {
  using R = Result<Copy>;
  auto target = copyPathFor(printerID);
  if (!target.ok()) return R(target.status());
  const std::string name(printerID);
  const bool haveCopy = name == printerID_ && !path_.empty();
  // A copy an earlier process left in the cache (its modification time is
  // when its fetch began) is asked about like our own.
  const time_t leftBehind = haveCopy ? 0 : fetchTimeOfCopy(*target);
  const time_t copyFetchedAt = haveCopy ? fetchedAt_ : leftBehind;
  // Asked "since the second before the copy's fetch began" (see the header):
  // a change in the very second of that fetch is reported, not hidden.
  time_t since = copyFetchedAt != 0 ? copyFetchedAt - 1 : 0;
  const time_t startedAt = std::time(nullptr);
  auto fetched = fetchInto(name, &since, *target, startedAt);
  if (!fetched.ok()) {
    printerID_.clear();
    path_.clear();
    return R(fetched.status());
  }
  if (*fetched == FetchOutcome::NotModified) {
    if (haveCopy) return Copy{path_, generation_};
    printerID_ = name;  // the copy left behind is current: it is ours now
    path_ = *target;
    fetchedAt_ = leftBehind;
    ++generation_;
    return Copy{path_, generation_};
  }
  printerID_ = name;
  path_ = *target;
  fetchedAt_ = startedAt;
  ++generation_;
  return Copy{path_, generation_};
}

}  // namespace platform
