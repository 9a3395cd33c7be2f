// The CUPS pipeline transport: print data to standard output, status from
// the back channel or the SNMP cache, and the attribute vocabulary.
#include <cups/cups.h>
#include <cups/sidechannel.h>
#include <fcntl.h>
#include <platform/core/text_encoding.h>
#include <poll.h>
#include <printerio/TZEPIOBackend.h>
#include <printerio/TZEPIOFactory.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/core/sigpipe_block.h"

namespace printerio {

namespace {

// Seconds a back-channel read in Read may wait; when they run out the caller gets zero bytes and
// no error.
constexpr double kBackChannelTimeout = 10.0;

struct SchemeKind {
  const char* name;
  std::int16_t kind;
};
// Matched by exact name in GetCommunicationInfo; a scheme with no row stays unknown and is named
// "null". "ipps", "mdns" and "dnssd" need no row because they are rewritten before the search.
constexpr SchemeKind kSchemeKinds[] = {
    {"usb", kZEPIOCommBidirectional},
    {"kelvovqnetwork", kZEPIOCommBidirectional},
    {"bluetooth", kZEPIOCommBidirectional},
    {"riousbprint", kZEPIOCommBidirectional},
    {"kelvovqfirewire", kZEPIOCommBidirectional},
    {"lpd", kZEPIOCommGenericNetwork},
    {"smb", kZEPIOCommGenericNetwork},
    {"ipp", kZEPIOCommGenericNetwork},
    {"socket", kZEPIOCommGenericNetwork},
};

// Descriptors 3 and 4 are the back and side channels, and the child-process
// transport puts its backend's ends there after the transport was made: a
// descriptor the transport opens for itself must hold neither number, or a
// channel would silently take its place.
int AboveTheChannels(int fd) {
  // A negative number passes through, so a failed open still looks failed to the caller; numbers
  // above the channels need no move.
  if (fd < 0 || fd > CUPS_SC_FD) return fd;
  // Takes the lowest free number from 5 up. The close-on-exec flag has to be asked for again,
  // since a duplicate does not inherit it. If this fails the caller gets -1, because the original
  // is closed either way.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, CUPS_SC_FD + 1);
  ::close(fd);
  return moved;
}

}  // namespace

std::string ZEPIOSchemeOfServiceType(const std::string& uri) {
  const std::size_t tcp = uri.rfind("._tcp");
  // A match at 0 has no service before it, and tcp - 1 would wrap round to a search of the whole
  // string.
  if (tcp == std::string::npos || tcp == 0) return {};
  const std::size_t dot = uri.rfind("._", tcp - 1);
  if (dot == std::string::npos) return {};
  const std::string service = uri.substr(dot + 1, tcp + 5 - (dot + 1));
  if (service == "_riousbprint._tcp") return "riousbprint";
  if (service == "_printer._tcp") return "lpd";
  if (service == "_ipp._tcp" || service == "_ipps._tcp") return "ipp";
  if (service == "_pdl-datastream._tcp") return "socket";
  return {};
}

// Accepts a letter followed by letters, digits, '+', '.' or '-' up to the first colon; otherwise
// the result is empty. Case is kept, so "USB:" gives "USB", which matches no row of kSchemeKinds.
std::string ZEPIOSchemeOfDeviceURI(const std::string& deviceURI) {
  const std::size_t colon = deviceURI.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  if (!std::isalpha(static_cast<unsigned char>(deviceURI[0]))) return {};
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(deviceURI[i]);
    if (!std::isalnum(c) && c != '+' && c != '.' && c != '-') return {};
  }
  return deviceURI.substr(0, colon);
}

// A value that is not text leaves deviceURI_ untouched. The event descriptor is non-blocking
// because Open reads it until nothing is left, which would otherwise hang. If it could not be made
// it stays negative, and its users test for that.
TZEPIOBackend::TZEPIOBackend(platform::Value deviceURI) {
  if (const std::string* text = deviceURI.asString()) deviceURI_ = *text;
  abortEvent_ = AboveTheChannels(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
}

TZEPIOBackend::~TZEPIOBackend() {
  if (abortEvent_ >= 0) ::close(abortEvent_);
}

ZEPIOStatus TZEPIOBackend::Initialize() {
  // Must come before CommunicationKind(), which works from scheme_.
  scheme_ = ZEPIOSchemeOfDeviceURI(deviceURI_);
  std::lock_guard lock(cacheMutex_);
  hasStatusCache_ = CommunicationKind() == kZEPIOCommIPPSNMP;
  statusCache_.clear();
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOBackend::InitializeWithParams(const std::string*, const std::string*,
                                                const std::string*, std::int16_t) {
  // The pipeline's own set-up, also when a subclass overrides Initialize.
  return TZEPIOBackend::Initialize();
}

// Writes are aborted first, so a Write waiting in poll() returns. Taking the lock then waits for a
// Read that is still filling the cache.
ZEPIOStatus TZEPIOBackend::Terminate() {
  AbortWrites();
  std::lock_guard lock(cacheMutex_);
  hasStatusCache_ = false;
  statusCache_.clear();
  statusCache_.shrink_to_fit();
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOBackend::Open() {
  SetWriteError(0);
  cancelFlag_ = false;  // a cancel of the last session's reads ends no read of this one
  writesAborted_ = false;
  std::uint64_t drained = 0;
  // Reading an eventfd returns its count to zero, and the next read fails with EAGAIN, ending the
  // loop. A count left from the last session would make the first WaitWritable return ECANCELED.
  if (abortEvent_ >= 0)
    while (::read(abortEvent_, &drained, sizeof drained) > 0) {
    }
  return kZEPIONoErr;
}

// A nonzero mode also stops writers and resets the printer; zero only forgets the write error. The
// error is cleared last, so SoftReset still sees it and sends nothing if a write has failed. The
// reset's own result is dropped.
ZEPIOStatus TZEPIOBackend::Close(std::uint8_t closeMode) {
  if (closeMode != 0) {
    AbortWrites();
    SoftReset();
  }
  SetWriteError(0);
  return kZEPIONoErr;
}

// The flag stops a writer that has not reached poll() yet, and the event wakes one already waiting
// there. Both stay set until Open, so later writes fail with ECANCELED too.
void TZEPIOBackend::AbortWrites() {
  writesAborted_ = true;
  const std::uint64_t one = 1;
  if (abortEvent_ >= 0) [[maybe_unused]]
    auto ignored = ::write(abortEvent_, &one, sizeof one);
}

// SoftReset, DrainOutput and RequestValue ask this first and return the kept error instead of
// sending a request.
ZEPIOStatus TZEPIOBackend::WriteError() {
  std::lock_guard lock(writeErrorMutex_);
  return writeError_;
}

void TZEPIOBackend::SetWriteError(ZEPIOStatus error) {
  std::lock_guard lock(writeErrorMutex_);
  writeError_ = error;
}

// Waits without a time limit until standard output takes data, writing is aborted or the pipe
// fails. Returns kZEPIONoErr only when a write should be tried.
ZEPIOStatus TZEPIOBackend::WaitWritable() {
  pollfd fds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {abortEvent_, POLLIN, 0}};
  for (;;) {
    if (writesAborted_) return ECANCELED;
    const int ready = ::poll(fds, abortEvent_ >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      // A signal starts the loop again, which also looks at the abort flag again.
      if (errno == EINTR) continue;
      return errno;
    }
    // Tested before the pipe's own events, so an abort wins even when there is room.
    if (writesAborted_ || (fds[1].revents & POLLIN)) return ECANCELED;
    if (fds[0].revents & (POLLERR | POLLNVAL)) return EPIPE;
    // A bare hang-up is let through, so that the write itself reports the real error.
    if (fds[0].revents & (POLLOUT | POLLHUP)) return kZEPIONoErr;
  }
}

// On entry *length is the number of bytes offered, on return the number written. With a PIPE_BUF
// of 4096, 10000 bytes go as 4096, 4096 and 1808; if the third piece fails, the call succeeds with
// 8192. A failure is returned and recorded only when no byte of this call went out.
ZEPIOStatus TZEPIOBackend::Write(const char* buffer, std::uint64_t* length, std::uint8_t) {
  const std::uint64_t offered = *length;
  *length = 0;
  // After kZEPIOAttrClosePipe descriptor 1 may be /dev/null, where a write would succeed and the
  // data would vanish.
  if (pipeClosed_) {
    SetWriteError(EPIPE);
    return EPIPE;
  }
  // Pieces of at most PIPE_BUF bytes: once poll() says the pipe has room,
  // such a piece goes in without blocking, so an abort is never stuck
  // behind a printer that stopped reading.
  std::uint64_t written = 0;
  while (written < offered) {
    ZEPIOStatus status = WaitWritable();
    ssize_t n = -1;
    if (status == kZEPIONoErr) {
      int error = 0;
      {
        // A backend that has gone must not end this process.
        platform::SigpipeBlock noSigpipe;
        n = ::write(STDOUT_FILENO, buffer + written,
                    std::min<std::uint64_t>(offered - written, PIPE_BUF));
        // Saved before noSigpipe is destroyed, since its clean-up may change errno.
        error = errno;
      }
      if (n < 0) {
        // Nothing was written, so the same piece is offered again after another wait.
        if (error == EINTR || error == EAGAIN) continue;
        status = error;
      }
    }
    if (status != kZEPIONoErr) {
      if (written > 0) break;  // what went out counts; the failure comes with the next write
      SetWriteError(status);
      return status;
    }
    written += static_cast<std::uint64_t>(n);
  }
  *length = written;
  return kZEPIONoErr;
}

// Returns kZEPIONoErr on each path; the count in *length is the only sign of whether data came.
// The SNMP kind is served from statusCache_, other kinds from the back channel.
ZEPIOStatus TZEPIOBackend::Read(char* buffer, std::uint64_t* length, std::uint8_t* endFlag) {
  if (endFlag) *endFlag = 0;
  if (!buffer || *length == 0) {
    *length = 0;
    return kZEPIONoErr;
  }
  if (CommunicationKind() != kZEPIOCommIPPSNMP) {
    // A negative result, such as a time-out, becomes a count of zero.
    const ssize_t got = cupsBackChannelRead(buffer, *length, kBackChannelTimeout);
    *length = got > 0 ? static_cast<std::uint64_t>(got) : 0;
    return kZEPIONoErr;
  }

  // Held through the table requests, so two readers cannot both fill the cache. sideChannelMutex_
  // is taken inside it; code that needs both must keep this order or risk a deadlock.
  std::lock_guard lock(cacheMutex_);
  if (statusCache_.empty()) {
    std::vector<platform::Data> rowsA, rowsB;
    // If the first table is not read to its end, the cache stays empty and the caller gets zero
    // bytes. The second table's result is not looked at: the rows it gave before stopping are
    // used.
    if (GetSNMPData(VendorObject(kStatusTableA), &rowsA) == kSNMPTableEnd) {
      GetSNMPData(VendorObject(kStatusTableB), &rowsB);
      for (const auto* rows : {&rowsA, &rowsB}) {
        for (const platform::Data& row : *rows) {
          // Once the cache is full the room is 0, and further rows add nothing.
          const std::size_t room = kMaxStatusCache - statusCache_.size();
          statusCache_.insert(
              statusCache_.end(), row.begin(),
              row.begin() + static_cast<std::ptrdiff_t>(std::min(room, row.size())));
        }
      }
    }
  }
  // With 300 bytes cached and a 128-byte buffer, calls hand out 128, 128 and 44. The call after
  // that finds the cache empty and reads the tables afresh.
  const std::uint64_t handed = std::min<std::uint64_t>(*length, statusCache_.size());
  if (handed > 0) std::memcpy(buffer, statusCache_.data(), handed);  // data() may be null
  statusCache_.erase(statusCache_.begin(),
                     statusCache_.begin() + static_cast<std::ptrdiff_t>(handed));
  *length = handed;
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOBackend::Status(std::optional<std::string>* statusText) {
  if (statusText) statusText->reset();
  return kZEPIONoErr;
}

// *value is set to null before the key is looked at, so an unknown key or a failed request leaves
// no old value behind.
ZEPIOStatus TZEPIOBackend::GetAttribute(const std::string& key, platform::Value* value) {
  if (!value) return kZEPIOParamErr;
  *value = nullptr;
  if (key == kUSBIOMGetDeviceID) return CreateDeviceIDCFString(value);
  if (key == kZEPIOAttrTolmGetStatusCommType) {
    *value = kZEPIOAttrTolmCommTypeValue_WR_RD;
    return kZEPIONoErr;
  }
  if (key == kZEPIOAttrTolmGetCapabilityCommType) {
    // GetAttr tells the caller to use the overload with an input value, which answers the media
    // capability for the SNMP kind only.
    const std::int16_t kind = CommunicationKind();
    *value = kind == kZEPIOCommIPPSNMP          ? kZEPIOAttrTolmCommTypeValue_GetAttr
             : kind == kZEPIOCommGenericNetwork ? kZEPIOAttrTolmCommTypeValue_NotAvailable
                                                : kZEPIOAttrTolmCommTypeValue_WR_RD;
    return kZEPIONoErr;
  }
  if (scheme_ == "kelvovqnetwork") {
    if (key == kQKNPIOMGetStatus) return CreateVSTCCFStringWhenUsedByAnotherHost(value);
    if (key == kQKNPIOMGetStatusCFData) return CreateVSTCCFDataWhenUsedByAnotherHost(value);
    if (key == kQKNPIOMGetDocumentInfo) return CreateSessionInfoDictionary(value);
  }
  return kZEPIONotSupported;
}

ZEPIOStatus TZEPIOBackend::GetAttribute(const std::string& key, const platform::Value& input,
                                        platform::Value* value) {
  if (!value) return kZEPIOParamErr;
  *value = nullptr;
  if (CommunicationKind() == kZEPIOCommIPPSNMP && key == kZEPIOAttrTolmGetCapabilityMedia) {
    return GetCapability(input, value);
  }
  return kZEPIONotSupported;
}

ZEPIOStatus TZEPIOBackend::SetAttribute(const std::string& key, const platform::Value& value) {
  if (key == kUSBIOMSoftReset) return SoftReset();
  if (key == kUSBIOMResetOnAbort) return kZEPIONoErr;
  if (key == kUSBBackendDrainOutput) return DrainOutput();
  if (key == kZEPIOAttrClosePipe) {
    // The kind is tested first, so other kinds never mark the pipe closed. exchange() lets only
    // the first request replace the descriptor.
    if (CommunicationKind() == kZEPIOCommIPPSNMP && !pipeClosed_.exchange(true)) {
      // /dev/null takes descriptor 1 rather than leaving it free: a file
      // opened later must not receive print data.
      const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
      // If /dev/null cannot be opened, descriptor 1 stays as it is, but Write still refuses
      // because pipeClosed_ is already set.
      if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
      }
    }
    return kZEPIONoErr;
  }
  if (key == kZEPIOAttrSetQuitFlag) {
    // Other kinds accept the key without raising the flag, whereas clearing it works for every
    // kind.
    if (CommunicationKind() == kZEPIOCommIPPSNMP) cancelFlag_ = true;
    return kZEPIONoErr;
  }
  if (key == kZEPIOAttrClearQuitFlag) {
    cancelFlag_ = false;
    return kZEPIONoErr;
  }
  if (scheme_ == "kelvovqnetwork") {
    if (key == kQKNPIOMSetQuitFlag) return kZEPIONoErr;
    if (key == kQKNPIOMSetDocumentInfo) {
      SetSessionInfo(value);
      return kZEPIONoErr;
    }
    if (key == kQKNPIOMSetNoQueuing) {
      queuingMode_ = 1;
      return kZEPIONoErr;
    }
  }
  return kZEPIONotSupported;
}

// Replaces all three names together: one not given as text is cleared, not kept from the last
// call. A value that is no dictionary changes nothing.
void TZEPIOBackend::SetSessionInfo(const platform::Value& dictionary) {
  const platform::Dictionary* names = dictionary.asDictionary();
  if (!names) return;
  auto take = [&](const char* key, std::optional<std::string>& name) {
    const std::string* text = names->get(key).asString();
    name = text ? std::optional<std::string>(*text) : std::nullopt;
  };
  take(kQKNPIOMComputerName, computerName_);
  take(kQKNPIOMUserName, userName_);
  take(kQKNPIOMDocumentName, documentName_);
}

ZEPIOStatus TZEPIOBackend::GetConnInfo(std::string* connectionType, std::string* second) {
  if (connectionType) *connectionType = kZEPIOConnPipe;
  if (second) second->clear();
  return kZEPIONoErr;
}

// Gives the scheme as written in the URI, so "dnssd" stays "dnssd" here, while
// GetCommunicationInfo names the protocol behind it.
ZEPIOStatus TZEPIOBackend::GetSchemeOfDeviceURI(std::string* scheme) {
  if (scheme) *scheme = scheme_.empty() ? "null" : scheme_;
  return kZEPIONoErr;
}

std::int64_t TZEPIOBackend::GetPreferredWriteSize() {
  return scheme_ == "kelvovqnetwork" ? 65536 : 4096;
}

ZEPIOStatus TZEPIOBackend::WriteDataFlushed(std::uint8_t* flushed) {
  if (!flushed) return kZEPIOParamErr;
  *flushed = 1;
  // Other schemes report flushed without a check.
  if (scheme_ != "kelvovqnetwork") return kZEPIONoErr;
  struct stat info {};
  if (::fstat(STDOUT_FILENO, &info) != 0) {
    *flushed = 0;
    return errno;
  }
  *flushed = info.st_size == 0 ? 1 : 0;
  return kZEPIONoErr;
}

std::int16_t TZEPIOBackend::CommunicationKind() {
  std::int16_t kind = kZEPIOCommUnknown;
  GetCommunicationInfo(&kind, nullptr);
  return kind;
}

ZEPIOStatus TZEPIOBackend::GetCommunicationInfo(std::int16_t* kind, std::string* schemeName) {
  std::string scheme = scheme_;
  if (scheme == "mdns" || scheme == "dnssd") scheme = ZEPIOSchemeOfServiceType(deviceURI_);
  if (scheme == "ipps") scheme = "ipp";
  std::int16_t found = kZEPIOCommUnknown;
  std::string name = "null";
  for (const SchemeKind& entry : kSchemeKinds) {
    if (scheme == entry.name) {
      found = entry.kind;
      name = entry.name;
      break;
    }
  }
  // Raises "ipp" from generic network to the SNMP kind when the version comparison gives 1. This
  // moves Read, the device ID and the media capability over to SNMP requests.
  if (name == "ipp" && ZEPIOCompareOSVersion(10, 9, 0) == 1) found = kZEPIOCommIPPSNMP;
  if (kind) *kind = found;
  if (schemeName) *schemeName = name;
  return kZEPIONoErr;
}

}  // namespace printerio
