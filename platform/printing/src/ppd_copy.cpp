// A queue's PPD, fetched from the scheduler into a local file.
//
// The scheduler serves a queue's PPD to any client at /printers/<queue>.ppd;
// the suite asks for it there over a connection each thread keeps, only "if
// modified since" its copy was fetched. Whatever that way does not answer (a
// class, whose PPD is a member's; a scheduler that refuses or went away) goes
// libcups's way (cupsGetPPD3), which first asks the scheduler where the queue
// lives and then downloads over a new connection, or links the scheduler's
// own file when it is on this machine and readable here. Either way the suite
// keeps a private copy of its own in the user's cache, so the file it hands
// out does not change under the caller when the queue is modified.
#include <fcntl.h>
#include <sys/mman.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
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

// Reads what is left of an open file.
Result<std::vector<std::uint8_t>> readAll(int fd, const std::string& name) {
  using R = Result<std::vector<std::uint8_t>>;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || bytes.size() + static_cast<std::size_t>(got) > kMaxPPDBytes) {
      return R::failure("cannot read " + name +
                        (got < 0 ? std::string(": ") + std::strerror(errno) : ": too large"));
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

// Reads the whole file, following the link libcups may have made.
Result<std::vector<std::uint8_t>> readFetched(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return Result<std::vector<std::uint8_t>>::failure(std::string("cannot read ") + path + ": " +
                                                      std::strerror(errno));
  auto bytes = readAll(fd, path);
  ::close(fd);
  return bytes;
}

// This thread's connection to the default scheduler, made again when the
// scheduler libcups is to use changed (CUPS_SERVER, cupsSetServer, the
// port or the encryption) or the connection failed.
class KeptConnection {
 public:
  KeptConnection() = default;
  KeptConnection(const KeptConnection&) = delete;
  KeptConnection& operator=(const KeptConnection&) = delete;
  ~KeptConnection() { drop(); }

  http_t* get() {
    const std::string server = cupsServer();
    const int port = ippPort();
    const http_encryption_t encryption = cupsEncryption();
    if (http_ != nullptr && (server != server_ || port != port_ || encryption != encryption_))
      drop();
    if (http_ == nullptr) {
      http_ = httpConnect2(server.c_str(), port, nullptr, AF_UNSPEC, encryption, 1, 30000, nullptr);
      server_ = server;
      port_ = port;
      encryption_ = encryption;
    }
    return http_;
  }

  void drop() {
    if (http_ != nullptr) httpClose(http_);
    http_ = nullptr;
  }

 private:
  http_t* http_ = nullptr;
  std::string server_;
  int port_ = 0;
  http_encryption_t encryption_ = HTTP_ENCRYPTION_IF_REQUESTED;
};

thread_local KeptConnection keptConnection;

// The queue's PPD on the scheduler's web server (the name percent-encoded).
std::string ppdResource(const std::string& printerID) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s.ppd", printerID.c_str());
  char scheme[32], user[256], host[256], resource[HTTP_MAX_URI];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_NONE, uri, scheme, sizeof scheme, user, sizeof user, host,
                      sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
    return {};
  return resource;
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
// Writes a fetched PPD as the copy, dated when its fetch began.
Result<FetchOutcome> keepFetched(const std::string& printerID,
                                 Result<std::vector<std::uint8_t>> bytes,
                                 const std::filesystem::path& target, time_t startedAt) {
  using R = Result<FetchOutcome>;
  if (!bytes.ok()) return R::failure(bytes.message());
  if (bytes->empty()) return R::failure("empty PPD for printer \"" + printerID + "\"");
  if (Status written = writeFileAtomically(target, *bytes, 0600); !written) return R(written);
  const struct timespec times[2] = {{startedAt, 0}, {startedAt, 0}};
  ::utimensat(AT_FDCWD, target.c_str(), times, 0);  // a copy without it is only fetched again
  return FetchOutcome::Written;
}

// GET of resource into fd, "if modified since" modified when that is not 0.
// cupsGetFd would do, but it flushes the connection after any answer but
// 200, and a flush of an answer without a body closes it: every "not
// modified", the usual answer, would cost a new connection next time. Here
// the empty body of a "not modified" is read, which leaves the connection
// ready for the next request. Other answers are flushed as cupsGetFd does.
http_status_t getIfModified(http_t* http, const std::string& resource, time_t modified, int fd) {
  // The scheduler said it closes the connection after its last answer.
  const char* connection = httpGetField(http, HTTP_FIELD_CONNECTION);
  if (connection != nullptr && strcasecmp(connection, "close") == 0 &&
      httpReconnect2(http, 30000, nullptr) != 0)
    return HTTP_STATUS_ERROR;
  const auto send = [&] {
    httpClearFields(http);
    if (modified != 0)
      httpSetField(http, HTTP_FIELD_IF_MODIFIED_SINCE, httpGetDateString(modified));
    return httpGet(http, resource.c_str()) == 0;
  };
  // A connection the scheduler dropped since is made again once.
  if (!send() && (httpReconnect2(http, 30000, nullptr) != 0 || !send())) return HTTP_STATUS_ERROR;
  http_status_t status = HTTP_STATUS_CONTINUE;
  while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
  }
  char buffer[65536];
  if (status == HTTP_STATUS_OK) {
    ssize_t got = 0;
    while ((got = httpRead2(http, buffer, sizeof buffer)) > 0) {
      for (ssize_t written = 0; written < got;) {
        const ssize_t put = ::write(fd, buffer + written, static_cast<std::size_t>(got - written));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
          httpFlush(http);
          return HTTP_STATUS_ERROR;
        }
        written += put;
      }
    }
  } else if (status == HTTP_STATUS_NOT_MODIFIED) {
    while (httpRead2(http, buffer, sizeof buffer) > 0) {
    }
  } else {
    httpFlush(http);
  }
  return status;
}

// The scheduler's own answer for the queue's PPD over the kept connection;
// nullopt when it gives none (libcups's way is taken then).
std::optional<Result<FetchOutcome>> fetchDirectly(const std::string& printerID, time_t modified,
                                                  const std::filesystem::path& target,
                                                  time_t startedAt) {
  const std::string resource = ppdResource(printerID);
  http_t* http = keptConnection.get();
  if (resource.empty() || http == nullptr) return std::nullopt;
  // The download lands in memory first: only a whole PPD replaces the copy.
  const int fd = ::memfd_create("ppd", MFD_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const http_status_t status = getIfModified(http, resource, modified, fd);
  std::optional<Result<FetchOutcome>> outcome;
  if (status == HTTP_STATUS_NOT_MODIFIED) {
    outcome = FetchOutcome::NotModified;
  } else if (status == HTTP_STATUS_OK && ::lseek(fd, 0, SEEK_SET) == 0) {
    outcome = keepFetched(printerID, readAll(fd, "the PPD of \"" + printerID + "\""), target,
                          startedAt);
  } else if (status == HTTP_STATUS_ERROR) {
    keptConnection.drop();  // made again next time
  }
  ::close(fd);
  return outcome;
}

// Asks the scheduler for the queue's PPD; with *modified non-zero only when it
// changed after that time. A changed (or first) PPD is written to target,
// whose modification time becomes startedAt (when the fetch began), so that
// a later process can ask about its copy as this one would.
Result<FetchOutcome> fetchInto(const std::string& printerID, time_t* modified,
                               const std::filesystem::path& target, time_t startedAt) {
  using R = Result<FetchOutcome>;
  if (auto direct = fetchDirectly(printerID, *modified, target, startedAt)) return *direct;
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
  return keepFetched(printerID, readFetched(fetched.path), target, startedAt);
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
