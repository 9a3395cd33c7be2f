// The CUPS backend child-process transport: starting the queue's backend
// with the filter's descriptors, and ending it.
#include <fcntl.h>
#include <printerio/TZEPIOBackendUT.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// Runs a CUPS backend as a child process and gives this process its own descriptors back
// afterwards. Initialising claims descriptors 1, 3 and 4 through a process-wide flag, sets 0 to 4
// aside, starts the child on two pipes and a socket pair, then moves the parent's ends onto 1
// (data), 3 (back channel) and 4 (side channel). Ending puts /dev/null on those numbers, waits for
// the child, signals it if it lingers, restores the saved descriptors and frees the flag. Each
// save must be matched by one restore.
extern char** environ;

namespace printerio {

namespace {

// Descriptors 1, 3 and 4 are the process's: one transport holds them at a time.
std::atomic<bool> gProcessDescriptorsTaken{false};

// With the 20 ms interval below, 150 checks give the backend about 3 seconds to end by itself
// before it is signalled.
constexpr int kEndChecks = 150;

// CUPS's program folder, found as libcups finds it: $CUPS_SERVERBIN when
// set (and the process is not set-user-ID), else the folder it was built with.
std::string CupsServerBin() {
  if (getuid() == geteuid()) {
    if (const char* folder = std::getenv("CUPS_SERVERBIN"); folder && *folder) return folder;
  }
  return PRINTERIO_CUPS_SERVERBIN;
}
constexpr auto kEndCheckInterval = std::chrono::milliseconds(20);

ZEPIOStatus MakeNonBlocking(int fd) {
  // The current flags are read first because F_SETFL replaces the whole set.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return errno;
  return kZEPIONoErr;
}

// The text, or an empty one when it is missing or longer than max bytes.
std::string FitOrEmpty(const std::string* text, std::size_t max) {
  if (!text || text->size() > max) return {};
  return *text;
}

// The exit code of a child that never reached the backend program. The parent reaps without
// reading it, so such a failure is not reported by execOnChild.
constexpr int kChildFailedToStart = 255;

}  // namespace

// What the child needs, prepared before fork(): after it only
// async-signal-safe calls are made.
struct TZEPIOBackendUT::ChildPlan {
  // The pointers here and in argv and envp are borrowed from the strings in execio, which must
  // stay unchanged until the fork is done.
  const char* path;
  std::vector<char*> argv;
  std::vector<char*> envp;
  int input, backChannel, sideChannel;
};

// Setting the variable to -1 makes a second call harmless; otherwise it could close an unrelated
// file that has since received the same number.
void TZEPIOBackendUT::safeClose(int* fd) {
  if (*fd != -1) ::close(*fd);
  *fd = -1;
}

// Always stores a usable bound: 256 when the limit cannot be read, INT_MAX when it is unlimited or
// too large for an int.
ZEPIOStatus TZEPIOBackendUT::getMaxOpenFiles(int* maximum) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    *maximum = 256;
    return errno;
  }
  *maximum = limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > INT_MAX
                 ? INT_MAX
                 : static_cast<int>(limit.rlim_cur);
  return kZEPIONoErr;
}

void TZEPIOBackendUT::closeAllFiles(int first) {
  // One call closes the whole range; the loop below is for systems where the kernel refuses it.
  if (::close_range(static_cast<unsigned>(first), ~0U, 0) == 0) return;
  int maximum = 256;
  getMaxOpenFiles(&maximum);
  for (int fd = first; fd < maximum; ++fd) ::close(fd);
}

// Runs in the child and returns only on failure. The sources all lie above 4, because
// SaveFileDescriptors filled the low numbers before the pipes were made, so no dup2 here
// overwrites a source still needed. The copies lack the close-on-exec flag of their originals and
// so survive execve.
ZEPIOStatus TZEPIOBackendUT::execWithRedirection(const ChildPlan& plan) {
  const int null = ::open("/dev/null", O_RDWR);
  if (null < 0) return errno;
  if (::dup2(plan.input, 0) < 0) return errno;
  // The backend's messages are not ours to show.
  ::dup2(null, 1);
  ::dup2(null, 2);
  ::dup2(plan.backChannel, 3);
  ::dup2(plan.sideChannel, 4);
  // Only the two channels become non-blocking; the backend's input on 0 keeps blocking reads.
  for (int fd : {3, 4}) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  }
  // Nothing of the parent beyond the five channels reaches the backend.
  closeAllFiles(5);
  ::execve(plan.path, plan.argv.data(), plan.envp.data());
  return errno;
}

ZEPIOStatus TZEPIOBackendUT::execOnChild(const ChildPlan& plan, pid_t* processID) {
  *processID = 0;
  // Checked in the parent, where errno can still be returned; after the fork a failed execve shows
  // only as an early exit.
  if (::access(plan.path, X_OK) != 0) return errno;
  const pid_t pid = ::fork();
  if (pid < 0) return errno;
  if (pid == 0) {
    // Coming back from this call means the start failed. _exit then ends the child without running
    // the parent's exit handlers or flushing its copied stdio buffers.
    execWithRedirection(plan);
    ::_exit(kChildFailedToStart);
  }
  *processID = pid;
  return kZEPIONoErr;
}

// The descriptors are closed before the wait, since a backend reading its input would not see the
// end of it while a write end is open here. The wait itself has no time limit.
ZEPIOStatus TZEPIOBackendUT::waitFinishIO(int descriptors[5]) {
  for (int i = 0; i < 5; ++i) safeClose(&descriptors[i]);
  if (backendPID_ <= 0) return kZEPIONoErr;
  // Only the transport's own backend: the host's other children are not ours to reap.
  pid_t ended;
  do {
    // A signal can interrupt the wait without the child having ended, so EINTR repeats it.
    ended = ::waitpid(backendPID_, nullptr, 0);
  } while (ended < 0 && errno == EINTR);
  backendPID_ = 0;
  return ended < 0 ? errno : kZEPIONoErr;
}

TZEPIOBackendUT::TZEPIOBackendUT(platform::Value deviceURI) : TZEPIOBackend(deviceURI) {
  // A value that is not text leaves the URI empty.
  if (const std::string* text = deviceURI.asString()) fullDeviceURI_ = *text;
}

TZEPIOBackendUT::~TZEPIOBackendUT() {
  if (ownsProcessDescriptors_) EndBackend();
}

ZEPIOStatus TZEPIOBackendUT::GetBackendPathFromDeviceURI(const std::string& deviceURI,
                                                         std::string* path, std::size_t size) {
  const std::string scheme = ZEPIOSchemeOfDeviceURI(deviceURI);
  if (scheme.empty()) return EINVAL;
  std::string full = CupsServerBin() + "/backend/" + scheme;
  // The size counts a terminating zero byte: the 25 characters of /usr/lib/cups/backend/usb need a
  // size of 26. A longer path is refused, not cut.
  if (full.size() + 1 > size) return 1;
  *path = std::move(full);
  return kZEPIONoErr;
}

// Removes the user name and password, because the result becomes a process argument.
std::string TZEPIOBackendUT::PublicDeviceURI(const std::string& deviceURI) {
  std::string uri = deviceURI;
  const std::size_t authority = uri.find("://");
  if (authority != std::string::npos) {
    const std::size_t start = authority + 3;
    const std::size_t end = uri.find_first_of("/?#", start);
    // The search runs backwards from the end of the authority, so a password containing '@' goes
    // completely and an '@' in the path is left alone. For example, user:pw@host becomes host.
    const std::size_t at = uri.rfind('@', end == std::string::npos ? uri.size() : end);
    if (at != std::string::npos && at >= start) uri.erase(start, at + 1 - start);
  }
  if (uri.size() > kMaxURIArgument) uri.resize(kMaxURIArgument);
  return uri;
}

void TZEPIOBackendUT::AppendOption(std::string& options, const std::string& name,
                                   const std::string& value) {
  if (!options.empty()) options += ' ';
  options += name;
  options += "=\"";
  for (char c : value) {
    // Quotes and backslashes are escaped so that a value cannot end its own quoting: a"b is
    // written as "a\"b".
    if (c == '"' || c == '\\') options += '\\';
    options += c;
  }
  options += '"';
}

std::vector<std::string> TZEPIOBackendUT::BackendArguments(const std::string& deviceURI,
                                                           const std::string* userName,
                                                           const std::string* documentName,
                                                           std::int16_t queuingMode) {
  std::string options;
  // Any other mode leaves the option out.
  if (queuingMode == 0 || queuingMode == 1) {
    options = std::string("ZEPQueuingMode=") + (queuingMode == 1 ? "1" : "0");
  }
  if (userName) AppendOption(options, "com.apple.print.JobInfo.PMJobOwner", *userName);
  // The order is that of a CUPS backend's command line: URI, job number, user, title, copies,
  // options. No file name follows, so the backend reads the job from its standard input. Options
  // that are too long are dropped whole, since a cut could leave a quotation open.
  return {PublicDeviceURI(deviceURI),
          "1",
          FitOrEmpty(userName, kMaxUserArgument),
          FitOrEmpty(documentName, kMaxDocumentArgument),
          "1",
          options.size() > kMaxOptionsArgument ? std::string() : options};
}

ZEPIOStatus TZEPIOBackendUT::Initialize() {
  // Mode 0 is a real setting, so the queuing option is still passed to the backend with the value
  // 0.
  return InitializeWithParams(nullptr, nullptr, nullptr, 0);
}

ZEPIOStatus TZEPIOBackendUT::InitializeWithParams(const std::string* computerName,
                                                  const std::string* userName,
                                                  const std::string* documentName,
                                                  std::int16_t mode) {
  // The exchange tests and claims the flag in one step, so of two transports starting together
  // just one goes on. The object's own flag is tested first and catches a second call on a
  // transport that is already running.
  if (ownsProcessDescriptors_ || gProcessDescriptorsTaken.exchange(true)) return EBUSY;
  ownsProcessDescriptors_ = true;
  // For failures that leave descriptors 0 to 4 as they were, or after they have been restored.
  auto giveBack = [this](ZEPIOStatus status) {
    ownsProcessDescriptors_ = false;
    gProcessDescriptorsTaken = false;
    return status;
  };

  backendPID_ = 0;
  initializeStatus_ =
      TZEPIOBackend::InitializeWithParams(computerName, userName, documentName, mode);
  if (initializeStatus_ != kZEPIONoErr) return giveBack(initializeStatus_);

  std::string path;
  if (const ZEPIOStatus status =
          GetBackendPathFromDeviceURI(fullDeviceURI_, &path, kBackendPathArea)) {
    return giveBack(status);
  }
  const std::vector<std::string> arguments =
      BackendArguments(fullDeviceURI_, userName, documentName, mode);

  // Saving comes before execio because it also occupies the free low numbers. Standard output is
  // redirected only after the backend was started.
  ZEPIOStatus status = SaveFileDescriptors(saved_);
  if (status == kZEPIONoErr) status = execio(path, arguments);
  if (status == kZEPIONoErr) status = redirect(STDOUT_FILENO, dataDescriptor_);
  if (status == kZEPIONoErr) {
    // The number was closed by redirect and now lives on as descriptor 1; forgetting it keeps
    // later cleanup from closing it again.
    dataDescriptor_ = -1;
    redirect(3, backChannelDescriptor_);
    redirect(4, sideChannelDescriptor_);
    backChannelDescriptor_ = sideChannelDescriptor_ = -1;
    MakeNonBlocking(3);
    MakeNonBlocking(4);
    return kZEPIONoErr;
  }
  safeClose(&dataDescriptor_);
  safeClose(&backChannelDescriptor_);
  safeClose(&sideChannelDescriptor_);
  // The redirect can fail after the backend has started. No job data has been sent yet, so it is
  // killed at once and reaped to leave no zombie.
  if (backendPID_ > 0) {
    ::kill(backendPID_, SIGKILL);
    ::waitpid(backendPID_, nullptr, 0);
    backendPID_ = 0;
  }
  RestoreFileDescriptors(saved_);
  return giveBack(status);
}

ZEPIOStatus TZEPIOBackendUT::SaveFileDescriptors(Descriptors& saved) {
  bool wasOpen[5];
  // All five numbers are filled before any is copied, and the second loop asks for copies numbered
  // 5 or higher, so neither the copies nor the new pipes fall into 0 to 4.
  for (int fd = 0; fd < 5; ++fd) {
    wasOpen[fd] = ::fcntl(fd, F_GETFD) >= 0;
    if (!wasOpen[fd]) {
      // Holds the number so that no new pipe lands on it.
      const int null = ::open("/dev/null", O_RDWR);
      if (null >= 0 && null != fd) {
        ::dup2(null, fd);
        ::close(null);
      }
    }
  }
  for (int fd = 0; fd < 5; ++fd) {
    // -1 records that the number was closed before; restoring then closes it again, which removes
    // the placeholder.
    saved[fd] = wasOpen[fd] ? ::fcntl(fd, F_DUPFD_CLOEXEC, 5) : -1;
  }
  return kZEPIONoErr;
}

// Call this once per save. It resets the entries to -1, so a second run would close 0 to 4
// themselves; Terminate and the destructor check ownsProcessDescriptors_ for that reason.
void TZEPIOBackendUT::RestoreFileDescriptors(Descriptors& saved) {
  for (int fd = 0; fd < 5; ++fd) {
    if (saved[fd] >= 0) {
      ::dup2(saved[fd], fd);
      ::close(saved[fd]);
      saved[fd] = -1;
    } else {
      ::close(fd);
    }
  }
}

// Moves source onto target and closes source. On failure source stays open and still belongs to
// the caller.
ZEPIOStatus TZEPIOBackendUT::redirect(int target, int source) {
  // Going on here would close the very descriptor that is wanted.
  if (target == source) return kZEPIONoErr;
  if (::dup2(source, target) < 0) return errno;
  ::close(source);
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOBackendUT::createPipe(int* readEnd, int* writeEnd) {
  int ends[2];
  // Close-on-exec is set as the pipe is made, so a program started by another thread at that
  // moment does not inherit the ends.
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    *readEnd = *writeEnd = -1;
    return errno;
  }
  *readEnd = ends[0];
  *writeEnd = ends[1];
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOBackendUT::execio(const std::string& path,
                                    const std::vector<std::string>& arguments) {
  if (::access(path.c_str(), X_OK) != 0) return errno;  // before any pipe is made

  // Starting from -1 lets the cleanup below run whichever step failed.
  int dataRead = -1, dataWrite = -1, backRead = -1, backWrite = -1;
  int sockets[2] = {-1, -1};
  ZEPIOStatus status = createPipe(&dataRead, &dataWrite);
  if (status == kZEPIONoErr) status = createPipe(&backRead, &backWrite);
  // A socket pair, because the side channel carries requests and answers over one descriptor.
  if (status == kZEPIONoErr &&
      ::socketpair(AF_LOCAL, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0) {
    status = errno;
  }

  // The child's environment: ours with the full device URI, which stays out
  // of the argument list that every local user can read.
  std::vector<std::string> environment;
  for (char** entry = environ; entry && *entry; ++entry) {
    // Eleven is the length of "DEVICE_URI=". An inherited entry is left out, or the child would
    // have two and might read the old one.
    if (std::strncmp(*entry, "DEVICE_URI=", 11) != 0) environment.emplace_back(*entry);
  }
  environment.push_back("DEVICE_URI=" + fullDeviceURI_);

  if (status == kZEPIONoErr) {
    // The child gets the read end of the data pipe, the write end of the back channel and one
    // socket; the opposite ends stay here.
    ChildPlan plan{path.c_str(), {}, {}, dataRead, backWrite, sockets[1]};
    for (const std::string& argument : arguments)
      plan.argv.push_back(const_cast<char*>(argument.c_str()));
    plan.argv.push_back(nullptr);
    for (const std::string& entry : environment)
      plan.envp.push_back(const_cast<char*>(entry.c_str()));
    plan.envp.push_back(nullptr);

    status = execOnChild(plan, &backendPID_);
  }

  // The parent must drop the child's ends. An open backWrite would keep the back channel from ever
  // reporting its end, and an open dataRead would hide from writers that the backend has gone.
  safeClose(&dataRead);
  safeClose(&backWrite);
  safeClose(&sockets[1]);
  if (status != kZEPIONoErr) {
    safeClose(&dataWrite);
    safeClose(&backRead);
    safeClose(&sockets[0]);
  }
  // After a failure these are all -1, so the caller's cleanup has nothing to close twice.
  dataDescriptor_ = dataWrite;
  backChannelDescriptor_ = backRead;
  sideChannelDescriptor_ = sockets[0];
  return status;
}

ZEPIOStatus TZEPIOBackendUT::Open() {
  // The result is kept because Close acts only after a successful Open.
  openStatus_ = TZEPIOBackend::Open();
  return openStatus_;
}

ZEPIOStatus TZEPIOBackendUT::Close(std::uint8_t closeMode) {
  // Closing a transport that is not open counts as success.
  if (openStatus_ != kZEPIONoErr) return kZEPIONoErr;
  const ZEPIOStatus status = TZEPIOBackend::Close(closeMode);
  openStatus_ = -1;
  return status;
}

ZEPIOStatus TZEPIOBackendUT::Write(const char* buffer, std::uint64_t* length,
                                   std::uint8_t endFlag) {
  if (backendPID_ == 0) {
    // Without a backend, descriptor 1 is the process's own standard output.
    *length = 0;
    return ENXIO;
  }
  return TZEPIOBackend::Write(buffer, length, endFlag);
}

ZEPIOStatus TZEPIOBackendUT::EndBackend() {
  AbortWrites();
  // /dev/null replaces the three channels: the backend sees the end of its
  // input, and no file opened meanwhile can take these numbers.
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  // dup2 closes the old channel and fills its number in one step, leaving no moment at which the
  // number is free.
  for (int fd : {1, 3, 4}) {
    if (null >= 0) ::dup2(null, fd);
  }
  if (null >= 0) ::close(null);

  ZEPIOStatus status = kZEPIONoErr;
  if (backendPID_ > 0) {
    bool ended = false;
    // Polling instead of a blocking wait keeps the time bounded.
    for (int check = 0; check < kEndChecks && !ended; ++check) {
      const pid_t got = ::waitpid(backendPID_, nullptr, WNOHANG | WUNTRACED);
      if (got == backendPID_) {
        ended = true;
      } else if (got < 0) {
        // The child can no longer be waited for, so it counts as ended; signalling its number
        // could hit another process.
        status = errno;
        ended = true;
      } else {
        std::this_thread::sleep_for(kEndCheckInterval);
      }
    }
    if (!ended) {
      // A backend may ignore SIGTERM for a long while: after a bounded wait
      // it is killed.
      ::kill(backendPID_, SIGTERM);
      // The steady clock keeps changes of the system time from stretching or shortening the grace
      // period.
      const auto deadline = std::chrono::steady_clock::now() + killGrace_;
      for (;;) {
        const pid_t got = ::waitpid(backendPID_, nullptr, WNOHANG);
        if (got == backendPID_) break;
        if (got < 0) {
          status = errno;
          break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
          ::kill(backendPID_, SIGKILL);
          // This wait may block, because SIGKILL cannot be caught or ignored.
          if (::waitpid(backendPID_, nullptr, 0) < 0) status = errno;
          break;
        }
        std::this_thread::sleep_for(kEndCheckInterval);
      }
    }
  }
  backendPID_ = 0;
  // Descriptors are restored before the flag is freed; in the other order a second transport could
  // save the /dev/null placeholders as the process's own.
  RestoreFileDescriptors(saved_);
  if (ownsProcessDescriptors_) {
    ownsProcessDescriptors_ = false;
    gProcessDescriptorsTaken = false;
  }
  return status;
}

ZEPIOStatus TZEPIOBackendUT::Terminate() {
  // Makes a repeated call, or one after a failed start, do nothing.
  if (!ownsProcessDescriptors_) return kZEPIONoErr;
  const ZEPIOStatus status = EndBackend();
  if (initializeStatus_ != kZEPIONoErr) return status;
  const ZEPIOStatus baseStatus = TZEPIOBackend::Terminate();
  initializeStatus_ = -1;
  // Both steps have run by now; an error from ending the backend takes precedence over one from
  // the base.
  return status != kZEPIONoErr ? status : baseStatus;
}

}  // namespace printerio
